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

// The numbers of the standard error text ("Error n (...) in procedure P ..."):
// the one list for all of core.
enum class ErrorNumber : int {
    InvalidCall = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,  // a board, card or record number out of range
    TypeMismatch = 13,        // a number field holds no number
    FileNotFound = 53,
    InputPastEnd = 62,        // a record runs past the end of the data
    BadRecordNumber = 63,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
    BadFormat = 321,          // not a file of this format, or a damaged field
    General = 1000,
    // The table terminals' control database.
    DbGeneral = 3000,
    DbNotFound = 3024,        // the file does not exist
    DbIo = 3051,              // the file cannot be opened, read or written
    DbLocked = 3260,          // the file or a row is held by the other program
    DbItemNotFound = 3265,    // a table or column that does not exist
    DbConstraint = 3315,      // a value the column refuses (blank, out of range)
    DbNotADatabase = 3343,    // the file is not a database of this kind
};

constexpr int numberOf(ErrorNumber number) { return static_cast<int>(number); }

struct Error {
    int code = 0;          // the number shown in the standard error text (an ErrorNumber, or
                           // the system's error number for a failed file call); 0 = none
    std::string message;   // Windows-1252 text, complete and ready for the user
};

// The number an error carries, or `fallback` when it carries none.
inline int numberOf(const Error& error, ErrorNumber fallback)
{
    return error.code != 0 ? error.code : numberOf(fallback);
}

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
inline Error makeError(std::string message, ErrorNumber number) { return Error{numberOf(number), std::move(message)}; }

} // namespace dormica
