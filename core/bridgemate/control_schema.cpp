/*
 * Holds the table-terminal control database as a fixed list of tables and columns, built once on
 * first use, and turns that list into SQL. CREATE statements add range checks for integer columns
 * and non-empty checks for required text. INSERT statements use numbered placeholders. A separate
 * check confirms that an existing database has every listed table and column. Names are compared
 * through platform::foldKey, and text is cut to a column's width in CP1252 bytes before conversion
 * to UTF-8.
 */
#include "bridgemate/control_schema.h"

#include "platform/settings_store.h"
#include "shell/cp1252.h"

#include <cctype>

namespace dormica::bridgemate {

namespace {

using T = ColumnType;

// A width of 0 means no limit: columnText cuts text only for widths above 0.
ColumnDef col(std::string name, ColumnType t, int width = 0) { return ColumnDef{std::move(name), t, width, false, false}; }
// An autoNumber Long becomes INTEGER PRIMARY KEY AUTOINCREMENT in columnSql.
ColumnDef autoId(std::string name) { return ColumnDef{std::move(name), T::Long, 0, true, false}; }
// A required column is always Text and becomes NOT NULL with a length above 0.
ColumnDef required(std::string name, int width) { return ColumnDef{std::move(name), T::Text, width, false, true}; }

// Gives each name the same type and width, in the order the names are listed.
std::vector<ColumnDef> many(std::initializer_list<const char*> names, ColumnType t, int width = 0)
{
    std::vector<ColumnDef> out;
    for (const char* n : names)
        out.push_back(col(n, t, width));
    return out;
}

// Concatenates the parts in order. Column order matters because it is the order used by CREATE
// TABLE.
std::vector<ColumnDef> join(std::initializer_list<std::vector<ColumnDef>> parts)
{
    std::vector<ColumnDef> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Table order here is the order in which createControlTables creates tables and checkControlTables
// checks them.
std::vector<TableDef> buildTables()
{
    std::vector<TableDef> t;
    t.push_back({"Clients", {autoId("ID"), required("Computer", 255)}});
    t.push_back({"Section",
                 {col("ID", T::Integer), required("Letter", 3), col("Tables", T::Integer), required("Description", 255),
                  col("MissingPair", T::Integer), col("EWMoveBeforePlay", T::Integer), col("Session", T::Integer),
                  col("Winners", T::Integer), col("ScoringType", T::Integer)}});
    t.push_back({"Tables", many({"Section", "Table", "ComputerID", "Status", "LogOnOff", "CurrentRound", "CurrentBoard",
                                 "UpdateFromRound", "Group"},
                                T::Integer)});
    t.push_back({"RoundData", join({many({"Section", "Table", "Round", "NSPair", "EWPair", "LowBoard", "HighBoard"},
                                         T::Integer),
                                    {col("CustomBoards", T::Text, 255)}})});
    t.push_back({"ReceivedData",
                 join({{autoId("ID")},
                       many({"Section", "Table", "Round", "Board", "PairNS", "PairEW", "Declarer"}, T::Integer),
                       {col("NS/EW", T::Text, 2), col("Contract", T::Text, 10), col("Result", T::Text, 10),
                        col("LeadCard", T::Text, 10), col("Remarks", T::Text, 255), col("DateLog", T::DateTime),
                        col("TimeLog", T::DateTime)},
                       many({"Processed", "Processed1", "Processed2", "Processed3", "Processed4", "Erased"}, T::YesNo)})});
    t.push_back({"PlayerNumbers",
                 {col("Section", T::Integer), col("Table", T::Integer), required("Direction", 2), col("Number", T::Text, 16),
                  col("TimeLog", T::DateTime), col("Processed", T::YesNo), col("Round", T::Integer),
                  col("Name", T::Text, 18), col("Updated", T::YesNo)}});
    t.push_back({"PlayerNames", {col("ID", T::Long), col("Name", T::Text, 18), col("strID", T::Text, 18)}});
    t.push_back({"Settings",
                 join({many({"ShowResults", "ShowOwnResult", "RepeatResults"}, T::YesNo), {col("MaximumResults", T::Integer)},
                       many({"ShowPercentage", "GroupSections"}, T::YesNo),
                       many({"ScorePoints", "EnterResultsMethod"}, T::Integer),
                       many({"ShowPairNumbers", "IntermediateResults"}, T::YesNo),
                       many({"AutopoweroffTime", "VerificationTime", "ShowContract"}, T::Integer),
                       many({"LeadCard", "MemberNumbers", "MemberNumbersNoBlankEntry", "BoardOrderVerification",
                             "HandRecordValidation", "AutoShutDownBPC"},
                            T::YesNo),
                       {col("BM2PINcode", T::Text, 255)},
                       many({"BM2ConfirmNP", "BM2RemainingBoards", "BM2NextSeatings", "BM2ScoreRecap",
                             "BM2AutoShowScoreRecap", "BM2ScoreCorrection", "BM2AutoBoardNumber",
                             "BM2FirstBoardManually"},
                            T::YesNo),
                       many({"BM2ResultsOverview", "BM2ShowPlayerNames", "BM2Ranking"}, T::Integer),
                       {col("BM2GameSummary", T::YesNo)}, many({"BM2SummaryPoints", "BM2PairNumberEntry"}, T::Integer),
                       many({"BM2ResetFunctionKey", "BM2RecordBidding", "BM2RecordPlay", "BM2ValidateRecording",
                             "BM2ShowHands"},
                            T::YesNo),
                       many({"BM2NumberValidation", "BM2NameSource"}, T::Integer),
                       many({"BM2ViewHandRecord", "BM2EnterHandRecord"}, T::YesNo),
                       {col("BM2EnterHandRecordWhen", T::Integer)},
                       many({"BM2TextBasedNumber", "BM2NumberEntryEachRound", "BM2NumberEntryPreloadValues"}, T::YesNo)})});
    // BiddingData and PlayData share one layout. The first letter of the table name picks the Bid
    // or the Card column.
    for (const char* name : {"BiddingData", "PlayData"})
        t.push_back({name, join({{col("ID", T::Long)}, many({"Section", "Table", "Round", "Board", "Counter"}, T::Integer),
                                 {col("Direction", T::Text, 2), col(name[0] == 'B' ? "Bid" : "Card", T::Text, 10),
                                  col("DateLog", T::DateTime), col("TimeLog", T::DateTime), col("Erased", T::YesNo)}})});
    // HandRecord gets Section and Board, then sixteen hand-and-suit columns from NorthSpades to
    // WestClubs, each Text of width 13.
    std::vector<ColumnDef> hands{col("Section", T::Integer), col("Board", T::Integer)};
    for (const char* hand : {"North", "East", "South", "West"})
        for (const char* suit : {"Spades", "Hearts", "Diamonds", "Clubs"})
            hands.push_back(col(std::string(hand) + suit, T::Text, 13));
    t.push_back({"HandRecord", hands});
    return t;
}

// Both names are folded by platform::foldKey before comparison, so lookups follow that folding
// rather than exact spelling.
bool sameName(std::string_view a, std::string_view b) { return platform::foldKey(a) == platform::foldKey(b); }

// Schema names are fixed above and never hold "]".
std::string br(std::string_view name) { return "[" + std::string(name) + "]"; }

// Long columns are checked against the 32-bit signed range and Integer columns against the 16-bit
// range. YesNo columns are unchecked integers and DateTime columns are stored as TEXT. For
// example, Round gives "[Round] INTEGER CHECK ([Round] BETWEEN -32768 AND 32767)".
std::string columnSql(const ColumnDef& c)
{
    std::string s = br(c.name);
    switch (c.type) {
    case T::Long:
        if (c.autoNumber)
            return s + " INTEGER PRIMARY KEY AUTOINCREMENT";
        return s + " INTEGER CHECK (" + br(c.name) + " BETWEEN -2147483648 AND 2147483647)";
    case T::Integer:
        return s + " INTEGER CHECK (" + br(c.name) + " BETWEEN -32768 AND 32767)";
    case T::YesNo:
        return s + " INTEGER";
    case T::DateTime:
        return s + " TEXT";
    case T::Text:
        s += " TEXT";
        if (c.required)
            s += " NOT NULL CHECK (length(" + br(c.name) + ") > 0)";
        return s;
    }
    // Reached only for a ColumnType value that no case above handles; the column then gets no
    // type.
    return s;
}

} // namespace

const std::vector<TableDef>& controlTables()
{
    // The function-local static builds the list once on first call, and every later call returns
    // that same list.
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const TableDef* findTable(std::string_view table)
{
    // Linear search that returns the first table whose folded name matches.
    for (const auto& t : controlTables())
        if (sameName(t.name, table))
            return &t;
    return nullptr;
}

// Returns nullptr when either the table or the column is unknown.
const ColumnDef* findColumn(std::string_view table, std::string_view column)
{
    const auto* t = findTable(table);
    if (!t)
        return nullptr;
    for (const auto& c : t->columns)
        if (sameName(c.name, column))
            return &c;
    return nullptr;
}

// Clients, for example, gives "CREATE TABLE [Clients] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT,
// [Computer] TEXT NOT NULL CHECK (length([Computer]) > 0))".
std::string createStatement(const TableDef& table)
{
    std::string sql = "CREATE TABLE " + br(table.name) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i)
            sql += ", ";
        sql += columnSql(table.columns[i]);
    }
    return sql + ")";
}

Result<void> createControlTables(platform::ControlDatabase& db)
{
    // All the creates run inside one transaction. Commit is reached only after every statement
    // succeeds, and the first error is returned before it.
    platform::DbTransaction tx(db);
    if (auto r = tx.begin(); !r)
        return r;
    for (const auto& t : controlTables())
        if (auto r = db.execute(createStatement(t)); !r)
            return r;
    return tx.commit();
}

// Only the presence of tables and columns is checked, not their types. Extra tables or columns are
// accepted. A query error is returned as it is, while a missing item gives kErrDbItemNotFound
// naming the item and the file.
Result<void> checkControlTables(platform::ControlDatabase& db)
{
    for (const auto& t : controlTables()) {
        auto has = db.tableExists(t.name);
        if (!has)
            return has.error();
        if (!*has)
            return makeError("Not a table-terminal database: table " + t.name + " is missing (" + db.path().string() + ")",
                             platform::kErrDbItemNotFound);
        for (const auto& c : t.columns) {
            auto hasColumn = db.columnExists(t.name, c.name);
            if (!hasColumn)
                return hasColumn.error();
            if (!*hasColumn)
                return makeError("Not a table-terminal database: column " + t.name + "." + c.name + " is missing (" +
                                     db.path().string() + ")",
                                 platform::kErrDbItemNotFound);
        }
    }
    return {};
}

// The cut is made on CP1252 bytes, one byte per character, before conversion to UTF-8. A
// 20-character name written to PlayerNumbers.Name (width 18) therefore keeps its first 18
// characters. An unknown column or a width of 0 leaves the text whole.
std::string columnText(std::string_view table, std::string_view column, std::string_view cp1252)
{
    const auto* c = findColumn(table, column);
    std::string_view cut = cp1252;
    if (c && c->width > 0 && cut.size() > static_cast<std::size_t>(c->width))
        cut = cut.substr(0, static_cast<std::size_t>(c->width));
    return shell::toUtf8(cut);
}

// Placeholders are numbered from 1 in column order. ("Clients", {"Computer"}) gives "INSERT INTO
// [Clients] ([Computer]) VALUES (?1)". Column names are bracketed but not checked against the
// schema.
std::string insertStatement(std::string_view table, const std::vector<std::string>& columns)
{
    std::string sql = "INSERT INTO " + br(table) + " (";
    std::string values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i) {
            sql += ", ";
            values += ", ";
        }
        sql += br(columns[i]);
        values += "?" + std::to_string(i + 1);
    }
    return sql + ") VALUES (" + values + ")";
}

} // namespace dormica::bridgemate
