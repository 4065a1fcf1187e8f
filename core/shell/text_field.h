#pragma once
// Text(N): a fixed-width field of N Windows-1252 bytes, left-aligned and padded
// with spaces. The bytes are kept exactly as read, NULs included: a field that was
// never written reads as N NULs, which trimming (spaces only) leaves in place.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace dormica::shell {

template <std::size_t N>
struct Text {
    std::array<char, N> bytes{};

    static constexpr std::size_t size = N;

    // The raw N bytes.
    std::string raw() const { return std::string(bytes.data(), N); }

    // Leading and trailing spaces removed; NULs stay.
    std::string trimmed() const
    {
        std::string_view v(bytes.data(), N);
        const auto b = v.find_first_not_of(' ');
        if (b == std::string_view::npos)
            return {};
        const auto e = v.find_last_not_of(' ');
        return std::string(v.substr(b, e - b + 1));
    }

    // Cut to N characters or pad with spaces. The text is already Windows-1252.
    void set(std::string_view cp1252)
    {
        bytes.fill(' ');
        const std::size_t n = cp1252.size() < N ? cp1252.size() : N;
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = cp1252[i];
    }

    void blank() { bytes.fill(' '); }

    // True when every byte is a space or a NUL: the two ways a field is empty.
    bool isBlank() const
    {
        for (char c : bytes)
            if (c != ' ' && c != '\0')
                return false;
        return true;
    }

    // First character, or ' ' for a NUL, so one-letter codes compare alike.
    char letter() const { return bytes[0] == '\0' ? ' ' : bytes[0]; }

    bool operator==(const Text&) const = default;
};

} // namespace dormica::shell
