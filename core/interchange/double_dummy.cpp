/*
 * Computes double-dummy trick tables and par for the boards of a HandSet through the DDS library.
 * Every entry point first calls initialiseSolver, which sets the library up once, and holds
 * solverLock while solving, so only one analysis uses the solver's thread slots at a time.
 * fillCards turns a board's holdings into the solver's rank bit masks. solveStrain fills one
 * strain of a ddTableResults, and finishBoard converts that table to our strain order and adds the
 * par. analyseHands shares board-and-strain units among worker threads, analyseBoard solves on the
 * caller's thread, and analyseHandsInBatch passes chunks of boards to the library's table call.
 */
#include "interchange/double_dummy.h"

#include "scoring/score_tables.h"

#include <dds/dll.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace dormica::interchange {

namespace {

// The solver sizes its thread pool and transposition tables once; it must be
// set before any solve and never while one runs.
int initialiseSolver()
{
    // Function-local statics with call_once make the setup run exactly once, even when the first
    // calls come from several threads at the same moment.
    static std::once_flag once;
    static int threads = 1;
    std::call_once(once, [] {
        // A count of 0 lets the library choose its own thread count; the count it settles on is
        // then read back through GetDDSInfo.
        SetMaxThreads(0);
        DDSInfo info{};
        GetDDSInfo(&info);
        // The reported count is kept between 1 and 16, so callers can always start at least one
        // worker and use it as a thread index.
        threads = std::clamp(info.noOfThreads, 1, 16);
    });
    return threads;
}

// The solver's thread slots are shared by the whole program: one analysis at a time.
std::mutex& solverLock()
{
    // Created on first use, so the lock exists before any caller can reach it.
    static std::mutex lock;
    return lock;
}

// The solver's strains are spades, hearts, diamonds, clubs, no trumps; ours run
// clubs, diamonds, hearts, spades, no trumps.
constexpr int ourStrain(int ddsStrain) { return ddsStrain < 4 ? 3 - ddsStrain : 4; }

// For each of the four hands and four suits, builds a rank bit mask from the holding text. Any
// character not found in kRanks adds no bit, so an empty or placeholder holding gives a mask of 0.
void fillCards(const HandSet& hands, int board, unsigned int cards[DDS_HANDS][DDS_SUITS])
{
    for (int hand = 0; hand < 4; ++hand)
        for (int suit = 0; suit < 4; ++suit) {
            unsigned int bits = 0;
            for (char c : hands.holding(board, hand, suit)) {
                const auto r = kRanks.find(c);
                if (r != std::string_view::npos)
                    bits |= 1u << (14 - r);  // bit 14 the ace .. bit 2 the deuce
            }
            cards[hand][suit] = bits;
        }
}

// The buffer starts zeroed, so the returned text ends at the first zero byte that ErrorMessage
// leaves.
std::string ddsMessage(int code)
{
    char line[80] = {};
    ErrorMessage(code, line);
    return line;
}

// Formats one par contract. For example, level 3, denom 0, seats 4 and two undertricks gives "3NTx
// NS -2"; level 4, denom 1, seat 0 and one overtrick gives "4S N +1". Any field outside its table
// yields "?", which keeps the array lookups in range.
std::string contractText(const contractType& c)
{
    static constexpr std::array<std::string_view, 5> kDenoms = {"NT", "S", "H", "D", "C"};
    static constexpr std::array<std::string_view, 6> kSeats = {"N", "E", "S", "W", "NS", "EW"};
    if (c.level < 1 || c.level > 7 || c.denom < 0 || c.denom > 4 || c.seats < 0 || c.seats > 5)
        return "?";
    std::string s = std::to_string(c.level) + std::string(kDenoms[static_cast<std::size_t>(c.denom)]);
    // Only a contract that goes down is marked doubled.
    if (c.underTricks > 0)
        s += 'x';
    s += ' ';
    s += kSeats[static_cast<std::size_t>(c.seats)];
    if (c.overTricks > 0)
        s += " +" + std::to_string(c.overTricks);
    if (c.underTricks > 0)
        s += " -" + std::to_string(c.underTricks);
    return s;
}

// The four results of one strain: the opening leaders in turn, so that the
// solver reuses its transposition table within the strain. False on a fault or
// a cancel (fault stays empty then).
bool solveStrain(const deal& cards, int strain, int thread, const std::function<bool()>& cancelled,
                 ddTableResults& table, std::string& fault)
{
    // A local copy, so the caller's deal stays untouched while trump and leader are set for each
    // solve.
    deal dl = cards;
    dl.trump = strain;
    for (int leader = 0; leader < DDS_HANDS; ++leader) {
        if (cancelled && cancelled())
            return false;
        dl.first = leader;
        futureTricks fut{};
        // Asks for the best result of the side on lead, under the given solver thread index. Each
        // worker passes its own index, so concurrent solves never share a slot.
        const int rc = SolveBoard(dl, -1, 1, 1, &fut, thread);
        if (rc != RETURN_NO_FAULT) {
            fault = ddsMessage(rc);
            return false;
        }
        // The declarer sits on the leader's right and takes the tricks the
        // leader's side does not.
        table.resTable[strain][(leader + 3) % 4] = 13 - fut.score[0];
    }
    return true;
}

// The table in our order and the par of the board's dealer and vulnerability.
Result<BoardAnalysis> finishBoard(int board, ddTableResults& table)
{
    // The solver's table is indexed by strain, then hand. It is copied to tricks[hand][our
    // strain]; for example, solver strain 0 (spades) lands in column 3.
    BoardAnalysis a;
    for (int strain = 0; strain < DDS_STRAINS; ++strain)
        for (int hand = 0; hand < 4; ++hand)
            a.tricks[static_cast<std::size_t>(hand)][static_cast<std::size_t>(ourStrain(strain))] = table.resTable[strain][hand];
    // Vulnerability in the solver's code: 0 none, 1 both, 2 NS, 3 EW.
    const bool ns = scoring::nsVulnerable(board), ew = scoring::ewVulnerable(board);
    // For example, North-South vulnerable alone gives 2, and both sides vulnerable gives 1.
    const int vul = ns && ew ? 1 : ns ? 2 : ew ? 3 : 0;
    parResultsMaster par{};
    const int rc = DealerParBin(&table, &par, boardDealer(board), vul);
    if (rc != RETURN_NO_FAULT) {
        return makeError("Board " + std::to_string(board) + ": no par: " + ddsMessage(rc));
    }
    a.parScore = par.score;
    // A board with no par contract, or a par score of 0, is shown as "Pass".
    if (par.number <= 0 || par.score == 0) {
        a.parContracts = "Pass";
    } else {
        // At most the first ten par contracts are listed, separated by commas.
        for (int i = 0; i < std::min(par.number, 10); ++i) {
            if (i > 0)
                a.parContracts += ", ";
            a.parContracts += contractText(par.contracts[i]);
        }
    }
    return a;
}

} // namespace

