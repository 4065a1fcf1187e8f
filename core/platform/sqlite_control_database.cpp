// The SQLite back-end of the control-database layer.
//
// The file keeps SQLite's rollback journal (never WAL): the control software and
// this program share it only through the engine's file locks, and a rollback
// journal leaves a single file that can be copied, backed up and replaced.

#include "platform/control_database.h"
#include "platform/settings_store.h"

#include <sqlite3.h>

#include <cctype>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <system_error>

namespace dormica::platform {

namespace fs = std::filesystem;

// A double counts only when it is whole and within about ±9.2e18, which keeps the cast defined:
// 3.0 gives 3, 3.5 gives nothing. A string counts only as an optional '-' followed by digits, at
// most 18 characters, so n cannot overflow: "-42" gives -42, "+5" gives nothing. Null gives
// nothing.
std::optional<std::int64_t> DbRow::integer(int i) const
{
    const auto& v = value(i);
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return *n;
    if (const auto* d = std::get_if<double>(&v)) {
        if (*d >= -9.2e18 && *d <= 9.2e18 && static_cast<double>(static_cast<std::int64_t>(*d)) == *d)
            return static_cast<std::int64_t>(*d);
        return std::nullopt;
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (s->empty() || s->size() > 18)
            return std::nullopt;
        std::size_t k = (*s)[0] == '-' ? 1 : 0;
        if (k == s->size())
            return std::nullopt;
        std::int64_t n = 0;
        for (std::size_t j = k; j < s->size(); ++j) {
            if (!std::isdigit(static_cast<unsigned char>((*s)[j])))
                return std::nullopt;
            n = n * 10 + ((*s)[j] - '0');
        }
        return k ? -n : n;
    }
    return std::nullopt;
}

// Numbers become text: integers in full, doubles with std::to_string's six decimals (2.5 gives
// "2.500000"). Null gives nothing.
std::optional<std::string> DbRow::text(int i) const
{
    const auto& v = value(i);
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&v))
        return std::to_string(*d);
    return std::nullopt;
}

// Matches names ignoring ASCII case, and the first match wins; a row without names, or an unknown
// name, gives -1.
int DbRow::column(std::string_view name) const
{
    if (!m_names)
        return -1;
    for (std::size_t i = 0; i < m_names->size(); ++i) {
        if (foldKey((*m_names)[i]) == foldKey(name))
            return static_cast<int>(i);
    }
    return -1;
}

// A ']' would end the bracket quote early and a NUL would cut the text, so names containing
// either, and the empty name, are refused.
Result<std::string> bracket(std::string_view identifier)
{
    if (identifier.empty() || identifier.find(']') != std::string_view::npos ||
        identifier.find('\0') != std::string_view::npos)
        return makeError("Invalid name: " + std::string(identifier), kErrDbItemNotFound);
    return "[" + std::string(identifier) + "]";
}

namespace {

int errorNumber(int rc)
{
    // Masking keeps the primary code, so an extended code maps like its base code.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kErrDbLocked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return kErrDbNotADatabase;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return kErrDbIo;
    case SQLITE_CONSTRAINT:
        return kErrDbConstraint;
    default:
        return kErrDbGeneral;
    }
}

std::string describe(int number, const char* engineText)
{
    std::string what;
    switch (number) {
    case kErrDbLocked:
        what = "Database is locked by another program";
        break;
    case kErrDbNotADatabase:
        what = "Unrecognized database format";
        break;
    case kErrDbIo:
        what = "Cannot open or write the database file";
        break;
    case kErrDbConstraint:
        what = "A value was refused by the database";
        break;
    default:
        what = "Database error";
        break;
    }
    if (engineText && *engineText)
        what += std::string(": ") + engineText;
    return what;
}

class SqliteDatabase final : public ControlDatabase {
public:
    SqliteDatabase(sqlite3* db, fs::path path) : m_db(db), m_path(std::move(path)) {}
    ~SqliteDatabase() override { close(); }

    const fs::path& path() const override { return m_path; }

    Result<void> execute(std::string_view sql, const std::vector<DbValue>& params) override
    {
        return run(sql, params, nullptr);
    }

    Result<void> query(std::string_view sql, const std::vector<DbValue>& params, const RowCallback& onRow) override
    {
        return run(sql, params, &onRow);
    }

