// dormica report: the ranking list, travellers and score cards of an event, as
// text, CSV, HTML, PDF or the scroll page, written where the Reports screen
// would put them (or to --out) and the path printed.

#include "cli_context.h"

#include "platform/files.h"
#include "masterpoints/mp_ranks.h"
#include "reports/club_print.h"
#include "reports/frequency_report.h"
#include "reports/history_report.h"
#include "reports/lineup_report.h"
#include "reports/matchpoints_report.h"
#include "reports/movement_report.h"
#include "reports/tickets_report.h"
#include "players/name_resolver.h"
#include "reports/ranks_report.h"
#include "reports/report_files.h"
#include "reports/report_routing.h"
#include "reports/scorecards_report.h"
#include "reports/table_cards.h"
#include "reports/travellers_report.h"
#include "shell/cp1252.h"

#include <iostream>
#include <map>
#include <optional>

namespace dormica::cli {

namespace {

// Every option the report subcommand can parse, in one object. Each report kind reads only its own
// subset, and ranksOptions, travellersOptions and cardsOptions copy the relevant fields into the
// reports layer's option structs.
struct ReportArgs {
    std::string kind;
    int number = 0;
    std::string format = "txt";
    // A board range of from 0 to 60 covers the whole event by default. A session or section of 0
    // means all of them, and pair 0 means all pairs.
    int session = 0, section = 0, from = 0, to = 60, pair = 0;
    // printed is the footer override "HH:MM:SS dd/mm/yyyy". filter and note are given in UTF-8 and
    // converted before use.
    std::string out, printed, filter, note;
    // Ranks.
    bool sessionTotals = false, excAdjust = false, firstNames = false, incSection = false,
         nboNumbers = false, pairMatchScores = false, pairOrder = false, prizes = false, roundMatchScores = false,
         winDraw = false, masterPoints = false, stratDetail = false;
    // Travellers.
    bool contracts = false, oppNames = false, playOrder = false, suitOrder = false, handRecords = false,
         groupSections = false;
    // Score cards.
    bool expanded = false, condensed = false;
    bool withTravellers = false, withMatchpoints = false;  // club print
    bool linePrint = false;
    // Matchpoints: the match-score matrices.
    bool roundMatrix = false, boardMatrix = false, pairMatrix = false;
    bool drawSlips = false;           // lineup
    bool vouchers = false, handicaps = false;  // tickets
    std::string player;               // findplayer: part of a name
};

// Maps each command-line kind to the reports layer's kind. "default" shares ClubPrint with
// "clubprint", and "findplayer" shares History with "history"; the string kind in ReportArgs tells
// each pair apart later. The IsMember check on the kind option limits input to these keys, so the
// .at() in run does not throw for parsed input.
const std::map<std::string, reports::ReportKind>& reportKindsByName()
{
    static const std::map<std::string, reports::ReportKind> kinds = {
        {"ranks", reports::ReportKind::Ranks},
        {"travellers", reports::ReportKind::Travellers},
        {"scorecards", reports::ReportKind::Scorecards},
        {"clubprint", reports::ReportKind::ClubPrint},
        {"default", reports::ReportKind::ClubPrint},
        {"matchpoints", reports::ReportKind::Matchpoints},
        {"frequencies", reports::ReportKind::Frequencies},
        {"lineup", reports::ReportKind::StartLineup},
        {"tickets", reports::ReportKind::Ticket},
        {"movement", reports::ReportKind::Movement},
        {"history", reports::ReportKind::History},
        {"findplayer", reports::ReportKind::History},
    };
    return kinds;
}

// eventNote is the event's own trimmed note. It is used when --note is empty, otherwise the given
// note is converted from UTF-8 and replaces it.
reports::RanksOptions ranksOptions(const ReportArgs& a, const std::string& eventNote)
{
    reports::RanksOptions o;
    o.session = a.session;
    o.section = a.section;
    o.sessionTotals = a.sessionTotals;
    o.excAdjust = a.excAdjust;
    o.firstNames = a.firstNames;
    o.incSection = a.incSection;
    o.masterPoints = a.masterPoints;
    o.nboNumbers = a.nboNumbers;
    o.pairMatchScores = a.pairMatchScores;
    o.pairOrder = a.pairOrder;
    o.prizes = a.prizes;
    o.roundMatchScores = a.roundMatchScores;
    o.stratDetail = a.stratDetail;
    o.winDraw = a.winDraw;
    // The category filter is converted from UTF-8 with shell::fromUtf8, the same conversion used
    // for the note and the player search.
    o.filter = shell::fromUtf8(a.filter);
    o.note = a.note.empty() ? eventNote : shell::fromUtf8(a.note);
    o.linePrint = a.linePrint;
    return o;
}

// Session, section and boards, as travellers and score cards take them.
template <typename Options>
Options boardRange(const ReportArgs& a)
{
    // Options must have session, section, firstBoard, lastBoard and linePrint members. Travellers,
    // score cards, matchpoints and frequencies all build on this template.
    Options o;
    o.session = a.session;
    o.section = a.section;
    o.firstBoard = a.from;
    o.lastBoard = a.to;
    o.linePrint = a.linePrint;
    return o;
}

reports::TravellersOptions travellersOptions(const ReportArgs& a, const std::filesystem::path& dataFolder)
{
    auto o = boardRange<reports::TravellersOptions>(a);
    o.contracts = a.contracts;
    o.oppNames = a.oppNames;
    o.playOrder = a.playOrder;
    o.suitOrder = a.suitOrder;
    o.handRecords = a.handRecords;
    o.groupSections = a.groupSections;
    // Hand records are read from the Deals subfolder of the data folder; frequencies use the same
    // folder.
    o.dealsFolder = dataFolder / "Deals";
    return o;
}

reports::ScorecardsOptions cardsOptions(const ReportArgs& a)
{
    auto o = boardRange<reports::ScorecardsOptions>(a);
    // pair 0 asks for the score cards of every pair.
    o.pair = a.pair;
    o.expanded = a.expanded;
    o.condensed = a.condensed;
    o.excAdjust = a.excAdjust;
    return o;
}

// Loads the event, opens the report view of it, builds a RouteRequest as the Reports screen would,
// and then lets routeReport call the write lambda with each job. It returns the process exit code:
// 0 with the written path on standard output, or 1 with any message on standard error.
int run(const ReportArgs& a, const GlobalOptions& options)
{
    auto ctx = startContext(options);
    if (!ctx)
        return 1;
    shell::EventStore store(ctx->state.eventsFile);
    if (auto r = store.loadNewEvent(a.number); !r) {
        std::cerr << shell::toUtf8(r.error().message) << "\n";
        return 1;
    }
    // An event without a movement has nothing to report, so this is checked before any report
    // object is built.
    if (!store.record(a.number).hasMovement()) {
        std::cerr << "Event " << a.number << " has no movement yet\n";
        return 1;
    }
    // Names print through the player database when the data folder has one.
    PlayerNames names;
    // The resolver may be null when no player database is available. Everything below tests it
    // before using it, and names then come from the event's own pair names.
    auto* resolver = names.open(*ctx);
    auto ev = reports::ReportEvent::open(store, resolver);
    if (!ev) {
        std::cerr << shell::toUtf8(ev.error().message) << "\n";
        return 1;
    }
    const bool isDefault = a.kind == "default";
    const auto& event = store.record(a.number);
    // The same routine as the Reports screen's "Display On Screen" (or "Scroll
    // Report"), with the file as the destination.
    reports::RouteRequest request;
    request.kind = reportKindsByName().at(a.kind);
    // The default results file is always HTML, and has a name of its own.
    const std::string format = isDefault ? "html" : a.format;
    // Only "scroll" uses the scroll route. "txt" and "scroll" both fall through to Notepad as the
    // print target, while html, csv and pdf each pick their own file type.
    request.flag = format == "scroll" ? reports::RouteFlag::Scroll : reports::RouteFlag::Display;
    request.printTo = format == "html"  ? reports::PrintTo::WebTable
                      : format == "csv" ? reports::PrintTo::CsvFile
                      : format == "pdf" ? reports::PrintTo::PdfFile
                                        : reports::PrintTo::Notepad;
    request.multiSession = event.isMultiSession();
    // A single-session event always routes session index 0, whatever --session says.
    request.sessionIndex = request.multiSession ? a.session : 0;
    request.sessionMovementsSet = event.linesSet != 0;
    request.suitOrder = a.suitOrder;
    request.playOrder = a.playOrder;
    request.vouchers = a.vouchers;
    request.eventNumber = a.number;
    request.eventDate = event.eventDate.raw();
    request.reportsFolder = ctx->state.reportsFolder;
    request.outFile = a.out;
    // An explicit --out wins. Without it, "default" gets its own results file name built from the
    // reports folder, event number and event date, and other kinds leave outFile empty for the
    // router to choose.
    if (isDefault && a.out.empty())
        request.outFile = reports::defaultResultsFile(ctx->state.reportsFolder, a.number, event.eventDate.raw());

    reports::Stamp stamp = reports::stampNow();
    if (!a.printed.empty()) {
        // The text before the first space is the time and the rest is the date. With no space, for
        // example "12:00:00", the whole value becomes the time and the date is empty.
        const auto space = a.printed.find(' ');
        stamp.time = a.printed.substr(0, space);
        stamp.date = space == std::string::npos ? "" : a.printed.substr(space + 1);
    }
    const auto style = reports::htmlStyle(ctx->state, *ctx->settings);
    const std::string eventNote = event.note.trimmed();
    // The names the adjustments listing and the history print.
    auto nameOf = [](const shell::EventRecord& rec, int pair, int player) {
        return rec.pairNames.at(pair, player).trimmed();
    };
    reports::HistoryOptions history;
    history.store = &store;
    history.nameOf = nameOf;
    if (resolver)
        history.rankName = [&resolver](const reports::ReportSection& sec, int pair, int player) {
            const auto found = resolver->getNameDetails(sec.rec->pairNames.at(pair, player).trimmed());
            return found.mpRank > 0 ? masterpoints::masterPointLevel(resolver->organisation(), found.mpRank)
                                    : std::string();
        };
    // findplayer does not go through routeReport. It writes one text file, Player.txt in the
    // reports folder unless --out is given, prints that path and returns.
    if (a.kind == "findplayer") {
        auto text = reports::findPlayerReport(*ev, shell::fromUtf8(a.player), history);
        if (!text) {
            std::cerr << shell::toUtf8(text.error().message) << "\n";
            return 1;
        }
        const std::filesystem::path file = a.out.empty() ? ctx->state.reportsFolder / "Player.txt"
                                                         : std::filesystem::path(a.out);
        if (auto w = platform::writeFileAtomic(file, *text); !w) {
            std::cerr << shell::toUtf8(w.error().message) << "\n";
            return 1;
        }
        std::cout << file.string() << "\n";
        return 0;
    }
    // Called by routeReport with each job. The job supplies the output mode and target file, and
    // the lambda picks the builder by the string kind. Any kind not matched above, that is
    // clubprint or default, builds a club print. Warnings the builders add to notes go to standard
    // error, and the result is whatever the atomic file write returns.
    auto write = [&](const reports::ReportJob& job) -> Result<void> {
        reports::ReportNotes notes;
        std::string bytes;
        if (a.kind == "matchpoints") {
            auto o = boardRange<reports::MatchpointsOptions>(a);
            o.rounds = a.roundMatrix;
            o.boards = a.boardMatrix;
            o.pairs = a.pairMatrix;
            bytes = reports::reportMatchpoints(*ev, o, job.mode, style, stamp);
        } else if (a.kind == "frequencies") {
            auto o = boardRange<reports::FrequencyOptions>(a);
            o.handRecords = a.handRecords;
            o.dealsFolder = ctx->state.dataFolder / "Deals";
            bytes = reports::reportFrequencies(*ev, o, job.mode, style, stamp, notes);
        } else if (a.kind == "lineup") {
            reports::LineupOptions o;
            o.session = a.session;
            o.section = a.section;
            o.drawSlips = a.drawSlips;
            o.linePrint = a.linePrint;
            // Draw slips are made for cutting up: always plain text.
            bytes = reports::reportLineup(*ev, o, a.drawSlips ? reports::Mode::Text : job.mode, style, stamp);
        } else if (a.kind == "tickets") {
            reports::TicketsOptions o;
            o.session = a.session;
            o.handicaps = a.handicaps;
            o.vouchers = a.vouchers;
            o.linePrint = a.linePrint;
            // Vouchers need the player database, so without a resolver the tickets are built with
            // no voucher writer. The masterpoint prefix setting, "KX" by default, is cut to at
            // most 3 characters.
            if (a.vouchers && resolver) {
                const auto folder = ctx->state.dataFolder / "Masterpoints";
                o.writeVouchers = reports::eventVouchers(
                    store, a.number, *resolver, *ctx->ui, folder,
                    ctx->settings->get("KX", "MasterPoints", "Prefix", "KX").substr(0, 3));
            }
            auto made = reports::reportTickets(*ev, o, job.mode, style, stamp);
            // Tickets are the only builder here that can fail; its error becomes the write result
            // and stops the route.
            if (!made)
                return made.error();
            bytes = std::move(*made);
        } else if (a.kind == "movement") {
            reports::MovementReportOptions o;
            o.session = a.session;
            o.section = a.section;
            o.linePrint = a.linePrint;
            bytes = reports::reportMovement(*ev, o, job.mode, style, stamp);
        } else if (a.kind == "history") {
            bytes = reports::reportHistory(*ev, history, job.mode, style, stamp);
        } else if (a.kind == "ranks") {
            bytes = reports::reportRanks(*ev, ranksOptions(a, eventNote), job.mode, style, stamp, notes);
        } else if (a.kind == "travellers") {
            bytes = reports::reportTravellers(*ev, travellersOptions(a, ctx->state.dataFolder), job.mode, style, stamp,
                                              notes);
        } else if (a.kind == "scorecards") {
            bytes = reports::reportScorecards(*ev, cardsOptions(a), job.mode, style, stamp);
        } else {
            reports::ClubPrintOptions o;
            o.ranks = ranksOptions(a, eventNote);
            o.travellers = travellersOptions(a, ctx->state.dataFolder);
            o.cards = cardsOptions(a);
            o.withTravellers = a.withTravellers;
            o.withMatchpoints = a.withMatchpoints;
            o.matchpoints = boardRange<reports::MatchpointsOptions>(a);
            o.matchpoints.rounds = a.roundMatrix;
            o.matchpoints.boards = a.boardMatrix;
            o.matchpoints.pairs = a.pairMatrix;
            // "default" writes the fixed default results layout with no mode argument, while
            // "clubprint" honours the job's mode. Both take the same combined options.
            bytes = isDefault ? reports::reportDefault(*ev, o, style, stamp, notes)
                              : reports::reportClubPrint(*ev, o, job.mode, style, stamp, notes);
        }
        for (const auto& w : notes.warnings)
            std::cerr << shell::toUtf8(w) << "\n";
        return platform::writeFileAtomic(job.file, bytes);
    };
    reports::FileDestination destination;
    const auto outcome = reports::routeReport(request, write, destination, *ctx->ui, *ctx->settings);
    // Exits 1 when nothing was written. For a PDF, a final file equal to the job's own file is
    // also treated as failure.
    if (!outcome.written || (request.printTo == reports::PrintTo::PdfFile && outcome.file == outcome.job.file))
        return 1;
    std::cout << outcome.file.string() << "\n";
    return 0;
}

// Arguments of the tablecards subcommand. session defaults to 1 because it picks a component
// position of a combined event, and positions start at 1.
struct TableCardArgs {
    int number = 0;
    int session = 1;
    std::string format = "txt";
    std::string out;
};

// The table cards of an event's stored movement; a combined event's cards are
// those of the component the session (or section) position names.
int runTableCards(const TableCardArgs& a, GlobalOptions& options)
{
    // openEvent reports its own errors. A null store means it failed and the exit code is 1.
    OpenEvent opened = openEvent(options, a.number);
    if (!opened.store)
        return 1;
    auto& ctx = opened.ctx;
    auto& store = *opened.store;
    const shell::EventRecord* record = &store.record(a.number);
    // A control record stands for a combined event. Its cards come from the component at the given
    // position, and at most 72 positions are accepted even if numComponents is larger.
    if (record->isControl()) {
        const int count = std::min<int>(record->numComponents, 72);
        if (a.session < 1 || a.session > count) {
            std::cerr << "Event " << a.number << " has " << count << " sessions or sections: --session 1 to "
                      << count << "\n";
            return 1;
        }
        // components is indexed by position from 1, so --session 1 selects components[1].
        record = &store.record(record->components[a.session]);
    }
    // cardSource fails for a record whose movement cannot yield cards; its message goes to
    // standard error.
    auto card = reports::cardSource(*record);
    if (!card) {
        std::cerr << shell::toUtf8(card.error().message) << "\n";
        return 1;
    }
    const bool html = a.format == "html";
    const auto bytes = reports::moveCardsReport(*card, html ? reports::Mode::Html : reports::Mode::Text,
                                                reports::htmlStyle(ctx->state, *ctx->settings));
    // Standard output gets the bytes converted to UTF-8. A file named by --out receives the bytes
    // unconverted, and then only its path is printed.
    if (a.out.empty()) {
        std::cout << shell::toUtf8(bytes);
        return 0;
    }
    if (auto w = platform::writeFileAtomic(a.out, bytes); !w) {
        std::cerr << shell::toUtf8(w.error().message) << "\n";
        return 1;
    }
    std::cout << a.out << "\n";
    return 0;
}

} // namespace

void registerReportsCommands(CLI::App& app, GlobalOptions& options)
{
    // Static so the parsed values outlive this function; each callback runs after parsing and
    // stores its exit code in options.exitCode.
    static TableCardArgs cards;
    auto* tableCards = app.add_subcommand("tablecards", "Write the table cards of an event's movement");
    tableCards->add_option("N", cards.number, "Event number")->required();
    tableCards->add_option("--format", cards.format, "txt or html")->check(CLI::IsMember({"txt", "html"}));
    tableCards->add_option("--session", cards.session,
                           "Of a combined event: the position of the session or section (default 1)");
    tableCards->add_option("--out", cards.out, "The file to write (default: standard output)");
    tableCards->callback([&options] { options.exitCode = runTableCards(cards, options); });

    // One static ReportArgs is shared by every report option below. Flags that a kind does not use
    // are parsed but ignored by that kind's builder.
    static ReportArgs a;
    auto* report = app.add_subcommand("report", "Write a report of an event");
    report->add_option("kind", a.kind,
                       "ranks, travellers, scorecards, clubprint (all three in one file), default (the default "
                       "results file, HTML), matchpoints, frequencies, lineup, tickets, movement, history or "
                       "findplayer (Player.txt for --player)")
        ->required()
        ->check(CLI::IsMember({"ranks", "travellers", "scorecards", "clubprint", "default", "matchpoints",
                               "frequencies", "lineup", "tickets", "movement", "history", "findplayer"}));
    report->add_option("N", a.number, "Event number")->required();
    report->add_option("--format", a.format, "txt, csv, html, pdf or scroll")
        ->check(CLI::IsMember({"txt", "csv", "html", "pdf", "scroll"}));
    report->add_option("--out", a.out, "The file to write (default: the reports folder)");
    report->add_option("--session", a.session, "Session of a multi-session event (0 = all)");
    report->add_option("--section", a.section, "Section position (0 = all)");
    report->add_option("--from", a.from, "First board (0 = from the first)");
    report->add_option("--to", a.to, "Last board");
    report->add_option("--pair", a.pair, "Score cards of one pair (0 = all)");
    report->add_option("--printed", a.printed, "The footer's time and date, \"HH:MM:SS dd/mm/yyyy\"");
    report->add_option("--category", a.filter, "Ranks: only pairs of these categories");
    report->add_option("--note", a.note, "Ranks: the note printed in the heading (default: the event's)");
    report->add_flag("--session-totals", a.sessionTotals, "Ranks + Session Totals");
    report->add_flag("--exclude-adjusts", a.excAdjust, "Ranks / Scorecards: Exclude Adjusts");
    report->add_flag("--first-names", a.firstNames, "Ranks / First Names only");
    report->add_flag("--with-section", a.incSection, "Ranks + Section");
    report->add_flag("--masterpoints", a.masterPoints, "Ranks + Masterpoints");
    report->add_flag("--nbo-numbers", a.nboNumbers, "Ranks + NBO Numbers");
    report->add_flag("--pair-match-scores", a.pairMatchScores, "Ranks + MatchScores by Pair");
    report->add_flag("--pair-order", a.pairOrder, "Ranks / Pair Order");
    report->add_flag("--prizes", a.prizes, "Ranks + Prizes/Qualifiers");
    report->add_flag("--round-match-scores", a.roundMatchScores, "Ranks + MatchScores by Round");
    report->add_flag("--strat-detail", a.stratDetail, "Ranks + Stratified Awards");
    report->add_flag("--win-draw", a.winDraw, "Ranks + Win/Draws");
    report->add_flag("--contracts", a.contracts, "Travellers + Contracts Info");
    report->add_flag("--opp-names", a.oppNames, "Travellers + Opp Names");
    report->add_flag("--play-order", a.playOrder, "Travellers / Play Order");
    report->add_flag("--suit-order", a.suitOrder, "Travellers / Suit-Declarer Order");
    report->add_flag("--hand-records", a.handRecords, "Travellers + Hand Records");
    report->add_flag("--group-sections", a.groupSections, "Travellers / Group Sections");
    report->add_flag("--expanded", a.expanded, "Scorecards Expanded");
    report->add_flag("--condensed", a.condensed, "Scorecards Condensed");
    report->add_flag("--with-travellers", a.withTravellers, "Club Print + Travellers");
    report->add_flag("--with-matchpoints", a.withMatchpoints, "Club Print + Matchpoints");
    report->add_flag("--round-matrix", a.roundMatrix, "Matchpoints Round by Round");
    report->add_flag("--board-matrix", a.boardMatrix, "Matchpoints Board by Board");
    report->add_flag("--pair-matrix", a.pairMatrix, "Matchpoints Pair by Pair");
    report->add_flag("--draw-slips", a.drawSlips, "Start Lineup: Draw Slips");
    report->add_flag("--vouchers", a.vouchers, "Tickets: Travenor Vouchers");
    report->add_flag("--handicaps", a.handicaps, "Tickets: Ranks + Handicaps");
    report->add_option("--player", a.player, "findplayer: part of or a full player name");
    // Applies to every kind that has a linePrint option: ranks, travellers, score cards, lineup,
    // tickets and movement.
    report->add_flag("--line-print", a.linePrint, "Write the page-break marks of a printed report");
    report->callback([&options] { options.exitCode = run(a, options); });
}

} // namespace dormica::cli
