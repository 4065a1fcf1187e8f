/*
 * Reads an Access file by running the mdbtools programs and copying what they print into a private
 * SQLite database. openAccessDatabaseCopy lists the tables with mdb-tables, exports each one as
 * comma-separated text with mdb-export, types the fields with parseExportedTable and writes them
 * with loadTable, all in one bulk-load transaction. The finished copy is reopened read-only and
 * wrapped in AccessCopy, which forwards every call to it and deletes the temporary folder on
 * close. isAccessDatabase is a separate check on the file's first bytes.
 */
#include "platform/access_database.h"

#include "platform/processes.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

namespace dormica::platform {

namespace fs = std::filesystem;

namespace {

// More than any scoring database holds; a larger table is not one.
constexpr std::size_t kTableOutputLimit = std::size_t{256} << 20;

// One parsed field: its text with the quotes undone, and whether it was quoted, which is what
// tells an empty text from a NULL and keeps a quoted 7 a text.
struct Field {
    std::string text;
    bool quoted = false;
};

// Gives a value for every field. Integer is tried before real, and each parse must use up the
// whole text: "7" is 7, "1e3" stops at "e" as an integer and so becomes the real 1000, "12abc"
// stays a text, and a whole number too large for 64 bits fails as out of range and falls through
// to a real.
std::optional<DbValue> valueOf(const Field& f)
{
    // A quoted field is a text even when it reads as a number or is empty.
    if (f.quoted)
        return DbValue{f.text};
    if (f.text.empty())
        return DbValue{};
    std::int64_t whole = 0;
    const char* end = f.text.data() + f.text.size();
    if (auto [p, ec] = std::from_chars(f.text.data(), end, whole); ec == std::errc() && p == end)
        return DbValue{whole};
    double real = 0;
    if (auto [p, ec] = std::from_chars(f.text.data(), end, real); ec == std::errc() && p == end)
        return DbValue{real};
    return DbValue{f.text};
}

// A directory of our own under the system's temporary folder.
Result<fs::path> privateFolder()
{
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec)
        return makeError("No temporary folder: " + ec.message());
    std::string pattern = (base / "dormica-access-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer in place and creates the directory, so
    // pattern then holds the folder's real name.
    if (::mkdtemp(pattern.data()) == nullptr)
        return makeError("Cannot make a temporary folder in " + base.string() + ": " +
                         std::generic_category().message(errno));
    return fs::path(pattern);
}

// The SQLite copy, and the folder it lives in, which goes when it is closed.
class AccessCopy final : public ControlDatabase {
public:
    // Takes ownership of the open SQLite copy and of the folder holding it; original is kept only
    // to report as path() and in messages.
    AccessCopy(std::unique_ptr<ControlDatabase> copy, fs::path folder, fs::path original)
        : m_copy(std::move(copy)), m_folder(std::move(folder)), m_original(std::move(original))
    {
    }
    ~AccessCopy() override { close(); }

    // The Access file's path, not the copy's, so callers and messages name the file the user
    // chose.
    const fs::path& path() const override { return m_original; }
    Result<void> execute(std::string_view sql, const std::vector<DbValue>& params) override
    {
        // After close every call fails with the closed error instead of reaching a reset pointer.
        return m_copy ? m_copy->execute(sql, params) : closed();
    }
    Result<void> query(std::string_view sql, const std::vector<DbValue>& params, const RowCallback& onRow) override
    {
        return m_copy ? m_copy->query(sql, params, onRow) : closed();
    }
    Result<bool> tableExists(std::string_view table) override
    {
        if (!m_copy)
            return closed().error();
        return m_copy->tableExists(table);
    }
    Result<bool> columnExists(std::string_view table, std::string_view column) override
    {
        if (!m_copy)
            return closed().error();
        return m_copy->columnExists(table, column);
    }
    Result<void> begin() override { return m_copy ? m_copy->begin() : closed(); }
    Result<void> beginExclusive() override { return m_copy ? m_copy->beginExclusive() : closed(); }
    Result<void> commit() override { return m_copy ? m_copy->commit() : closed(); }
    void rollback() override
    {
        if (m_copy)
            m_copy->rollback();
    }
    Result<void> setBulkLoad(bool on) override { return m_copy ? m_copy->setBulkLoad(on) : closed(); }
    Result<void> backupTo(const fs::path& target) override { return m_copy ? m_copy->backupTo(target) : closed(); }
    // Runs twice without harm, once explicitly and once from the destructor: each part clears its
    // member when done. The connection is closed before its folder is removed, and a failure to
    // remove the folder is ignored.
    void close() override
    {
        if (m_copy) {
            m_copy->close();
            m_copy.reset();
        }
        if (!m_folder.empty()) {
            std::error_code ec;
            fs::remove_all(m_folder, ec);
            m_folder.clear();
        }
    }

private:
    Result<void> closed() const { return makeError(m_original.string() + " is closed.", kErrDbGeneral); }