    Result<bool> tableExists(std::string_view table) override
    {
        bool found = false;
        // run sets found on any row; NOCASE matches the name ignoring ASCII case.
        auto r = run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                     {std::string(table)}, nullptr, &found);
        if (!r)
            return r.error();
        return found;
    }

    Result<bool> columnExists(std::string_view table, std::string_view column) override
    {
        bool found = false;
        auto r = run("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE",
                     {std::string(table), std::string(column)}, nullptr, &found);
        if (!r)
            return r.error();
        return found;
    }

    Result<void> setBulkLoad(bool on) override
    {
        // synchronous OFF skips the engine's syncs during bulk writes. m_bulk stays true once set,
        // so close still syncs the file even if bulk load was later turned off.
        auto r = run(on ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL", {}, nullptr);
        if (r)
            m_bulk = on || m_bulk;
        return r;
    }

    // IMMEDIATE takes the write lock at once, so a lock held by the other program shows up here,
    // after the busy time-out, and not at a later write.
    Result<void> begin() override { return run("BEGIN IMMEDIATE", {}, nullptr); }
    Result<void> beginExclusive() override { return run("BEGIN EXCLUSIVE", {}, nullptr); }
    Result<void> commit() override { return run("COMMIT", {}, nullptr); }
    void rollback() override
    {
        // Rolls back only when a transaction is open; the result is not checked.
        if (m_db && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    Result<void> backupTo(const fs::path& target) override
    {
        if (!m_db)
            return makeError("Database is closed", kErrDbGeneral);
        sqlite3* out = nullptr;
        // The target is a separate connection, created if absent; the backup replaces its
        // contents.
        int rc = sqlite3_open_v2(target.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Error e = makeError(describe(kErrDbIo, out ? sqlite3_errmsg(out) : nullptr), kErrDbIo);
            sqlite3_close(out);
            return e;
        }
        sqlite3_busy_timeout(out, kDbBusyTimeoutMs);
        // A null handle means the copy could not start; the reason is on the target connection.
        sqlite3_backup* b = sqlite3_backup_init(out, "main", m_db, "main");
        if (!b) {
            const int n = errorNumber(sqlite3_errcode(out));
            Error e = makeError(describe(n, sqlite3_errmsg(out)), n);
            sqlite3_close(out);
            return e;
        }
        // -1 copies every page in one step. finish runs before the step's result is checked,
        // whatever that result is.
        rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            const int n = errorNumber(rc);
            sqlite3_close(out);
            return makeError(describe(n, sqlite3_errstr(rc)), n);
        }
        sqlite3_close(out);
        return {};
    }

    void close() override
    {
        if (m_db) {
            // Any open transaction is rolled back and every cached statement is finalised before
            // the handle closes. m_db is then null, so later calls do nothing.
            rollback();
            for (auto& [sql, st] : m_statements)
                sqlite3_finalize(st);
            m_statements.clear();
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            // After synchronous OFF, the file is synced once here to make good the syncs the
            // engine skipped.
            if (m_bulk) {
                const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0) {
                    ::fsync(fd);
                    ::close(fd);
                }
                m_bulk = false;
            }
        }
    }

private:
    Error lastError(int rc) const
    {
        const int n = errorNumber(rc);
        // The connection's own message is preferred; without a connection, the generic text for
        // the code is used.
        return makeError(describe(n, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)), n);
    }

    // Binds params as ?1, ?2 ... and steps the statement to the end, passing each row to onRow
    // when one is given. anyRow is only ever set to true, so callers start it at false.
    Result<void> run(std::string_view sql, const std::vector<DbValue>& params, const RowCallback* onRow,
                     bool* anyRow = nullptr)
    {
        if (!m_db)
            return makeError("Database is closed", kErrDbGeneral);
        // The table writers run one statement thousands of times: each distinct
        // statement is prepared once and kept until the database is closed.
        sqlite3_stmt* st = nullptr;
        int rc = SQLITE_OK;
        const std::string key(sql);
        const auto cached = m_statements.find(key);
        if (cached != m_statements.end()) {
            st = cached->second;
        } else {
            rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &st, nullptr);
            if (rc != SQLITE_OK)
                return lastError(rc);
            // Beyond 64 cached statements, a new statement is prepared for this call only and
            // finalised afterwards.
            if (m_statements.size() < kMaxCachedStatements)
                m_statements.emplace(key, st);
        }
        // Checked again because the emplace above is conditional: true for a reused statement or a
        // newly cached one.
        const bool keep = m_statements.count(key) != 0;
        struct Release {
            sqlite3_stmt* s;
            bool keep;
            // Runs on every return, errors and early stops included, so a cached statement is
            // always left reset and unbound for its next use.
            ~Release()
            {
                if (keep) {
                    sqlite3_reset(s);
                    sqlite3_clear_bindings(s);
                } else {
                    sqlite3_finalize(s);
                }
            }
        } release{st, keep};
        // SQLite parameter numbers start at 1.
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int k = static_cast<int>(i) + 1;
            const auto& v = params[i];
            if (std::holds_alternative<std::monostate>(v))
                rc = sqlite3_bind_null(st, k);
            else if (const auto* n = std::get_if<std::int64_t>(&v))
                rc = sqlite3_bind_int64(st, k, *n);
            else if (const auto* d = std::get_if<double>(&v))
                rc = sqlite3_bind_double(st, k, *d);
            else {
                const auto& s = std::get<std::string>(v);
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on
                // the storage of params.
                rc = sqlite3_bind_text(st, k, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                return lastError(rc);
        }
        std::vector<std::string> names;
        // Names are read once per call and shared by every row handed to the callback.
        if (onRow) {
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                const char* name = sqlite3_column_name(st, c);
                names.emplace_back(name ? name : "");
            }
        }
        for (;;) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                return {};
            // Anything other than a row or done, such as SQLITE_BUSY after the time-out, ends the
            // call with a mapped error.
            if (rc != SQLITE_ROW)
                return lastError(rc);
            if (anyRow)
                *anyRow = true;
            if (!onRow)
                continue;
            std::vector<DbValue> values;
            values.reserve(names.size());
            for (int c = 0; c < static_cast<int>(names.size()); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL:
                    values.emplace_back(std::monostate{});
                    break;
                case SQLITE_INTEGER:
                    values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(st, c)));
                    break;
                case SQLITE_FLOAT:
                    values.emplace_back(sqlite3_column_double(st, c));
                    break;
                // Text and blob columns both become strings of the reported byte count, so
                // embedded NUL bytes survive; a null pointer gives an empty string.
                default: {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    const int len = sqlite3_column_bytes(st, c);
                    values.emplace_back(std::string(p ? p : "", p ? static_cast<std::size_t>(len) : 0));
                }
                }
            }
            // A callback returning false stops the query early, and this counts as success.
            if (!(*onRow)(DbRow(&names, std::move(values))))
                return {};
        }
    }

    static constexpr std::size_t kMaxCachedStatements = 64;

    sqlite3* m_db;
    fs::path m_path;
    bool m_bulk = false;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

