#pragma once
// What the movement screen keeps between visits: the list and EW numbering
// options in the settings, and, when an event already has a movement, the line
// and the choices it was stored with.

#include "movements/movement_list.h"
#include "platform/settings_store.h"
#include "shell/event_record.h"

#include <functional>
#include <vector>

namespace dormica::movements {

struct ScreenOptions {
    ListOption list = ListOption::Standard;
    EwOption ew = EwOption::None;
};

// ("KX", "Select Movement"): one flag per option button, "optStandard".."optSpecial"
// and "optEWAdd0".."optEWAdd3"; the first set flag of each group wins.
ScreenOptions readScreenOptions(const platform::SettingsStore& settings);
void saveScreenOptions(platform::SettingsStore& settings, const ScreenOptions& options);

// The 1-based position of a list line, as stored in MovementIndex: a library
// block by its file and its position there, a generated Mitchell by its kind.
// 0 when the list does not hold it.
int listPosition(const std::vector<ListLine>& lines, bool standard, int blockPosition);
int listPosition(const std::vector<ListLine>& lines, MitchellKind kind);

// Where a line is listed for a number of tables: under the preferred list
// option when that list holds it, else under the first option that does.
// Position 0 when no list holds it.
struct ListPlace {
    ListOption option = ListOption::Standard;
    int position = 0;
};
using LineFinder = std::function<int(const std::vector<ListLine>&)>;
ListPlace findListPlace(int tables, ListOption preferred, const MovementLibrary& standard,
                        const MovementLibrary& user, const LineFinder& find);

// A stored MovementIndex is a list position, and the list depends on the list
// option and on the libraries: the line is taken again only when it is of the
// stored movement's tables and type. 0 = select nothing.
int reopenPosition(const std::vector<ListLine>& lines, const shell::EventRecord& record);

// The screen's choices for an event that has a movement: boards, rounds (one
// more when the first round was omitted), first board, missing pair, options,
// the EW number and "1 Winner Mitchell" with its arrow switch.
MovementOptions reopenOptions(const shell::EventRecord& record);

// True when storing `after` in place of `before` drops names, adjustments,
// carry-forward scores or entered results.
bool changeLosesData(const shell::EventRecord& before, const shell::EventRecord& after);

} // namespace dormica::movements
