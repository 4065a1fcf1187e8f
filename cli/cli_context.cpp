#include "cli_context.h"

#include "core_init.h"

namespace dormica::cli {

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

void registerCommands(CLI::App& app, GlobalOptions& options)
{
    registerShellCommands(app, options);
    registerEventCommands(app, options);
    registerRankingCommands(app, options);
    registerLinksCommands(app, options);
    registerMovementCommands(app, options);
    registerReportsCommands(app, options);
}

} // namespace dormica::cli
