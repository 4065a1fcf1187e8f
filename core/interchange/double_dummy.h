#pragma once
// Double-dummy analysis of a hand set with the DDS solver: for every complete
// board the tricks each hand takes as declarer in each strain, and the par.
//
// Solving a set takes seconds, so it runs on worker threads (one per solver
// thread, so on all cores) while the caller stays free: progress is reported
// after each board and a cancel request is seen within one solve. Results are
// kept in a cache file beside the deal file, so a deal is solved once.

#include "interchange/board_analysis.h"
#include "interchange/hand_set.h"

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace dormica::interchange {

struct AnalyseOptions {
    int threads = 0;  // 0: every thread the solver has (one per core)
    // Called after each board with the boards done and the boards to do. Calls come
    // from the worker threads, one at a time.
    std::function<void(int done, int total)> progress;
    // Polled by the workers between solves; true stops the analysis.
    std::function<bool()> cancelled;
};

struct AnalyseOutcome {
    HandAnalysis boards{};
    int solved = 0;           // boards solved by this call (not taken from the cache)
    int fromCache = 0;
    bool cancelled = false;
    std::vector<std::string> warnings;  // boards that could not be analysed, cache faults
};

// The number of threads the solver works with.
int solverThreads();

// Solves every complete present board of `hands` that `known` (when given) does
// not already hold. Blocks until done or cancelled; the work runs on worker threads.
AnalyseOutcome analyseHands(const HandSet& hands, const AnalyseOptions& options, const HandAnalysis* known = nullptr);

// The same tables through the solver's own batch call (its thread pool, 40 deals a
// call, no progress, no cancel, no par). Kept to check and measure analyseHands
// against.
AnalyseOutcome analyseHandsInBatch(const HandSet& hands);

// Solves one board on the calling thread (solver thread 0): for tests and tools.
Result<BoardAnalysis> analyseBoard(const HandSet& hands, int board);

// The cache file of a deal file: its path + ".dd". Its name matches no reader.
std::filesystem::path analysisCachePath(const std::filesystem::path& dealFile);
// The cached results whose deal is still the one in `hands` (a changed board is solved again).
HandAnalysis loadAnalysisCache(const std::filesystem::path& cacheFile, const HandSet& hands);
bool saveAnalysisCache(const std::filesystem::path& cacheFile, const HandSet& hands, const HandAnalysis& analysis);

// The cache, then the solver for what the cache lacks, then the cache written
// back (unless cancelled before anything new was solved).
AnalyseOutcome analyseDealFile(const std::filesystem::path& dealFile, const HandSet& hands, const AnalyseOptions& options);

// The same on a thread of its own, for screens: the future holds the outcome.
std::future<AnalyseOutcome> analyseDealFileAsync(std::filesystem::path dealFile, HandSet hands, AnalyseOptions options);

} // namespace dormica::interchange
