/*
 * Tests score entry against a saved four-table Mitchell section that is opened as the current
 * event. ScriptedInteraction supplies queued answers to confirmations and records every warning,
 * question, default and notice. Most tests call take, undo, changePair and chooseBoard on a
 * ScoreEntry. They then read the record back from the file, so they see only what was actually
 * written. Alongside these, standalone helpers are tested: typed-number parsing, key handling,
 * weighted (split) score sets, entry options in settings, and the datum grid with its clipboard.
 */
#include "scoring/datum_grid.h"
#include "scoring/score_code.h"
#include "scoring/score_entry.h"
#include "scoring/score_tables.h"
#include "scoring/split_scores.h"
#include "scoring/typed_number.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"
#include "support/traveller_event.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::scoring;

namespace {

// A saved Mitchell section of four tables, boards 1..4, opened as the current event.
struct Entry {
    // Members are initialised in declaration order. The folder must come before the store, because
    // the store's file path is built from it.
    test::TempFolder dir;
    shell::EventStore store{dir / "KXEvents.dat"};
    test::ScriptedInteraction ui;
    int slot = 0;

    explicit Entry(Method method = Method::Pairs)
    {
        // Score tables are initialised before any entry is checked.
        initialiseScores();
        auto s = store.createEvent(shell::NewEventDefaults{});
        slot = *s;
        auto& r = store.record(slot);
        r.sessionNo = 1;
        r.sectionName.set("A");
        r.scoringMethod = static_cast<std::uint8_t>(method);
        test::setTravellers(r, 4, 1, 4);
        // The record is written to the file and then loaded as the current event, which ScoreEntry
        // works on.
        EXPECT_TRUE(store.backupEvent(slot));
        EXPECT_TRUE(store.loadNewEvent(slot));
    }

    // Each call builds a fresh ScoreEntry over the same store and interaction, with its own undo
    // steps and last entry.
    ScoreEntry open(EntryOptions o = {}) { return ScoreEntry(store, ui, o); }
    // This reads the record from the file, not from memory, so a check fails unless the change was
    // stored.
    shell::TravellerLine onDisk(int board, int line) const { return store.readRecord(slot)->line(board, line); }
    // Returns an empty string when nothing was warned, which the cases compare against "".
    std::string lastWarning() const { return ui.warned.empty() ? std::string() : ui.warned.back(); }
};

SplitBox box(std::initializer_list<SplitRow> rows)
{
    SplitBox b;
    std::size_t i = 0;
    // Rows are filled from index 0. Rows past the list keep their default empty values.
    for (const auto& r : rows)
        b[i++] = r;
    return b;
}

} // namespace

TEST(TypedNumber, SignsAtEitherEndAndNothingElse)
{
    struct Case {
        const char* text;
        std::optional<long long> value;
        bool numeric;
    };
    // A sign may sit at either end. "4.5", "1,000", "(100)" and "1E3" look numeric but give no
    // integer, so entry can warn about the option rather than call them invalid. A lone "-" is not
    // numeric.
    const Case cases[] = {
        {"420", 420, true},   {"+420", 420, true},  {"420+", 420, true}, {"100-", -100, true},
        {"-100", -100, true}, {"4.5", {}, true},    {"1,000", {}, true}, {"(100)", {}, true},
        {"1E3", {}, true},    {"-", {}, false},     {"4S", {}, false},   {"1N+1W", {}, false},
        {"+-4", {}, false},   {"", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseTypedInteger(c.text), c.value) << c.text;
        EXPECT_EQ(looksNumeric(c.text), c.numeric) << c.text;
    }
}

TEST(ScoreEntryKeys, SignsCommandsAndEnter)
{
    struct Case {
        const char* box;
        char key;
        bool lineEmpty;
        bool take;
        const char* entry;
    };
    // A sign is taken only onto a number, and is appended to it. Command keys are taken as
    // upper-case letters, with '.' giving R, '*' giving N and '/' giving P. Enter gives R on an
    // empty line but an empty entry on a line that has a result. Digits and letters typed into a
    // contract are not taken, so they stay in the box.
    const Case cases[] = {
        {"100", '-', true, true, "100-"}, {"420", '+', true, true, "420+"}, {"", '-', true, false, ""},
        {"4H", '+', true, false, ""},     {"", 'd', true, true, "D"},       {"", '.', true, true, "R"},
        {"", '*', true, true, "N"},       {"", '/', true, true, "P"},       {"", '\r', true, true, "R"},
        {"", '\r', false, true, ""},      {"4S=", '\r', true, true, "4S="}, {"", '4', true, false, ""},
        {"4", 'S', true, false, ""},      {"6", '0', true, false, ""},
    };
    for (const auto& c : cases) {
        const auto k = keyTyped(c.box, c.key, c.lineEmpty);
        EXPECT_EQ(k.take, c.take) << c.box << " + " << c.key;
        if (c.take) {
            EXPECT_EQ(k.entry, c.entry) << c.box << " + " << c.key;
        }
    }
}

