// dormica hands show|analyse: the deal diagrams of a hand-record file and its
// double-dummy analysis.

#include "cli_context.h"

#include "interchange/deal_diagram.h"
#include "interchange/deal_reader.h"
#include "interchange/deals_folder.h"
#include "interchange/double_dummy.h"
#include "platform/files.h"
#include "shell/cp1252.h"
#include "scoring/score_tables.h"
#include "shell/text_format.h"

#include <csignal>
#include <unistd.h>
#include <iostream>

namespace dormica::cli {

namespace {

using namespace interchange;

// One instance is shared by show and analyse. threads 0 leaves the thread count to the solver, and
// format is either "txt" or "html".
struct HandsOptions {
    std::string file;
    std::string format = "txt";
    bool withAnalysis = false;
    bool csv = false;
    int threads = 0;
};

// Set by the SIGINT handler and read by the solver's cancel callback; the volatile sig_atomic_t
// type is what a signal handler may write.
volatile std::sig_atomic_t g_interrupted = 0;

// A bare name that is not found here is looked up in the deals folder.
std::filesystem::path resolveFile(const HandsOptions& o, const GlobalOptions& global)
{
    // A path that exists, or one with a directory part, is used as given. Only a bare, missing
    // name starts a context to search the deals folder. When that search also fails, the original
    // path is returned so that reading it reports the error.
    std::filesystem::path path(o.file);
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || path.has_parent_path())
        return path;
    if (auto ctx = startContext(global))
        if (auto inDeals = existingDealFile(dealsFolder(ctx->state.dataFolder), shell::fromUtf8(o.file)))
            return *inDeals;
    return path;
}

// Reads the file with the reader of its extension (any case). Faults go to
// standard error; what was read before a fault is still shown.
std::optional<HandSet> readFile(const std::filesystem::path& path, GlobalOptions& global)
{
    // The extension is lower-cased before lookup, so ".PBN" and ".pbn" pick the same reader.
    const auto format = formatOfName(shell::lowerAscii(path.extension().string()));
    if (!format) {
        std::cerr << "Deals may be in pbn, dlm, dup or bri format: " << path.string() << "\n";
        global.exitCode = 1;
        return std::nullopt;
    }
    auto bytes = platform::readFile(path);
    if (!bytes) {
        std::cerr << shell::toUtf8(bytes.error().message) << "\n";
        global.exitCode = 1;
        return std::nullopt;
    }
    // Warnings are printed but do not fail the run. A read error sets the exit code, yet the hands
    // read before it are still returned and shown.
    DealRead read = readDeals(*format, *bytes);
    for (const auto& w : read.warnings)
        std::cerr << shell::toUtf8(w) << "\n";
    if (read.error) {
        std::cerr << shell::toUtf8(read.error->message) << "\n";
        global.exitCode = 1;
    }
    return std::move(read.hands);
}

// Progress goes to standard error only when it is a terminal. The leading "\r" redraws the same
// line, and a newline ends it on the last board.
AnalyseOutcome analyse(const std::filesystem::path& path, const HandSet& hands, int threads)
{
    AnalyseOptions options;
    options.threads = threads;
    const bool tty = isatty(2) != 0;
    options.progress = [tty](int done, int total) {
        if (tty)
            std::cerr << "\rSolving " << done << " of " << total << (done == total ? "\n" : "") << std::flush;
    };
    options.cancelled = [] { return g_interrupted != 0; };
    // The flag is cleared before the handler is installed, so an earlier interrupt cannot cancel
    // this run; the previous handler is restored once the solver returns.
    g_interrupted = 0;
    auto previous = std::signal(SIGINT, [](int) { g_interrupted = 1; });
    AnalyseOutcome out = analyseDealFile(path, hands, options);
    std::signal(SIGINT, previous);
    for (const auto& w : out.warnings)
        std::cerr << shell::toUtf8(w) << "\n";
    if (out.cancelled)
        std::cerr << "\nAnalysis cancelled: " << out.solved << " boards solved\n";
    return out;
}

// In HTML the board range is clamped to 1 to kMaxBoards and absent boards are skipped. The
// analysis vector is indexed by board number, and text output receives the file's own first and
// last boards.
void show(const HandsOptions& o, GlobalOptions& global)
{
    const auto path = resolveFile(o, global);
    const auto hands = readFile(path, global);
    if (!hands)
        return;
    std::optional<AnalyseOutcome> analysis;
    if (o.withAnalysis)
        analysis = analyse(path, *hands, o.threads);
    const HandAnalysis* boards = analysis ? &analysis->boards : nullptr;
    if (o.format == "html") {
        std::cout << "<HTML><BODY>\n";
        for (int b = std::max(1, hands->firstBoard); b <= std::min(kMaxBoards, hands->lastBoard); ++b) {
            if (!hands->isPresent(b))
                continue;
            std::cout << "<TABLE ALIGN=CENTER><TR><TH>Board " << b << "</TH></TR><TR><TH>\n";
            const auto& a = boards ? (*boards)[static_cast<std::size_t>(b)] : std::nullopt;
            for (const auto& line : dealDiagramHtml(*hands, b, a ? &*a : nullptr))
                std::cout << line << "\n";
            std::cout << "</TABLE>\n";
        }
        std::cout << "</BODY></HTML>\n";
        return;
    }
    TextDiagramOptions t;
    t.firstBoard = hands->firstBoard;
    t.lastBoard = hands->lastBoard;
    t.analysis = boards;
    for (const auto& line : dealDiagramText(*hands, t))
        std::cout << shell::toUtf8(line) << "\n";
}

// A cancelled analysis sets the exit code but still prints the boards already solved. Boards
// without an entry are skipped.
void analyseCommand(const HandsOptions& o, GlobalOptions& global)
{
    const auto path = resolveFile(o, global);
    const auto hands = readFile(path, global);
    if (!hands)
        return;
    const AnalyseOutcome out = analyse(path, *hands, o.threads);
    if (out.cancelled)
        global.exitCode = 1;
    if (o.csv) {
        // The header walks hands, then strains; each row prints a->tricks in that same nesting so
        // that columns line up, for example N_C first and W_NT last before par.
        std::cout << "board";
        for (char hand : kHandLetters)
            for (auto strain : kStrainNames)
                std::cout << ',' << hand << '_' << strain;
        std::cout << ",par\n";
    }
    for (int b = 1; b <= kMaxBoards; ++b) {
        const auto& a = out.boards[static_cast<std::size_t>(b)];
        if (!a)
            continue;
        if (o.csv) {
            std::cout << b;
            for (const auto& row : a->tricks)
                for (int t : row)
                    std::cout << ',' << t;
            std::cout << ',' << a->parScore << "\n";
            continue;
        }
        std::cout << "Board " << b << "  Dealer " << kHandLetters[static_cast<std::size_t>(boardDealer(b))] << "  "
                  << scoring::vulLong(b) << "\n";
        for (const auto& line : analysisTableText(*a))
            std::cout << line << "\n";
        std::cout << "\n";
    }
}

} // namespace

