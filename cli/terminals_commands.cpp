// dormica terminals export|poll|options: the session sent to the table terminals'
// control database, the results and player numbers read back from it, and the
// terminal options.

#include "cli_context.h"

#include "bridgemate/result_poller.h"
#include "bridgemate/session_export.h"
#include "bridgemate/terminal_options.h"
#include "bridgemate/terminal_session.h"
#include "shell/activity_log.h"
#include "shell/cp1252.h"

#include "players/player_database.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace dormica::cli {

namespace {

// Taken results and anomalies go to stdout; the lock notice and any error go to stderr. The flush
// makes each poll's lines appear at once during a long polling loop.
void printReport(const bridgemate::PollReport& r)
{
    for (const auto& t : r.taken)
        std::cout << shell::toUtf8(t.text) << "\n";
    for (const auto& a : r.anomalies)
        std::cout << "Anomaly: " << shell::toUtf8(a) << "\n";
    if (r.names > 0)
        std::cout << r.names << " Player Number Entry(s) processed\n";
    if (r.locked)
        std::cerr << "Database locked - tried again at the next poll\n";
    if (r.error)
        std::cerr << shell::toUtf8(r.error->message) << "\n";
    std::cout.flush();
}

} // namespace

void registerTerminalsCommands(CLI::App& app, GlobalOptions& options)
{
    auto* terminals = app.add_subcommand("terminals", "The table terminals' control database and options");
    terminals->require_subcommand(1);

    // These are statics shared by `export` and `poll`, so both subcommands read the same number,
    // session and --db values.
    static int number = 0, session = 0, fromRound = 0;
    static std::string dbFile;
    // The database named by --db, or the one the export makes for the event.
    static const auto databaseOf = [](const Context& ctx, shell::EventStore& store) -> Result<std::filesystem::path> {
        if (!dbFile.empty())
            return std::filesystem::path(dbFile);
        const auto& ev = store.currentRecord();
        // The session is passed only for a multi-session event; any other event kind uses 0.
        auto name = bridgemate::databaseFileName(ev, ev.kind() == shell::EventKind::MultiSession ? session : 0);
        if (!name)
            return name.error();
        return ctx.state.databasesFolder / *name;
    };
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
        // With no --from-round, a session database is created or resumed. A non-zero round instead
        // rewrites the movement of an existing database, found by databaseOf.
        if (fromRound == 0) {
            // dbFile goes through as given, empty when --db was not used.
            auto out = bridgemate::createSessionDatabase(store, session, ctx->state.databasesFolder, env, dbFile);
            if (!out)
                return fail(options, shell::toUtf8(out.error().message));
            std::cout << (out->resumed ? "Resumed " : "Created ") << out->path.string() << "\n";
            return;
        }
        const auto file = databaseOf(*ctx, store);
        if (!file)
            return fail(options, file.error().message);
        if (auto r = bridgemate::updateSessionMovement(store, session, *file, fromRound, env); !r)
            return fail(options, shell::toUtf8(r.error().message));
        std::cout << "Database updated from Round " << fromRound << "\n";
    });

    static bool once = false, untilComplete = false;
    static int interval = 3000, receiveUpTo = 30, timeout = 0;
    auto* poll = terminals->add_subcommand("poll", "Read the results and player numbers of event N from the terminals");
    poll->add_option("N", number, "Event number")->required();
    poll->add_option("--session", session, "Session of a multi-session event");
    poll->add_option("--db", dbFile, "The database file (default: the Databases folder, named after the event)");
    auto* onceFlag = poll->add_flag("--once", once, "One poll of results and player numbers, then stop");
    poll->add_flag("--until-complete", untilComplete, "Poll until every result of the session is in")->excludes(onceFlag);
    poll->add_option("--interval", interval, "Milliseconds between result polls (player numbers: 10/3 of it)")
        ->check(CLI::Range(10, 600000));
    poll->add_option("--receive-up-to", receiveUpTo, "The last round taken (30: end of play)")->check(CLI::Range(1, 30));
    poll->add_option("--timeout", timeout, "With --until-complete: give up after this many seconds (0: never)")
        ->check(CLI::Range(0, 86400));
    poll->callback([&options] {
        auto open = openEvent(options, number);
        if (!open.store)
            return;
        auto& ctx = open.ctx;
        auto& store = *open.store;
        const auto file = databaseOf(*ctx, store);
        if (!file)
            return fail(options, file.error().message);
        // The control software may hold the file while the poller starts: a lock
        // is waited out, as a poll waits it out, until the time-out.
        const auto opening = std::chrono::steady_clock::now();
        // The wait for a lock is the --timeout in seconds, or 30 seconds when timeout is 0.
        const auto patience = std::chrono::seconds(timeout > 0 ? timeout : 30);
        auto db = bridgemate::openControlDatabase(*file, platform::DbOpenMode::ReadWrite);
        // The open is retried only while the error is a lock, --once is not set, and the wait has
        // not run out. For example, with the default 3000 ms interval and 30 s of patience, that
        // is about ten retries.
        while (!db && platform::isLocked(db.error()) && !once &&
               std::chrono::steady_clock::now() - opening < patience) {
            std::cerr << "Database locked - tried again at the next poll\n";
            std::this_thread::sleep_for(std::chrono::milliseconds(interval));
            db = bridgemate::openControlDatabase(*file, platform::DbOpenMode::ReadWrite);
        }
        if (!db)
            return fail(options, shell::toUtf8(db.error().message));
        const auto& st = ctx->state;
        // The player database is opened here without first checking that its file exists.
        players::PlayerDatabase players(st.playerDatabase);
        players::NameResolver resolver(players, *ctx->settings, st.sharedDataFolder, st.nbo);
        const auto logFile = st.terminalLog;
        // Each log line is appended to the terminal log file. A failed append is ignored and does
        // not stop the poll.
        bridgemate::ResultPoller poller(store, session, **db, *ctx->ui, &resolver, [logFile](std::string_view text) {
            (void)shell::appendActivityLog(logFile, text);
        });
        poller.options.receiveUpTo = receiveUpTo;
        // Proper-casing of names is on unless chkConvertPC in the RWT group is set to something
        // other than 1; it defaults to 1.
        poller.options.properCase = ctx->settings->getInt(shell::kGroupRWT, "Names", "chkConvertPC", 1) == 1;

        // The screen's two timers: results every interval, player numbers every
        // 10/3 of it (3000 ms and 10000 ms by default).
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::milliseconds(interval);
        // With the default interval of 3000 ms this gives 10000 ms; with the minimum of 10 ms,
        // integer division gives 33 ms.
        const auto numbersPeriod = std::chrono::milliseconds(interval * 10 / 3);
        const auto start = Clock::now();
        // Starting nextNumbers at start makes the first pass poll player numbers too.
        auto nextNumbers = start;
        bool failed = false;
        while (true) {
            const auto tick = Clock::now();
            auto r = poller.pollResultsOnce();
            printReport(r);
            // Errors are remembered but do not end the loop, so a long poll goes on after a failed
            // pass and only the final exit code reports it.
            failed = failed || r.error.has_value();
            // With --once, both polls run exactly once and the loop breaks right after.
            if (once || tick >= nextNumbers) {
                auto n = poller.pollPlayerNumbersOnce();
                printReport(n);
                failed = failed || n.error.has_value();
                nextNumbers = tick + numbersPeriod;
            }
            if (once)
                break;
            const auto slots = bridgemate::pollSections(store, session);
            // Completion is checked only when this pass's results poll was not locked.
            if (untilComplete && !r.locked && bridgemate::allReceived(bridgemate::resultsProgress(store, slots))) {
                // The last names typed may have come after the last results.
                printReport(poller.pollPlayerNumbersOnce());
                for (const auto& a : bridgemate::potentialAnomalies(store, slots))
                    std::cout << "Potential anomaly: " << shell::toUtf8(a) << "\n";
                std::cout << "All results received\n";
                break;
            }
            // The timeout applies only with --until-complete. Without it and without --once, the
            // loop runs until the process is stopped.
            if (untilComplete && timeout > 0 && Clock::now() - start >= std::chrono::seconds(timeout))
                return fail(options, "Not every result received after " + std::to_string(timeout) + " seconds");
            // Sleeping until tick + period counts the poll's own time inside the interval. A pass
            // that took longer than the period starts the next one at once.
            std::this_thread::sleep_until(tick + period);
        }
        if (failed)
            options.exitCode = 1;
    });

    auto* opts = terminals->add_subcommand("options", "The table-terminal options");
    opts->require_subcommand(1);
    auto* show = opts->add_subcommand("show", "Every option: key, value, caption");
    show->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx)
            return fail(options, "");
        // The installation PIN is read from the settings and the data group, and loadOptions needs
        // it to read the option values.
        const auto pin = bridgemate::installationPin(*ctx->settings, ctx->state.dataGroup);
        const auto values = bridgemate::loadOptions(*ctx->settings, pin);
        for (const auto& o : bridgemate::terminalOptions()) {
            // Hidden options are never listed, and `set` refuses them as unknown.
            if (o.hidden)
                continue;
            const auto& v = values.at(o.key);
            std::cout << o.key << " = " << v;
            // The raw value is always printed; the display form is added in brackets only when it
            // differs.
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
        // The key is looked up through findOption; a missing or hidden option fails with "Unknown
        // option".
        const auto* o = bridgemate::findOption(key);
        if (!o || o->hidden)
            return fail(options, "Unknown option " + key);
        if (!bridgemate::validOptionValue(*o, value))
            return fail(options, "Invalid value " + value + " for " + o->key);
        const auto pin = bridgemate::installationPin(*ctx->settings, ctx->state.dataGroup);
        auto values = bridgemate::loadOptions(*ctx->settings, pin);
        // Every option is loaded, one is replaced, and the full set is written back through both
        // saveOptions and saveLateOptions.
        values[o->key] = value;
        bridgemate::saveOptions(*ctx->settings, values);
        bridgemate::saveLateOptions(*ctx->settings, values);
        std::cout << o->key << " = " << value << "\n";
    });
}

} // namespace dormica::cli