Result<std::unique_ptr<ControlDatabase>> openWith(const fs::path& file, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int n = errorNumber(rc);
        Error e = makeError(describe(n, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (" + file.string() + ")", n);
        sqlite3_close(db);
        return e;
    }
    // Extended result codes are switched off; the mask in errorNumber would map them anyway.
    sqlite3_extended_result_codes(db, 0);
    // The engine retries lock waits for up to kDbBusyTimeoutMs before reporting SQLITE_BUSY.
    sqlite3_busy_timeout(db, kDbBusyTimeoutMs);
    auto result = std::make_unique<SqliteDatabase>(db, file);
    // Reading the schema is what tells a database from any other file; it writes nothing.
    auto probe = result->execute("SELECT count(*) FROM sqlite_master", {});
    if (!probe) {
        Error e = probe.error();
        // A not-a-database failure gets a message naming the file; other probe errors keep the
        // engine text. Returning drops result, which closes the connection.
        if (e.code == kErrDbNotADatabase)
            e.message = "Unrecognized database format (" + file.string() + ")";
        return e;
    }
    return std::unique_ptr<ControlDatabase>(std::move(result));
}

} // namespace

Result<std::unique_ptr<ControlDatabase>> createSqliteDatabase(const fs::path& file)
{
    std::error_code ec;
    // An existing file is refused, so creation never touches another file. A failed check counts
    // as absent, since this form of exists does not throw.
    if (fs::exists(file, ec))
        return makeError("Database file already exists (" + file.string() + ")", kErrDbIo);
    auto db = openWith(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db)
        return db.error();
    auto& d = *db.value();
    if (auto r = d.execute("PRAGMA journal_mode = DELETE"); !r)
        return r.error();
    // The encoding can be set only before the first table exists, so this runs right after
    // creation.
    if (auto r = d.execute("PRAGMA encoding = 'UTF-8'"); !r)
        return r.error();
    return db;
}

Result<std::unique_ptr<ControlDatabase>> openSqliteDatabase(const fs::path& file, DbOpenMode mode)
{
    std::error_code ec;
    // A missing path, a folder or any other non-regular file gives the not-found number; without
    // SQLITE_OPEN_CREATE, no file is made here.
    if (!fs::is_regular_file(file, ec))
        return makeError("Database file does not exist (" + file.string() + ")", kErrDbNotFound);
    return openWith(file, mode == DbOpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

} // namespace dormica::platform
