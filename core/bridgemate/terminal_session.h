#pragma once
// The export environment of the running program: its folders, settings, the
// player database, the installation's PIN and the control software's process.

#include "bridgemate/session_export.h"
#include "shell/shell_state.h"

namespace dormica::bridgemate {

ExportEnvironment programEnvironment(const shell::ShellState& state, platform::SettingsStore& settings,
                                     shell::UserInteraction& ui);

} // namespace dormica::bridgemate