// Board 1 is Love All, board 2 NS Game; one entry on line 1 of the board.
TEST(ScoreEntry, EntriesAndTheirChecks)
{
    struct Case {
        int board;
        const char* text;
        EntryOptions options;
        // The value 1 is what a line holds with no result, so a refused entry leaves it unchanged.
        int score;             // stored score, or 1 when refused
        const char* message;   // the refusal, or ""
        const char* contract;  // stored contract text
        const char* declarer;
    };
    // With noTrailZeros, "42" is read as 420.
    EntryOptions omitZero;
    omitZero.noTrailZeros = true;
    EntryOptions anyVul;
    anyVul.omitVulCheck = true;
    EntryOptions us;
    us.usStyle = true;
    const Case cases[] = {
        {1, "420", {}, 420, "", " ", " "},
        {1, "100-", {}, -100, "", " ", " "},
        {1, "+420", {}, 420, "", " ", " "},
        {1, "42", omitZero, 420, "", " ", " "},
        {1, "4S=N", omitZero, 420, "", "4S", "N"},
        {1, "4hs", {}, 420, "", "4H", "S"},
        {1, "1N+1W6H", {}, -120, "", "1NT", "W"},
        {1, "3nx-2 n", {}, -300, "", "3NTx", "N"},
        {1, "1N2N", us, 120, "", "1NT", "N"},
        {1, "0", {}, 0, "", " ", " "},
        {1, "60/40", {}, 16040, "", " ", " "},
        {1, "620", {}, 1, "Illegal Score: 620 is not possible at the vulnerability of board 1 (Love All)", "", ""},
        {1, "620", anyVul, 620, "", " ", " "},
        {2, "620", {}, 620, "", " ", " "},
        {1, "7700", anyVul, 1, "Illegal Score: 7700 is more than any bridge score (7600)", "", ""},
        {1, "425", anyVul, 1, "Illegal Score: 425 is not a possible score on this board", "", ""},
        {1, "4.5", {}, 1, "Invalid result? Pls ensure correct option [on right] is set", "", ""},
        {1, "1,000", {}, 1, "Invalid result? Pls ensure correct option [on right] is set", "", ""},
        {1, "60/4", {}, 1, "60/4 is an invalid entry", "", ""},
        {1, "4S", {}, 1, "4S is an invalid entry", "", ""},
        {1, "8S=N", {}, 1, "8S=N is an invalid entry", "", ""},
        {1, "xyz", {}, 1, "XYZ is an invalid entry", "", ""},
        {1, "R", {}, 1, "R is an invalid entry", "", ""},
    };
    // A fresh section and file for each case keeps refusals and stored lines from leaking between
    // cases.
    for (const auto& c : cases) {
        Entry e;
        auto entry = e.open(c.options);
        entry.chooseBoard(c.board);
        const auto r = entry.take(0, c.text, {});
        const auto line = e.onDisk(c.board, 1);
        EXPECT_EQ(line.score, c.score) << c.text;
        // error is set exactly when a warning is expected. The message itself arrives through the
        // interaction, not the result.
        EXPECT_EQ(r.error, *c.message != '\0') << c.text;
        EXPECT_EQ(e.lastWarning(), c.message) << c.text;
        if (!r.error) {
            EXPECT_EQ(contractText(line.contract), c.contract) << c.text;
            EXPECT_EQ(std::string(1, line.declarer.letter()), c.declarer) << c.text;
            // One accepted entry makes the board's entered count 1.
            EXPECT_EQ(e.store.readRecord(e.slot)->boardEntered[c.board], 1) << c.text;
        }
    }
}