    std::unique_ptr<ControlDatabase> m_copy;
    fs::path m_folder;
    fs::path m_original;
};

// Runs one mdbtools program with its output capped at kTableOutputLimit (256 MiB) and gives its
// standard output. A non-zero exit becomes kErrDbNotADatabase with the error text, trailing line
// ends cut: stderr "No such table\n" from mdb-export gives "mdb-export could not read the
// database: No such table", and an empty stderr ends the message with a full stop.
Result<std::string> exportOf(const fs::path& program, const std::vector<std::string>& arguments)
{
    auto run = runProgram(program, arguments, kTableOutputLimit);
    if (!run)
        return run.error();
    if (run->exitCode != 0) {
        std::string why = run->err;
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
            why.pop_back();
        return makeError(program.filename().string() + " could not read the database" +
                             (why.empty() ? std::string(".") : ": " + why),
                         kErrDbNotADatabase);
    }
    return std::move(run->out);
}

// Builds an untyped table whose columns are the header names, each bracketed, and fills it with
// one bound INSERT per row. For columns A and B the statements are "CREATE TABLE [t] ([A], [B])"
// and "INSERT INTO [t] VALUES (?1, ?2)". A name holding "]" refuses the whole table;
// parseExportedTable makes every row as long as the header.
Result<void> loadTable(ControlDatabase& db, const std::string& table, const ExportedTable& data)
{
    auto name = bracket(table);
    if (!name)
        return name.error();
    std::string create = "CREATE TABLE " + *name + " (";
    std::string insert = "INSERT INTO " + *name + " VALUES (";
    for (std::size_t i = 0; i < data.columns.size(); ++i) {
        auto column = bracket(data.columns[i]);
        if (!column)
            return column.error();
        create += (i ? ", " : "") + *column;
        insert += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    if (auto r = db.execute(create + ")"); !r)
        return r;
    for (const auto& row : data.rows)
        if (auto r = db.execute(insert + ")", row); !r)
            return r;
    return {};
}

} // namespace

// A file that cannot be opened or is shorter than 19 bytes gives false. Bytes 4 to 18 must hold
// one of the two engine names; the first four are not checked.
bool isAccessDatabase(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<char, 19> head{};
    if (!in.read(head.data(), head.size()))
        return false;
    const std::string_view kind(head.data() + 4, 15);
    return kind == "Standard Jet DB" || kind == "Standard ACE DB";
}

Result<ExportedTable> parseExportedTable(std::string_view csv)
{
    std::vector<std::vector<Field>> records;
    std::vector<Field> record;
    Field field;
    bool atFieldStart = true;
    std::size_t i = 0;
    const auto endField = [&] {
        // Only an unquoted field loses a trailing carriage return, so Windows line ends are
        // dropped while a quoted text keeps its own characters.
        if (!field.quoted && !field.text.empty() && field.text.back() == '\r')
            field.text.pop_back();
        record.push_back(std::move(field));
        field = Field{};
        atFieldStart = true;
    };
    while (i < csv.size()) {
        const char c = csv[i];
        // A quote counts only at the very start of a field; inside an unquoted field it is an
        // ordinary character.
        if (atFieldStart && c == '"') {
            field.quoted = true;
            atFieldStart = false;
            ++i;
            while (true) {
                if (i >= csv.size())
                    return makeError("The exported table ends inside a quoted text.", kErrDbNotADatabase);
                if (csv[i] == '"') {
                    // Two quotes in a row are one literal quote; a single one closes the text.
                    if (i + 1 < csv.size() && csv[i + 1] == '"') {
                        field.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.text += csv[i++];
            }
            // After the closing quote only a comma, a newline or the end may follow; the next pass
            // of the loop then ends the field on that character.
            if (i < csv.size() && csv[i] != ',' && csv[i] != '\n')
                return makeError("The exported table has text after a closing quote.", kErrDbNotADatabase);
            continue;
        }
        atFieldStart = false;
        ++i;
        if (c == ',') {
            endField();
        } else if (c == '\n') {
            endField();
            records.push_back(std::move(record));
            record.clear();
        } else {
            field.text += c;
        }
    }
    // Closes a last record that has no final newline. After a trailing newline the record is empty
    // and atFieldStart is true, so no empty record is added.
    if (!atFieldStart || !record.empty()) {
        endField();
        records.push_back(std::move(record));
    }

    ExportedTable out;
    if (records.empty())
        return makeError("The exported table has no header.", kErrDbNotADatabase);
    for (auto& f : records.front())
        out.columns.push_back(std::move(f.text));
    // Row numbers in messages count the header as row 0, so the first data row is row 1.
    for (std::size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != out.columns.size())
            return makeError("Row " + std::to_string(r) + " of the exported table has " +
                                 std::to_string(records[r].size()) + " fields for " +
                                 std::to_string(out.columns.size()) + " columns.",
                             kErrDbNotADatabase);
        std::vector<DbValue> row;
        for (const auto& f : records[r])
            row.push_back(*valueOf(f));
        out.rows.push_back(std::move(row));
    }
    return out;
}

Result<std::unique_ptr<ControlDatabase>> openAccessDatabaseCopy(const fs::path& file)
{
    // Both programs are looked up before the file is touched, so a missing mdbtools is reported
    // even for a file that does not exist.
    const auto tables = findProgram("mdb-tables");
    const auto exporter = findProgram("mdb-export");
    if (!tables || !exporter)
        return makeError(file.string() +
                             " is an Access database. Reading it needs mdbtools (the Debian package \"mdbtools\"), "
                             "which is not installed.",
                         kErrDbNotADatabase);
    // An absolute path, so a file name starting with "-" is never read as an option.
    std::error_code ec;
    const fs::path source = fs::absolute(file, ec);
    if (ec || !fs::is_regular_file(source, ec))
        return makeError(file.string() + " was not found.", kErrDbNotFound);

    const auto unreadable = [&](const Error& why) {
        return makeError(file.string() + " is an Access database that could not be read: " + why.message, why.code);
    };
    // The table list is read before the temporary folder exists, so this failure leaves nothing to
    // clean up.
    auto names = exportOf(*tables, {"-1", source.string()});
    if (!names)
        return unreadable(names.error());

    auto folder = privateFolder();
    if (!folder)
        return folder.error();
    // Every failure after this point removes the folder and the partial copy in it.
    auto removeFolder = [&] {
        std::error_code ignored;
        fs::remove_all(*folder, ignored);
    };
    const fs::path copyFile = *folder / "copy.sqlite";
    {
        auto db = createSqliteDatabase(copyFile);
        if (!db) {
            removeFolder();
            return db.error();
        }
        // All tables load in one transaction in bulk-load mode. An early return leaves tx to roll
        // back when the lambda ends, which is before the connection is closed below.
        auto loaded = [&]() -> Result<void> {
            if (auto r = (*db)->setBulkLoad(true); !r)
                return r;
            DbTransaction tx(**db);
            if (auto r = tx.begin(); !r)
                return r;
            std::string_view rest = *names;
            // The list is split by newlines; a carriage return is cut and blank lines are skipped.
            while (!rest.empty()) {
                const auto nl = rest.find('\n');
                std::string table(rest.substr(0, nl));
                rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
                if (!table.empty() && table.back() == '\r')
                    table.pop_back();
                if (table.empty())
                    continue;
                // Dates come as day/month/year and times add hours, minutes and seconds; neither
                // number parse uses up the slash, so they are stored as texts in that form.
                auto csv = exportOf(*exporter, {"-b", "strip", "-D", "%d/%m/%Y", "-T", "%d/%m/%Y %H:%M:%S",
                                                source.string(), table});
                if (!csv)
                    return csv.error();
                auto data = parseExportedTable(*csv);
                if (!data)
                    return makeError("Table " + table + ": " + data.error().message, data.error().code);
                if (auto r = loadTable(**db, table, *data); !r)
                    return r;
            }
            return tx.commit();
        }();
        (*db)->close();
        if (!loaded) {
            removeFolder();
            return unreadable(loaded.error());
        }
    }
    // Reopened read-only, so nothing done through the returned database changes the copy.
    auto opened = openSqliteDatabase(copyFile, DbOpenMode::ReadOnly);
    if (!opened) {
        removeFolder();
        return opened.error();
    }
    // From here the AccessCopy owns the folder and removes it on close.
    return std::unique_ptr<ControlDatabase>(std::make_unique<AccessCopy>(std::move(*opened), *folder, file));
}

} // namespace dormica::platform
