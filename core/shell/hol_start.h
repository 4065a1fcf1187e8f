#pragma once
// Opening the holiday event named on the command line: the first event of the
// file with that name, or a new one made for it.

#include "platform/settings_store.h"
#include "shell/event_store.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/user_interaction.h"

namespace dormica::shell {

enum class HolStartOutcome {
    Retrieved,  // an existing event was opened
    Created,    // a new event was made, saved and opened
    Failed,     // nothing opened (list full or a file error): the main menu opens
};

struct HolStartResult {
    HolStartOutcome outcome = HolStartOutcome::Failed;
    int slot = 0;
    // An event without a movement yet opens on its details; any other on the event menu.
    bool openDetails = false;
};

// Finds the first event in use whose trimmed name equals the HOL event name
// (letters compared without regard to case; damaged records are passed over),
// or creates one with club "HOL User", today's date, the HOL session and
// section "Red". Sets the event caption.
HolStartResult holStart(EventStore& store, const ShellState& state, const platform::SettingsStore& settings,
                        UserInteraction& ui, const Date& today);

} // namespace dormica::shell
