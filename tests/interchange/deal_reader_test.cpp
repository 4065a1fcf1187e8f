/*
 * Checks the hand-record readers. The deal_fixtures writers turn a seeded deal into PBN, DLM, DUP
 * and BRI bytes, readDeals or one format's reader parses them back, and expectSameDeals compares
 * every holding board by board. Further tests cover PBN syntax variants and game separation, and
 * damaged files that must give an error code, a message ending with the module, and the whole
 * boards read before the damage. They also cover the board range each format takes from its file,
 * setDeal's choice of reader and refusal of names, and a read of every prefix of each file.
 */
#include "deal_fixtures.h"

#include "interchange/deal_reader.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace dormica;
using namespace dormica::interchange;

namespace {

void expectSameDeals(const HandSet& want, const HandSet& got, int first, int last)
{
    for (int b = first; b <= last; ++b) {
        // The assert ends the helper at the first absent board so the holding checks never read
        // one; holdings compare as stored strings, so a void must be "-" on both sides.
        ASSERT_TRUE(got.isPresent(b)) << "board " << b;
        for (int k = 0; k < kHoldings; ++k)
            EXPECT_EQ(want.deals[b][k], got.deals[b][k]) << "board " << b << " holding " << k;
    }
}

void writeFile(const std::filesystem::path& p, const std::string& bytes)
{
    // Binary mode keeps CR LF line ends and NUL padding byte for byte.
    std::ofstream(p, std::ios::binary) << bytes;
}

// "-" is an unknown hand; starting from W the hands run West, North, East, South.
const char* kPartial = "W:KQT2.AT.J6542.85 - A8654.KQ5.T.QJT6 -";
const char* kFull = "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765";

} // namespace

