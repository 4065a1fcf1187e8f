/*
 * Builds the state shared by each command of one run. startContext resolves the configuration
 * folder and opens its settings store. It creates the terminal interaction and runs the shell's
 * common initialisation on the resolved data and share folders. openStore then attaches the events
 * file, and openEvent goes on to load one event. Each failure is reported through fail or the exit
 * code, so callers only test the pointer they need.
 */
#include "cli_context.h"

#include "shell/cp1252.h"

#include <iostream>

#include "core_init.h"

namespace dormica::cli {

// The settings and ui objects are built before commonInitialise because it takes both; a refused
// initialisation discards them and returns nullptr.
std::unique_ptr<Context> startContext(const GlobalOptions& options)
{
    auto ctx = std::make_unique<Context>();
    ctx->configFolder = shell::resolveConfigFolder(options.configFolder);
    ctx->settings = std::make_unique<platform::IniSettingsStore>(ctx->configFolder);
    ctx->ui = std::make_unique<TerminalInteraction>(options.assumeYes);
    shell::StartOptions start;
    start.dataFolder = shell::resolveDataFolder(options.dataFolder);
    start.shareFolder = shell::resolveShareFolder();
    start.initialiseTables = initialiseTables;
    if (!shell::commonInitialise(ctx->state, start, *ctx->settings, *ctx->ui))
        return nullptr;
    return ctx;
}

// With an empty message it only sets the exit code, for callers whose failure was already
// reported.
void fail(GlobalOptions& options, const std::string& message)
{
    if (!message.empty())
        std::cerr << shell::toUtf8(message) << "\n";
    options.exitCode = 1;
}

// When start-up is refused, both pointers stay null and the exit code is 1.
OpenEvent openStore(GlobalOptions& options)
{
    OpenEvent o;
    o.ctx = startContext(options);
    if (!o.ctx) {
        options.exitCode = 1;
        return o;
    }
    o.store = std::make_unique<shell::EventStore>(o.ctx->state.eventsFile);
    return o;
}

// A record whose recordNo is 0 is an empty slot; for example, slot 7 then gives "Event 7 does not
// exist". On any failure, store is reset while ctx is kept, so callers must test store, not ctx.
OpenEvent openEvent(GlobalOptions& options, int slot)
{
    OpenEvent o = openStore(options);
    if (!o.store)
        return o;
    auto stored = o.store->readRecord(slot);
    if (stored && stored->recordNo == 0)
        stored = makeError("Event " + std::to_string(slot) + " does not exist");
    if (stored) {
        if (auto loaded = o.store->loadNewEvent(slot); !loaded)
            stored = loaded.error();
    }
    if (!stored) {
        fail(options, stored.error().message);
        o.store.reset();
    }
    return o;
}

// The database is emplaced before the resolver because the resolver is built on a reference to it.
players::NameResolver* PlayerNames::open(const Context& ctx)
{
    if (!std::filesystem::exists(ctx.state.playerDatabase))
        return nullptr;
    db.emplace(ctx.state.playerDatabase);
    resolver.emplace(*db, *ctx.settings, ctx.state.sharedDataFolder, ctx.state.nbo);
    return &*resolver;
}

// registerEventCommands runs before registerAdminCommands because the admin commands add
// subcommands to "event".
void registerCommands(CLI::App& app, GlobalOptions& options)
{
    registerShellCommands(app, options);
    registerEventCommands(app, options);
    registerRankingCommands(app, options);
    registerLinksCommands(app, options);
    registerMovementCommands(app, options);
    registerScoringCommands(app, options);
    registerPlayersCommands(app, options);
    registerHandsCommands(app, options);
    registerReportsCommands(app, options);
    registerTerminalsCommands(app, options);
    registerMasterpointsCommands(app, options);
    registerPublishCommands(app, options);
    registerAdminCommands(app, options);
    registerSimsCommands(app, options);
}

} // namespace dormica::cli