// Undo walks back through every change since the board was shown, each step
// written to the file, whatever kind of change it was.
TEST(ScoreEntry, UndoRestoresEachStepOnDisk)
{
    Entry e;
    auto entry = e.open();
    entry.chooseBoard(1);
    auto r = entry.take(0, "420", {});
    ASSERT_TRUE(r.change);
    EXPECT_EQ(r.change->where, "Board 1, NS 1 v EW 5");
    EXPECT_EQ(r.change->before, "no result");
    EXPECT_EQ(r.change->after, "420");
    r = entry.take(0, "450", {});  // a correction
    EXPECT_EQ(r.change->before, "420");
    EXPECT_EQ(r.change->after, "450");
    entry.take(1, "60/40", {});
    entry.take(1, "D", {});
    // The Yes answers the confirmation that pair 4 already has a line on this board.
    e.ui.answers = {shell::Answer::Yes};  // pair 4 has a line of its own already
    ASSERT_TRUE(entry.changePair(2, true, 4));
    EXPECT_EQ(entry.lastPairChange()->before, "NS 3 v EW 7");
    EXPECT_EQ(entry.lastPairChange()->after, "NS 4 v EW 7");
    // Five steps are recorded: 420, the correction to 450, 60/40, the delete, and the pair change.
    EXPECT_EQ(entry.undoSteps(), 5);

    struct Step {
        int row;       // where the cursor goes
        int line;      // the line checked on disk
        int score;
        int nsPair;
        const char* after;  // what the status line says came back
    };
    const Step steps[] = {
        {2, 3, 1, 3, "NS 3 v EW 7"},  {1, 2, 16040, 2, "60/40"},  {1, 2, 1, 2, "no result"},
        {0, 1, 420, 1, "420"},        {0, 1, 1, 1, "no result"},
    };
    for (const auto& s : steps) {
        r = entry.undo();
        ASSERT_TRUE(r.stored);
        EXPECT_TRUE(r.change->undone);
        EXPECT_EQ(r.change->after, s.after);
        EXPECT_EQ(r.row, s.row);
        EXPECT_EQ(e.onDisk(1, s.line).score, s.score) << s.after;
        EXPECT_EQ(e.onDisk(1, s.line).nsPair, s.nsPair) << s.after;
    }
    // A sixth undo has nothing to restore and stores nothing.
    EXPECT_FALSE(entry.undo().stored);
    // Undoing every result brings the board's entered count back to 0.
    EXPECT_EQ(e.store.readRecord(e.slot)->boardEntered[1], 0);

    // A weighted line deleted by "D" gets its set back; choosing a board forgets the steps.
    entry.take(0, "W", box({{50, "420", "Both"}, {50, "-100", "Both"}}));
    entry.take(0, "D", {});
    // Deleting the weighted line frees its set (inUse 0). Undo puts the line back at 8001 and
    // marks the set as used again.
    EXPECT_EQ(e.store.readRecord(e.slot)->splitScores[1].inUse, 0);
    entry.undo();
    EXPECT_EQ(e.onDisk(1, 1).score, 8001);
    EXPECT_EQ(e.store.readRecord(e.slot)->splitScores[1].inUse, -1);
    // Choosing another board discards the undo steps.
    entry.chooseBoard(2);
    EXPECT_EQ(entry.undoSteps(), 0);
    // A fouled score is held 20000 below the real one, as the fouled test shows with 420 - 20000.
    // So -27580 reads as -7580 fouled.
    EXPECT_EQ(scoreShown(-27580), "-7580 fouled");
}

TEST(ScoreEntry, ResultLeadAndPlainNumberReplaceTheContract)
{
    Entry e;
    auto entry = e.open();
    entry.chooseBoard(1);
    entry.take(0, "4H=S AC", {});
    auto line = e.onDisk(1, 1);
    EXPECT_EQ(line.score, 420);
    EXPECT_EQ(resultText(line.result), "=");
    EXPECT_EQ(leadText(line.lead), "AC");
    // A plain number over it must not leave "4H=" standing beside -100.
    entry.take(0, "100-", {});
    line = e.onDisk(1, 1);
    EXPECT_EQ(line.score, -100);
    EXPECT_EQ(line.contract, 0);
    EXPECT_EQ(line.lead, 0);
    EXPECT_EQ(line.result, 0);
    EXPECT_EQ(line.declarer.letter(), ' ');
}