// Also performs the one-time solver setup if nothing has done so yet.
int solverThreads() { return initialiseSolver(); }

Result<BoardAnalysis> analyseBoard(const HandSet& hands, int board)
{
    // The completeness check comes before the lock, so an incomplete board fails without waiting
    // for another analysis to finish.
    initialiseSolver();
    std::string why;
    if (!hands.isComplete(board))
        return makeError("Board " + std::to_string(board) + " is not a complete deal");
    std::lock_guard lock(solverLock());
    deal cards{};
    fillCards(hands, board, cards.remainCards);
    ddTableResults table{};
    for (int strain = 0; strain < DDS_STRAINS; ++strain) {
        // Uses solver thread 0 and no cancel. The first strain that fails ends the call with the
        // solver's message.
        if (!solveStrain(cards, strain, 0, {}, table, why))
            return makeError("Board " + std::to_string(board) + " cannot be solved: " + why);
    }
    return finishBoard(board, table);
}

AnalyseOutcome analyseHands(const HandSet& hands, const AnalyseOptions& options, const HandAnalysis* known)
{
    // The setup's thread count caps the workers below.
    const int solverCount = initialiseSolver();
    AnalyseOutcome out;
    std::vector<int> todo;
    for (int b = 1; b <= kMaxBoards; ++b) {
        if (!hands.isPresent(b))
            continue;
        // A board already present in `known` is copied across and counted as fromCache; it is not
        // checked for completeness first.
        if (known && (*known)[static_cast<std::size_t>(b)]) {
            out.boards[static_cast<std::size_t>(b)] = (*known)[static_cast<std::size_t>(b)];
            ++out.fromCache;
            continue;
        }
        if (!hands.isComplete(b)) {
            out.warnings.push_back("Board " + std::to_string(b) + " is not a complete deal and is not analysed");
            continue;
        }
        todo.push_back(b);
    }
    // The work is cut into one unit per board and strain: finer units keep both
    // threads busy to the end and let a cancel act sooner.
    struct Pending {
        deal cards{};
        ddTableResults table{};
        int strainsDone = 0;
        bool failed = false;
    };
    std::vector<Pending> pending(todo.size());
    for (std::size_t i = 0; i < todo.size(); ++i)
        fillCards(hands, todo[i], pending[i].cards.remainCards);
    const int total = static_cast<int>(todo.size());
    const int units = total * DDS_STRAINS;
    // Takes the requested count, or every solver thread when 0 is asked for, capped by the
    // solver's count and by the number of units. For example, with 8 solver threads and a single
    // board there are 5 units, so 5 workers run.
    const int workers = std::min({options.threads > 0 ? options.threads : solverCount, solverCount, std::max(1, units)});
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;  // guards out, pending's counts and the progress callback
    int done = 0;
    // Once the caller's callback reports a cancel, stop latches it. Other workers then stop
    // without polling the callback again, and solveStrain checks it before each leader.
    auto cancelled = [&] {
        if (stop.load())
            return true;
        if (options.cancelled && options.cancelled()) {
            stop = true;
            return true;
        }
        return false;
    };
    auto work = [&](int thread) {
        while (!cancelled()) {
            const int unit = next.fetch_add(1);
            if (unit >= units)
                return;
            const auto index = static_cast<std::size_t>(unit / DDS_STRAINS);
            const int board = todo[index];
            Pending& p = pending[index];
            std::string fault;
            // Each unit writes its own strain's row of the table.
            const bool solved = solveStrain(p.cards, unit % DDS_STRAINS, thread, cancelled, p.table, fault);
            // Held for the rest of the iteration. Table rows are written outside it because each
            // unit writes only its own strain, but the shared counts and outputs are changed only
            // under the lock.
            std::lock_guard lock(mutex);
            if (!solved) {
                // Only the first fault of a board becomes a warning. A cancel leaves fault empty,
                // so it adds no warning but still marks the board failed.
                if (!fault.empty() && !p.failed)
                    out.warnings.push_back("Board " + std::to_string(board) + " cannot be solved: " + fault);
                p.failed = true;
            }
            // The worker that completes a board's fifth strain, whichever strain that is, computes
            // the par and publishes the result.
            if (++p.strainsDone < DDS_STRAINS)
                continue;
            if (!p.failed) {
                if (auto result = finishBoard(board, p.table)) {
                    out.boards[static_cast<std::size_t>(board)] = std::move(*result);
                    ++out.solved;
                } else {
                    out.warnings.push_back(result.error().message);
                }
            }
            // done counts finished boards, including failed ones, so progress can reach total even
            // when some boards fail.
            ++done;
            if (options.progress && !stop.load())
                options.progress(done, total);
        }
    };
    if (total > 0) {
        // Holds the solver for the whole run. The calling thread works as thread 0 while threads 1
        // to workers-1 run alongside it, and all are joined before the lock is released.
        std::lock_guard solver(solverLock());
        std::vector<std::thread> pool;
        for (int t = 1; t < workers; ++t)
            pool.emplace_back(work, t);
        work(0);
        for (auto& t : pool)
            t.join();
    }
    out.cancelled = stop.load();
    return out;
}

