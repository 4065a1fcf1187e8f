#pragma once
// The growable twin of CheckedArray: a vector indexed First..First + size() - 1
// (1-based unless told otherwise) with checked int indexes, for the per-pair
// arrays whose length is only known once the event's pairs are counted. Pair
// numbers come from records and links, so every access is checked and an index
// outside the range throws RangeError rather than reading a neighbour.

#include "platform/result.h"

#include <string>
#include <utility>
#include <vector>

namespace dormica::shell {

template <typename T, int First = 1>
class CheckedVector {
public:
    using Items = std::vector<T>;

    static constexpr int first = First;

    CheckedVector() = default;
    explicit CheckedVector(int count, const T& value = T{}) { assign(count, value); }
    // The given items at indexes First, First + 1, ...
    explicit CheckedVector(Items items) : m_items(std::move(items)) {}

    // count items, all equal to value; a count below 0 gives none.
    void assign(int count, const T& value = T{}) { m_items.assign(count > 0 ? static_cast<std::size_t>(count) : 0, value); }

    int size() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    int last() const { return First + size() - 1; }
    bool inRange(int i) const { return i >= First && i <= last(); }

    typename Items::reference operator[](int i) { return m_items[offset(i)]; }
    typename Items::const_reference operator[](int i) const { return m_items[offset(i)]; }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    bool operator==(const CheckedVector&) const = default;

private:
    std::size_t offset(int i) const
    {
        if (!inRange(i))
            throw RangeError("Index " + std::to_string(i) + " is outside " + std::to_string(First) + ".." +
                             std::to_string(last()));
        return static_cast<std::size_t>(i - First);
    }

    Items m_items;
};

// A square table [1..n][1..n], as the pairs' results against each other.
template <typename T>
CheckedVector<CheckedVector<T>> squareTable(int n, const T& value = T{})
{
    return CheckedVector<CheckedVector<T>>(n, CheckedVector<T>(n, value));
}

} // namespace dormica::shell
