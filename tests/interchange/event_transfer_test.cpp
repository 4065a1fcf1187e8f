// Events in and out: our own results-service file read back gives the same
// ranking, every number of a foreign file is checked, and copies between events
// files never break a combination.

#include "../publish/publish_fixture.h"

#include "bridgemate/database_import.h"
#include "interchange/event_transfer.h"
#include "platform/files.h"
#include "publish/results_service.h"
#include "scoring/ranking.h"
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::interchange;

namespace {

// Used where only a fragment of an error message is checked.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A small results file: a 2-table two-winner Mitchell, EWAdd 10, two boards.
std::string smallFile(const std::string& header = "", const std::string& board1 = "2;13;420;;12;0;4S;10;N;HK")
{
    // header adds extra header lines just before #Scores, and board1 replaces the first traveller
    // line of board 1, so each case changes one thing. EW pairs are numbered 13 and 14 with EWAdd
    // 10 already added. Board 2's only line gives an EW score of 50 and no NS score.
    return "#Version;Other Scorer 1.0\r\n#Title;Club Night\r\n#Date;01/02/2024\r\n#Boards;2\r\n"
           "#Movement; 1 \r\n#Tables; 2 \r\n#Rounds; 2 \r\n#EWAdd; 10 \r\n" + header +
           "#Scores\r\nPosition;Pair;Name1;Name2;Cat;Adjust;Score;Tops;Percent\r\n"
           "1;1;Ann;Bob;;0;2;2;50\r\n2;2;Cy;Di;;0;2;2;50\r\n#Comment;EW\r\n1;13;Ed;Flo;;0;2;2;50\r\n"
           "2;14;Gus;Hal;;0;2;2;50\r\n#Boardformat;Board;Session\r\n#Travellers\r\n"
           "NS;EW;NSScore;EWScore;NSPts;EWPts;Bid;Made;By;Lead\r\n#Board;1;1\r\n" + board1 + "\r\n"
           "#Board;2;1\r\n1;13;;50;0;2;3NT;8;N;S2\r\n";
}

} // namespace

TEST(EventTransfer, OurOwnResultsFileReadsBackToTheSameRanking)
{
    // The fixture event from the publish tests, opened into a temporary folder; record 2 is the
    // event being compared.
    test::OpenedEvent opened(test::publishFixture(2));
    auto& [dir, store, ev] = opened;
    test::ScriptedInteraction ui;
    // The results file this program publishes is written to disk and then imported into a
    // separate, fresh events file.
    auto file = publish::buildResultsFile(store, *ev, {}, ui);
    ASSERT_TRUE(file) << file.error().message;
    ASSERT_TRUE(platform::writeFileAtomic(dir / "results.csv", *file));

    shell::EventStore target(dir / "Imported.dat");
    // importResultsFile returns the slot it filled in the target file, which is then read back
    // from disk.
    auto slot = importResultsFile(target, dir / "results.csv", {}, "");
    ASSERT_TRUE(slot) << slot.error().message;
    const auto back = target.readRecord(*slot).value();
    const auto& original = store.record(2);
    EXPECT_EQ(back.eventName.trimmed(), original.eventName.trimmed());
    EXPECT_EQ(back.numPairs, original.numPairs);
    EXPECT_EQ(back.ewAdd, original.ewAdd);
    // Both totals are computed from a single record on its own, so the comparison depends only on
    // the scores and not on the slot numbers.
    const auto mine = scoring::getTotals(scoring::EventView::single(original, 2), {});
    const auto theirs = scoring::getTotals(scoring::EventView::single(back, *slot), {});
    for (int p = 1; p <= original.numPairs; ++p) {
        SCOPED_TRACE(p);
        // Each pair's total must agree within half a hundredth after passing through the file.
        EXPECT_NEAR(theirs.total[static_cast<std::size_t>(p)], mine.total[static_cast<std::size_t>(p)], 0.005);
    }
    // A name with the separator typed into it comes back with a comma.
    EXPECT_EQ(back.pairNames.at(1, 2).trimmed(), "Zo\xEB \"Zed\" Smith, Jr");
}