// Takes only complete boards, skipping the rest without warnings. It gives trick tables only, with
// no par, no cache use and no cancel.
AnalyseOutcome analyseHandsInBatch(const HandSet& hands)
{
    initialiseSolver();
    AnalyseOutcome out;
    std::vector<int> boards;
    for (int b = 1; b <= kMaxBoards; ++b)
        if (hands.isComplete(b))
            boards.push_back(b);
    std::lock_guard lock(solverLock());
    // Boards go to the library in chunks of MAXNOOFTABLES. For example, 100 boards with a limit of
    // 40 give chunks of 40, 40 and 20.
    for (std::size_t start = 0; start < boards.size(); start += MAXNOOFTABLES) {
        const std::size_t count = std::min<std::size_t>(MAXNOOFTABLES, boards.size() - start);
        auto deals = std::make_unique<ddTableDeals>();
        auto results = std::make_unique<ddTablesRes>();
        auto pars = std::make_unique<allParResults>();
        deals->noOfTables = static_cast<int>(count);
        for (std::size_t i = 0; i < count; ++i)
            fillCards(hands, boards[start + i], deals->deals[i].cards);
        // A zero entry for every strain asks for all five strains to be solved.
        int filter[DDS_STRAINS] = {0, 0, 0, 0, 0};
        const int rc = CalcAllTables(deals.get(), -1, filter, results.get(), pars.get());
        // A failed chunk ends the call, but boards from earlier chunks stay in the outcome.
        if (rc != RETURN_NO_FAULT) {
            out.warnings.push_back("The batch solve failed: " + ddsMessage(rc));
            return out;
        }
        for (std::size_t i = 0; i < count; ++i) {
            BoardAnalysis a;
            for (int strain = 0; strain < DDS_STRAINS; ++strain)
                for (int hand = 0; hand < 4; ++hand)
                    a.tricks[static_cast<std::size_t>(hand)][static_cast<std::size_t>(ourStrain(strain))] =
                        results->results[i].resTable[strain][hand];
            out.boards[static_cast<std::size_t>(boards[start + i])] = a;
            ++out.solved;
        }
    }
    return out;
}

} // namespace dormica::interchange
