/*
 * Registers the `info` command. It starts a context from the global options, then prints the data,
 * events, player database, reports and settings paths, the settings files of four groups, and the
 * holiday event when one is active.
 */
#include "cli_context.h"

#include "platform/ini_settings_store.h"

#include <iostream>

namespace dormica::cli {

void registerShellCommands(CLI::App& app, GlobalOptions& options)
{
    auto* info = app.add_subcommand("info", "Show the data folder, data files, settings files and reports folder");
    info->callback([&options] {
        auto ctx = startContext(options);
        // When no context can be started, the exit code is 1 and nothing is printed here.
        if (!ctx) {
            options.exitCode = 1;
            return;
        }
        const auto& s = ctx->state;
        std::cout << "Data folder:      " << s.dataFolder.string() << "\n"
                  << "Events file:      " << s.eventsFile.string() << "\n"
                  << "Player database:  " << s.playerDatabase.string() << "\n"
                  << "Reports folder:   " << s.reportsFolder.string() << "\n"
                  << "Settings folder:  " << ctx->configFolder.string() << "\n"
                  << "Settings files:   " << ctx->settings->fileFor(shell::kGroupKX).string() << "\n"
                  << "                  " << ctx->settings->fileFor(shell::kGroupRWT).string() << "\n"
                  << "                  " << ctx->settings->fileFor(shell::kGroupRFCM).string() << "\n"
                  << "                  " << ctx->settings->fileFor(s.dataGroup).string() << "\n";
        // The holiday line appears only while s.hol.active is set.
        if (s.hol.active)
            std::cout << "Holiday event:    " << s.hol.event << ", session " << s.hol.session << "\n";
    });
}

} // namespace dormica::cli
