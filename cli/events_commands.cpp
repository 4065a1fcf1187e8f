// dormica events / event / backup: the event list and single events.

#include "cli_context.h"

#include "shell/backup.h"
#include "shell/cp1252.h"
#include "shell/event_details.h"
#include "shell/event_list.h"
#include "shell/text_format.h"

#include <iostream>
#include <map>

namespace dormica::cli {

namespace {

using shell::toUtf8;

// The fallback covers values outside the listed enumerators.
std::string kindName(shell::EventKind kind)
{
    using K = shell::EventKind;
    switch (kind) {
    case K::Howell: return "Howell";
    case K::TwoWinnerMitchell: return "Mitchell (two winners)";
    case K::OneWinnerMitchell: return "Mitchell (one winner)";
    case K::MergedSections: return "Merged sections";
    case K::MultiSession: return "Multi-session";
    case K::New: return "New";
    }
    return "Unknown";
}

// Built once on first use; the keys are the values accepted by "event create --scoring".
const std::map<std::string, shell::ScoringMethod>& scoringNames()
{
    using M = shell::ScoringMethod;
    static const std::map<std::string, M> names = {
        {"mp", M::Pairs},           {"usmp", M::USPairs},   {"ximp", M::CrossImpsN},     {"ximp-comp", M::CrossImpsC},
        {"ximp-sqrt", M::CrossImpsQ}, {"butler", M::ButlerF}, {"aggregate", M::Aggregate}, {"butler2", M::ButlerN},
    };
    return names;
}



// Text fields are trimmed and converted to UTF-8 by toUtf8. A control event also lists its
// components, which are stored from index 1 to numComponents, and its highest session number.
void showEvent(const shell::EventRecord& r, int slot)
{
    auto line = [](const char* name, const std::string& value) {
        std::cout << name << ": " << toUtf8(value) << "\n";
    };
    line("Event", std::to_string(slot));
    line("Kind", kindName(r.kind()));
    line("Club", r.clubName.trimmed());
    line("Club number", r.clubNumber.trimmed());
    line("Country", r.country.trimmed());
    line("Event name", r.eventName.trimmed());
    line("Date", r.eventDate.trimmed());
    line("Session", std::to_string(r.sessionNo));
    line("Section", r.sectionName.trimmed());
    line("Director", r.director.trimmed());
    line("Scorer", r.scorer.trimmed());
    line("Scoring", shell::methodShortName(r.scoringMethod));
    line("Simple matchpoints", r.simpleMPs != 0 ? "Yes" : "No");
    line("In section", r.inSection != 0 ? "Yes" : "No");
    line("Tables", std::to_string(r.numTables));
    line("Pairs", std::to_string(r.numPairs));
    line("Rounds", std::to_string(r.numRounds));
    line("Boards", std::to_string(r.lowBoard) + " - " + std::to_string(r.highBoard));
    line("Event code", r.eventCode.trimmed());
    if (r.isControl()) {
        std::string list;
        for (int i = 1; i <= r.numComponents; ++i)
            list += (i > 1 ? " " : "") + std::to_string(r.components[i]);
        line("Components", list);
        line("Sessions", std::to_string(r.highSessNo));
    }
}

} // namespace

// Creates the "event" command that registerAdminCommands later extends with import and export.
void registerEventCommands(CLI::App& app, GlobalOptions& options)
{
    auto* events = app.add_subcommand("events", "The event list");
    events->require_subcommand(1);
    auto* list = events->add_subcommand("list", "One line per event: number, date, club, event, session, section, kind");
    static bool dateOrder = false;
    list->add_flag("--date-order", dateOrder, "Newest first");
    list->callback([&options] {
        auto o = openStore(options);
        // openStore makes a store whenever it makes a context, so testing ctx is enough here.
        if (!o.ctx)
            return;
        auto index = shell::EventIndex::build(*o.store, o.ctx->ui.get());
        if (!index)
            return fail(options, index.error().message);
        auto rows = shell::eventListRows(*index);
        // Reorders the rows by the kRevDateColumn key; the help text gives this order as newest
        // first.
        if (dateOrder)
            shell::sortEventRows(rows, shell::kRevDateColumn, false);
        // Damaged events show the row's second column in place of the club name, and multi-session
        // events show "M" in place of a session number.
        for (const auto& row : rows) {
            const auto& e = index->at(row.slot);
            std::cout << row.columns[0] << "  " << toUtf8(shell::formatAt("!@@@@@@@@@@", e.eventDate)) << "  "
                      << toUtf8(e.damaged ? row.columns[1] : e.clubName) << " | " << toUtf8(e.eventName) << " | "
                      << (e.kind == shell::EventKind::MultiSession ? std::string("M") : std::to_string(e.session)) << " | "
                      << toUtf8(e.sectionName) << " | " << kindName(e.kind) << "\n";
        }
    });

    auto* event = app.add_subcommand("event", "Create, show, delete or combine events");
    event->require_subcommand(1);

    static std::string club, name, date, section, country, scoring;
    static int session = 1;
    auto* create = event->add_subcommand("create", "Create an event; prints its number");
    create->add_option("--club", club, "Club name")->required();
    create->add_option("--name", name, "Event name")->required();
    create->add_option("--date", date, "Date DD/MM/YYYY")->required();
    create->add_option("--session", session, "Session number 1..48");
    create->add_option("--section", section, "Section name");
    create->add_option("--country", country, "Country of the club");
    create->add_option("--scoring", scoring, "mp|usmp|ximp|ximp-comp|ximp-sqrt|butler|aggregate|butler2");
    // The new slot is taken and filled with the data group's defaults first. Its details form is
    // then loaded, overridden from the options and committed, so only options given on the command
    // line change the defaults.
    create->callback([&options] {
        auto o = openStore(options);
        if (!o.ctx)
            return;
        auto& st = o.ctx->state;
        auto slot = o.store->createEvent(shell::readNewEventDefaults(*o.ctx->settings, st.dataGroup));
        if (!slot)
            return fail(options, slot.error().message);
        auto& rec = o.store->record(*slot);
        auto form = shell::loadEventDetails(rec, *slot,
                                            shell::DetailsContext{*o.ctx->settings, st.dataGroup, st.eventCodes,
                                                                  shell::today()});
        const auto parsed = shell::parseDmy(date);
        if (!parsed)
            return fail(options, "Invalid date");
        // parseDmy's day, month and year go straight into the form.
        form.day = parsed->day, form.month = parsed->month, form.year = parsed->year;
        form.clubName = shell::fromUtf8(club);
        form.eventName = shell::fromUtf8(name);
        form.sessionPosition = session;
        form.sectionName = shell::fromUtf8(section);
        // A new country reloads the form's event code to match it.
        if (!country.empty()) {
            form.country = shell::fromUtf8(country);
            shell::loadEventCode(form, st.eventCodes);
        }
        if (!scoring.empty()) {
            auto it = scoringNames().find(scoring);
            if (it == scoringNames().end())
                return fail(options, "Unknown scoring method " + scoring);
            // Before its position is chosen, the not-factored Butler method gets an entry appended
            // to the form's method list.
            if (it->second == shell::ScoringMethod::ButlerN)
                form.scoringMethods.push_back("Butler Pairs (not factored)");
            // The form lists the methods in ScoringMethod order.
            form.scoringPosition = static_cast<int>(it->second);
        }
        // Nothing reaches the store's details until this commit succeeds.
        if (auto saved = shell::commitEventDetails(*o.store, form, *slot, *o.ctx->settings, st.eventCodes); !saved)
            return fail(options, saved.error().message);
        std::cout << *slot << "\n";
    });

    // Shared by show and delete, which never both run in one invocation.
    static int number = 0;
    auto* show = event->add_subcommand("show", "The event's details as Field: value lines");
    show->add_option("N", number, "Event number")->required();
    show->callback([&options] {
        auto o = openStore(options);
        if (!o.ctx)
            return;
        // A record number of 0 means the slot is empty.
        auto r = o.store->readRecord(number);
        if (!r)
            return fail(options, r.error().message);
        if (r->recordNo == 0)
            return fail(options, "Event " + std::to_string(number) + " does not exist");
        showEvent(*r, number);
    });

    auto* del = event->add_subcommand("delete", "Delete an event (asks first)");
    del->add_option("N", number, "Event number")->required();
    del->callback([&options] {
        auto o = openStore(options);
        if (!o.ctx)
            return;
        auto index = shell::EventIndex::build(*o.store);
        if (!index)
            return fail(options, index.error().message);
        // Numbers outside 1 to kMaxEvents are refused before the index is read.
        if (number < 1 || number > shell::kMaxEvents || index->at(number).inUse == 0)
            return fail(options, "Event " + std::to_string(number) + " does not exist");
        // multiComponent gives the number of a control event that uses this one; any nonzero
        // number blocks the deletion.
        if (const int control = index->multiComponent(number))
            return fail(options, "Cannot delete Event " + std::to_string(number) + " as it is used by Event " +
                                     std::to_string(control));
        // Declining sets the exit code without printing a message.
        if (!o.ctx->ui->confirm("Confirm you want to delete Event " + std::to_string(number) + "?")) {
            options.exitCode = 1;
            return;
        }
        if (auto r = o.store->deleteEvent(number); !r)
            return fail(options, r.error().message);
    });

    static std::string how;
    static std::vector<int> numbers;
    auto* combine = event->add_subcommand("combine", "Merge sections or combine sessions; prints the new number");
    combine->add_option("HOW", how, "sections|sessions")->required()->check(CLI::IsMember({"sections", "sessions"}));
    combine->add_option("N", numbers, "Event numbers")->required();
    combine->callback([&options] {
        auto o = openStore(options);
        if (!o.ctx)
            return;
        auto index = shell::EventIndex::build(*o.store, o.ctx->ui.get());
        if (!index)
            return fail(options, index.error().message);
        // The combined event needs a free slot, so a full list is refused before the numbers are
        // checked.
        if (index->inUseCount() >= shell::kMaxEvents)
            return fail(options, "Error - Event List is Full!");
        for (int n : numbers)
            if (n < 1 || n > shell::kMaxEvents || index->at(n).inUse == 0)
                return fail(options, "Event " + std::to_string(n) + " does not exist");
        // The HOW value, already checked by IsMember, chooses merged sections or multi-session.
        // multiValid returns the new slot, and on failure fail is called with an empty message so
        // that only the exit code changes.
        auto slot = shell::multiValid(*o.store, *index, numbers, how == "sections" ? shell::EventKind::MergedSections : shell::EventKind::MultiSession, *o.ctx->ui);
        if (!slot)
            return fail(options, "");
        std::cout << *slot << "\n";
    });

    // Calls the same backupData as "admin backup" but prints only the folder path. A refused
    // start-up sets the exit code here.
    auto* backup = app.add_subcommand("backup", "Copy the events file, player database and today's log to Backups/");
    backup->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx) {
            options.exitCode = 1;
            return;
        }
        auto folder = shell::backupData(ctx->state);
        if (!folder)
            return fail(options, folder.error().message);
        std::cout << folder->string() << "\n";
    });
}

} // namespace dormica::cli