TEST(ScoreEntry, RepeatUsesTheLastEntryAsStored)
{
    Entry e;
    EntryOptions o;
    o.noTrailZeros = true;
    auto entry = e.open(o);
    entry.chooseBoard(1);
    auto r = entry.take(0, "42", {});
    // After a stored entry the cursor moves to the next row.
    EXPECT_EQ(r.row, 1);
    r = entry.take(1, "R", {});
    // R repeats the stored 420. Repeating the typed "42" would scale it again to 4200.
    EXPECT_EQ(e.onDisk(1, 2).score, 420);  // not 4200
    entry.take(2, "4S=N", {});
    // The '.' key gives R, which repeats 4S=N as stored, contract included.
    entry.take(3, keyTyped("", '.', true).entry, {});  // "." is R, typed without reaching for the letter
    EXPECT_EQ(e.onDisk(1, 4).score, 420);
    EXPECT_EQ(contractText(e.onDisk(1, 4).contract), "4S");
    // Another board forgets the last entry.
    entry.chooseBoard(2);
    // The last entry is forgotten on the new board, so R is refused as an invalid entry.
    r = entry.take(0, "R", {});
    EXPECT_TRUE(r.error);
    EXPECT_EQ(e.lastWarning(), "R is an invalid entry");
}

TEST(ScoreEntry, FouledScores)
{
    Entry e;
    auto entry = e.open();
    entry.chooseBoard(1);
    entry.take(0, "420", {});
    // F toggles: the first press subtracts 20000 and the second restores the score.
    entry.take(0, "F", {});
    EXPECT_EQ(e.onDisk(1, 1).score, 420 - 20000);
    entry.take(0, "F", {});
    EXPECT_EQ(e.onDisk(1, 1).score, 420);
    entry.take(1, "60/40", {});
    // An artificial score cannot be fouled, and neither can a line without a result.
    EXPECT_TRUE(entry.take(1, "F", {}).error);
    EXPECT_EQ(e.lastWarning(), "Pls enter a valid bridge score on the Traveller before making it 'Fouled'");
    EXPECT_TRUE(entry.take(2, "F", {}).error);  // no result yet

    Entry butler(Method::ButlerF);
    auto b = butler.open();
    b.chooseBoard(1);
    b.take(0, "420", {});
    // Under ButlerF, fouling is refused and the score is left as it was.
    EXPECT_TRUE(b.take(0, "F", {}).error);
    EXPECT_EQ(butler.lastWarning(), "Fouled Boards only used for Pairs Scoring");
    EXPECT_EQ(butler.onDisk(1, 1).score, 420);
}

