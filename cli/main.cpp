// dormica: the command-line program over the same core as the screens, for
// scripting, batch work and checks.

#include "cli_context.h"
#include "terminal_interaction.h"

#include "bridgemate/session_export.h"
#include "platform/ini_settings_store.h"
#include "shell/shell_state.h"
#include "version.h"

#include <CLI/CLI.hpp>

#include <iostream>

using namespace dormica;

int main(int argc, char** argv)
{
    CLI::App app{"Dormica Pairs: duplicate bridge pairs scoring from the command line", "dormica"};
    // Zero or one subcommand is allowed; with none, the help text is printed further down.
    app.require_subcommand(0, 1);
    cli::GlobalOptions options;
    bool showVersion = false;
    app.add_option("--data", options.dataFolder, "Data folder (default: DORMICA_DATA or the XDG data folder)");
    app.add_option("--config", options.configFolder, "Settings folder (default: DORMICA_CONFIG or the XDG config folder)");
    app.add_flag("--yes", options.assumeYes, "Answer Yes to every question");
    app.add_flag("--version", showVersion, "Print the version and stop");

    cli::registerCommands(app, options);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the parse error, or the help for --help, and returns the exit code for
        // it.
        return app.exit(e);
    }
    // CLI11 runs subcommand callbacks inside parse, so a chosen command has already run by the
    // time the version flag is checked.
    if (showVersion) {
        std::cout << kProductName << " " << kVersionText << "\n";
        return 0;
    }
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
        return 0;
    }
    // This runs after any command that was executed.
    bridgemate::tidyDatabases();
    // Commands report failure by setting exitCode, either through fail() or directly.
    return options.exitCode;
}
