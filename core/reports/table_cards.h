#pragma once
// Table cards: for every table, whom it meets in each round, which boards it
// plays and, when the movement is regular enough, where each pair goes next.
// The same cards come out three ways: as a report (text or HTML), as a grid for
// the grid window, and as the drawn cards of the printer, three to a page.

#include "movements/mitchell_generator.h"
#include "platform/result.h"
#include "reports/report_writer.h"
#include "shell/event_record.h"

#include <array>
#include <string>
#include <vector>

namespace dormica::reports {

// A movement card with what the cards print beside it.
struct TableCardSource {
    int type = 0;  // 0 Howell, 1 Mitchell, 2 switched Mitchell
    int tables = 0;
    int rounds = 0;
    int boardsPerSet = 0;
    int lowBoard = 1;
    int ewAdd = 0;
    shell::MovementGrid grid;
    std::string tablesText;  // "7" or a library line's tables text
    std::string heading;     // the movement's description on the grid and printed cards

    int ns(int t, int r) const { return grid.at(t, r, 1); }
    int ew(int t, int r) const { return grid.at(t, r, 2); }
    int set(int t, int r) const { return grid.at(t, r, 3); }
    // The pair number players see: a Mitchell's EW index shifted by EWAdd.
    int shownPair(int index) const;
    // The first and last board of set s.
    int firstBoard(int s) const { return (s - 1) * boardsPerSet + lowBoard; }
    int lastBoard(int s) const { return firstBoard(s) + boardsPerSet - 1; }
};

// The cards of a movement built on the movement screen.
TableCardSource cardSource(const movements::WorkingMovement& work, std::string tablesText, std::string heading);
// The cards of the movement stored in an event record (a session's own record),
// with its number of tables as the tables text. Refused when the record holds
// no movement or counts outside the movement grid.
Result<TableCardSource> cardSource(const shell::EventRecord& record);

// Whether each pair's next seat can be worked out, and what it is.
struct MoveDetails {
    bool regular = true;        // every pair repeats the round-1-to-round-2 step
    bool switchRegular = true;  // the same, allowing NS and EW to change over at a table
    std::array<bool, shell::kMaxTables + 1> tableRegular{};  // [0] is never regular
    // Seat 2t - 1 (NS) and 2t (EW) of table t: where the round-1 holder goes in
    // round 2, a table number and, when known, "NS" or "EW"; "0" when unknown.
    std::array<std::string, 2 * shell::kMaxTables + 1> nextSeat{};

    bool instructions() const { return regular || switchRegular; }
};
MoveDetails setMoveDetails(const TableCardSource& card);

// How a seat's instruction is worded: the report, the grid window, the printer.
enum class Wording { Report, Grid, Printer };
// The instruction for the NS (or EW) seat of table t; "" when there is none.
std::string seatInstruction(const MoveDetails& details, int table, bool ns, Wording wording);

// The cards as a report in the writer's mode (text or HTML), tables in blocks of six.
void moveCardsText(ReportWriter& writer, const TableCardSource& card);
std::string moveCardsReport(const TableCardSource& card, Mode mode, const HtmlStyle& style = {});

// A report laid out as a grid of cells, as the grid window shows it.
struct GridReport {
    struct Span {
        int row = 0, column = 0, columns = 1;
    };
    std::string title;       // the window's caption
    std::string reportName;  // the name prints and exports are saved under
    std::string heading;     // the line above the grid
    int columns = 0;
    std::vector<std::vector<std::string>> rows;  // each `columns` wide
    std::vector<Span> spans;                     // merged cells
    std::vector<bool> leftAligned;               // per column; the others are centred
};
GridReport moveCardsGrid(const TableCardSource& card);
// A grid report as CSV: the heading line, then one line per row, every typed
// cell quoted as needed and never a formula; CR LF line ends.
std::string gridReportCsv(const GridReport& report);

// One drawn card of the printer.
struct PrintedCard {
    int table = 0;
    std::array<std::string, 4> title;  // "TABLE t", "n Table Duplicate", two heading lines
    std::vector<std::array<std::string, 4>> rounds;  // round, NS, EW, boards: each right-aligned in 5
    std::string nsInstruction, ewInstruction;         // "" when the movement has none
};
std::vector<PrintedCard> moveCardsPrint(const TableCardSource& card);
// The heading's two lines on a printed card: up to and including its last space
// at or before character 36 (the first 36 characters when there is none), then
// up to 40 characters more.
std::array<std::string, 2> splitCardHeading(const std::string& heading);

// Positions of a printed card, in twips (1440 to the inch), for the printer.
namespace card_layout {
inline constexpr int kLeft[3] = {200, 5600, 11000};  // cards 1, 2, 3 of a page
inline constexpr int kLineHeight = 400;
inline constexpr int kTextDrop = 20;  // text top below its line's top
inline constexpr int kCellWidth = 1280;
inline constexpr int kBoxWidth = 5120;
inline constexpr int kTitleHeight = 1600;
inline constexpr int kInstructionHeight = 800;
inline constexpr int kCellTextIndent = 400;
inline constexpr int kHeadingIndent = 20;
}  // namespace card_layout

} // namespace dormica::reports