TEST(ScoreEntry, WeightedScoresThroughTheBox)
{
    Entry e;
    auto entry = e.open();
    entry.chooseBoard(1);
    // Each row gives a percent, a score and the side it applies to. With Both, the percents must
    // total 100.
    const auto split = box({{50, "420", "Both"}, {50, "-100", "Both"}});
    entry.take(0, "W", split);
    EXPECT_EQ(e.onDisk(1, 1).score, 8001);
    auto rec = *e.store.readRecord(e.slot);
    // -1 marks a set in use. board and line tie it to the traveller line.
    EXPECT_EQ(rec.splitScores[1].inUse, -1);
    EXPECT_EQ(rec.splitScores[1].board, 1);
    EXPECT_EQ(rec.splitScores[1].line, 1);
    // Box row 1 lands in parts[2], so the stored parts start at index 1.
    EXPECT_EQ(rec.splitScores[1].parts[2].score, -100);

    // S on a weighted line gives the box back for display. Unused rows come back empty.
    const auto shown = entry.take(0, "S", {});
    ASSERT_TRUE(shown.split);
    EXPECT_EQ((*shown.split)[0].score, "420");
    EXPECT_EQ((*shown.split)[1].side, "Both");
    EXPECT_EQ((*shown.split)[2].score, "");

    EXPECT_TRUE(entry.take(1, "S", {}).error);
    EXPECT_EQ(e.lastWarning(), "This is not an Assigned Score");
    // The percents add to 90, not 100, so nothing is stored.
    EXPECT_TRUE(entry.take(1, "W", box({{60, "420", "Both"}, {30, "-100", "Both"}})).error);
    EXPECT_EQ(e.lastWarning(), "Please assign NS/EW Percents to 100% in the Weighted Scores box");
    // Each weighted score must be legal at the board's vulnerability; 620 is not at Love All.
    EXPECT_TRUE(entry.take(1, "W", box({{50, "620", "Both"}, {50, "-100", "Both"}})).error);
    EXPECT_EQ(e.lastWarning(), "Illegal Score");
    EXPECT_EQ(e.onDisk(1, 2).score, 1);

    // Sides apart: NS gets 100 % of 420, EW 100 % of -100.
    entry.take(1, "W", box({{100, "420", "NS"}, {100, "-100", "EW"}}));
    EXPECT_EQ(e.onDisk(1, 2).score, 8002);
    // "R" after a weighted entry takes the box again for the next line.
    entry.take(2, "R", split);
    // R after a weighted entry uses the box passed in, not a repeat of the last score.
    EXPECT_EQ(e.onDisk(1, 3).score, 8003);
    entry.take(3, "W", split);
    entry.chooseBoard(3);
    entry.take(0, "W", split);
    EXPECT_EQ(splitSetsInUse(*e.store.readRecord(e.slot)), 5);
    // Sets are shared by the whole record, so a sixth is refused even on another line.
    EXPECT_TRUE(entry.take(1, "W", split).error);
    EXPECT_EQ(e.lastWarning(), "Maximum of 5 artificial scores");

    // A deleted or re-scored line frees its set, so it no longer counts or prints.
    entry.chooseBoard(1);
    entry.take(0, "D", {});
    EXPECT_EQ(e.onDisk(1, 1).score, 1);
    entry.take(1, "420", {});
    rec = *e.store.readRecord(e.slot);
    EXPECT_EQ(splitSetsInUse(rec), 3);
    EXPECT_EQ(rec.splitScores[1].inUse, 0);
    EXPECT_EQ(rec.splitScores[2].inUse, 0);
    EXPECT_FALSE(splitScoreShow(rec, 1, 1));
    EXPECT_EQ(assignedScoresText(rec, 1, 1).find("Board 1  NS1"), std::string::npos);
    entry.chooseBoard(3);
    // A freed set can be taken again, so the weighted entry that was refused earlier now succeeds.
    EXPECT_FALSE(entry.take(1, "W", split).error);
}

TEST(SplitScores, InUseIsMinusOneOnly)
{
    shell::EventRecord rec;
    rec.clear();
    // A stray flag value from an old file is neither taken nor shown.
    rec.splitScores[1].inUse = 1;
    rec.splitScores[1].board = 3;
    rec.splitScores[1].line = 2;
    EXPECT_FALSE(splitScoreShow(rec, 3, 2));
    // The stray set does not count as in use, so set 1 is the one taken, and the call returns its
    // number.
    const auto k = splitScoreSet(rec, 3, 2, box({{50, "420", "Both"}, {50, "-100", "Both"}}));
    ASSERT_TRUE(k);
    EXPECT_EQ(*k, 1);
    EXPECT_EQ(rec.splitScores[1].inUse, -1);
    // Setting the line again replaces its set rather than taking a second one.
    ASSERT_TRUE(splitScoreSet(rec, 3, 2, box({{100, "420", "Both"}})));
    EXPECT_EQ(splitSetsInUse(rec), 1);
    // The bare record has no pairs on that line, so it prints NS0 and EW0. Each text line ends
    // with CRLF.
    EXPECT_EQ(assignedScoresText(rec, 1, 10),
              "Assigned Scores: \r\nBoard 3  NS0  EW0  100% Score = 420 to Both\r\n");
}

TEST(ScoreEntry, DeleteArrowSwitchAndClearKeepThePairs)
{
    Entry e;
    auto entry = e.open();
    entry.chooseBoard(3);
    for (int row = 0; row < 4; ++row)
        entry.take(row, "420", {});
    e.ui.answers = {shell::Answer::Yes};
    entry.take(1, "A", {});
    EXPECT_EQ(e.onDisk(3, 2).nsPair, 8);
    EXPECT_EQ(e.onDisk(3, 2).ewPair, 2);
    EXPECT_EQ(e.ui.questions.back(), "Pls confirm ArrowSwitch");
    EXPECT_EQ(e.ui.defaults.back(), shell::Answer::No);

    e.ui.answers = {shell::Answer::No};
    // No leaves every score in place and returns false.
    EXPECT_FALSE(entry.clearScores());
    EXPECT_EQ(e.onDisk(3, 1).score, 420);
    e.ui.answers = {shell::Answer::Yes};
    EXPECT_TRUE(entry.clearScores());
    const auto rec = *e.store.readRecord(e.slot);
    EXPECT_EQ(rec.boardEntered[3], 0);
    // Clearing resets every score to 1, meaning no result, and the entered count to 0, but keeps
    // the pair numbers.
    for (int l = 1; l <= 4; ++l) {
        EXPECT_EQ(rec.line(3, l).score, 1);
        EXPECT_NE(rec.line(3, l).nsPair, 0);
    }
}

