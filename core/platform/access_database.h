#pragma once
// Access databases (.mdb, .accdb) written by other programs, such as the control
// software of the table terminals on Windows. They are read, never written,
// through mdbtools: every table is exported by mdb-export and loaded into a
// private SQLite copy, which the caller then reads through the ordinary
// control-database calls. The copy is removed when the database is closed.

#include "platform/control_database.h"
#include "platform/result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::platform {

// True when the file starts as a Jet (.mdb) or ACE (.accdb) database does.
bool isAccessDatabase(const std::filesystem::path& file);

// One exported table as mdb-export writes it (comma separated, texts quoted with
// doubled quotes inside, a NULL as an empty unquoted field): the header's column
// names, then the rows. An unquoted whole number becomes an integer, another
// unquoted number a real, an unquoted empty field NULL, everything else a text.
struct ExportedTable {
    std::vector<std::string> columns;
    std::vector<std::vector<DbValue>> rows;
};
Result<ExportedTable> parseExportedTable(std::string_view csv);

// The whole Access file as a read-only SQLite copy. Without mdbtools installed the
// error names the package to install.
Result<std::unique_ptr<ControlDatabase>> openAccessDatabaseCopy(const std::filesystem::path& file);

} // namespace dormica::platform
