// The XML results file: well-formed and correctly encoded whatever the names
// hold, read back by our own reader, written whole or not at all.

#include "publish_fixture.h"

#include "../interchange/deal_fixtures.h"

#include "platform/files.h"
#include "publish/xml_document.h"
#include "publish/xml_export.h"
#include "players/name_resolver.h"
#include "players/player_database.h"
#include "reports/report_event.h"
#include "reports/report_files.h"
#include "scoring/prizes.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::publish;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Walks the tree depth first and collects every descendant whose tag matches, not `n` itself, in
// document order: a matching child comes before its own descendants, then its later siblings. The
// pointers point into `n` and stay valid only while that tree is alive and unchanged.
std::vector<const XmlNode*> all(const XmlNode& n, const std::string& tag)
{
    std::vector<const XmlNode*> out;
    for (const auto& c : n.children) {
        if (c.tag == tag)
            out.push_back(&c);
        // Recurses even when the child itself matched, so tags nested inside a tag of the same
        // name are found too.
        auto more = all(c, tag);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

} // namespace

// Builds a tree in memory, writes it, checks the raw bytes, then parses them back and compares
// each name as it was given.
TEST(XmlDocument, AnyNameRoundTripsThroughAWellFormedIso88591File)
{
    XmlNode root{"QUARIO", {}, {{"Version", "1.2"}}, {}};
    auto& pair = root.child("PAIR");
    // Each child("PLAYER") call adds a new PLAYER, so the hard names and the line below give one
    // PLAYER_NAME each. With four read back, kHardNames holds three.
    for (const char* name : test::kHardNames)
        pair.child("PLAYER").value("PLAYER_NAME", name);
    // A NUL-padded entry, a control character and the euro sign (0x80 in Windows-1252).
    pair.child("PLAYER").value("PLAYER_NAME", std::string("Al\x01 \x80uro\0", 9));
    // A further PLAYER with no name, carrying only an attribute that needs quote, angle-bracket
    // and ampersand escapes; its value is checked after reading back.
    pair.child("PLAYER").attributes.emplace_back("NOTE", "a \"quoted\" <value> & more");

    // writeXml returns the whole file as one string, so both the byte checks and readXml work on
    // it directly.
    const std::string bytes = writeXml(root, {"QUARIO SYSTEM \"https://example.org/q.dtd\"", "KX Event 2"});
    // rfind with position 0 only tries a match at the start, so this asserts that the file begins
    // with the declaration.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", 0), 0u) << bytes;
    EXPECT_TRUE(contains(bytes, "O'Brien &amp; &lt;Co&gt;")) << bytes;
    EXPECT_TRUE(contains(bytes, "Zo\xEB \"Zed\" Smith; Jr"));  // ë as the one ISO-8859-1 byte
    EXPECT_TRUE(contains(bytes, "Al &#8364;uro"));              // beyond ISO-8859-1: a reference
    // Control characters and NUL are dropped, so the 9-byte input "Al", 0x01, space, 0x80, "uro",
    // NUL comes back as "Al \x80uro".
    EXPECT_FALSE(contains(bytes, std::string("\x01")));
    EXPECT_FALSE(contains(bytes, std::string(1, '\0')));

    auto back = readXml(bytes);
    ASSERT_TRUE(back) << back.error().message;
    const auto players = all(*back, "PLAYER_NAME");
    // Three hard names plus the padded entry; the NOTE-only PLAYER has no PLAYER_NAME.
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(players[0]->text, "O'Brien & <Co>");
    EXPECT_EQ(players[1]->text, "Zo\xEB \"Zed\" Smith; Jr");
    EXPECT_EQ(players[2]->text, "Smith, John\nJr");  // the typed line break kept as LF
    EXPECT_EQ(players[3]->text, "Al \x80uro");
    // children.back() is the last PLAYER appended, the one holding NOTE.
    EXPECT_EQ(back->find("PAIR")->children.back().attribute("NOTE"), "a \"quoted\" <value> & more");

    // PAIR is never closed before QUARIO ends, so the reader must refuse the input.
    EXPECT_FALSE(readXml("<QUARIO><PAIR></QUARIO>"));
}

TEST(XmlExport, WritesTheEventAtomicallyAndMarksItSubmitted)
{
    // The structured binding gives the folder, the events store and the opened event of fixture
    // slot 2.
    test::OpenedEvent opened(test::publishFixture(2));
    auto& [dir, store, ev] = opened;
    test::ScriptedInteraction ui;
    ui.answers = {shell::Answer::Yes};  // one line is not played: go on all the same
    XmlOptions o;
    // With an empty final argument the name is built from the event's own details, as the next
    // check shows.
    const auto path = dir / "P2P" / xmlFileName(ev->event(), 2, o, "");
    EXPECT_EQ(path.filename(), "KXDec08-2026-2.xml");
    auto written = exportXmlResults(store, *ev, o, path, ui);
    ASSERT_TRUE(written) << written.error().message;
    ASSERT_EQ(ui.questions.size(), 1u);
    // The section has 18 lines and one is unplayed, so export asks once; the scripted Yes lets it
    // go on.
    EXPECT_EQ(ui.questions[0], "Only Received 17 of 18 scores - Continue?");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "P2P"), {}), 2);  // the file and its report, no temporary
    // Read back from the store, so the submitted mark is saved to the record, not just set in
    // memory.
    EXPECT_NE(store.readRecord(2)->xmlWritten, 0);

    auto doc = readXml(platform::readFile(path).value());
    ASSERT_TRUE(doc) << doc.error().message;
    // CLUB holds no text of its own; its number sits in a child element.
    EXPECT_EQ(doc->textOf("CLUB") , "");
    EXPECT_EQ(doc->find("CLUB")->textOf("CLUB_ID_NUMBER"), "12/34");
    const auto* event = doc->find("EVENT");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->textOf("WINNER_TYPE"), "2");
    EXPECT_EQ(event->textOf("EW_PAIRS"), "3");
    EXPECT_EQ(event->find("CONTACT")->textOf("TELEPHONE"), "");  // blank: left out
    std::vector<std::string> names, directions;
    for (const auto* n : all(*doc, "PLAYER_NAME"))
        names.push_back(n->text);
    for (const auto* n : all(*doc, "DIRECTION"))
        directions.push_back(n->text);
    EXPECT_EQ(std::count(names.begin(), names.end(), "O'Brien & <Co>"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Zo\xEB \"Zed\" Smith; Jr"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Smith, John\nJr"), 1);
    // Three NS and three EW pairs, in line with EW_PAIRS of 3.
    EXPECT_EQ(std::count(directions.begin(), directions.end(), "NS"), 3);
    EXPECT_EQ(std::count(directions.begin(), directions.end(), "EW"), 3);

    // 18 lines, one not played; the pass, the split score.
    const auto lines = all(*doc, "TRAVELLER_LINE");
    // Only 17 lines appear: the unplayed line is left out of the file, which matches the 17 of 18
    // in the question.
    EXPECT_EQ(lines.size(), 17u);
    int passes = 0, splits = 0;
    for (const auto* l : lines) {
        if (l->textOf("CONTRACT") == "PASS") {
            ++passes;
            EXPECT_EQ(l->textOf("TRICKS"), "0");
            EXPECT_EQ(l->textOf("SCORE"), "0");
        }
        // The comparison gives a bool, which adds 1 when true, so this counts the lines carrying
        // the split-score text.
        splits += l->textOf("SCORE") == "A6040";
    }
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(splits, 1);
}

TEST(XmlExport, RefusesWithoutClubAndMakesSafeFileNames)
{
    auto rec = test::publishFixture(2);
    // With no club number, export must fail before it writes anything. The missing P2P folder
    // shows that not even the folder was created.
    rec.clubNumber.set("");
    test::OpenedEvent opened(rec);
    auto& [dir, store, ev] = opened;
    test::ScriptedInteraction ui;
    auto refused = exportXmlResults(store, *ev, {}, dir / "P2P" / "x.xml", ui);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Please set Club Name and Club Number in Event Details");
    EXPECT_FALSE(std::filesystem::exists(dir / "P2P"));

    // The same record is reused for the name check; xmlFileName needs no store or opened event.
    rec.country.set("Scotland");
    rec.clubNumber.set("12/3\\4");
    rec.eventCode.set("7");
    // Characters unsafe in file names become '-' and spaces stay. "12/3\4" gives "12-3-4", "1/2"
    // gives "1-2", and "<final>?" gives "-final--". The result also takes a different form from
    // the KXDec08 name of the earlier test.
    EXPECT_EQ(xmlFileName(rec, 2, {}, "Pairs: \"Heat\" 1/2 <final>?"),
              "KXXML-12-3-4-2026-12-08-7-Pairs- -Heat- 1-2 -final--.xml");
}

TEST(XmlExport, SubmissionReportClubNumbersPrizesAndTheHandSet)
{
    auto rec = test::publishFixture(2);
    // "4321" is the nboNo given to Kay below, so the resolver turns this player into Kay King.
    rec.pairNames.at(2, 1).set("4321");  // a member number typed on the names screen
    rec.handRecordFile.set("club.pbn");
    // Twenty prize rows with only the first one filled in.
    std::vector<scoring::PrizeRow> rows(20);
    rows[0] = {"P", "1"};
    ASSERT_TRUE(scoring::storePrizeRows(rows, rec));
    test::TempFolder deals;
    const auto hands = test::dealtHands(rec.highBoard);
    // The hand record is written to its own temporary folder. The event stores only the file name,
    // and dealsFolder tells export where to look.
    ASSERT_TRUE(platform::writeFileAtomic(deals / "club.pbn", test::writePbn(hands)));

    test::OpenedEvent opened(rec);
    // The third binding is not used: the event is opened again below with the resolver, so the
    // database is consulted.
    auto& [dir, store, unused] = opened;
    players::PlayerDatabase db(dir / "KXMembers.dat");
    players::PlayerRecord kay;
    kay.initialise();
    kay.firstName = "Kay";
    kay.surname = "King";
    kay.nboNo = "4321";
    ASSERT_TRUE(db.addMember(kay));
    platform::MemorySettingsStore settings;
    players::NameResolver resolver{db, settings, dir.path(), "ZRA"};
    auto ev = reports::ReportEvent::open(store, &resolver);
    ASSERT_TRUE(ev) << ev.error().message;

    test::ScriptedInteraction ui;
    ui.answers = {shell::Answer::Yes};
    XmlOptions o;
    o.prizeAwards = true;
    o.dealsFolder = deals.path();
    const auto path = dir / "P2P" / xmlFileName(ev->event(), 2, o, "");
    auto written = exportXmlResults(store, *ev, o, path, ui);
    ASSERT_TRUE(written) << written.error().message;
    // The report file takes the XML file's stem with a .txt extension, in the same folder.
    EXPECT_EQ(written->reportFile, dir / "P2P" / "KXDec08-2026-2.txt");

    auto doc = readXml(platform::readFile(path).value());
    ASSERT_TRUE(doc) << doc.error().message;
    // The member found in the database: its number there and its national number.
    bool found = false;
    for (const auto* player : all(*doc, "PLAYER")) {
        if (player->textOf("PLAYER_NAME") != "Kay King")
            continue;
        found = true;
        EXPECT_EQ(player->textOf("CLUB_ID_NUMBER"), "1");
        EXPECT_EQ(player->textOf("NATIONAL_ID_NUMBER"), "4321");
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(all(*doc, "CLUB_ID_NUMBER").size(), 2u);  // the club's and Kay's
    // One prize for each of the two fields of a Mitchell.
    EXPECT_EQ(all(*doc, "PRIZE").size(), 2u);
    for (const auto* prize : all(*doc, "PRIZE"))
        EXPECT_EQ(prize->text, "P");
    // The hand set: every board of the section, each hand as the file deals it.
    const auto* set = doc->find("HANDSET");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->attribute("HANDSET_ID"), "Red");
    EXPECT_EQ(set->textOf("START_BOARD_NUMBER"), std::to_string(rec.lowBoard));
    const auto boards = all(*set, "BOARD");
    // Board numbers are inclusive, so the count is highBoard - lowBoard + 1.
    ASSERT_EQ(boards.size(), static_cast<std::size_t>(rec.highBoard - rec.lowBoard + 1));
    const auto* firstHand = boards.front()->find("HAND");
    ASSERT_NE(firstHand, nullptr);
    EXPECT_EQ(firstHand->textOf("DIRECTION"), "North");
    EXPECT_EQ(firstHand->textOf("SPADES"), hands.holding(rec.lowBoard, 0, 0));

    // The report: the warning for the players without a number comes third.
    const auto report = platform::readFile(written->reportFile).value();
    SCOPED_TRACE(report);
    const auto lines = reports::splitLines(report);
    // Makes sure the report is long enough for the indexed lines below and the content checks that
    // follow.
    ASSERT_GT(lines.size(), 16u);
    EXPECT_EQ(lines[0], "VRS FILE created in ");
    EXPECT_EQ(lines[1], path.string());
    EXPECT_EQ(lines[3], "Please resolve ZRA numbers for the " + std::to_string(written->unmatched) +
                            " UNMATCHED players before Upload");
    EXPECT_EQ(written->unmatched, 11);  // twelve players, one found
    EXPECT_TRUE(contains(report, "CLUB NUMBER        12/34\r\n"));
    EXPECT_TRUE(contains(report, "STRATIFIED         No\r\n"));
    // Columns are padded with spaces to fixed widths. Lookup number, national number and resolved
    // name all appear on Kay's line.
    EXPECT_TRUE(contains(report, " Kay King" + std::string(19 + 5, ' ') + "4321" + std::string(6 + 11, ' ') + "Kay King "));
    // Names as the resolver prints them; a line break typed into one stays on its line.
    EXPECT_TRUE(contains(report, "\r\n Smith, John  jr            UNMATCHED"));
    // The text report does not escape & or <, unlike the XML file.
    EXPECT_TRUE(contains(report, "\r\n O'brien & <co>             UNMATCHED"));
}