TEST(EventTransfer, EveryNumberOfAForeignFileIsChecked)
{
    struct Case {
        // text is the whole file; error is a fragment the message must contain.
        std::string text;
        const char* error;  // "" = read
    };
    // Each failing case breaks one thing in smallFile: the Position line, the file type, the board
    // count, the movement, the table count, a pair outside the event, a board number past the
    // limit, or a second session in a board header.
    const Case cases[] = {
        {smallFile(), ""},
        {"#Version;x\r\n", "'Position' line not found"},
        {"Position;Pair\r\n", "does not appear to be a Bridgewebs File"},
        {smallFile("#Boards;61\r\n"), "HighBoard > Maximum 50"},
        {smallFile("#Movement; 10 \r\n"), "Movement 10 cannot be imported"},
        {smallFile("#Tables; 31 \r\n"), "'#Tables' 31 is outside 1 to 30"},
        {smallFile("", "2;99;420;;12;0;4S;10;N;HK"), "are not pairs of the event"},
        {smallFile("", "#Board;61;1"), "is too large"},
        {smallFile("", "#Board;2;2"), "Multisection events may not be imported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        auto event = shell::newEventRecord(1, {});
        // The copy is taken before reading so a failed read can be shown to leave the record
        // exactly as it was.
        const auto before = event;
        auto r = readResultsFile(c.text, "club.csv", event, "");
        if (*c.error) {
            ASSERT_FALSE(r);
            EXPECT_TRUE(contains(r.error().message, c.error)) << r.error().message;
            // On any error the event must be unchanged, so a partly read file is never left
            // behind.
            EXPECT_EQ(event, before);
        } else {
            ASSERT_TRUE(r) << r.error().message;
        }
    }
}

TEST(EventTransfer, TravellerLinesAsTheFileGivesThem)
{
    auto event = shell::newEventRecord(1, {});
    // The "#Phantom" half-table mark is not a pair; 100% is held to 99.
    auto r = readResultsFile(smallFile("#Phantom; 1 \r\n", "2;13;60%;40%;;;;;;\r\n1;14;100%;0%;;;;;;"), "f.csv",
                             event, "");
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_FALSE(event.pairAbsent(1));
    // NS pair 2 is kept as it stands, while the EW number is lowered by EWAdd.
    EXPECT_EQ(event.line(1, 1).nsPair, 2);
    EXPECT_EQ(event.line(1, 1).ewPair, 3);  // 13 less EWAdd 10
    EXPECT_EQ(event.pairNames.at(3, 1).trimmed(), "Ed");
    // Percentage traveller lines are stored as coded scores: 60% gives 16040, and 100% gives 19900
    // on the next line.
    EXPECT_EQ(event.line(1, 1).score, 16040);
    EXPECT_EQ(event.line(1, 2).score, 19900);
    // Board 2 gives only an EW score of 50, which is stored as an NS score of -50.
    EXPECT_EQ(event.line(2, 1).score, -50);
    // Board 1 has two traveller lines, so boardPlays[1] is 2.
    EXPECT_EQ(event.boardPlays[1], 2);

    // A comma as the ninth character of the first line: fields split at commas.
    std::string commas = smallFile();
    // Every semicolon is replaced, including those in the header lines, so the whole file uses
    // commas.
    for (char& c : commas)
        if (c == ';')
            c = ',';
    auto byComma = shell::newEventRecord(1, {});
    ASSERT_TRUE(readResultsFile(commas, "f.csv", byComma, ""));
    EXPECT_EQ(byComma.line(1, 1).score, 420);
    EXPECT_EQ(byComma.pairNames.at(1, 1).trimmed(), "Ann");
}

TEST(EventTransfer, CopiesTakeTheFirstGapAndNeverBreakACombination)
{
    // With slots 1, 2 and 4 used, a second argument of 0 gives the first gap, 3, and 1 gives 5,
    // just past the last used slot.
    EXPECT_EQ(slotForAdd({1, 2, 4}, 0), 3);
    EXPECT_EQ(slotForAdd({1, 2, 4}, 1), 5);
    std::vector<int> full(shell::kMaxEvents);
    for (int i = 0; i < shell::kMaxEvents; ++i)
        full[static_cast<std::size_t>(i)] = i + 1;
    // When every slot from 1 to kMaxEvents is used, 0 means there is no slot to take.
    EXPECT_EQ(slotForAdd(full, 0), 0);

    test::TempFolder dir;
    shell::EventStore source(dir / "Other.dat");
    ASSERT_TRUE(source.writeRecord(3, test::mitchellFixture(3)));
    shell::EventStore current(dir / "KXEvents.dat");
    // Record 3 of another events file is copied into slot 7. recordNo and the first component are
    // both renumbered to 7, so the copied combination still points at itself.
    ASSERT_TRUE(copyEvent(current, dir / "Other.dat", 3, 7));
    const auto copied = current.readRecord(7).value();
    EXPECT_EQ(copied.recordNo, 7);
    EXPECT_EQ(copied.components[1], 7);
    EXPECT_FALSE(copyEvent(current, dir / "Other.dat", 4, 8));  // a free record

    shell::ShellState state;
    state.eventsFile = dir / "KXEvents.dat";
    // Exporting into the folder that already holds the events file would overwrite it, so it
    // fails.
    EXPECT_FALSE(exportEventsFile(state, dir.path()));  // onto itself
    std::filesystem::create_directories(dir / "out");
    auto exported = exportEventsFile(state, dir / "out");
    ASSERT_TRUE(exported) << exported.error().message;
    // The export is a byte-for-byte copy of the current events file.
    EXPECT_EQ(platform::readFile(*exported).value(), platform::readFile(state.eventsFile).value());
}

TEST(EventTransfer, AnAccessDatabaseIsNamedAsSuch)
{
    test::TempFolder dir;
    // 64 bytes with the Jet marker at offset 4 are enough for the importer to name the file as an
    // Access database and refuse it.
    std::string access(64, '\0');
    access.replace(4, 15, "Standard Jet DB");
    ASSERT_TRUE(platform::writeFileAtomic(dir / "club.bws", access));
    shell::EventStore store(dir / "KXEvents.dat");
    auto r = bridgemate::importScoringDatabase(store, dir / "club.bws", {}, "14/12/2026");
    ASSERT_FALSE(r);
    EXPECT_TRUE(contains(r.error().message, "is an Access database")) << r.error().message;
}
