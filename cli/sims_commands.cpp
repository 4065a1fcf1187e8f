// dormica sims: the simultaneous-pairs files of an event written (and e-mailed
// to the organiser), or a set of them read into a new event, through the same
// core calls as the Internet Functions screen and the event list.

#include "cli_context.h"
#include "mail_route.h"

#include "interchange/sims_files.h"
#include "platform/files.h"
#include "platform/http_client.h"
#include "players/name_resolver.h"
#include "players/player_database.h"
#include "publish/web_sites.h"
#include "shell/cp1252.h"

#include <iostream>
#include <optional>

namespace dormica::cli {

namespace {

// The files named on the command line: a folder, or c.txt, p.txt and r.txt
// themselves (e.txt and other names are passed over). A last argument of
// digits only is the event number to fill.
struct ReadArguments {
    // Set only when a single argument remains and it names an existing folder; the texts are then
    // left empty.
    std::optional<std::filesystem::path> folder;
    interchange::SimsFiles texts;
    // Stays 0 when no trailing number was given.
    int slot = 0;
};

// args is taken by value, so popping the event number does not change the caller's vector.
std::optional<ReadArguments> readArguments(std::vector<std::string> args, GlobalOptions& options)
{
    ReadArguments out;
    // A trailing argument of digits only counts as the event number when another argument precedes
    // it. Only its first four characters are converted: {"c.txt", "p.txt", "r.txt", "12"} gives
    // slot 12, and "123456" would give 1234.
    if (args.size() > 1 && args.back().find_first_not_of("0123456789") == std::string::npos) {
        out.slot = std::stoi(args.back().substr(0, 4));
        args.pop_back();
    }
    // A folder is used only when it is the sole argument left after the number is removed;
    // otherwise every argument is treated as a file.
    if (args.size() == 1 && platform::folderExists(args.front())) {
        out.folder = std::filesystem::path(args.front());
        return out;
    }
    bool seen[3] = {false, false, false};
    for (const auto& arg : args) {
        const std::filesystem::path file(arg);
        std::string* target = nullptr;
        // Index 0, 1 and 2 of kSimsFileNames map to texts.c, texts.p and texts.r. Names matching
        // none of them are skipped without being read.
        for (int i = 0; i < 3; ++i)
            if (file.filename() == interchange::kSimsFileNames[i]) {
                target = i == 0 ? &out.texts.c : i == 1 ? &out.texts.p : &out.texts.r;
                seen[i] = true;
            }
        if (!target)
            continue;
        // The first file that cannot be read ends the parse, and its message goes through fail().
        auto text = platform::readFile(file);
        if (!text) {
            fail(options, shell::toUtf8(text.error().message));
            return std::nullopt;
        }
        *target = std::move(*text);
    }
    // All three names must appear. When one name is given twice, the later file's text replaces
    // the earlier one.
    if (!seen[0] || !seen[1] || !seen[2]) {
        fail(options, interchange::kSimsFolderIncomplete);
        return std::nullopt;
    }
    return out;
}

} // namespace

void registerSimsCommands(CLI::App& app, GlobalOptions& options)
{
    auto* sims = app.add_subcommand("sims", "Simultaneous-pairs files (c.txt, p.txt, r.txt, e.txt)");
    sims->require_subcommand(1);

    // The options are statics because the callbacks capture only `options`; they last for the
    // whole program run.
    static int number = 0;
    static int session = 0;
    static std::string out;
    static bool mail = false;
    auto* write = sims->add_subcommand("write", "Write the four files of a single-section event");
    write->add_option("N", number, "Event number")->required();
    write->add_option("--out", out, "The folder (default: the documents folder, else the data folder)");
    write->add_option("--session", session, "Multi-session event: the session to write");
    write->add_flag("--mail", mail, "E-mail the files to the organiser's results address");
    write->callback([&options] {
        auto opened = openEvent(options, number);
        if (!opened.store)
            return;
        auto& ctx = *opened.ctx;
        PlayerNames names;
        auto* resolver = names.open(ctx);
        // An empty --out falls back to interchange::simsFolder of the data folder.
        const auto folder = out.empty() ? interchange::simsFolder(ctx.state.dataFolder) : std::filesystem::path(out);
        auto done = interchange::exportSimsFiles(*opened.store, session, resolver,
                                                 ctx.state.versionText, folder, *ctx.ui);
        if (!done)
            return fail(options, shell::toUtf8(done.error().message));
        std::cout << "Session " << done->ecatsSession << " Ecats Sims files created in " << done->folder.string()
                  << ".\n";
        // Without --mail the command ends once the files are written.
        if (!mail)
            return;
        // done->component picks the section record that the mail message is built from.
        const auto& section = opened.store->record(done->component);
        auto message = interchange::simsMail(section, done->folder);
        if (!message)
            return fail(options, shell::toUtf8(message.error().message));
        auto http = platform::makeHttpClient();
        // Sending is attempted only when publish::internetConnected reports a connection;
        // otherwise the command fails with that message.
        if (!publish::internetConnected(*http, *ctx.settings))
            return fail(options, "Sorry - You need an Internet Connection to send the Sims Files");
        const auto outcome =
            sendOutgoing(ctx, options, {message->recipients, message->subject, message->attachments, ""});
        // The event is marked only once the files have really gone.
        if (outcome == MailOutcome::Failed)
            return;
        // When the mail was handed to a mail client, the user must confirm it was sent. A No
        // leaves the event unmarked.
        if (outcome == MailOutcome::InMailClient && !ctx.ui->confirm(interchange::kSimsSentQuestion))
            return;
        if (auto marked = interchange::markSimsSent(*opened.store); !marked)
            return fail(options, shell::toUtf8(marked.error().message));
        // The sent text is printed only after markSimsSent succeeds.
        std::cout << shell::toUtf8(interchange::simsSentText(section)) << "\n";
    });

    static std::vector<std::string> files;
    auto* read = sims->add_subcommand("read", "Read a folder's (or the named) c.txt, p.txt and r.txt into a new event");
    read->add_option("FILE", files, "The folder, or the files; a last number is the (free) event number to fill")
        ->required();
    read->callback([&options] {
        auto args = readArguments(files, options);
        if (!args)
            return;
        auto o = openStore(options);
        if (!o.ctx)
            return;
        auto& st = o.ctx->state;
        // The player database is opened only when its file exists; otherwise a null pointer goes
        // to the import.
        std::optional<players::PlayerDatabase> db;
        if (platform::fileExists(st.playerDatabase))
            db.emplace(st.playerDatabase);
        const auto defaults = shell::readNewEventDefaults(*o.ctx->settings, st.dataGroup);
        auto* database = db ? &*db : nullptr;
        // A folder argument goes to importSimsFiles and named files go to importSimsTexts. Both
        // get the slot, which is 0 when no number was given.
        auto done = args->folder ? interchange::importSimsFiles(*o.store, *args->folder, defaults, database, st.nbo,
                                                                *o.ctx->ui, args->slot)
                                 : interchange::importSimsTexts(*o.store, args->texts, defaults, database, st.nbo,
                                                                *o.ctx->ui, args->slot);
        if (!done)
            return fail(options, shell::toUtf8(done.error().message));
        std::cout << shell::toUtf8(interchange::simsImportedText(*done)) << "\n";
    });
}

} // namespace dormica::cli
