#include "deal_fixtures.h"

#include "interchange/deal_reader.h"
#include "interchange/double_dummy.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace dormica;
using namespace dormica::interchange;

namespace {

HandSet oneDeal(const std::string& deal, int board = 1)
{
    DealRead r = readPbn("[Board \"" + std::to_string(board) + "\"]\n[Deal \"" + deal + "\"]\n");
    EXPECT_TRUE(r.ok());
    return r.hands;
}

} // namespace

TEST(InterchangeDoubleDummy, TablesOfDealsKnownByHand)
{
    using Row = std::array<int, kStrains>;  // C D H S NT
    struct Case {
        const char* name;
        const char* deal;
        std::array<Row, 4> tricks;
        int par;
        const char* contracts;
    };
    const Case cases[] = {
        // North-South hold every card above every East-West card of the suit:
        // they take all 13 tricks at no trumps and in their 7-card suits (trumps
        // drawn in three rounds); East-West take none at no trumps.
        {"top cards", "N:AKQJ.AKQ.AKQ.AKQ 765.765.8765.876 T98.JT98.JT9.JT9 432.432.432.5432",
         {Row{-1, -1, 13, 13, 13}, Row{-1, -1, -1, -1, 0}, Row{-1, -1, 13, 13, 13}, Row{-1, -1, -1, -1, 0}}, 1520, "7NT NS"},
        // Each hand holds one whole suit: a declarer makes 13 where he or his
        // partner holds the trumps (ruffing the opening lead) and nothing else.
        {"one suit each", "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432",
         {Row{0, 13, 0, 13, 0}, Row{13, 0, 13, 0, 0}, Row{0, 13, 0, 13, 0}, Row{13, 0, 13, 0, 0}}, 1510, "7S NS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = analyseBoard(oneDeal(c.deal), 1);
        ASSERT_TRUE(a) << a.error().message;
        for (int hand = 0; hand < 4; ++hand)
            for (int strain = 0; strain < kStrains; ++strain)
                if (c.tricks[hand][strain] >= 0) {
                    EXPECT_EQ(c.tricks[hand][strain], a->tricks[hand][strain]) << hand << " " << strain;
                }
        EXPECT_EQ(c.par, a->parScore);
        EXPECT_NE(std::string::npos, a->parContracts.find(c.contracts)) << a->parContracts;
    }
}

TEST(InterchangeDoubleDummy, WorkerThreadsAgreeWithTheSolversBatchAndReportProgress)
{
    HandSet hands = test::dealtHands(6, 11);
    hands.deals[3][0] = "";  // an incomplete deal is left out
    std::vector<std::pair<int, int>> progress;
    AnalyseOptions options;
    options.threads = 2;
    options.progress = [&](int done, int total) { progress.emplace_back(done, total); };
    const AnalyseOutcome mine = analyseHands(hands, options);
    const AnalyseOutcome batch = analyseHandsInBatch(hands);
    EXPECT_EQ(5, mine.solved);
    EXPECT_EQ(1u, mine.warnings.size());
    EXPECT_FALSE(mine.boards[3].has_value());
    for (int b : {1, 2, 4, 5, 6}) {
        ASSERT_TRUE(mine.boards[b] && batch.boards[b]);
        EXPECT_EQ(batch.boards[b]->tricks, mine.boards[b]->tricks) << "board " << b;
    }
    ASSERT_EQ(5u, progress.size());
    EXPECT_EQ(std::make_pair(5, 5), progress.back());
}

TEST(InterchangeDoubleDummy, CancelStopsTheWork)
{
    const HandSet hands = test::dealtHands(4);
    AnalyseOptions options;
    int polls = 0;
    options.cancelled = [&] { return ++polls > 3; };
    const AnalyseOutcome out = analyseHands(hands, options);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(0, out.solved);
}

TEST(InterchangeDoubleDummy, ADealIsSolvedOnceThroughTheCacheBesideTheFile)
{
    test::TempFolder folder;
    const auto file = folder / "club.pbn";
    HandSet hands = test::dealtHands(3);
    AnalyseOptions options;
    const AnalyseOutcome first = analyseDealFile(file, hands, options);
    EXPECT_EQ(3, first.solved);
    ASSERT_TRUE(std::filesystem::exists(folder / "club.pbn.dd"));
    EXPECT_FALSE(formatOfName("club.pbn.dd").has_value());

    const AnalyseOutcome again = analyseDealFile(file, hands, options);
    EXPECT_EQ(0, again.solved);
    EXPECT_EQ(3, again.fromCache);
    EXPECT_EQ(first.boards, again.boards);

    // A board whose deal changed is solved again; a damaged line is ignored.
    std::ofstream(folder / "club.pbn.dd", std::ios::app) << "2\tN:garbage\t1 2 3\t99999\tx\n";
    hands.deals[2] = test::dealtHands(1, 99).deals[1];
    const AnalyseOutcome changed = analyseDealFile(file, hands, options);
    EXPECT_EQ(1, changed.solved);
    EXPECT_EQ(2, changed.fromCache);
    EXPECT_EQ(analyseBoard(hands, 2)->tricks, changed.boards[2]->tricks);
    const auto missing = analyseBoard(hands, 4);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "Board 4 is not a complete deal");
}