TEST(InterchangeReaders, OneDealReadsBackTheSameInAllFourFormats)
{
    const HandSet hands = test::dealtHands(3);
    struct Case { DealFormat format; std::string bytes; };
    // PBN with each of the four first hands, DUP with and without its trailer, and BRI padded with
    // blanks, with NULs and unpadded.
    const Case cases[] = {
        {DealFormat::Pbn, test::writePbn(hands)},
        {DealFormat::Pbn, test::writePbn(hands, 'W')},
        {DealFormat::Pbn, test::writePbn(hands, 'E')},
        {DealFormat::Pbn, test::writePbn(hands, 'S')},
        {DealFormat::Dlm, test::writeDlm(hands)},
        {DealFormat::Dup, test::writeDup(hands, true)},
        {DealFormat::Dup, test::writeDup(hands, false)},
        {DealFormat::Bri, test::writeBri(hands, true)},
        {DealFormat::Bri, test::writeBri(hands, true, '\0')},
        {DealFormat::Bri, test::writeBri(hands, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        const DealRead read = readDeals(c.format, c.bytes);
        ASSERT_TRUE(read.ok()) << read.error->message;
        EXPECT_EQ(1, read.hands.firstBoard);
        EXPECT_EQ(3, read.hands.lastBoard);
        EXPECT_EQ(3, read.hands.presentCount());
        expectSameDeals(hands, read.hands, 1, 3);
        EXPECT_TRUE(read.warnings.empty());
    }
}

TEST(InterchangeReaders, PbnImportFormatVariantsGiveTheExportResult)
{
    const std::string deal = std::string("[Deal \"") + kFull + "\"]";
    struct Case { const char* name; std::string text; int board; };
    const Case cases[] = {
        {"export", "[Board \"4\"]\n" + deal + "\n", 4},
        {"free white space, one line", "  [ Board   \"4\" ]   " + deal + "  \n", 4},
        {"deal before board", deal + "\n[Board \"4\"]\n", 4},
        {"no final line end", "[Board \"4\"]\n" + deal, 4},
        {"comments", "% escape [Board \"9\"]\n[Board \"4\"] ; [Board \"8\"]\n{ [Board \"7\"]\n\n }" + deal + "\n", 4},
        {"tag across lines", "[Board\n \"4\"]\n[Deal\n\"" + std::string(kFull) + "\"\n]\n", 4},
        {"ranks in any order", "[Board \"4\"]\n[Deal \"N:JQKA.89T.567.243 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DealRead read = readPbn(c.text);
        ASSERT_TRUE(read.ok()) << read.error->message;
        EXPECT_EQ(1, read.hands.presentCount());
        ASSERT_TRUE(read.hands.isPresent(c.board));
        // holding takes board, hand (North 0 to West 3) and suit (spades 0 to clubs 3); in the
        // "ranks in any order" case JQKA must come back as AKQJ.
        EXPECT_EQ("AKQJ", read.hands.holding(4, 0, 0));
        EXPECT_EQ("T98", read.hands.holding(4, 0, 1));
        EXPECT_EQ("AKQJ", read.hands.holding(4, 1, 3));
        EXPECT_EQ("765", read.hands.holding(4, 3, 3));
        EXPECT_TRUE(read.hands.isComplete(4));
    }
}

TEST(InterchangeReaders, PbnGamesAreKeptApartAndInheritedValuesFollowThePreviousGame)
{
    const std::string other = "N:T98.765.432.AKQJ AKQJ.T98.765.432 765.432.AKQJ.T98 432.AKQJ.T98.765";
    const std::string text = std::string("[Board \"1\"]\n[Deal \"") + kFull + "\"]\n\n"
                             // a game without a Board tag must not overwrite board 1
                             "[Deal \"" + other + "\"]\n\n"
                             // no blank line between games
                             "[Board \"2\"]\n[Deal \"" + other + "\"]\n[Board \"3\"]\n[Deal \"#\"]\n\n"
                             "[Board \"##\"]\n[Deal \"" + kPartial + "\"]\n\n"
                             // a board without a deal is not present
                             "[Board \"6\"]\n";
    const DealRead read = readPbn(text);
    ASSERT_TRUE(read.ok()) << read.error->message;
    EXPECT_EQ(1, read.warnings.size());
    EXPECT_EQ("AKQJ", read.hands.holding(1, 0, 0));
    EXPECT_EQ("T98", read.hands.holding(2, 0, 0));
    EXPECT_EQ("T98", read.hands.holding(3, 0, 0));  // "#": the deal of board 2
    ASSERT_TRUE(read.hands.isPresent(4));            // "##": board 3 + 1
    EXPECT_FALSE(read.hands.isPresent(6));
    // Board 6 has a Board tag but no deal, so it neither counts as present nor extends the range
    // past 4.
    EXPECT_EQ(1, read.hands.firstBoard);
    EXPECT_EQ(4, read.hands.lastBoard);
    // "-" is an unknown hand: North and South blank, West and East where they belong.
    EXPECT_EQ("KQT2", read.hands.holding(4, 3, 0));
    EXPECT_EQ("", read.hands.holding(4, 0, 0));
    EXPECT_EQ("A8654", read.hands.holding(4, 1, 0));
    EXPECT_EQ("T", read.hands.holding(4, 1, 2));
    EXPECT_EQ("", read.hands.holding(4, 2, 3));
    EXPECT_FALSE(read.hands.isComplete(4));
}

TEST(InterchangeReaders, PbnVoidIsStoredAsDash)
{
    const DealRead read = readPbn("[Board \"1\"]\n[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\n");
    ASSERT_TRUE(read.ok());
    // An empty suit between dots is stored as "-", not as an empty string.
    EXPECT_EQ("-", read.hands.holding(1, 0, 1));
    EXPECT_EQ("AKQJT98765432", read.hands.holding(1, 1, 1));
}

TEST(InterchangeReaders, DamagedFilesGiveAClearErrorAndKeepWhatWasRead)
{
    const HandSet hands = test::dealtHands(3);
    std::string dlmBadLetter = test::writeDlm(hands);
    // "Board 03=" is 9 characters, so offset 12 is the fourth of board 3's 26 letters.
    dlmBadLetter[dlmBadLetter.rfind("Board 03=") + 12] = 'q';
    std::string dupCut = test::writeDup(hands);
    // One whole 156-byte record and 100 bytes of the next, so only board 1 is kept.
    dupCut.resize(156 + 100);
    std::string briRepeated = test::writeBri(hands);
    // Overwrites board 2's second card number with its first, so one card appears twice.
    briRepeated.replace(128 + 2, 2, briRepeated.substr(128, 2));
    struct Case { const char* name; DealFormat format; std::string bytes; int number; const char* text; int kept; };
    // kept counts the whole boards read before the damage; "pbn board 201" keeps the three good
    // boards written ahead of it.
    const Case cases[] = {
        {"pbn board 201", DealFormat::Pbn, test::writePbn(hands) + "[Board \"201\"]\n[Deal \"" + kFull + "\"]\n", 9,
         "Error 9 (Board 201 is outside 1 to 200) in procedure SetDealPBN of Module modDeal", 3},
        {"pbn three hands", DealFormat::Pbn, "[Board \"1\"]\n[Deal \"N:AKQ... ... ...\"]\n", 321, "fewer than four hands", 0},
        {"pbn card twice", DealFormat::Pbn, "[Board \"1\"]\n[Deal \"N:A... A... ... ...\"]\n", 321, "SA is dealt twice", 0},
        {"pbn board not a number", DealFormat::Pbn, "[Board \"1x\"]\n[Deal \"" + std::string(kFull) + "\"]\n", 13, "not a number", 0},
        {"pbn broken tag", DealFormat::Pbn, "[Board 1]\n", 321, "is not [Name \"value\"]", 0},
        {"dup read as pbn", DealFormat::Pbn, test::writeDup(hands), 321, "not a PBN text file", 0},
        {"dlm letter q", DealFormat::Dlm, dlmBadLetter, 321, "Board 3: Character \"q\"", 2},
        {"dlm board 00", DealFormat::Dlm, "[Document]\nBoard 00=aaaaaaaaaaaaaaaaaaaaaaaaaa\n", 9, "no board number 1 to 200", 0},
        {"dlm encrypted", DealFormat::Dlm, "[Document]\nCrypto key=17\n" + test::writeDlm(hands), 321, "encrypted", 0},
        {"pbn read as dlm", DealFormat::Dlm, test::writePbn(hands), 321, "no DLM board lines", 0},
        {"dup cut short", DealFormat::Dup, dupCut, 62, "board 2 is cut short", 1},
        {"pbn read as dup", DealFormat::Dup, test::writePbn(hands), 321, "not a DUP hand-record file", 0},
        {"dup range 0", DealFormat::Dup, test::writeDup(hands).replace(148, 3, "  0"), 9, "not inside 1 to 200", 0},
        {"bri repeated card", DealFormat::Bri, briRepeated, 321, "Board 2: Card number", 1},
        {"bri card 53", DealFormat::Bri, "53" + test::writeBri(hands, false).substr(2), 321, "outside 1 to 52", 0},
        {"pbn read as bri", DealFormat::Bri, test::writePbn(hands), 321, "not a BRI hand-record file", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DealRead read = readDeals(c.format, c.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(c.number, read.error->code);
        EXPECT_NE(std::string::npos, read.error->message.find(c.text)) << read.error->message;
        // Every error message ends by naming the procedure and " of Module modDeal".
        EXPECT_NE(std::string::npos, read.error->message.find(" of Module modDeal"));
        EXPECT_EQ(c.kept, read.hands.presentCount());
        if (c.kept > 0)
            expectSameDeals(hands, read.hands, 1, c.kept);
    }
}

TEST(InterchangeReaders, DupBoardRangeComesFromTheTrailerOrTheRecordCount)
{
    HandSet hands = test::dealtHands(7);
    for (int b = 1; b <= 4; ++b)
        hands.present[b] = false;
    // The trailer carries 5 and 7; without it the three records can only be numbered from 1.
    hands.rangeFromPresent();  // boards 5..7
    const DealRead withTrailer = readDup(test::writeDup(hands, true));
    ASSERT_TRUE(withTrailer.ok());
    EXPECT_EQ(5, withTrailer.hands.firstBoard);
    EXPECT_EQ(7, withTrailer.hands.lastBoard);
    expectSameDeals(hands, withTrailer.hands, 5, 7);
    // Without the trailer the file cannot say where it starts: boards 1..3.
    const DealRead without = readDup(test::writeDup(hands, false));
    ASSERT_TRUE(without.ok());
    EXPECT_EQ(1, without.hands.firstBoard);
    EXPECT_EQ(3, without.hands.lastBoard);
    // Board 5's deal lands in slot 1.
    EXPECT_EQ(hands.deals[5], without.hands.deals[1]);
}

TEST(InterchangeReaders, BriIgnoresAShortTrailingGroupWithAWarning)
{
    const HandSet hands = test::dealtHands(3);
    // "0102" is four digits, short of a 78-digit board, so it is dropped with one warning.
    const DealRead read = readBri(test::writeBri(hands, false) + "0102");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(3, read.hands.lastBoard);
    EXPECT_EQ(1, read.warnings.size());
}

TEST(InterchangeReaders, DlmRangeComesFromFromAndToLines)
{
    const HandSet hands = test::dealtHands(2);
    std::string text = test::writeDlm(hands);
    // To board=9 widens the range past the two boards present.
    text.replace(text.find("To board=2"), 10, "To board=9");
    text.pop_back();  // no final line end: the last board still counts
    text.pop_back();
    const DealRead read = readDlm(text);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(1, read.hands.firstBoard);
    EXPECT_EQ(9, read.hands.lastBoard);
    expectSameDeals(hands, read.hands, 1, 2);
}

TEST(InterchangeReaders, DlmLetterAGivesBothCardsToNorthAndPToWest)
{
    // Each letter holds two cards, owner of the first times 4 plus owner of the second, so a is
    // North-North and p is West-West. In spades cards A,K go North, Q,J West, T,9 North, 8,7 West,
    // 6,5 North, 4,3 West and 2 North, giving AKT9652 and QJ8743.
    const DealRead read = readDlm("Board 01=apapapapapapapapapapapapap\n");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ("AKT9652", read.hands.holding(1, 0, 0));
    EXPECT_EQ("QJ8743", read.hands.holding(1, 3, 0));
    EXPECT_EQ("-", read.hands.holding(1, 1, 0));
}

TEST(InterchangeReaders, SetDealPicksTheReaderByExtensionAndRefusesUnsafeNames)
{
    test::TempFolder folder;
    const HandSet hands = test::dealtHands(32);
    writeFile(folder / "club.pbn", test::writePbn(hands));
    writeFile(folder / "CLUB.PBN", test::writePbn(hands));
    writeFile(folder / "club.txt", test::writePbn(hands));
    // The file outside really exists, so refusing "../outside.pbn" is not just a missing file; it
    // is removed at the end.
    writeFile(folder.path().parent_path() / "outside.pbn", test::writePbn(hands));

    const DealRead all = setDeal(folder.path(), "club.pbn");
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(32, all.hands.lastBoard);
    // A never-written text field reads as NULs and blanks after the name.
    const DealRead padded = setDeal(folder.path(), std::string("club.pbn  \0\0\0", 13), 5, 8);
    ASSERT_TRUE(padded.ok());
    EXPECT_EQ(5, padded.hands.firstBoard);
    EXPECT_EQ(8, padded.hands.lastBoard);

    const std::vector<std::string> refused = {"CLUB.PBN", "club.txt", "../outside.pbn", "", std::string(40, 'a') + ".pbn"};
    for (const auto& name : refused) {
        const DealRead none = setDeal(folder.path(), name);
        // A refused name gives an ok read with no boards, not an error.
        EXPECT_TRUE(none.ok()) << name;
        EXPECT_EQ(0, none.hands.presentCount()) << name;
    }
    const DealRead missing = setDeal(folder.path(), "gone.dlm");
    ASSERT_FALSE(missing.ok());
    // A missing file with an accepted extension is an error with code 53, unlike a refused name.
    EXPECT_EQ(53, missing.error->code);
    EXPECT_NE(std::string::npos, missing.error->message.find("SetDealDLM of Module modDeal"));
    std::filesystem::remove(folder.path().parent_path() / "outside.pbn");
}

TEST(InterchangeReaders, EveryCutOfAFileReadsWithinItsData)
{
    // A file cut anywhere (a copy broken off, a short download) must read only
    // inside its bytes: each cut gives whole boards and at most an error.
    const HandSet hands = test::dealtHands(2);
    const std::pair<DealFormat, std::string> files[] = {
        {DealFormat::Pbn, test::writePbn(hands)},
        {DealFormat::Dlm, test::writeDlm(hands)},
        {DealFormat::Dup, test::writeDup(hands)},
        {DealFormat::Dup, test::writeDup(hands, false)},
        {DealFormat::Bri, test::writeBri(hands)},
    };
    for (const auto& [format, bytes] : files) {
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            const std::string part = bytes.substr(0, cut);  // a copy of its own, so a read past it is caught
            const DealRead read = readDeals(format, part);
            // A cut may drop boards or report an error, but any board it does return must match
            // the full file's deal.
            for (int b = 1; b <= 2; ++b) {
                if (read.hands.isPresent(b)) {
                    EXPECT_EQ(hands.deals[b], read.hands.deals[b]) << "cut " << cut;
                }
            }
        }
    }
}