TEST(ScoreEntry, MovingOnThroughTheBoards)
{
    Entry e;
    EntryOptions o;
    // With autoBoard set, the result on the last line of a board moves entry to the next board.
    o.autoBoard = true;
    auto entry = e.open(o);
    // chooseBoard returns the row the cursor is shown on.
    EXPECT_EQ(entry.chooseBoard(1), 0);
    for (int row = 0; row < 3; ++row) {
        const auto r = entry.take(row, "420", {});
        EXPECT_FALSE(r.boardChanged);
        EXPECT_EQ(r.row, row + 1);
    }
    auto r = entry.take(3, "420", {});
    EXPECT_TRUE(r.boardChanged);
    EXPECT_EQ(entry.board(), 2);
    // missingText gives the number of lines still without a result, and an empty string when none
    // are missing.
    EXPECT_EQ(entry.missingText(1), "");
    EXPECT_EQ(entry.missingText(2), "4");

    // Enter on a line with a result only moves; on an empty line it repeats.
    entry.take(0, "100-", {});
    // Enter on a line that already has a result stores nothing and only moves to the next row.
    r = entry.take(0, "", {});
    EXPECT_EQ(r.row, 1);
    entry.take(1, keyTyped("", kEnterKey, true).entry, {});
    EXPECT_EQ(e.onDisk(2, 2).score, -100);

    // With the prompt a No stays on the board.
    entry.options().prompt = true;
    entry.take(2, "0", {});
    e.ui.answers = {shell::Answer::No};
    // Row 3 is the board's last line. The prompt asks before moving on, and No keeps board 2.
    r = entry.take(3, "0", {});
    EXPECT_FALSE(r.boardChanged);
    EXPECT_EQ(e.ui.questions.back(), "Move to next unscored board?");

    // Every board complete: each entry says so.
    for (int b : {3, 4}) {
        entry.chooseBoard(b);
        for (int row = 0; row < 4; ++row)
            EXPECT_FALSE(entry.take(row, "0", {}).error);
    }
    ASSERT_FALSE(e.ui.informed.empty());
    EXPECT_EQ(e.ui.informed.back(), "All boards in section A scored");
    // Even with every board complete, choosing a board shows row 0.
    const auto shown = entry.chooseBoard(1);
    EXPECT_EQ(shown, 0);
}

// Storing the movement again with "Retain Results" keeps the results but sets
// every BoardEntered to 0: the counts shown come from the lines themselves,
// worked out again whenever a section or a board is shown.
TEST(ScoreEntry, MissingCountsAreRecountedWhenShown)
{
    Entry e;
    auto& rec = e.store.record(e.slot);
    // Results are written straight into the in-memory record. Board 1 gets four, board 2 gets two,
    // since a score of 0 counts as a result, and boards 3 and 4 get none.
    for (int l = 1; l <= 4; ++l)
        rec.line(1, l).score = 420;
    rec.line(2, 1).score = 0;  // passed out: a result
    rec.line(2, 3).score = -100;
    for (int b = 1; b <= 4; ++b)
        rec.boardEntered[b] = 0;
    ASSERT_TRUE(e.store.backupEvent(e.slot));
    // The entered counts were stored as 0, yet the missing counts come from the lines themselves.
    auto entry = e.open();
    EXPECT_EQ(entry.missingText(1), "");
    EXPECT_EQ(entry.missingText(2), "2");
    EXPECT_EQ(entry.missingText(3), "4");

    // A result that reached the record behind the screen counts once its board is shown.
    e.store.record(e.slot).line(3, 2).score = 100;
    entry.chooseBoard(3);
    EXPECT_EQ(entry.missingText(3), "3");
    // And once the section is chosen again.
    e.store.record(e.slot).line(4, 4).score = 100;
    entry.choose(0, 0);
    EXPECT_EQ(entry.missingText(4), "3");
}

