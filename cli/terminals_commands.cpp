// dormica terminals export|options: the session sent to the table terminals'
// control database, and the terminal options.

#include "cli_context.h"

#include "bridgemate/session_export.h"
#include "bridgemate/terminal_options.h"
#include "bridgemate/terminal_session.h"
#include "shell/cp1252.h"

#include <iostream>

namespace dormica::cli {

void registerTerminalsCommands(CLI::App& app, GlobalOptions& options)
{
    auto* terminals = app.add_subcommand("terminals", "The table terminals' control database and options");
    terminals->require_subcommand(1);

    static int number = 0, session = 0, fromRound = 0;
    static std::string dbFile;
    auto* exp = terminals->add_subcommand("export", "Create the control database of event N (or update its movement)");
    exp->add_option("N", number, "Event number")->required();
    exp->add_option("--session", session, "Session of a multi-session event");
    exp->add_option("--from-round", fromRound, "Rewrite the movement from this round (control software running)");
    exp->add_option("--db", dbFile, "The database file (default: the Databases folder, named after the event)");
    exp->callback([&options] {
        auto open = openEvent(options, number);
        if (!open.store)
            return;
        auto& ctx = open.ctx;
        auto& store = *open.store;
        auto env = bridgemate::programEnvironment(ctx->state, *ctx->settings, *ctx->ui);
        if (fromRound == 0) {
            auto out = bridgemate::createSessionDatabase(store, session, ctx->state.databasesFolder, env, dbFile);
            if (!out)
                return fail(options, shell::toUtf8(out.error().message));
            std::cout << (out->resumed ? "Resumed " : "Created ") << out->path.string() << "\n";
            return;
        }
        std::filesystem::path file = dbFile;
        if (file.empty()) {
            auto name = bridgemate::databaseFileName(store.currentRecord(),
                                                     store.currentRecord().kind() == shell::EventKind::MultiSession
                                                         ? session
                                                         : 0);
            if (!name)
                return fail(options, name.error().message);
            file = ctx->state.databasesFolder / *name;
        }
        if (auto r = bridgemate::updateSessionMovement(store, session, file, fromRound, env); !r)
            return fail(options, shell::toUtf8(r.error().message));
        std::cout << "Database updated from Round " << fromRound << "\n";
    });

    auto* opts = terminals->add_subcommand("options", "The table-terminal options");
    opts->require_subcommand(1);
    auto* show = opts->add_subcommand("show", "Every option: key, value, caption");
    show->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx)
            return fail(options, "");
        const auto pin = bridgemate::installationPin(*ctx->settings, ctx->state.dataGroup);
        const auto values = bridgemate::loadOptions(*ctx->settings, pin);
        for (const auto& o : bridgemate::terminalOptions()) {
            if (o.hidden)
                continue;
            const auto& v = values.at(o.key);
            std::cout << o.key << " = " << v;
            const auto shown = bridgemate::optionDisplay(o, v);
            if (shown != v)
                std::cout << " (" << shell::toUtf8(shown) << ")";
            std::cout << "    " << shell::toUtf8(o.caption) << "\n";
        }
    });
    static std::string key, value;
    auto* set = opts->add_subcommand("set", "Set one option (as `options show` lists it)");
    set->add_option("KEY", key)->required();
    set->add_option("VALUE", value)->required();
    set->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx)
            return fail(options, "");
        const auto* o = bridgemate::findOption(key);
        if (!o || o->hidden)
            return fail(options, "Unknown option " + key);
        if (!bridgemate::validOptionValue(*o, value))
            return fail(options, "Invalid value " + value + " for " + o->key);
        const auto pin = bridgemate::installationPin(*ctx->settings, ctx->state.dataGroup);
        auto values = bridgemate::loadOptions(*ctx->settings, pin);
        values[o->key] = value;
        bridgemate::saveOptions(*ctx->settings, values);
        bridgemate::saveLateOptions(*ctx->settings, values);
        std::cout << o->key << " = " << value << "\n";
    });
}

} // namespace dormica::cli
