#pragma once
// Shared state of one run of the command-line program, and the registration of
// its sub-commands (one function per subsystem).

#include "terminal_interaction.h"

#include "platform/ini_settings_store.h"
#include "players/name_resolver.h"
#include "players/player_database.h"
#include "shell/event_store.h"
#include "shell/shell_state.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>

namespace dormica::cli {

struct GlobalOptions {
    std::string dataFolder;
    std::string configFolder;
    bool assumeYes = false;
    int exitCode = 0;
};

// The started shell: settings, user interaction and the initialised state.
struct Context {
    std::unique_ptr<platform::IniSettingsStore> settings;
    std::unique_ptr<TerminalInteraction> ui;
    shell::ShellState state;
    std::filesystem::path configFolder;
};

// Runs the start-up for a command. Returns nullptr when start-up was refused.
std::unique_ptr<Context> startContext(const GlobalOptions& options);

// Prints the message (when there is one) and marks the run as failed.
void fail(GlobalOptions& options, const std::string& message);

// The started shell with the events file; `store` is null when start-up or
// opening the event failed (the reason has been printed).
struct OpenEvent {
    std::unique_ptr<Context> ctx;
    std::unique_ptr<shell::EventStore> store;
};
// The data folder's player database and its name resolver, when it has one.
// Opened in place: the resolver refers to the database beside it.
struct PlayerNames {
    std::optional<players::PlayerDatabase> db;
    std::optional<players::NameResolver> resolver;
    // Opens both when the file exists; returns the resolver, or nullptr.
    players::NameResolver* open(const Context& ctx);
};

// Starts the shell and opens the events file without loading an event.
OpenEvent openStore(GlobalOptions& options);
// Starts the shell and loads event `slot` as the current event.
OpenEvent openEvent(GlobalOptions& options, int slot);

void registerCommands(CLI::App& app, GlobalOptions& options);
void registerShellCommands(CLI::App& app, GlobalOptions& options);
void registerEventCommands(CLI::App& app, GlobalOptions& options);
void registerRankingCommands(CLI::App& app, GlobalOptions& options);
void registerLinksCommands(CLI::App& app, GlobalOptions& options);
void registerMovementCommands(CLI::App& app, GlobalOptions& options);
void registerScoringCommands(CLI::App& app, GlobalOptions& options);
void registerPlayersCommands(CLI::App& app, GlobalOptions& options);
void registerHandsCommands(CLI::App& app, GlobalOptions& options);
void registerReportsCommands(CLI::App& app, GlobalOptions& options);
void registerTerminalsCommands(CLI::App& app, GlobalOptions& options);
void registerMasterpointsCommands(CLI::App& app, GlobalOptions& options);
void registerPublishCommands(CLI::App& app, GlobalOptions& options);
void registerAdminCommands(CLI::App& app, GlobalOptions& options);
void registerSimsCommands(CLI::App& app, GlobalOptions& options);

} // namespace dormica::cli
