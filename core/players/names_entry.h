#pragma once
// The "Enter Names" screen without its widgets: the grid of one section's
// pairs, what a cell shows and what it stores, the duplicate warning, the CSV
// import and the OK and Cancel rules. The screen (gui/) draws this model.
//
// Nothing reaches the events file until OK. The event is written when the screen
// opens, so Cancel can read it back; names are carried to later sessions of a
// multi-session event only on OK, so Cancel drops them with everything else.
// Changes to the player database (players added on the way) are not undone.

#include "platform/settings_store.h"
#include "players/name_resolver.h"
#include "players/player_update.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace dormica::players {

enum class CellColour { White, Yellow, Cyan, Green };

struct NameCell {
    std::string text;    // shown
    std::string stored;  // the entry behind it: written back when the text is unchanged
    CellColour colour = CellColour::White;
    bool missing = false;  // no pair here, or the pair is absent: skipped
};

struct NamesRow {
    int nsPair = 0, ewPair = 0;     // pair indexes, 0 = none
    std::string nsLabel, ewLabel;   // columns 0 and 3
    std::array<NameCell, 4> cells;  // columns 1, 2, 4, 5
};

// Grid columns 1, 2, 4, 5 -> cells 0..3; -1 for the number columns.
int cellOfColumn(int column);

struct ImportOutcome {
    int placed = 0;
    int total = 0;  // names in the file
};

class NamesEntry {
public:
    NamesEntry(shell::EventStore& store, NameResolver& resolver, platform::SettingsStore& settings,
               shell::UserInteraction& ui);

    // Writes the current event so that Cancel can return to it, reads the boxes
    // from the settings and loads the first section.
    Result<void> open();

    // Sessions offered (1..HighSessNo for a multi-session event, else its own).
    std::vector<int> sessions() const;
    int session() const { return m_session; }
    void selectSession(int session);
    // Sections of the chosen session (their SectionName).
    std::vector<std::string> sectionNames() const;
    int sectionIndex() const { return m_sectionIndex; }
    int sectionSlot() const;
    // Leaves the shown section (duplicate check, then stored) and loads another.
    // False when the scorer chose to stay.
    bool selectSection(int index);
    // Only session 1 of a multi-session event is edited here.
    bool readOnly() const;

    const std::vector<NamesRow>& rows() const { return m_rows; }
    NameCell& cell(int row, int column);
    const NameCell& cell(int row, int column) const;

    // A cell's editor committed: the text resolved as typed (a membership number
    // becomes the stored entry), looked up and coloured.
    void commitCell(int row, int column, std::string_view typed);
    // The player behind a cell: its stored entry while it shows that entry's
    // name, else its text.
    PlayerRecord lookUp(int row, int column);
    // A player chosen from the list.
    void choosePlayer(int row, int column, const PlayerRecord& player);

    void storeNames();
    // True when a duplicated name was reported and the scorer chose to stay.
    bool duplicateName();
    // "Clear Names": every name cell blanked after the question.
    bool clearNames();
    // "Import Names": the file's text, already read. Empty fields are skipped,
    // absent pairs' cells are passed over, and `placed` counts the names put
    // into cells (what OK will store).
    ImportOutcome importNames(std::string_view csvText);
    // Opens the "Update Player Details" dialog for a record and says how it ended.
    using RunUpdate = std::function<UpdateOutcome(std::int32_t pid)>;

    // "Add Visitors to PlayerDB": every cell whose player is not in the player
    // database is added and coloured cyan. With `search`, each new player is
    // then matched against the national list; "Cancel All Updates" ends the
    // command.
    void addVisitors(const RunUpdate& search = {});
    // "Update Player" on a cell (the EW number column counts as East): the
    // player, added first when not in the player database, matched against the
    // national list; the cell then shows the player as saved. False when
    // nothing was done (the reason has been told).
    bool updatePlayer(int row, int column, const RunUpdate& run);

    // OK: false when the scorer stays on the screen or the event cannot be saved.
    bool ok();
    // Cancel: true when the screen closes (the event read back from the file).
    bool cancel();

    bool properCase = true;
    bool azOrder = false;
    bool startTableOrder = false;
    // "PID Check Enabled" / "PID Check Disabled".
    std::string pidCheckLabel() const;

    // Copies session-1 names to the later sessions of a multi-session event and
    // saves them; run on OK when the event's line movements are set.
    std::function<Result<void>()> carryNamesForward;

private:
    void loadGrid();
    void colourCell(NameCell& c);
    // The cell shows the name behind its stored number, not a name typed over it.
    bool showsStored(const NameCell& c) const;
    // The player the cell stands for: its stored number while it shows that
    // number's name, else what it shows.
    PlayerRecord playerOf(const NameCell& c) const;
    // The cell shows a player as the player database now holds it.
    void showPlayer(NameCell& c, std::int32_t pid);
    // A new player with just these names; 0 after telling why none was added.
    std::int32_t addPlayer(const std::string& firstName, const std::string& surname);
    std::string pairLabel(int pair, bool ew) const;
    shell::EventRecord& section();

    shell::EventStore& m_store;
    NameResolver& m_resolver;
    platform::SettingsStore& m_settings;
    shell::UserInteraction& m_ui;
    int m_event = 0;
    int m_session = 1;
    int m_sectionIndex = 0;
    std::vector<int> m_sectionSlots;
    std::vector<NamesRow> m_rows;
};

// ShowNames: live players whose surname begins with `letter` (all players for
// "All" or an empty letter), sorted by surname.
Result<std::vector<PlayerRecord>> showNames(PlayerDatabase& database, std::string_view letter);

// Comma- and newline-separated fields, trimmed. A double quote as a field's
// first character opens a quoted field, which may hold commas and doubled
// quotes; a line end inside it becomes a space, as no name holds one. A quote
// anywhere else is part of the text (O"Neil). Empty fields are returned too.
std::vector<std::string> csvFields(std::string_view text);

} // namespace dormica::players
