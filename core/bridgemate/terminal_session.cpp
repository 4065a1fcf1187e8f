/*
 * Builds the ExportEnvironment for the running program from shell state and settings: folders,
 * host name, installation PIN, every player when the database file exists, and a check on the
 * control program. It keeps pointers to `settings` and `ui`, so both must outlive the environment.
 */
#include "bridgemate/terminal_session.h"

#include "bridgemate/control_software.h"
#include "bridgemate/terminal_options.h"
#include "interchange/deals_folder.h"
#include "platform/paths.h"
#include "players/player_database.h"

#include <system_error>

namespace dormica::bridgemate {

ExportEnvironment programEnvironment(const shell::ShellState& state, platform::SettingsStore& settings,
                                     shell::UserInteraction& ui)
{
    ExportEnvironment env;
    env.settings = &settings;
    env.ui = &ui;
    env.logFile = state.terminalLog;
    env.dealsFolder = interchange::dealsFolder(state.dataFolder);
    env.backupsFolder = state.backupsFolder;
    env.computerName = platform::hostName();
    env.pin = installationPin(settings, state.dataGroup);
    std::error_code ec;
    // A missing database leaves `players` empty with no message; a read failure is only logged.
    if (std::filesystem::exists(state.playerDatabase, ec)) {
        players::PlayerDatabase db(state.playerDatabase);
        if (auto all = db.readAll())
            env.players = std::move(*all);
        else
            env.log(all.error().message);
    }
    const std::string program = controlProgram(settings);
    // The program name is captured by value now, so a later settings change does not alter what
    // the callback checks.
    env.controlRunning = [program] { return controlSoftwareRunning(program); };
    return env;
}

} // namespace dormica::bridgemate
