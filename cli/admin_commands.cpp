// dormica admin (backup, restore, compress, clear) and dormica event
// import/export: the housekeeping of the Administration screen and the event
// copies of the Import/Export screen, each one core call.

#include "cli_context.h"

#include "bridgemate/control_software.h"
#include "bridgemate/database_import.h"
#include "interchange/administration.h"
#include "interchange/event_transfer.h"
#include "platform/files.h"
#include "players/name_resolver.h"
#include "players/player_database.h"
#include "publish/results_service.h"
#include "reports/report_event.h"
#include "shell/backup.h"
#include "shell/cp1252.h"
#include "shell/helpers.h"

#include <iostream>

namespace dormica::cli {

namespace {

// Hands a core error's message to fail, which prints it on standard error and sets the run's exit
// code to 1.
void failWith(GlobalOptions& options, const Error& error) { fail(options, shell::toUtf8(error.message)); }

// Lower-cases the extension so that the export and import commands can tell file kinds apart in
// any case; for example, "Results.CSV" gives ".csv", and a name with no extension gives an empty
// string. The cast to unsigned char keeps bytes above 127 valid for std::tolower.
std::string extensionOf(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// slotsInUse yields one flag per index and slot numbers start at 1, so index 0 is skipped; for
// example, flags {-, true, false, true} give {1, 3}. When the store yields no flags, the list is
// empty.
std::vector<int> usedSlots(const shell::EventStore& store)
{
    std::vector<int> used;
    if (auto inUse = store.slotsInUse())
        for (int slot = 1; slot < static_cast<int>(inUse->size()); ++slot)
            if ((*inUse)[static_cast<std::size_t>(slot)])
                used.push_back(slot);
    return used;
}

} // namespace

// The option variables are function-local statics because CLI11 keeps references to them until
// parsing and callbacks run, long after this function returns. The callbacks capture options by
// reference, so it must outlive the app's run.
void registerAdminCommands(CLI::App& app, GlobalOptions& options)
{
    auto* admin = app.add_subcommand("admin", "Backups, restore, compress and clear folders");
    // A bare "admin" with no action is rejected by the parser.
    admin->require_subcommand(1);
    // backupData returns the path of the new backup folder or an error.
    admin->add_subcommand("backup", "Back up the data files into a new dated folder")->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx)
            return;
        auto folder = shell::backupData(ctx->state);
        if (!folder)
            return failWith(options, folder.error());
        std::cout << "Files have been saved in " << folder->string() << "\n";
    });
    // CLI11 fills this when parsing, before the restore callback reads it.
    static std::string folder;
    auto* restore = admin->add_subcommand("restore", "Restore the events file from a backup folder");
    restore->add_option("DIR", folder, "The backup folder")->required();
    restore->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx)
            return;
        // restoreEvents returns the folder where the replaced event files were moved.
        auto old = interchange::restoreEvents(ctx->state, folder);
        if (!old)
            return failWith(options, old.error());
        std::cout << "Backup Files now restored and old Event Files stored in " << old->string() << "\n";
    });
    // Defaults to false, so compress backs up first unless the flag is given; the value is passed
    // inverted as the "back up" argument.
    static bool noBackup = false;
    auto* compress = admin->add_subcommand("compress", "Renumber the events in date order, free slots removed");
    compress->add_flag("--no-backup", noBackup, "Do not back up first");
    compress->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx)
            return;
        auto out = interchange::compressEvents(ctx->state, !noBackup);
        if (!out)
            return failWith(options, out.error());
        // out->backup is empty when no backup was made, and then only the event count is printed.
        std::cout << "Compression complete. " << out->events << " events"
                  << (out->backup.empty() ? "" : ". Backup in " + out->backup.string()) << "\n";
    });
    // The confirm call goes through the terminal interaction that startContext built with the
    // assumeYes option.
    admin->add_subcommand("clear", "Empty the Backups, BridgeWebs, Databases, P2P and Reports folders")
        ->callback([&options] {
            auto ctx = startContext(options);
            if (!ctx)
                return;
            if (!ctx->ui->confirm("Delete contents of the Backups, Bridgewebs, Databases, P2P & Reports folders?"))
                return;
            // Whether the configured control program is running is passed to clearFolders; when it
            // is, the kDatabasesLeft notice follows the success line. Each entry that clearFolders
            // returns is printed on standard error, and the run still ends with the success
            // message.
            const bool inUse = bridgemate::controlSoftwareRunning(bridgemate::controlProgram(*ctx->settings));
            for (const auto& f : interchange::clearFolders(ctx->state, {}, inUse))
                std::cerr << f << "\n";
            std::cout << "Folders have been cleared\n";
            if (inUse)
                std::cout << interchange::kDatabasesLeft << "\n";
        });

    // Extends the "event" command that registerEventCommands created, so registerCommands must
    // call that function first.
    auto* event = app.get_subcommand("event");
    // Shared by export and import; "event" requires exactly one subcommand, so only one of them is
    // filled in a run.
    static int number = 0;
    static std::string file;
    auto* exportCmd = event->add_subcommand(
        "export", "Event N into another events file (FILE.dat, as a new event) or as a results-service file (FILE.csv)");
    exportCmd->add_option("N", number, "Event number")->required();
    exportCmd->add_option("FILE", file, "The events file or .csv file to write")->required();
    exportCmd->callback([&options] {
        // A .csv target loads event N as the current event and writes it as a results-service
        // file. The file is written atomically. Without a player database, names.open returns
        // nullptr and the report event opens with no resolver.
        if (extensionOf(file) == ".csv") {
            auto opened = openEvent(options, number);
            if (!opened.store)
                return;
            auto& ctx = *opened.ctx;
            PlayerNames names;
            auto ev = reports::ReportEvent::open(*opened.store, names.open(ctx));
            if (!ev)
                return failWith(options, ev.error());
            publish::ResultsFileOptions o;
            o.supportEmail = ctx.settings->get("KX", "BridgeWebs", "SupportEmail", "");
            auto bytes = publish::buildResultsFile(*opened.store, *ev, o, *ctx.ui);
            if (!bytes)
                return failWith(options, bytes.error());
            if (auto w = platform::writeFileAtomic(file, *bytes); !w)
                return failWith(options, w.error());
            std::cout << file << "\n";
            return;
        }
        // Any other extension is treated as an events file. The event is copied from this data
        // folder's events file into the next free slot of the target, opened at the path given.
        auto opened = openStore(options);
        if (!opened.store)
            return;
        shell::EventStore target(file);
        // slotForAdd returns 0 when the target has no free slot.
        const int slot = interchange::slotForAdd(usedSlots(target), 0);
        if (slot == 0)
            return fail(options, "Event List is now full - Number of entries = 400");
        if (auto r = interchange::copyEvent(target, opened.ctx->state.eventsFile, number, slot); !r)
            return failWith(options, r.error());
        std::cout << "Event " << number << " copied to event " << slot << " of " << file << "\n";
    });

    // 0 means "add as a new event"; a positive value names the slot of the current file to
    // overwrite.
    static int replace = 0;
    auto* importCmd = event->add_subcommand(
        "import", "A new event from FILE: event N of an events file (.dat), a results-service file (.csv) or a "
                  "scoring database (.bws); prints its number");
    importCmd->add_option("FILE", file, "The file to read")->required();
    importCmd->add_option("N", number, "The event of an events file");
    importCmd->add_option("--replace", replace, "Copy over this event of the current file instead of adding");
    importCmd->callback([&options] {
        auto opened = openStore(options);
        if (!opened.store)
            return;
        auto& ctx = *opened.ctx;
        const auto defaults = shell::readNewEventDefaults(*ctx.settings, ctx.state.dataGroup);
        const std::string ext = extensionOf(file);
        // Starts as a success so that the shared check below only fails on an error from one of
        // the branches.
        Result<int> slot = 0;
        if (ext == ".csv") {
            slot = interchange::importResultsFile(*opened.store, file, defaults,
                                                  ctx.settings->get("KX", "BridgeWebs", "SupportEmail", ""));
        } else if (ext == ".bws") {
            slot = bridgemate::importScoringDatabase(*opened.store, file, defaults,
                                                     shell::formatDmy(shell::today()));
        } else {
            // N is optional on the command line but needed for an events file; left unset, it
            // stays 0 and is refused here.
            if (number < 1)
                return fail(options, "Please select an Event (N)");
            // Copies over the --replace slot when one is given, otherwise into the next free slot.
            const int to = replace > 0 ? replace : interchange::slotForAdd(usedSlots(*opened.store), 0);
            if (to == 0)
                return fail(options, "Event List is now full - Number of entries = 400");
            // Replacing event 5 with event 3 of the other file asks again; declining ends the
            // command without marking it failed.
            if (replace > 0 && replace != number &&
                !ctx.ui->confirm("Warning - Different Event Numbers. Pls reconfirm this replacement ?"))
                return;
            // The argument order is reversed from export: the destination is the current store and
            // the source is the given file.
            if (auto r = interchange::copyEvent(*opened.store, file, number, to); !r)
                return failWith(options, r.error());
            slot = to;
        }
        if (!slot)
            return failWith(options, slot.error());
        // The number of the slot the event now occupies is printed alone, so scripts can read it.
        std::cout << *slot << "\n";
    });
}

} // namespace dormica::cli
