#pragma once
// Typing travellers: the score-entry screen's logic without the screen.
//
// The scorer works through one section of one session, board by board. Each
// typed entry on a traveller line is checked, stored on the line, the board is
// scored again and the section's record is written to the events file at once,
// so a line once accepted is never lost. Entries are a bridge score ("420",
// "100-"), a result ("4S=N", "3Nx-2E H4"), a pass ("0"), an artificial score
// ("60/40") or a one-letter command:
//   R repeat the last entry     D delete the line      F foul / unfoul the score
//   W weighted score from the box   S show the line's weighted score in the box
//   A arrow switch (swap the pairs)  N next board   P previous board
// Every change to the shown board's lines can be undone, step by step, back to
// the board as it was when the scorer chose it.

#include "platform/result.h"
#include "platform/settings_store.h"
#include "scoring/bridge_score.h"
#include "scoring/split_scores.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dormica::scoring {

// The scorer's tick boxes, kept per user under RWT / "Scoring".
struct EntryOptions {
    bool autoBoard = false;     // "Auto Next Board"
    bool prompt = false;        // "+ Prompt "
    bool noTrailZeros = false;  // "Omit Last Zero": a typed 42 means 420
    bool omitVulCheck = false;  // "Omit Vulny Check"
    bool nsOrder = false;       // "NS Pair Order"
    bool usStyle = false;       // "US Style": a trick count is tricks over six
};
EntryOptions readEntryOptions(const platform::SettingsStore& settings);
void writeEntryOptions(platform::SettingsStore& settings, const EntryOptions& options);

// What a key typed into the entry box does.
struct KeyOutcome {
    bool take = false;  // the entry is taken now, with `entry` as its text
    std::string entry;
};
inline constexpr char kEnterKey = '\r';
// `box` is the text already typed, `lineEmpty` true when the line has no result.
// "420" then "+" or "100" then "-" takes the score at once; in an empty box the
// command letters (and "." for R, "*" for N, "/" for P) act at once; Enter on an
// empty box repeats over a line without a result and only moves on otherwise.
KeyOutcome keyTyped(std::string_view box, char key, bool lineEmpty);

// One grid row of the shown board.
struct EntryRow {
    int line = 0;
    std::string ns, ew;  // pair labels
    std::string contract, declarer, lead, nsPlus, nsMinus;
    std::string nsResult, ewResult;  // the line's results by the method, 2 places
    bool hasResult = false;
};

struct BoardView {
    int board = 0;
    std::vector<EntryRow> rows;
    std::vector<std::string> info;  // "Board 3", "EW Game", "Neuberg", "Top = 10"
    std::string nsHeading, ewHeading;
    std::string orderLabel;  // "Pairs listed in NS Order" / "... Play Order"
    bool tooManyFrequencies = false;
};

// What one change stored, for the screen's status line:
// "Board 1, NS 7 v EW 6" with "420" before and "450" after; a change of pair
// gives "Board 1, line 3" with the two pairings.
struct StoredChange {
    std::string where;
    std::string before, after;
    bool undone = false;  // the change shown is an undo: `after` is what came back
};

// What taking an entry did.
struct EntryResult {
    bool error = false;         // refused; the message has been shown
    bool stored = false;        // the line changed and the record was written
    bool boardChanged = false;  // another board is shown now
    int row = 0;                // the row the cursor goes to (0-based)
    std::optional<SplitBox> split;  // "S": what the Weighted Scores box shows now
    std::optional<StoredChange> change;  // what was stored, when something was
};

// A pair the chooser offers: its index on the record and its label.
struct PairChoice {
    int pair = 0;
    std::string label;
};

class ScoreEntry {
public:
    // Works on the store's current event.
    ScoreEntry(shell::EventStore& store, shell::UserInteraction& ui, EntryOptions options);

    EntryOptions& options() { return m_options; }

