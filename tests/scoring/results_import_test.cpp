// Results read from CSV: every line checked as score entry checks it, and a
// file with one bad line refused whole.

#include "scoring/bridge_score.h"
#include "scoring/results_import.h"
#include "scoring/score_tables.h"
#include "support/temp_folder.h"
#include "import_section.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace dormica;
using namespace dormica::scoring;
using test::mitchell;

namespace {

// These six results cover several forms. CRLF endings and a blank line are accepted. The score
// field is empty when a contract is given. Artificial scores come both with and without the
// leading A. One line leaves off its trailing empty fields.
const char* const kGood =
    "board,ns,ew,contract,declarer,lead,result,score\r\n"
    "1,1,11,4SX,N,SA,-2,\r\n"
    "1,2,12,3NT,W,CT,=,\r\n"
    "\r\n"
    "1,3,13,,,,,A60/40\r\n"
    "5,1,12,,,,,-420\r\n"
    "5,2,13,PASS\r\n"       // the empty fields at the end left off
    "5,3,11,,,,,50/50\r\n";  // as the score-entry box takes it

} // namespace

TEST(ResultsImport, ReadsContractsScoresAndArtificialScores)
{
    auto rec = mitchell();
    // readResultsCsv only parses and checks against the section. Nothing reaches the record until
    // applyResults.
    auto lines = readResultsCsv(kGood, rec);
    ASSERT_TRUE(lines.ok()) << lines.error().message;
    // The header and the blank line are not counted among the six results.
    ASSERT_EQ(lines->size(), 6u);
    applyResults(rec, *lines);

    const auto& l1 = rec.line(1, 1);
    // The score is computed from the contract, declarer and result because the score field was
    // empty.
    EXPECT_EQ(l1.score, -300);  // 4SX two down, not vulnerable
    EXPECT_EQ(contractText(l1.contract), "4Sx");
    EXPECT_EQ(l1.declarer.letter(), 'N');
    EXPECT_EQ(leadText(l1.lead), "SA");
    EXPECT_EQ(resultText(l1.result), "-2");
    EXPECT_EQ(rec.line(1, 2).score, -400);
    EXPECT_EQ(leadText(rec.line(1, 2).lead), "CT");
    // An artificial 60/40 is stored as the line score 16040 and carries no contract.
    EXPECT_EQ(rec.line(1, 3).score, 16040);
    EXPECT_EQ(rec.line(1, 3).contract, 0);
    EXPECT_EQ(rec.line(5, 1).score, -420);  // EW not vulnerable on board 5
    // A passed-out board stores 0 as its score.
    EXPECT_EQ(rec.line(5, 2).score, 0);
    EXPECT_EQ(contractText(rec.line(5, 2).contract), "PASS");
    // boardEntered counts the lines with a result on each board: three on board 1 and three on
    // board 5.
    EXPECT_EQ(rec.boardEntered[1], 3);
    EXPECT_EQ(rec.line(5, 3).score, 15050);
    EXPECT_EQ(rec.boardEntered[5], 3);
}

TEST(ResultsImport, RefusesTheWholeFileForOneBadLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1,1,12,3NT,N,,=,", "pairs NS 1 and EW 12 do not play board 1"},
        // Numbers far outside any pair number are refused before any arithmetic.
        {"1,1,2147483600,3NT,N,,=,", "pairs NS 1 and EW 2147483600 do not play board 1"},
        {"1,-2147483648,11,3NT,N,,=,", "do not play board 1"},
        {"1,1,99999999999999999999,3NT,N,,=,", "are not numbers"},
        {"1,1,11,3NT,N,,=,\n1,1,12,3NT,N,,=,", "pair 1 is on board 1 twice"},
        {"1,1,11,,,,,620", "Illegal Score 620 on board 1 (Love All)"},
        {"1,1,11,,,,,425", "score 425 is not a multiple of 10"},
        {"1,1,11,,,,,7700", "Illegal Score 7700"},
        {"1,1,11,,,,,abc", "neither a whole number nor an artificial score"},
        {"1,1,11,8S,N,,=,", "contract \"8S\" is not 1C..7NT with X or XX, or PASS"},
        {"1,1,11,4SXXX,N,,=,", "is not 1C..7NT"},
        {"1,1,11,4S,X,,=,", "declarer \"X\" is not N, E, S or W"},
        {"1,1,11,4S,N,Z9,=,", "lead \"Z9\" is not a card"},
        {"1,1,11,6S,N,,+2,", "6S+2 by N is not a possible result"},
        {"1,1,11,4S,N,,+0,", "is not a possible result"},
        {"1,1,11,4S,N,,=,450", "does not match the contract, which scores 420"},
        {"1,1,11,,,,,", "neither a contract nor a score"},
        {"1,1,11,4S,N,,=,,", "at most 8 fields expected, found 9"},
        {"1,1,11", "neither a contract nor a score"},
        {"2,1,11,4S,N,,=,", "board \"2\" is not a board of this section"},
        {"61,1,11,4S,N,,=,", "board \"61\" is not a board"},
    };
    for (const auto& [rows, message] : cases) {
        const std::string text = std::string("board,ns,ew,contract,declarer,lead,result,score\n") +
                                 "5,3,11,4H,S,,=,\n" + rows + "\n";
        const auto rec = mitchell();
        const auto lines = readResultsCsv(text, rec);
        ASSERT_FALSE(lines.ok()) << rows;
        // Only a substring of the message is checked. The prefix check on the next line requires
        // every message to start with "Line ".
        EXPECT_NE(lines.error().message.find(message), std::string::npos) << lines.error().message;
        EXPECT_EQ(lines.error().message.rfind("Line ", 0), 0u) << lines.error().message;
    }
    // The line number counts the header and the good line before the bad one.
    const auto rec = mitchell();
    EXPECT_EQ(readResultsCsv("board,ns,ew,contract,declarer,lead,result\n5,3,11,4H,S,,=\n1,1,12,3NT,N,,=\n", rec)
                  .error()
                  .message.rfind("Line 3: ", 0),
              0u);
    // A header with no results is refused, and so is empty text.
    EXPECT_FALSE(readResultsCsv("board,ns,ew,contract\n", rec).ok());
    EXPECT_FALSE(readResultsCsv("", rec).ok());
}