TEST(ScoreEntry, BoardViewShowsMatchpointsAndLabels)
{
    Entry e;
    auto entry = e.open();
    entry.chooseBoard(1);
    int row = 0;
    // Board 1 gets 420, 420, 450 and 100-. With four results the top is 6. Each 420 beats -100 for
    // 2 and ties the other 420 for 1, giving 3. 450 gets 6 and -100 gets 0.
    for (const char* s : {"420", "420", "450", "100-"})
        entry.take(row++, s, {});
    auto v = entry.view();
    ASSERT_EQ(v.rows.size(), 4u);
    EXPECT_EQ(v.nsHeading, "NS Mps");
    EXPECT_EQ(v.info, (std::vector<std::string>{"Board 1", "Love All", "Neuberg", "Top = 6"}));
    EXPECT_EQ(v.rows[0].ns, "1");
    EXPECT_EQ(v.rows[0].ew, "5");
    EXPECT_EQ(v.rows[0].nsPlus, "420");
    EXPECT_EQ(v.rows[2].nsResult, "6");
    EXPECT_EQ(v.rows[0].nsResult, "3");
    EXPECT_EQ(v.rows[0].ewResult, "3");
    EXPECT_EQ(v.rows[3].nsMinus, "100");
    EXPECT_EQ(v.rows[3].nsResult, "0");
    EXPECT_EQ(v.orderLabel, "Pairs listed in Play Order");

    // NS order, and a pair out of its home direction wears its home letters.
    e.ui.answers = {shell::Answer::Yes};
    entry.take(1, "A", {});
    entry.options().nsOrder = true;
    v = entry.view();
    EXPECT_EQ(v.rows[0].line, 1);
    EXPECT_EQ(v.rows[3].line, 2);
    EXPECT_EQ(v.rows[3].ns, "EW 6");
    EXPECT_EQ(v.rows[3].ew, "NS 2");
    EXPECT_NE(entry.boardText().find("Session 1 Section A Board 1"), std::string::npos);
}

TEST(ScoreEntry, PairChooser)
{
    Entry e;
    auto entry = e.open();
    entry.chooseBoard(1);
    // The choices list four NS pairs and then four EW pairs, labelled with direction and number.
    const auto choices = entry.pairChoices();
    ASSERT_EQ(choices.size(), 8u);
    EXPECT_EQ(choices[0].label, "NS1");
    EXPECT_EQ(choices[4].label, "EW5");
    // Line 1 is 1 v 5: pair 5 cannot be put against itself.
    EXPECT_FALSE(entry.changePair(0, true, 5));
    EXPECT_EQ(e.onDisk(1, 1).nsPair, 1);
    EXPECT_FALSE(e.ui.warned.empty());
    // Pair 2 already has line 2: asked, and No keeps the line.
    e.ui.answers = {shell::Answer::No};
    EXPECT_FALSE(entry.changePair(0, true, 2));
    EXPECT_EQ(e.ui.defaults.back(), shell::Answer::No);
    e.ui.answers = {shell::Answer::Yes};
    EXPECT_TRUE(entry.changePair(0, true, 2));
    EXPECT_EQ(e.onDisk(1, 1).nsPair, 2);
    // Pair 99 is not in the section.
    EXPECT_FALSE(entry.changePair(0, false, 99));
}

TEST(ScoreEntry, OptionsAndLastSectionSettings)
{
    platform::MemorySettingsStore settings;
    EXPECT_FALSE(readEntryOptions(settings).autoBoard);
    EntryOptions o;
    o.autoBoard = o.usStyle = true;
    writeEntryOptions(settings, o);
    // Options are stored as "1" or "0" under the RWT Scoring section. NSOrder is written even
    // though it was left false.
    EXPECT_EQ(settings.get("RWT", "Scoring", "Autoboard", ""), "1");
    EXPECT_EQ(settings.get("RWT", "Scoring", "NSOrder", ""), "0");
    const auto back = readEntryOptions(settings);
    EXPECT_TRUE(back.autoBoard && back.usStyle && !back.prompt);
    writeLastSection(settings, 2, 1);
    // The last session and section read back as the pair that was written.
    EXPECT_EQ(readLastSection(settings), std::make_pair(2, 1));
}

