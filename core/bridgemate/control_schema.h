#pragma once
// The tables of the control database, in one place: every table the control
// software reads or writes, its columns in order, their types and text widths.
// The table writers, the checks on an opened file and the table-terminal
// simulator's documentation all follow this list.
//
// Types as the control software knows them, and how they are stored here:
//   Long      32-bit integer        INTEGER, CHECK in -2147483648..2147483647
//   Integer   16-bit integer        INTEGER, CHECK in -32768..32767
//   YesNo     -1 (true) / 0 (false) INTEGER
//   DateTime  "yyyy-mm-dd hh:mm:ss" TEXT
//   Text(n)   UTF-8, at most n characters (the writers cut Windows-1252 text to n
//             before converting it)
// A Long auto-number column is the table's INTEGER PRIMARY KEY AUTOINCREMENT.
// A text column "refusing blanks" carries CHECK (length > 0).

#include "platform/control_database.h"
#include "platform/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace dormica::bridgemate {

enum class ColumnType { Long, Integer, YesNo, DateTime, Text };

struct ColumnDef {
    std::string name;
    ColumnType type = ColumnType::Integer;
    int width = 0;            // Text(n): n
    bool autoNumber = false;  // Long only
    bool required = false;    // Text refusing blanks
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
};

// The eleven tables, in the order they are created.
const std::vector<TableDef>& controlTables();
// By name (ASCII case ignored); nullptr when absent.
const TableDef* findTable(std::string_view table);
const ColumnDef* findColumn(std::string_view table, std::string_view column);

// The statement that creates one table (identifiers bracketed).
std::string createStatement(const TableDef& table);

// Creates every table in an empty database, in one transaction.
Result<void> createControlTables(platform::ControlDatabase& db);

// Refuses a database without the tables and columns the writers use, naming the
// first missing one; "not a control database" is an error of its own.
Result<void> checkControlTables(platform::ControlDatabase& db);

// A Windows-1252 text cut to the column's width and converted for the database.
std::string columnText(std::string_view table, std::string_view column, std::string_view cp1252);

// INSERT INTO [table] ([c1], ...) VALUES (?1, ...) for the named columns.
std::string insertStatement(std::string_view table, const std::vector<std::string>& columns);

inline constexpr std::int64_t kDbTrue = -1;
inline constexpr std::int64_t kDbFalse = 0;

} // namespace dormica::bridgemate