TEST(ResultsImport, AtMostThirtyResultsOnABoard)
{
    auto rec = mitchell();
    rec.eventType = 0;  // a Howell: pairs shown as they are
    // Board 1 is given thirty lines, pairing l with l + 30, so that every imported pair pair
    // exists on the board.
    rec.boardPlays[1] = 30;
    for (int l = 1; l <= 30; ++l) {
        rec.line(1, l).nsPair = static_cast<std::uint8_t>(l);
        rec.line(1, l).ewPair = static_cast<std::uint8_t>(l + 30);
    }
    std::string text = "board,ns,ew,contract,declarer,lead,result\n";
    for (int l = 1; l <= 30; ++l)
        text += "1," + std::to_string(l) + "," + std::to_string(l + 30) + ",3NT,N,,=\n";
    // Exactly thirty results on one board are accepted.
    EXPECT_TRUE(readResultsCsv(text, rec).ok());
    text += "1,61,62,3NT,N,,=\n";
    const auto lines = readResultsCsv(text, rec);
    ASSERT_FALSE(lines.ok());
    EXPECT_EQ(lines.error().message, "Line 32: more than 30 results for board 1");
}

TEST(ResultsImport, CommandLineAppliesNothingOfABadFile)
{
    test::TempFolder data, config;
    // The events file holds two records. The first is all zero bytes and the section occupies the
    // second record position.
    std::string bytes(2 * shell::kEventRecordSize, '\0');
    const auto rec = mitchell(2);
    const auto recBytes = rec.toBytes();
    std::copy(recBytes.begin(), recBytes.end(), bytes.begin() + shell::kEventRecordSize);
    {
        std::ofstream(data / "KXEvents.dat", std::ios::binary) << bytes;
        std::ofstream(data / "bad.csv") << "board,ns,ew,contract,declarer,lead,result\n"
                                        << "1,1,11,4S,N,,=\n1,2,12,4S,N,,+9\n";
        std::ofstream(data / "good.csv") << "board,ns,ew,contract,declarer,lead,result\n1,1,11,4S,N,,=\n";
    }
    // DORMICA_CLI names the command-line program. The data and config folders are given as
    // options, followed by the subcommand.
    const std::string cli = std::string(DORMICA_CLI) + " --data " + data.path().string() + " --config " +
                            config.path().string() + " ";
    auto eventsFile = [&] {
        std::ifstream in(data / "KXEvents.dat", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };

    // The second line of bad.csv, 4S+9, is impossible. The command exits non-zero, and the file
    // stays byte for byte unchanged even though its first line was good.
    EXPECT_NE(std::system((cli + "results import 2 " + (data / "bad.csv").string() + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(eventsFile(), bytes);

    EXPECT_EQ(std::system((cli + "results import 2 " + (data / "good.csv").string() + " >/dev/null").c_str()), 0);
    const std::string after = eventsFile();
    ASSERT_EQ(after.size(), bytes.size());
    // The section is read back from the second record position of the file, where it was written.
    const auto stored = shell::EventRecord::fromBytes(
        std::span<const std::uint8_t, shell::kEventRecordSize>(
            reinterpret_cast<const std::uint8_t*>(after.data()) + shell::kEventRecordSize, shell::kEventRecordSize));
    // 4S making exactly by N on a Love All board scores 420.
    EXPECT_EQ(stored.line(1, 1).score, 420);
    EXPECT_EQ(stored.boardEntered[1], 1);
}
