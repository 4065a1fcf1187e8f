// dormica calc ...: the bridge arithmetic; dormica results ...: a section's
// results read from a CSV file, and every board's traveller with its results.

#include "cli_context.h"

#include "platform/files.h"
#include "scoring/board_scorer.h"
#include "scoring/bridge_score.h"
#include "scoring/results_import.h"
#include "scoring/score_tables.h"
#include "scoring/traveller_text.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

namespace dormica::cli {

namespace {

// The records of the events file, read whole. Slot r lies at (r - 1) x 32767.
std::string twoPlaces(float x)
{
    // The value is rounded by shell::roundDecimals before printf formats it with two decimals, so
    // the printed figure follows that rounding.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", shell::roundDecimals(x, 2));
    return buf;
}

// Builds a picture of `width` '@' signs with no leading '!' and passes the text through
// shell::formatAt. The text columns further down (Section, Contract, D, Lead) pass their own '!'
// pictures instead.
std::string column(const std::string& text, int width)
{
    return shell::formatAt(std::string(static_cast<std::size_t>(width), '@'), text);
}

// Prints one board in four parts. The header gives the dealer and vulnerability, plus Top for
// matchpoint methods and the datums when one was formed. Then come a heading row, one row per
// traveller line of every component section, and the frequency table. The Section column appears
// only when showSection is set.
void printBoard(const scoring::EventView& view, const scoring::BoardResult& r, bool showSection)
{
    const scoring::Method method = view.method();
    std::cout << "Board " << r.board << "  Dealer " << scoring::dealer(r.board) << "  "
              << scoring::vulLong(r.board);
    if (scoring::isMatchpoints(method))
        std::cout << "  Top = " << r.top;
    if (r.datumFormed)
        std::cout << "  NSDatum = " << r.datumNS << "  EWDatum = " << r.datumEW;
    std::cout << "\n";
    std::cout << (showSection ? shell::formatAt("!@@@@@@@@", "Section") : "") << column("NS", 5) << column("EW", 5)
              << "  " << shell::formatAt("!@@@@@@@@@@", "Contract") << shell::formatAt("!@@@", "D")
              << shell::formatAt("!@@@@@", "Lead") << column("NS+", 7) << column("NS-", 7)
              << column(std::string(scoring::nsResultHeading(method)), 9)
              << column(std::string(scoring::ewResultHeading(method)), 9) << "\n";
    // r.components runs in step with view.components(): index c picks both the section record and
    // its scored lines.
    for (std::size_t c = 0; c < r.components.size(); ++c) {
        const auto& section = *view.components()[c].record;
        // The stored play count is clamped to 0..kMaxLines, so a negative count prints no lines
        // and an oversized count stops at kMaxLines.
        const int plays = std::clamp<int>(section.boardPlays[r.board], 0, shell::kMaxLines);
        for (int l = 1; l <= plays; ++l) {
            const auto& line = section.line(r.board, l);
            const auto text = scoring::travellerText(line);
            // Scored lines are indexed from 1, like section.line(), so slot 0 of lines is never
            // read here.
            const auto& lr = r.components[c].lines[static_cast<std::size_t>(l)];
            if (showSection)
                std::cout << shell::formatAt("!@@@@@@@@", section.sectionName.trimmed());
            std::cout << column(std::to_string(shell::pairLabelOf(section, line.nsPair)), 5)
                      << column(std::to_string(shell::pairLabelOf(section, line.ewPair)), 5) << "  "
                      << shell::formatAt("!@@@@@@@@@@", text.contract) << shell::formatAt("!@@@", text.declarer)
                      << shell::formatAt("!@@@@@", text.lead) << column(text.nsPlus, 7) << column(text.nsMinus, 7);
            // A line with no result keeps its traveller text but leaves both result columns empty.
            if (lr.kind != scoring::ScoreKind::NoResult)
                std::cout << column(twoPlaces(lr.ns), 9) << column(twoPlaces(lr.ew), 9);
            std::cout << "\n";
        }
    }
    if (!r.freqTable.empty()) {
        std::cout << "  Score    Freq       NS       EW\n";
        for (const auto& e : r.freqTable) {
            // Results marked kNotApplicable print as "-" instead of a number.
            auto result = [](float v) { return v == scoring::kNotApplicable ? std::string("-") : twoPlaces(v); };
            std::cout << column(std::to_string(e.score), 7) << column(shell::singleText(e.freq), 8)
                      << column(result(e.nsResult), 9) << column(result(e.ewResult), 9) << "\n";
        }
    }
    if (r.tooManyFrequencies)
        std::cout << scoring::tooManyFrequenciesText() << "\n";
    std::cout << "\n";
}

// The returned lookup holds a reference to store, so store must outlive it. A slot outside
// 1..kMaxEvents, or a record not in use, gives nullptr.
scoring::RecordLookup lookupIn(const shell::EventStore& store)
{
    return [&store](int slot) -> const shell::EventRecord* {
        if (slot < 1 || slot > shell::kMaxEvents || !store.record(slot).inUse())
            return nullptr;
        return &store.record(slot);
    };
}

// Returns 1 when the event cannot be opened or the view cannot be built, otherwise 0. Each session
// gets its own BoardScorer. Every board 1..kMaxBoards is scored, or only onlyBoard when it is
// non-zero.
int showResults(GlobalOptions& options, int eventNo, int onlyBoard)
{
    auto opened = openEvent(options, eventNo);
    if (!opened.store)
        return 1;
    opened.store->restoreSession();
    auto view = scoring::EventView::open(opened.store->record(eventNo), lookupIn(*opened.store));
    if (!view) {
        std::cerr << view.error().message << "\n";
        return 1;
    }
    for (int session : view->sessions()) {
        if (view->multiSession())
            std::cout << "Session " << session << "\n\n";
        scoring::BoardScorer scorer(*view, session);
        for (int b = 1; b <= shell::kMaxBoards; ++b) {
            if (onlyBoard != 0 && b != onlyBoard)
                continue;
            // Scoring runs before the played check, so unplayed boards are scored but not printed.
            const auto r = scorer.setMatchPoints(b);
            // A board is printed when at least one component section has a positive play count for
            // it. For example, with two sections where only the second played board 7, board 7 is
            // still shown.
            bool played = false;
            for (std::size_t c = 0; c < r.components.size(); ++c)
                played = played || view->components()[c].record->boardPlays[b] > 0;
            if (played)
                printBoard(*view, r, r.components.size() > 1);
        }
    }
    return 0;
}

// The whole CSV is read and parsed against the event before anything changes. A read or parse
// error returns 1 and leaves the event as it was.
int importResults(GlobalOptions& options, int eventNo, const std::string& csvPath)
{
    auto opened = openEvent(options, eventNo);
    if (!opened.store)
        return 1;
    auto csv = platform::readFile(csvPath);
    if (!csv) {
        std::cerr << csv.error().message << "\n";
        return 1;
    }
    shell::EventRecord& event = opened.store->record(eventNo);
    auto lines = scoring::readResultsCsv(*csv, event);
    if (!lines) {
        std::cerr << lines.error().message << "\nNothing was imported.\n";
        return 1;
    }
    // The parsed lines are applied inside the store's commit callback. A commit error returns 1
    // without the success message.
    auto ok = opened.store->commit(eventNo, [&lines](shell::EventRecord& rec) {
        scoring::applyResults(rec, *lines);
        return Result<void>{};
    });
    if (!ok) {
        std::cerr << ok.error().message << "\n";
        return 1;
    }
    std::cout << lines->size() << " results imported into event " << eventNo << "\n";
    return 0;
}

// A single instance is shared by every scoring and results subcommand. board feeds both `calc
// score` and `calc legal`, event feeds both `results import` and `results show`, and onlyBoard 0
// means every board.
struct ScoringOptions {
    std::string contract, declarer, result, file;
    int board = 1;
    int difference = 0;
    int score = 0;
    bool anyVulnerability = false;
    int event = 0;
    int onlyBoard = 0;
};

} // namespace

void registerScoringCommands(CLI::App& app, GlobalOptions& options)
{
    auto* calc = app.add_subcommand("calc", "Bridge arithmetic: scores, IMPs, legal scores");
    calc->require_subcommand(1);

    // The options live as long as the commands that fill them.
    auto o = std::make_shared<ScoringOptions>();
    auto* score = calc->add_subcommand("score", "The NS score of a result, e.g. calc score 4SX N -2 --board 5");
    score->add_option("CONTRACT", o->contract, "1C..7NT with X or XX, or PASS")->required();
    score->add_option("DECLARER", o->declarer, "N, E, S or W");
    score->add_option("RESULT", o->result, "=, +n or -n");
    score->add_option("--board", o->board, "Board number (sets the vulnerability)")->check(CLI::Range(1, 999));
    score->callback([&options, o] {
        // When the contract cannot be read, a default-constructed ScoreOutcome goes to the same
        // validity check below.
        const auto spec = scoring::readContract(o->contract);
        // The declarer is upper-cased first, so "n" is read as "N".
        const auto out = spec ? scoring::calculateScore(o->board, spec->positional, shell::upperAscii(o->declarer),
                                                        o->result)
                              : scoring::ScoreOutcome{};
        // An invalid result writes the three arguments to stderr and sets exit code 1, and no
        // score is printed.
        if (out.score == scoring::kNoResult) {
            std::cerr << o->contract << " " << o->declarer << " " << o->result << " is not a valid result\n";
            options.exitCode = 1;
            return;
        }
        std::cout << out.score << "\n";
    });

    auto* impsCmd = calc->add_subcommand("imps", "IMPs for a score difference");
    impsCmd->add_option("DIFF", o->difference, "Score difference")->required();
    impsCmd->callback([o] { std::cout << scoring::imps(o->difference) << "\n"; });

    auto* legalCmd = calc->add_subcommand("legal", "Whether a score can occur on a board (exit 0 legal, 1 illegal)");
    legalCmd->add_option("SCORE", o->score, "NS score")->required();
    legalCmd->add_option("--board", o->board, "Board number")->check(CLI::Range(1, 999));
    legalCmd->add_flag("--any-vulnerability", o->anyVulnerability, "Accept a score legal at any vulnerability");
    legalCmd->callback([&options, o] {
        // The magnitude bound is checked first, so scoring::legal only sees scores within
        // kMaxBridgeScore. The exit code mirrors the printed word: 0 for legal, 1 for illegal.
        const bool ok = std::abs(o->score) <= scoring::kMaxBridgeScore && scoring::legal(o->score, o->board, o->anyVulnerability);
        std::cout << (ok ? "legal" : "illegal") << "\n";
        options.exitCode = ok ? 0 : 1;
    });

    auto* results = app.add_subcommand("results", "A section's results: import from CSV, show travellers");
    results->require_subcommand(1);
    auto* import = results->add_subcommand("import", "Read results from a CSV file into event N (all or nothing)");
    import->add_option("N", o->event, "Event number")->required();
    import->add_option("FILE", o->file, "CSV: board,ns,ew,contract,declarer,lead,result[,score]")->required();
    import->callback([&options, o] { options.exitCode = importResults(options, o->event, o->file); });

    auto* show = results->add_subcommand("show", "Print each board's traveller with its results and frequencies");
    show->add_option("N", o->event, "Event number")->required();
    // The range check makes 0 impossible as an explicit value, so the default 0 can only mean that
    // no --board was given.
    show->add_option("--board", o->onlyBoard, "Only this board")->check(CLI::Range(1, shell::kMaxBoards));
    show->callback([&options, o] { options.exitCode = showResults(options, o->event, o->onlyBoard); });
}

} // namespace dormica::cli