void registerHandsCommands(CLI::App& app, GlobalOptions& options)
{
    auto* hands = app.add_subcommand("hands", "Hand records: deal diagrams and double-dummy analysis");
    hands->require_subcommand(1);
    // Shared ownership lets both callbacks keep the options alive after this function returns, and
    // the references that CLI11 holds into *o stay valid.
    auto o = std::make_shared<HandsOptions>();

    auto* show = hands->add_subcommand("show", "Print the deal diagrams of a PBN, DLM, DUP or BRI file");
    show->add_option("file", o->file, "Hand-record file (a bare name is also looked for in the deals folder)")->required();
    show->add_option("--format", o->format, "txt or html")->check(CLI::IsMember({"txt", "html"}));
    show->add_flag("--analysis", o->withAnalysis, "Add each board's double-dummy table and par");
    show->add_option("--threads", o->threads, "Solver threads (default: one per core)");
    // The qualified name is needed because the local pointer named show hides the function.
    show->callback([o, &options] { dormica::cli::show(*o, options); });

    auto* an = hands->add_subcommand("analyse", "Double-dummy tricks (N, E, S, W by C, D, H, S, NT) and par of every board");
    an->add_option("file", o->file, "Hand-record file (a bare name is also looked for in the deals folder)")->required();
    an->add_flag("--csv", o->csv, "One line per board: board,N_C,N_D,N_H,N_S,N_NT,E_C,...,W_NT,par");
    an->add_option("--threads", o->threads, "Solver threads (default: one per core)");
    an->callback([o, &options] { analyseCommand(*o, options); });
}

} // namespace dormica::cli
