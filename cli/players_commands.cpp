// dormica players / names: the player database and the names of an event's pairs.

#include "cli_context.h"

#include "masterpoints/mp_ranks.h"
#include "platform/files.h"
#include "platform/http_client.h"
#include "players/combined_names.h"
#include "players/names_entry.h"
#include "players/player_csv.h"
#include "players/player_maintenance.h"
#include "players/player_names.h"
#include "players/player_update.h"
#include "players/read_grade.h"
#include "shell/cp1252.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <iostream>

#include <algorithm>
#include <cctype>
#include <optional>

namespace dormica::cli {

namespace {

using shell::fromUtf8;
using shell::toUtf8;

// db is declared before resolver, so it is destroyed after the resolver that was built from *db;
// ctx is declared first and so is destroyed last.
struct Opened {
    std::unique_ptr<Context> ctx;
    std::unique_ptr<players::PlayerDatabase> db;
    std::unique_ptr<players::NameResolver> resolver;
    std::unique_ptr<shell::EventStore> store;
};


Opened open(GlobalOptions& options)
{
    // When the context cannot start, exitCode is set to 1 and every pointer stays null, so callers
    // test only o.ctx before using any member.
    Opened o;
    o.ctx = startContext(options);
    if (!o.ctx) {
        options.exitCode = 1;
        return o;
    }
    const auto& st = o.ctx->state;
    o.db = std::make_unique<players::PlayerDatabase>(st.playerDatabase);
    o.resolver = std::make_unique<players::NameResolver>(*o.db, *o.ctx->settings, st.sharedDataFolder, st.nbo);
    o.store = std::make_unique<shell::EventStore>(st.eventsFile);
    return o;
}

void reportProblems(players::NameResolver& resolver)
{
    // Each problem goes to stderr, and the list is then cleared so a later report does not print
    // it again.
    for (const auto& p : resolver.problems())
        std::cerr << toUtf8(p) << "\n";
    resolver.clearProblems();
}

void printPlayer(const players::PlayerRecord& r, masterpoints::Organisation org)
{
    // One line per player: pid | display name | membership number | masterpoint level for the
    // organisation, with the texts converted to UTF-8.
    std::cout << r.pid << " | " << toUtf8(r.displayName()) << " | " << toUtf8(r.nboNo) << " | "
              << masterpoints::masterPointLevel(org, r.mpRank) << "\n";
}


// The pair a label stands for: a label as the travellers and the chooser show it
// ("NS1", "EW12", or a bare number in a Howell or an arrow-switched Mitchell),
// else the pair's own number 1..number of pairs; 0 when it is neither.
int pairOfLabel(const shell::EventRecord& r, const std::string& typed)
{
    // Spaces are dropped and letters upper-cased, so " ns 1" is compared as "NS1".
    std::string label;
    for (char c : typed)
        if (c != ' ')
            label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The pair count is clamped to 0..kMaxPairs, so a negative or oversized count in the record
    // never drives the loop outside the pairs grid.
    const int pairs = std::clamp<int>(r.numPairs, 0, shell::kMaxPairs);
    // Shown labels are tried before bare numbers; in an event whose labels are "NS1" and so on, a
    // typed "12" matches no label and falls through to pair number 12.
    for (int p = 1; p <= pairs; ++p)
        if (shell::pairChoiceLabel(r, p) == label)
            return p;
    const auto number = shell::parseInteger(label);
    // A label that does not parse, or a number outside 1..pairs, gives 0, which callers report as
    // "not in the event".
    return number && *number >= 1 && *number <= pairs ? static_cast<int>(*number) : 0;
}

// Loads event N as the current event; an error text when it cannot be.
std::string loadEvent(Opened& o, int number)
{
    // The number is range-checked before any read, so readRecord is only called for slots that can
    // exist.
    if (number < 1 || number > shell::kMaxEvents)
        return "Event " + std::to_string(number) + " does not exist";
    auto r = o.store->readRecord(number);
    if (!r)
        return r.error().message;
    // A record that reads back with recordNo 0 is treated as an empty slot, not as an event.
    if (r->recordNo == 0)
        return "Event " + std::to_string(number) + " does not exist";
    if (auto l = o.store->loadNewEvent(number); !l)
        return l.error().message;
    // Success is signalled by an empty string, so callers test err.empty().
    return {};
}

} // namespace

void registerPlayersCommands(CLI::App& app, GlobalOptions& options)
{
    auto* playersCmd = app.add_subcommand("players", "The player database");
    playersCmd->require_subcommand(1);

    // These options are static because the parser writes into them while parsing and the callbacks
    // read them later, so their storage must outlive this function; the callbacks capture options
    // by reference for the same reason.
    static std::string first, last, number;
    // -1 stands for "no --rank given"; only a value of 0 or more is mapped to a rank below.
    static long long rank = -1;
    auto* add = playersCmd->add_subcommand("add", "Add a player; prints the player id");
    add->add_option("--first", first, "First name")->required();
    add->add_option("--last", last, "Surname")->required();
    add->add_option("--number", number, "National membership number");
    add->add_option("--rank", rank, "Rank code of the organisation's membership list");
    add->callback([&options] {
        auto o = open(options);
        if (!o.ctx)
            return;
        players::PlayerRecord r;
        // The record is initialised first, and only the fields set below are filled in.
        r.initialise();
        // Names are trimmed and converted from UTF-8 to the stored code page; the membership
        // number is stored exactly as typed.
        r.firstName = fromUtf8(shell::trimSpaces(first));
        r.surname = fromUtf8(shell::trimSpaces(last));
        r.nboNo = number;
        const auto org = o.resolver->organisation();
        if (rank >= 0)
            r.mpRank = static_cast<std::int16_t>(masterpoints::mplIndex(org, rank));
        // addPlayer gives the new pid or an error; only the pid is printed, so scripts can capture
        // it.
        auto pid = players::addPlayer(*o.db, r, o.ctx->state.nbo);
        if (!pid)
            return fail(options, pid.error().message);
        std::cout << *pid << "\n";
    });

    static std::string text;
    auto* find = playersCmd->add_subcommand("find", "Players by membership number or by name: PID | name | number | rank");
    find->add_option("TEXT", text, "A membership number, or part of a name")->required();
    find->callback([&options] {
        auto o = open(options);
        if (!o.ctx)
            return;
        const auto org = o.resolver->organisation();
        const std::string wanted = fromUtf8(text);
        // Numeric text is an exact lookup through the number index, while any other text is a
        // substring search over every record.
        if (players::isNumeric(wanted)) {
            auto pid = o.db->index().pidOfNumber(wanted);
            // With no pid, a successful Result holding nullopt is made, so an unknown number
            // reaches the same "No player has number" message as a pid with no record.
            auto rec = pid ? o.db->getMember(*pid) : Result<std::optional<players::PlayerRecord>>(std::nullopt);
            if (!rec)
                return fail(options, rec.error().message);
            if (!*rec)
                return fail(options, "No player has number " + wanted);
            printPlayer(**rec, org);
            return;
        }
        auto all = o.db->readAll();
        if (!all)
            return fail(options, all.error().message);
        // Both the search text and every display name go through foldKey, so the match ignores
        // whatever foldKey folds away.
        const std::string key = players::foldKey(wanted);
        int found = 0;
        for (const auto& r : *all)
            if (r.live() && players::foldKey(r.displayName()).find(key) != std::string::npos) {
                printPlayer(r, org);
                ++found;
            }
        if (found == 0)
            fail(options, "No player matches " + wanted);
    });

    // Each option given replaces that field; the others keep what is stored.
    struct EditArgs {
        long pid = 0;
        std::optional<std::string> first, last, number, tag, county, house, postCode, telH, telM, email, partner,
            notes, handicap, strat, grade, member;
        std::optional<long long> rank;
        std::optional<int> emailResults;
    };
    static EditArgs e;
    auto* edit = playersCmd->add_subcommand("edit", "Change a player's details, checked as the Save Player button does");
    edit->add_option("ID", e.pid, "Player id (PID)")->required();
    edit->add_option("--first", e.first, "First name");
    edit->add_option("--last", e.last, "Surname");
    edit->add_option("--number", e.number, "National membership number");
    edit->add_option("--tag", e.tag, "Tag typed on the names screen");
    edit->add_option("--county", e.county, "County code or name");
    edit->add_option("--house", e.house, "Address line");
    edit->add_option("--postcode", e.postCode, "Post code");
    edit->add_option("--telh", e.telH, "Home telephone");
    edit->add_option("--telm", e.telM, "Mobile telephone");
    edit->add_option("--email", e.email, "E-mail address");
    edit->add_option("--email-results", e.emailResults, "0 only if player, 1 never, 2 always")->check(CLI::Range(0, 2));
    edit->add_option("--partner", e.partner, "Usual partner");
    edit->add_option("--notes", e.notes, "Notes");
    edit->add_option("--handicap", e.handicap, "Handicap, e.g. -2.5");
    edit->add_option("--rank", e.rank, "Rank code of the organisation's membership list");
    edit->add_option("--strat", e.strat, "Strat level A..D")->check(CLI::IsMember({"A", "B", "C", "D"}));
    edit->add_option("--grade", e.grade, "Grade: None, Ace-S .. Two");
    edit->add_option("--member", e.member, "Club member: Y or N")->check(CLI::IsMember({"Y", "N", "y", "n"}));
    edit->callback([&options] {
        auto o = open(options);
        if (!o.ctx)
            return;
        // The pid range is checked before the database is read, so an out-of-range id gets
        // pidError's message rather than a read error.
        if (e.pid < 1 || e.pid > players::kMaxPid)
            return fail(options, players::pidError(e.pid).message);
        auto rec = o.db->getMember(e.pid);
        if (!rec)
            return fail(options, rec.error().message);
        if (!*rec)
            return fail(options, "There is no player " + std::to_string(e.pid));
        // The details start as the stored values, so every option left out keeps its current
        // value.
        auto d = players::detailsOf(**rec);
        // Each entry pairs a text option with the details field it overwrites; the loop below
        // copies only the options that were given, converted from UTF-8.
        const std::pair<std::optional<std::string>*, std::string*> texts[] = {
            {&e.first, &d.firstName}, {&e.last, &d.surname}, {&e.number, &d.number}, {&e.tag, &d.tag},
            {&e.county, &d.county}, {&e.house, &d.house}, {&e.postCode, &d.postCode}, {&e.telH, &d.telH},
            {&e.telM, &d.telM}, {&e.email, &d.email}, {&e.partner, &d.partner}, {&e.notes, &d.notes},
            {&e.handicap, &d.handicap}};
        for (const auto& [given, field] : texts)
            if (*given)
                *field = fromUtf8(**given);
        // As in add, the rank code is mapped through the resolver's organisation before it is
        // stored.
        if (e.rank)
            d.mpRank = masterpoints::mplIndex(o.resolver->organisation(), *e.rank);
        // Only the first character is kept and upper-cased; the option check has already limited
        // it to A..D.
        if (e.strat)
            d.strat = static_cast<char>(std::toupper(static_cast<unsigned char>((*e.strat)[0])));
        if (e.grade) {
            // gradeIndex gives 0 both for the first band and for an unknown text, so 0 is accepted
            // only when the text equals gradeBand(0) exactly.
            d.grade = players::gradeIndex(*e.grade);
            if (d.grade == 0 && *e.grade != players::gradeBand(0))
                return fail(options, "Unknown grade " + *e.grade);
        }
        if (e.member)
            d.clubMember = *e.member == "Y" || *e.member == "y";
        if (e.emailResults)
            d.emailResults = *e.emailResults;
        // Saving goes through savePlayerDetails with the context's UI; a false result is reported
        // as the player not being changed.
        if (!players::savePlayerDetails(*o.db, d, o.ctx->state.nbo, false, *o.ctx->ui))
            return fail(options, "Player " + std::to_string(e.pid) + " was not changed");
        std::cout << e.pid << "\n";
    });

    static std::string importFile;
    static bool replace = false;
    auto* playersImport = playersCmd->add_subcommand(
        "import", "Add the players of a CSV file (first line the header tags) to the player database");
    playersImport->add_option("FILE", importFile, "The CSV file")->required();
    playersImport->add_flag("--replace", replace, "Replace the database (a dated copy is kept in the backups folder)");
    playersImport->callback([&options] {
        auto o = open(options);
        if (!o.ctx)
            return;
        // The database is only replaced after the UI confirms; declining imports nothing and fails
        // the command.
        if (replace && !o.ctx->ui->confirm("Delete current Player Database Entries ?"))
            return fail(options, "Nothing imported");
        const auto bytes = platform::readFile(importFile);
        if (!bytes)
            return fail(options, bytes.error().message);
        players::PlayerImportOptions io;
        io.replace = replace;
        io.backupsFolder = o.ctx->state.backupsFolder;
        io.org = o.resolver->organisation();
        const auto imported = players::importPlayersCsv(*o.db, *bytes, io, *o.ctx->ui);
        if (!imported)
            return fail(options, imported.error().message);
        // The import log goes to stderr, so stdout carries only the backup path and the count of
        // added entries.
        for (const auto& line : imported->log)
            std::cerr << toUtf8(line) << "\n";
        if (replace)
            std::cout << "The old Players Database is preserved in " << imported->backup.string() << "\n";
        std::cout << imported->added << " entry(s) added to Player Database\n";
    });

    static std::string exportFile;
    auto* exportCmd = playersCmd->add_subcommand("export", "Write the player database as a CSV file");
    exportCmd->add_option("FILE", exportFile, "The file to write (default: PlayerDB.csv in the reports folder)");
    exportCmd->callback([&options] {
        auto o = open(options);
        if (!o.ctx)
            return;
        auto all = o.db->readAll();
        if (!all)
            return fail(options, all.error().message);
        const std::filesystem::path target =
            exportFile.empty() ? o.ctx->state.reportsFolder / "PlayerDB.csv" : std::filesystem::path(exportFile);
        if (auto w = platform::writeFileAtomic(target, players::playersCsv(*all, o.resolver->organisation())); !w)
            return fail(options, w.error().message);
        std::cout << "Completed Export to " << target.string() << "\n";
    });

    static std::string gradeNumber;
    auto* grade = playersCmd->add_subcommand("grade", "A member's grade from the grading service");
    grade->add_option("NUMBER", gradeNumber, "National membership number (digits only)")->required();
    grade->callback([&options] {
        auto o = open(options);
        if (!o.ctx)
            return;
        auto http = platform::makeHttpClient();
        // The typed number is converted to the stored code page before the grading service is
        // asked.
        const auto reply = players::readGrade(*http, *o.ctx->settings, fromUtf8(gradeNumber));
        if (!reply)
            return fail(options, reply.error().message);
        // An empty reply is printed as the name of the first grade band.
        std::cout << toUtf8(reply->empty() ? players::gradeBand(0) : *reply) << "\n";
    });

    auto* names = app.add_subcommand("names", "The players of an event's pairs");
    names->require_subcommand(1);
    // These variables are shared by the names subcommands, each of which binds its own options to
    // them.
    static int eventNo = 0;
    static std::string pairText, name1, name2, file;
    auto* set = names->add_subcommand("set", "Set the two players of a pair (names or membership numbers)");
    set->add_option("N", eventNo, "Event number")->required();
    set->add_option("PAIR", pairText, "Pair: NS1, EW12 in a Mitchell, a number in a Howell")->required();
    set->add_option("NAME1", name1, "First player")->required();
    set->add_option("NAME2", name2, "Second player")->required();
    set->callback([&options] {
        auto o = open(options);
        if (!o.ctx)
            return;
        if (auto err = loadEvent(o, eventNo); !err.empty())
            return fail(options, err);
        auto& rec = o.store->record(eventNo);
        // A control record stands for a combined event, whose names live on its sections, so it is
        // refused here.
        if (rec.isControl())
            return fail(options, "Names are set on the sections of a combined event");
        const int pair = pairOfLabel(rec, pairText);
        if (pair == 0)
            return fail(options, "Pair " + pairText + " is not in the event");
        // Names are converted to proper case unless the chkConvertPC setting is something other
        // than 1; the default of 1 turns conversion on.
        const bool properCase = o.ctx->settings->getInt(shell::kGroupRWT, "Names", "chkConvertPC", 1) == 1;
        // The pair label is printed first, and the commit adds " | name" for each player, giving
        // "label | first | second" on one line.
        std::cout << shell::pairChoiceLabel(rec, pair);
        auto w = o.store->commit(eventNo, [&](shell::EventRecord& r) {
            int k = 1;
            // k runs 1 then 2, so NAME1 fills the first seat of the pair and NAME2 the second.
            for (const std::string* typed : {&name1, &name2}) {
                const std::string entry = fromUtf8(*typed);
                const auto decoded = o.resolver->decodeName(entry, properCase, true);
                // A decoded membership number is stored in preference to the name; without one,
                // the trimmed name is stored.
                r.pairNames.at(pair, k++).set(decoded.number.empty() ? shell::trimSpaces(decoded.name)
                                                                     : decoded.number);
                std::cout << " | " << toUtf8(decoded.name);
            }
            return Result<void>{};
        });
        std::cout << "\n";
        // Resolver problems are printed even when the commit failed, before that failure is
        // reported.
        reportProblems(*o.resolver);
        if (!w)
            return fail(options, w.error().message);
    });

    auto* show = names->add_subcommand("show", "Each pair of an event: pair | first player | second player");
    show->add_option("N", eventNo, "Event number")->required();
    show->callback([&options] {
        auto o = open(options);
        if (!o.ctx)
            return;
        if (auto err = loadEvent(o, eventNo); !err.empty())
            return fail(options, err);
        // combineNames gives every pair of the event one running number, and n below counts pairs
        // in the same section order to look them up.
        const auto combined = players::combineNames(*o.store, *o.resolver);
        // Labels follow the sections in order; combined pairs number across them.
        const auto& rec = o.store->record(eventNo);
        int n = 0;
        auto showSection = [&](int slot) {
            const auto& part = o.store->record(slot);
            // In a multi-session event only session 1 parts are listed, so each pair appears once.
            if (rec.isMultiSession() && part.sessionNo != 1)
                return;
            for (int p = 1; p <= std::min<int>(part.numPairs, shell::kMaxPairs); ++p) {
                ++n;
                // The section name prefixes the label only in a combined event, where labels
                // repeat between sections.
                const std::string section = rec.isControl() ? part.sectionName.trimmed() + " " : std::string();
                std::cout << toUtf8(section) << shell::pairChoiceLabel(part, p) << " | " << toUtf8(combined.name(1, n)) << " | "
                          << toUtf8(combined.name(2, n)) << "\n";
            }
        };
        // When a multi-session event lists its session components, those slots are used; otherwise
        // the record's own components are walked.
        if (rec.isMultiSession() && !o.store->sessionComponents().empty())
            for (int slot : o.store->sessionComponents())
                showSection(slot);
        else
            rec.forEachComponent(showSection);
    });

    auto* import = names->add_subcommand("import", "Fill the names grid from a CSV file of first name, surname");
    import->add_option("N", eventNo, "Event number")->required();
    import->add_option("FILE", file, "CSV file")->required();
    import->callback([&options] {
        auto o = open(options);
        if (!o.ctx)
            return;
        if (auto err = loadEvent(o, eventNo); !err.empty())
            return fail(options, err);
        auto contents = platform::readFile(file);
        if (!contents)
            return fail(options, contents.error().message);
        // The names screen is opened before the snapshot, and importNames later places the file's
        // names through it.
        players::NamesEntry entry(*o.store, *o.resolver, *o.ctx->settings, *o.ctx->ui);
        if (auto r = entry.open(); !r)
            return fail(options, r.error().message);
        // The names each section held before, to say how many the file replaced.
        std::vector<std::pair<int, std::vector<std::string>>> before;
        // Every seat of every component is saved, kMaxPairs times 2 entries in pair-then-seat
        // order, the same order the comparison below walks.
        o.store->record(eventNo).forEachComponent([&](int slot) {
            std::vector<std::string> entries;
            for (int p = 1; p <= shell::kMaxPairs; ++p)
                for (int k = 1; k <= 2; ++k)
                    entries.push_back(o.store->record(slot).pairNames.at(p, k).trimmed());
            before.emplace_back(slot, std::move(entries));
        });
        const auto outcome = entry.importNames(players::textAs1252(*contents));
        if (!entry.ok())
            return fail(options, "The names were not saved");
        // Only seats that held a name and now hold a different one count; seats the file filled
        // from blank do not. With three names before and the file changing one of them, replaced
        // is 1.
        int replaced = 0;
        for (const auto& [slot, entries] : before) {
            std::size_t i = 0;
            for (int p = 1; p <= shell::kMaxPairs; ++p)
                for (int k = 1; k <= 2; ++k, ++i)
                    if (!entries[i].empty() && o.store->record(slot).pairNames.at(p, k).trimmed() != entries[i])
                        ++replaced;
        }
        // The count of names placed goes to stdout, and the replaced count goes to stderr as a
        // note.
        std::cout << outcome.placed << "\n";
        std::cerr << replaced << (replaced == 1 ? " existing name was" : " existing names were") << " replaced\n";
    });
}

} // namespace dormica::cli
