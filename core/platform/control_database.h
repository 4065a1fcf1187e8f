#pragma once
// The table terminals' control database: the file the control software reads its
// set-up from and writes the tables' results into. The call sites see only this
// interface; the back-end behind it is SQLite here, and another (an ODBC driver)
// can be added behind the same calls.
//
// Rules every back-end keeps:
// - identifiers are always bracketed ([Table], [NS/EW]); a name holding "]" is refused;
// - every value is a bound parameter, never text pasted into the statement;
// - NULL is kept apart from an empty text;
// - a file or row held by the other program is reported as kErrDbLocked, so a
//   poll can try again at its next tick; nothing of the failed statement stays.

#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dormica::platform {

// The control-database layer's error numbers, by the short names its callers use.
inline constexpr int kErrDbLocked = numberOf(ErrorNumber::DbLocked);
inline constexpr int kErrDbNotADatabase = numberOf(ErrorNumber::DbNotADatabase);
inline constexpr int kErrDbNotFound = numberOf(ErrorNumber::DbNotFound);
inline constexpr int kErrDbIo = numberOf(ErrorNumber::DbIo);
inline constexpr int kErrDbItemNotFound = numberOf(ErrorNumber::DbItemNotFound);
inline constexpr int kErrDbConstraint = numberOf(ErrorNumber::DbConstraint);
inline constexpr int kErrDbGeneral = numberOf(ErrorNumber::DbGeneral);

inline bool isLocked(const Error& e) { return e.code == kErrDbLocked; }

// One value: NULL, a whole number, a real number or a text.
using DbValue = std::variant<std::monostate, std::int64_t, double, std::string>;

class DbRow {
public:
    DbRow(const std::vector<std::string>* names, std::vector<DbValue> values)
        : m_names(names), m_values(std::move(values))
    {
    }
    int size() const { return static_cast<int>(m_values.size()); }
    const DbValue& value(int i) const { return m_values.at(static_cast<std::size_t>(i)); }
    bool isNull(int i) const { return std::holds_alternative<std::monostate>(value(i)); }
    // A whole number; nullopt for NULL or a value that is not one.
    std::optional<std::int64_t> integer(int i) const;
    // A text; nullopt for NULL. A number is given as its decimal text.
    std::optional<std::string> text(int i) const;
    // Column index by name (ASCII case ignored), -1 when absent.
    int column(std::string_view name) const;

private:
    const std::vector<std::string>* m_names;
    std::vector<DbValue> m_values;
};

// Called for each row; return false to stop.
using RowCallback = std::function<bool(const DbRow&)>;

class ControlDatabase {
public:
    virtual ~ControlDatabase() = default;

    virtual const std::filesystem::path& path() const = 0;

    virtual Result<void> execute(std::string_view sql, const std::vector<DbValue>& params = {}) = 0;
    virtual Result<void> query(std::string_view sql, const std::vector<DbValue>& params, const RowCallback& onRow) = 0;

    // A real schema query: false only when the table (column) is truly absent.
    virtual Result<bool> tableExists(std::string_view table) = 0;
    virtual Result<bool> columnExists(std::string_view table, std::string_view column) = 0;

    virtual Result<void> begin() = 0;
    // An exclusive transaction: fails with kErrDbLocked while another connection
    // reads or writes the file.
    virtual Result<void> beginExclusive() = 0;
    virtual Result<void> commit() = 0;
    virtual void rollback() = 0;

    // For a file no other program sees yet (a database built under a temporary
    // name): transactions are not synced one by one; close() syncs the whole file.
    virtual Result<void> setBulkLoad(bool on) = 0;

    // A consistent copy of the whole database at `target` (replaced if present).
    virtual Result<void> backupTo(const std::filesystem::path& target) = 0;

    virtual void close() = 0;
};

enum class DbOpenMode { ReadOnly, ReadWrite };

// "[name]"; a name holding "]" or NUL is refused.
Result<std::string> bracket(std::string_view identifier);

// The SQLite back-end. create refuses an existing file. open refuses a file that
// is not an SQLite database (kErrDbNotADatabase) without writing to it.
Result<std::unique_ptr<ControlDatabase>> createSqliteDatabase(const std::filesystem::path& file);
Result<std::unique_ptr<ControlDatabase>> openSqliteDatabase(const std::filesystem::path& file, DbOpenMode mode);

// How long a statement waits for the other program's lock before kErrDbLocked.
inline constexpr int kDbBusyTimeoutMs = 250;

// RAII transaction: rolls back unless committed.
class DbTransaction {
public:
    explicit DbTransaction(ControlDatabase& db) : m_db(db) {}
    ~DbTransaction()
    {
        if (m_open)
            m_db.rollback();
    }
    Result<void> begin()
    {
        auto r = m_db.begin();
        m_open = r.ok();
        return r;
    }
    Result<void> commit()
    {
        auto r = m_db.commit();
        if (r.ok())
            m_open = false;
        return r;
    }
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

private:
    ControlDatabase& m_db;
    bool m_open = false;
};

} // namespace dormica::platform