    // Sessions of the event: 1..HighSessNo of a multi-session event, otherwise the
    // event's own session number.
    std::vector<int> sessions() const;
    // Slots of the sections of a session, in component order.
    std::vector<int> sectionSlots(int session) const;
    // Chooses session and section by list position (out of range: the first).
    void choose(int sessionIndex, int sectionIndex);
    int sessionIndex() const { return m_sessionIndex; }
    int sectionIndex() const { return m_sectionIndex; }
    int sectionSlot() const { return m_slot; }
    shell::EventRecord& section() { return m_store.record(m_slot); }
    const shell::EventRecord& section() const { return m_store.record(m_slot); }

    // The section's boards LowBoard..HighBoard, within 1..60.
    int lowBoard() const;
    int highBoard() const;
    // "3" lines still to come, or blank when the board is complete.
    std::string missingText(int board) const;

    // Shows a board: forgets the last entry and the board's undo steps, and
    // returns the row of the first line without a result (0 when the board is
    // complete).
    int chooseBoard(int board);
    int board() const { return m_board; }
    // Traveller line of each grid row: play order, or sorted by NS pair.
    std::vector<int> rowLines() const;
    BoardView view() const;

    // Takes an entry typed on a row of the shown board.
    EntryResult take(int row, std::string_view text, const SplitBox& box);

    // The pair chooser: every pair label of the section, and changing the NS
    // (or EW) pair of a row's line. A pair equal to the other side of the line is
    // refused; one that already has a line on the board is used only after a Yes.
    std::vector<PairChoice> pairChoices() const;
    bool changePair(int row, bool nsSide, int pair);
    // What the last pair change stored.
    const std::optional<StoredChange>& lastPairChange() const { return m_pairChange; }

    // Undoes the last change to the lines (an entry, a correction, a "D", a
    // pair change, "Clear Scores"): the lines and weighted sets go back to what
    // they were and the record is written. The board of the change is shown
    // again (after "Auto Next Board" moved on). `stored` false: nothing to undo.
    EntryResult undo();
    int undoSteps() const { return static_cast<int>(m_undo.size()); }

    // "Clear Scores": after the question, every line of the board loses its
    // result and weighted set; the pairs stay.
    bool clearScores();

    // The grid as text for "Print Board".
    std::string boardText() const;

private:
    struct Remembered {
        int score = -1;  // -1: nothing to repeat
        bool computed = false;
        std::string contract, declarer, lead, result;
    };
    struct Pending {
        int score = kNoResult;
        std::string contract, declarer, lead, result;
        bool computed = false;
        bool remember = true;
        bool writeCodes = true;
    };
    // The board's lines and weighted sets before one change.
    struct UndoStep {
        int board = 0;
        int line = 0;  // the line changed (the first line for "Clear Scores")
        std::vector<shell::TravellerLine> lines;  // lines 1..30 of the board
        std::vector<shell::SplitScore> splits;    // the record's five sets
        StoredChange change;
    };
    int lineOfRow(int row) const;
    int rowOfLine(int line) const;
    UndoStep snapshot(int line) const;
    std::string pairsText(const shell::TravellerLine& line) const;
    StoredChange scoreChange(int line, int scoreBefore) const;
    std::optional<Pending> readEntry(const std::string& text, int line, const SplitBox& box);
    Result<void> checkBridgeScore(int score) const;
    void store(int line, const Pending& p);
    bool save(const char* procedure);
    void recountEntered();
    bool complete(int board) const;
    int nextBoard(int board) const;
    void moveOn(int row, EntryResult& r);
    void refuse(const std::string& message, EntryResult& r);
    std::string pairLabel(int pair, bool nsColumn) const;

    shell::EventStore& m_store;
    shell::UserInteraction& m_ui;
    EntryOptions m_options;
    int m_event = 0;
    int m_sessionIndex = 0, m_sectionIndex = 0;
    int m_slot = 0;
    int m_board = 0;
    Remembered m_last;
    std::vector<UndoStep> m_undo;
    std::optional<StoredChange> m_pairChange;
};

// A line's score as the status line shows it: "420", "-100", "60/40",
// "weighted score 2", "420 fouled", "no result".
std::string scoreShown(int score);

// Settings of the last session and section shown, KX / "Scoring".
std::pair<int, int> readLastSection(const platform::SettingsStore& settings);
void writeLastSection(platform::SettingsStore& settings, int sessionIndex, int sectionIndex);

} // namespace dormica::scoring