TEST(DatumGrid, CutCopyAndPaste)
{
    // Each row holds a board number, an NS cell and an EW cell.
    std::vector<DatumRow> rows{{1, "630", "-630"}, {2, "", "100"}, {3, "-50", ""}, {4, "", ""}};
    // Board numbers are never copied; a block is lines of tab-separated cells.
    EXPECT_EQ(copyDatums(rows, {0, 0, 1, 2}), "630\t-630\r\n\t100\r\n");
    // A cut copies the block and then empties its cells.
    EXPECT_EQ(cutDatums(rows, {2, 1, 2, 1}), "-50\r\n");
    EXPECT_EQ(rows[2].ns, "");

    // A spreadsheet column pasted from board 3's EW cell: what falls outside is dropped.
    auto pasted = pasteDatums(rows, 2, 2, "  0120\t999\n-40\n70\n");
    ASSERT_TRUE(pasted) << pasted.error().message;
    EXPECT_EQ(*pasted, 2);
    EXPECT_EQ(rows[2].ew, "120");
    EXPECT_EQ(rows[3].ew, "-40");
    EXPECT_EQ(rows[3].ns, "");

    // One cell that is no datum refuses the whole paste.
    const auto before = rows;
    // 25 is refused as Invalid Datum and x as non-numeric. In both cases no cell of the paste is
    // written.
    for (const auto& [text, message] : {std::pair{"300\r\n25\r\n", "Invalid Datum"},
                                        std::pair{"x\t10", "x is a Non-Numeric Entry"}}) {
        auto refused = pasteDatums(rows, 0, 1, text);
        ASSERT_FALSE(refused) << text;
        EXPECT_EQ(refused.error().message, message);
        EXPECT_EQ(rows[0].ns, before[0].ns);
    }
    // An empty paste changes nothing and reports zero rows.
    EXPECT_EQ(*pasteDatums(rows, 0, 0, ""), 0);
}

TEST(DatumGrid, CellsAndStoring)
{
    struct Case {
        const char* text;
        std::optional<int> value;
        const char* message;
    };
    // An empty cell is accepted as no datum. The largest accepted value shown is 7600; 7610 is
    // over it, and 25 and 12.5 are both invalid.
    const Case cases[] = {
        {"", std::nullopt, ""},     {"630", 630, ""},          {"-600", -600, ""},
        {"7600", 7600, ""},         {"25", {}, "Invalid Datum"}, {"7610", {}, "Invalid Datum"},
        {"12.5", {}, "Invalid Datum"}, {"abc", {}, "abc is a Non-Numeric Entry"},
    };
    for (const auto& c : cases) {
        const auto r = checkDatumCell(c.text);
        EXPECT_EQ(static_cast<bool>(r), *c.message == '\0') << c.text;
        if (r) {
            EXPECT_EQ(*r, c.value) << c.text;
        } else {
            EXPECT_EQ(r.error().message, c.message) << c.text;
        }
    }

    Entry e;
    auto rows = datumRows(e.store, {e.slot});
    ASSERT_EQ(rows.size(), 4u);
    rows[0].ns = "630";
    rows[1].ns = "x";
    // Each EW cell is set to the negated NS cell. The non-numeric "x" gives "0".
    negateNSDatums(rows);
    EXPECT_EQ(rows[0].ew, "-630");
    EXPECT_EQ(rows[1].ew, "0");
    // One bad cell refuses the whole store, so board 1 keeps its zero datum.
    EXPECT_FALSE(storeDatums(e.store, {e.slot}, rows));  // "x" stops it all
    EXPECT_EQ(e.store.record(e.slot).datumNS[1], 0);
    rows[1].ns = "";
    ASSERT_TRUE(storeDatums(e.store, {e.slot}, rows));
    // The datum arrays are indexed by board number, so board 1 is index 1.
    EXPECT_EQ(e.store.record(e.slot).datumNS[1], 630);
    EXPECT_EQ(e.store.record(e.slot).datumEW[1], -630);
    EXPECT_EQ(datumRows(e.store, {e.slot})[0].ns, "630");
    // A cleared grid leaves no datum behind.
    clearDatumRows(rows);
    // Storing a cleared grid writes zeros, so no old datum is left in place.
    ASSERT_TRUE(storeDatums(e.store, {e.slot}, rows));
    EXPECT_EQ(e.store.record(e.slot).datumNS[1], 0);
    EXPECT_EQ(e.store.record(e.slot).datumEW[1], 0);
}
