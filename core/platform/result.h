#pragma once
// Expected failures (a damaged record, a bad file, a missing folder) are values,
// not exceptions: a Result<T> holds either the value or an Error with a message
// that can be shown to the user as it stands.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace dormica {

struct Error {
    int code = 0;          // the number shown in the standard error text; 0 = none
    std::string message;   // Windows-1252 text, complete and ready for the user
};

// Thrown by checked accessors when an index read from a file or record lies
// outside the array it would index. Callers that read untrusted data validate
// first; the exception is the last line of defence, never the plan.
class RangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_data(std::move(value)) {}
    Result(Error error) : m_data(std::move(error)) {}

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() { return std::get<0>(m_data); }
    const T& value() const { return std::get<0>(m_data); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<1>(m_data); }

private:
    std::variant<T, Error> m_data;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *m_error; }

private:
    std::optional<Error> m_error;
};

inline Error makeError(std::string message, int code = 0) { return Error{code, std::move(message)}; }

} // namespace dormica
