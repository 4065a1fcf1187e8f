// dormica report: the ranking list, travellers and score cards of an event, as
// text, CSV, HTML, PDF or the scroll page, written where the Reports screen
// would put them (or to --out) and the path printed.

#include "cli_context.h"

#include "platform/files.h"
#include "reports/club_print.h"
#include "players/name_resolver.h"
#include "reports/pdf_writer.h"
#include "reports/ranks_report.h"
#include "reports/report_files.h"
#include "reports/scorecards_report.h"
#include "reports/travellers_report.h"
#include "shell/cp1252.h"

#include <iostream>
#include <optional>

namespace dormica::cli {

namespace {

struct ReportArgs {
    std::string kind;
    int number = 0;
    std::string format = "txt";
    int session = 0, section = 0, from = 0, to = 60, pair = 0;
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
    bool withTravellers = false;  // club print
    bool linePrint = false;
};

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
    o.filter = shell::fromUtf8(a.filter);
    o.note = a.note.empty() ? eventNote : shell::fromUtf8(a.note);
    o.linePrint = a.linePrint;
    return o;
}

// Session, section and boards, as travellers and score cards take them.
template <typename Options>
Options boardRange(const ReportArgs& a)
{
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
    o.dealsFolder = dataFolder / "Deals";
    return o;
}

reports::ScorecardsOptions cardsOptions(const ReportArgs& a)
{
    auto o = boardRange<reports::ScorecardsOptions>(a);
    o.pair = a.pair;
    o.expanded = a.expanded;
    o.condensed = a.condensed;
    o.excAdjust = a.excAdjust;
    return o;
}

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
    if (!store.record(a.number).hasMovement()) {
        std::cerr << "Event " << a.number << " has no movement yet\n";
        return 1;
    }
    // Names print through the player database when the data folder has one.
    std::optional<players::PlayerDatabase> db;
    std::optional<players::NameResolver> resolver;
    if (std::filesystem::exists(ctx->state.playerDatabase)) {
        db.emplace(ctx->state.playerDatabase);
        resolver.emplace(*db, *ctx->settings, ctx->state.sharedDataFolder, ctx->state.nbo);
    }
    auto ev = reports::ReportEvent::open(store, resolver ? &*resolver : nullptr);
    if (!ev) {
        std::cerr << shell::toUtf8(ev.error().message) << "\n";
        return 1;
    }
    // The default results file is always HTML.
    const bool pdf = a.format == "pdf" && a.kind != "default", scroll = a.format == "scroll" && a.kind != "default";
    const reports::Mode mode = a.format == "html" ? reports::Mode::Html
                               : a.format == "csv" ? reports::Mode::Csv
                                                   : reports::Mode::Text;
    reports::Stamp stamp = reports::stampNow();
    if (!a.printed.empty()) {
        const auto space = a.printed.find(' ');
        stamp.time = a.printed.substr(0, space);
        stamp.date = space == std::string::npos ? "" : a.printed.substr(space + 1);
    }
    const auto style = reports::htmlStyle(ctx->state, *ctx->settings);
    reports::ReportNotes notes;
    std::string bytes;
    std::filesystem::path defaultFile;
    reports::ReportKind kind = reports::ReportKind::Ranks;
    const std::string eventNote = store.record(a.number).note.trimmed();
    if (a.kind == "ranks") {
        bytes = reports::reportRanks(*ev, ranksOptions(a, eventNote), mode, style, stamp, notes);
    } else if (a.kind == "travellers") {
        kind = reports::ReportKind::Travellers;
        if (a.playOrder && a.suitOrder) {
            std::cerr << "Travellers Suit and Play Order cannot both be set\n";
            return 1;
        }
        bytes = reports::reportTravellers(*ev, travellersOptions(a, ctx->state.dataFolder), mode, style, stamp, notes);
    } else if (a.kind == "scorecards") {
        kind = reports::ReportKind::Scorecards;
        bytes = reports::reportScorecards(*ev, cardsOptions(a), mode, style, stamp);
    } else {
        reports::ClubPrintOptions o;
        o.ranks = ranksOptions(a, eventNote);
        o.travellers = travellersOptions(a, ctx->state.dataFolder);
        o.cards = cardsOptions(a);
        o.withTravellers = a.withTravellers;
        if (a.kind == "clubprint") {
            kind = reports::ReportKind::ClubPrint;
            bytes = reports::reportClubPrint(*ev, o, mode, style, stamp, notes);
        } else {
            // The default results file is HTML and has a name of its own.
            bytes = reports::reportDefault(*ev, o, style, stamp, notes);
            if (a.out.empty())
                defaultFile = reports::defaultResultsFile(ctx->state.reportsFolder, a.number,
                                                          store.record(a.number).eventDate.raw());
        }
    }
    for (const auto& w : notes.warnings)
        std::cerr << shell::toUtf8(w) << "\n";

    const std::string ext = mode == reports::Mode::Html || scroll ? ".htm" : mode == reports::Mode::Csv ? ".csv" : ".txt";
    std::filesystem::path file = !defaultFile.empty() ? defaultFile
                                 : a.out.empty()
                                     ? reports::reportFileName(ctx->state.reportsFolder, kind, a.number, ext,
                                                               store.record(a.number).eventDate.raw())
                                     : std::filesystem::path(a.out);
    std::filesystem::path textFile = file;
    if (pdf)
        textFile = a.out.empty() ? file : std::filesystem::path(file.string() + ".txt");
    if (auto w = platform::writeFileAtomic(textFile, bytes); !w) {
        std::cerr << shell::toUtf8(w.error().message) << "\n";
        return 1;
    }
    if (pdf) {
        const auto values = reports::printValues(*ctx->settings, kind);
        reports::PdfSettings ps;
        ps.fontSize = values.size;
        const std::filesystem::path target = a.out.empty() ? reports::pdfTargetOf(textFile) : file;
        auto r = reports::createPdfFile(textFile, target, ps);
        if (!a.out.empty())
            std::filesystem::remove(textFile);
        if (!r) {
            std::cerr << shell::toUtf8(r.error().message) << "\n";
            return 1;
        }
        file = target;
    } else if (scroll) {
        auto r = reports::writeJavaScript(file, true, *ctx->settings, ctx->state.reportsFolder);
        if (!r) {
            std::cerr << shell::toUtf8(r.error().message) << "\n";
            return 1;
        }
    }
    std::cout << file.string() << "\n";
    return 0;
}

} // namespace

void registerReportsCommands(CLI::App& app, GlobalOptions& options)
{
    static ReportArgs a;
    auto* report = app.add_subcommand("report", "Write the ranking list, travellers or score cards of an event");
    report->add_option("kind", a.kind,
                       "ranks, travellers, scorecards, clubprint (all three in one file) or default (the default "
                       "results file, HTML)")
        ->required()
        ->check(CLI::IsMember({"ranks", "travellers", "scorecards", "clubprint", "default"}));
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
    report->add_flag("--line-print", a.linePrint, "Write the page-break marks of a printed report");
    report->callback([&options] { options.exitCode = run(a, options); });
}

} // namespace dormica::cli
