// The results web site: the data file's texts as JavaScript strings, its pairs
// and travellers, the deals file, and how the site folder is replaced.

#include "publish_fixture.h"
#include "../reports/merged_fixture.h"
#include "../reports/multi_session_fixture.h"
#include "../interchange/deal_fixtures.h"

#include "interchange/double_dummy.h"
#include "platform/files.h"
#include "publish/web_pages.h"
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

using namespace dormica;

namespace {

// Splits on CR LF, but unlike split it gives nothing for empty text and no empty last line after a
// final CR LF, so back() is the file's last real line. A bare LF stays inside its line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return out;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string viewerFolder()
{
    // The shipped viewer files live in data/web, one folder above the test data folder named by
    // DORMICA_TEST_DATA.
    return (std::filesystem::path(DORMICA_TEST_DATA) / ".." / "data" / "web").string();
}

} // namespace

TEST(WebPages, JsTextKeepsEveryTextInsideItsString)
{
    struct Case {
        const char* text;
        const char* js;
    };
    for (const Case c : {
             Case{"O'Brien & <Co>", "O\\'Brien \\u0026 \\u003CCo\\u003E"},
             Case{"Zo\xEB \"Zed\" Smith; Jr", "Zo\\u00EB \\u0022Zed\\u0022 Smith; Jr"},
             Case{"</script><script>alert(1)</script>",
                  "\\u003C/script\\u003E\\u003Cscript\\u003Ealert(1)\\u003C/script\\u003E"},
             Case{"C:\\Club\\", "C:\\\\Club\\\\"},
             Case{"Smith, John\r\nJr\t", "Smith, John\\r\\nJr\\t"},
             Case{"\x80 \x93q\x94 \x01", "\\u20AC \\u201Cq\\u201D \\u0001"},  // euro, curly quotes, a control byte
             Case{"", ""},
         })
        EXPECT_EQ(publish::jsText(c.text), c.js) << c.text;
    // Whatever the text, the result is printable ASCII with no quote, markup or line break of its own.
    std::string every;
    // Every byte from 1 to 255 is sent through once.
    for (int b = 1; b < 256; ++b)
        every += static_cast<char>(b);
    const std::string js = publish::jsText(every);
    for (std::size_t i = 0; i < js.size(); ++i) {
        const char c = js[i];
        // A single quote is rejected here only outside an escape, because the check after a
        // backslash skips past the escaped character.
        ASSERT_TRUE(c >= 0x20 && c < 0x7F && c != '<' && c != '>' && c != '"' && c != '\'') << i;
        if (c == '\\') {
            ASSERT_LT(i + 1, js.size());
            // After a backslash only backslash, quote, r, n, t or u may follow.
            ASSERT_NE(std::string_view("\\'rntu").find(js[++i]), std::string_view::npos) << i;
        }
    }
}

TEST(WebPages, DataFileHoldsThePairsAndTravellersOfAMitchell)
{
    auto rec = test::publishFixture(2);
    // Pair 6 is marked absent; its row must still appear so that later rows keep their numbers.
    rec.setPairAbsent(6, true);
    test::OpenedEvent opened(rec);
    test::ScriptedInteraction ui;
    // With no deals, the site is just the data file and the page, both named by the event date as
    // yyyymmdd.
    auto site = publish::buildWebSite(opened.store, *opened.ev, nullptr, ui);
    ASSERT_TRUE(site) << site.error().message;
    ASSERT_EQ(site->size(), 2u);
    EXPECT_EQ((*site)[0].name, "D20261208.txt");
    EXPECT_EQ((*site)[1].name, "R20261208.htm");
    const auto data = linesOf((*site)[0].bytes);
    for (const char* line : {
             "BE.club = 'Riverside BC';",
             "BE.title = 'Mitchell Pairs';",
             "BE.date = '20261208';   //yyyymmdd",
             "BE.section = 'A';",
             "BE.winners = 2;",
             "BE.tables = 3;",
             "BE.director = 'J Bloggs';",
             "BE.movementDescription = '3 Table 6 Board Mitchell Movement';",
             "     [],    // pair 0",
             "     [,,,,,0,]   // pair 6",  // marked missing: the row keeps its place
             "BE.points[1] = 0;     //blue points",
             "     [],  // board 0",
         })
        EXPECT_TRUE(hasLine(data, line)) << line;
    // The names as escaped strings in the first two elements of pair 1 and 4.
    const std::string text = (*site)[0].bytes;
    EXPECT_NE(text.find("     ['O\\'Brien \\u0026 \\u003CCo\\u003E', 'Zo\\u00EB \\u0022Zed\\u0022 Smith; Jr', '"),
              std::string::npos);
    EXPECT_NE(text.find("     ['Smith, John\\r\\nJr', 'Rex Rowe', '"), std::string::npos);
    // The first LF sits right after the first CR, so the line ends are CR LF.
    EXPECT_EQ(text.find('\n', 0), text.find("\r\n") + 1);  // CR LF line ends
    // Every byte, including the name's 0xEB, has been escaped to printable ASCII.
    for (const char c : text)
        ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);

    // Board 5's pass, board 3's split score, board 6's unplayed line left out.
    auto boardLines = [&](int board) {
        // Collects the lines that start with ten blanks and '[' after a board's header, stopping
        // at the first line of any other shape.
        std::vector<std::string> out;
        auto it = std::find(data.begin(), data.end(), "     [    // board " + std::to_string(board));
        for (++it; it != data.end() && it->rfind("          [", 0) == 0; ++it)
            out.push_back(*it);
        return out;
    };
    EXPECT_EQ(boardLines(6).size(), 2u);
    EXPECT_EQ(boardLines(1).size(), 3u);
    bool pass = false, split = false;
    for (const auto& l : boardLines(5))
        pass = pass || l.find(", 'Pass0", 0) != std::string::npos;
    for (const auto& l : boardLines(3))
        split = split || l.find("' 00', '60/40', ") != std::string::npos;
    EXPECT_TRUE(pass);
    EXPECT_TRUE(split);
    // Lines of a board are separated by commas, the last has none; the last board closes the array.
    const auto one = boardLines(1);
    // Of board 1's three lines, the first ends with a comma and the last closes the board's array.
    EXPECT_EQ(one[0].back(), ',');
    EXPECT_EQ(one[2].back(), ']');
    // The last board's array closes, and then the whole array does, with no line after it.
    EXPECT_EQ(data[data.size() - 2], "     ]");
    EXPECT_EQ(data.back(), "];");

    // The page always refers to the viewer library, the data file and the deals file, even though
    // this site has no deals file.
    const auto page = linesOf((*site)[1].bytes);
    for (const char* line :
         {"<title>Results - 20261208</title>", "<link rel='stylesheet' type='text/css' href='BEstyle.css'>",
          "<script type='text/javascript' src='BElib.txt'></script>",
          "<script type='text/javascript' src='D20261208.txt'></script>",
          "<script type='text/javascript' src='H20261208.txt'></script>", "<body onload='processPage();'>",
          "<div id='pageContent'></div>"})
        EXPECT_TRUE(hasLine(page, line)) << line;
}

// What a combination's data file says of its pairs: each row's direction, and
// every traveller's pair numbers; boards counted block by block.
struct SiteFacts {
    // A row without a direction in field 10 is stored as the empty string.
    std::map<int, std::string> direction;  // row -> "NS", "EW" or ""
    std::vector<std::pair<int, int>> lines;  // NS and EW row of each traveller line
    int boards = 0;
};

SiteFacts siteFacts(const std::string& data)
{
    SiteFacts f;
    for (const auto& l : linesOf(data)) {
        int row = 0, ns = 0, ew = 0;
        char dir[3] = {};
        // Reads the row from a pair's field 9 assignment, skips its value, then reads up to two of
        // N, S, E, W from field 10. Taking ">= 1" keeps a row whose direction isn't read, with dir
        // still zeroed.
        if (std::sscanf(l.c_str(), "BE.pairs[%d][9] = %*[^;]; BE.pairs[%*d][10] = '%2[NSEW]", &row, dir) >= 1)
            f.direction[row] = dir;
        else if (std::sscanf(l.c_str(), "          [%d, %d,", &ns, &ew) == 2)
            f.lines.emplace_back(ns, ew);
        else if (l.rfind("     [    // board ", 0) == 0)
            ++f.boards;
    }
    return f;
}

// The data file of the store's current event.
std::string dataFileOf(const shell::EventStore& store)
{
    test::ScriptedInteraction ui;
    auto ev = reports::ReportEvent::open(store);
    // Failures come back as text, so the assertions that follow fail with the message in view.
    if (!ev)
        return "no event: " + ev.error().message;
    auto site = publish::buildWebSite(store, *ev, nullptr, ui);
    return site ? (*site)[0].bytes : "no site: " + site.error().message;
}

TEST(WebPages, CombinationsNumberEveryPairOnceAndTheTravellersByTheSameNumbers)
{
    // The same two merged Mitchells, scored as one field and as two winners.
    for (const bool twoWinners : {false, true}) {
        SCOPED_TRACE(twoWinners ? "merged, two winners" : "merged, one field");
        test::MergedMitchells m(false, twoWinners);
        const std::string data = dataFileOf(m.store);
        const auto f = siteFacts(data);
        // Two sections of six pairs give twelve rows, numbered 1 to 12.
        ASSERT_EQ(f.direction.size(), 12u);
        EXPECT_EQ(f.direction.begin()->first, 1);
        EXPECT_EQ(f.direction.rbegin()->first, 12);
        // Each section has three tables, three rounds and two boards a round, so 18 lines per
        // section and 36 in all.
        EXPECT_EQ(f.lines.size(), 2u * 18u);  // each section: 3 tables, 3 rounds of 2 boards
        for (const auto& [ns, ew] : f.lines) {
            // Each traveller number must name a row, so the travellers use the combined numbering.
            ASSERT_TRUE(f.direction.count(ns) && f.direction.count(ew)) << ns << " v " << ew;
            if (twoWinners) {
                // North/South pairs 1..6 (section by section), East/West 7..12.
                EXPECT_EQ(f.direction.at(ns), "NS") << ns;
                EXPECT_EQ(f.direction.at(ew), "EW") << ew;
                EXPECT_LE(ns, 6);
                EXPECT_GT(ew, 6);
            }
        }
        EXPECT_NE(data.find(twoWinners ? "BE.winners = 2;" : "BE.winners = 1;"), std::string::npos) << data;
        // Tables are counted across both sections: 3 + 3.
        EXPECT_NE(data.find("BE.tables = 6;"), std::string::npos);
    }
    {
        SCOPED_TRACE("two sessions");
        test::MultiSessionReport m;
        ASSERT_TRUE(m.ready);
        // Two sessions share six pairs, and each session's twelve boards get their own blocks, 24
        // in all.
        const auto f = siteFacts(dataFileOf(m.store));
        EXPECT_EQ(f.direction.size(), 6u);
        EXPECT_EQ(f.boards, 2 * 12);  // session 1's twelve boards, then session 2's
        for (const auto& [ns, ew] : f.lines)
            EXPECT_TRUE(f.direction.count(ns) && f.direction.count(ew)) << ns << " v " << ew;
    }
}

TEST(WebPages, RefusesAnEventWithoutNameOrDate)
{
    // An empty date and a date with month 13 both get the same refusal.
    for (const char* date : {"", "31/13/2026"}) {
        auto rec = test::publishFixture(2);
        rec.eventDate.set(date);
        test::OpenedEvent opened(rec);
        test::ScriptedInteraction ui;
        auto site = publish::buildWebSite(opened.store, *opened.ev, nullptr, ui);
        ASSERT_FALSE(site);
        EXPECT_EQ(site.error().message, "Please use 'Event Details' to set Event Name & Date for Bridgewebs File");
    }
}

TEST(WebPages, DealsFileCarriesTheDealsAndTheirDoubleDummyTables)
{
    // Six hands, but only board 2 is analysed, so board 1's entry has no dd, par or parScore.
    const auto hands = test::dealtHands(6);
    publish::WebDeals deals;
    deals.hands = hands;
    auto solved = interchange::analyseBoard(hands, 2);
    ASSERT_TRUE(solved) << solved.error().message;
    deals.analysis[2] = *solved;
    test::OpenedEvent opened(test::publishFixture(2));
    test::ScriptedInteraction ui;
    auto site = publish::buildWebSite(opened.store, *opened.ev, &deals, ui);
    ASSERT_TRUE(site);
    ASSERT_EQ(site->size(), 3u);
    EXPECT_EQ((*site)[2].name, "H20261208.txt");
    const auto lines = linesOf((*site)[2].bytes);
    EXPECT_TRUE(hasLine(lines, "BE.hands = [];"));
    // Board 1 is dealt by North with nobody vulnerable; board 2 by East with North/South
    // vulnerable.
    const std::string one = "BE.hands[1] = {deal: '" + interchange::pbnDealText(hands, 1) +
                            "', dealer: 'N', vulnerable: 'None'};";
    EXPECT_TRUE(hasLine(lines, one)) << (*site)[2].bytes;
    std::string dd;
    // The double dummy text has four hand lists of five trick counts each, e.g. "[7, 6, 6, 7, 6],
    // [..]", comma separated.
    for (int hand = 0; hand < 4; ++hand) {
        dd += hand ? ", [" : "[";
        for (int s = 0; s < 5; ++s)
            dd += (s ? ", " : "") + std::to_string(solved->tricks[static_cast<std::size_t>(hand)][static_cast<std::size_t>(s)]);
        dd += "]";
    }
    const std::string two = "BE.hands[2] = {deal: '" + interchange::pbnDealText(hands, 2) +
                            "', dealer: 'E', vulnerable: 'NS', dd: [" + dd + "], par: '" + solved->parContracts +
                            "', parScore: " + std::to_string(solved->parScore) + "};";
    EXPECT_TRUE(hasLine(lines, two)) << (*site)[2].bytes;
}

TEST(WebPages, SiteFolderHoldsOneSessionAndKeepsAClubsOwnFiles)
{
    test::TempFolder dir;
    const auto site = dir / "JS";
    // The site folder, the shipped viewer folder and the folder where hand record files are looked
    // up.
    publish::WebPagesRequest request{site, viewerFolder(), dir / "Deals"};
    test::ScriptedInteraction ui;

    // A first session, then the club's own stylesheet.
    auto first = test::publishFixture(2);
    first.eventDate.set("01/12/2026");
    {
        test::OpenedEvent opened(first);
        auto page = publish::createWebPages(opened.store, *opened.ev, request, ui);
        ASSERT_TRUE(page) << page.error().message;
        // createWebPages returns the path of the page it wrote.
        EXPECT_EQ(*page, site / "R20261201.htm");
    }
    // A stylesheet the club edited, and the first session's deals file.
    ASSERT_TRUE(platform::writeFileAtomic(site / "BEstyle.css", "/* the club's colours */"));
    ASSERT_TRUE(platform::writeFileAtomic(site / "H20261201.txt", "BE.hands = [];"));

    // The second session replaces the first one's files; the club's stylesheet stays.
    {
        std::filesystem::create_directories(dir / "Deals");
        // hands.pbn in the deals folder, which handRecordFile names for the second session.
        std::ofstream(dir / "Deals" / "hands.pbn", std::ios::binary) << test::writePbn(test::dealtHands(6));
        auto second = test::publishFixture(2);
        second.handRecordFile.set("hands.pbn");
        test::OpenedEvent opened(second);
        ASSERT_TRUE(publish::createWebPages(opened.store, *opened.ev, request, ui));
    }
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(site))
        names.insert(entry.path().filename().string());
    // The first session's page, data and deals files are gone, the club's stylesheet stays, and
    // BElib.txt is a copy of the shipped viewer.js.
    EXPECT_EQ(names, (std::set<std::string>{"BElib.txt", "BEstyle.css", "D20261208.txt", "H20261208.txt",
                                             "R20261208.htm"}));
    EXPECT_EQ(*platform::readFile(site / "BEstyle.css"), "/* the club's colours */");
    EXPECT_EQ(*platform::readFile(site / "BElib.txt"), *platform::readFile(request.viewerFolder / "viewer.js"));
    // The second session's deals file carries double dummy tables.
    EXPECT_NE(platform::readFile(site / "H20261208.txt")->find(", dd: ["), std::string::npos);

    // A club's own viewer ("BElib.css" beside it) is not overwritten; a failure
    // (no shipped viewer to copy) leaves every file of the last session in place.
    ASSERT_TRUE(platform::writeFileAtomic(site / "BElib.css", ""));
    ASSERT_TRUE(platform::writeFileAtomic(site / "BElib.txt", "// the club's viewer"));
    test::OpenedEvent opened(test::publishFixture(2));
    ASSERT_TRUE(publish::createWebPages(opened.store, *opened.ev, request, ui));
    EXPECT_EQ(*platform::readFile(site / "BElib.txt"), "// the club's viewer");
    // This event names no hand record file, so the earlier deals file is removed, not left stale.
    EXPECT_FALSE(platform::fileExists(site / "H20261208.txt"));  // this event has no deals

    std::filesystem::remove(site / "BEstyle.css");
    std::filesystem::remove(site / "BElib.css");
    // With the club's files removed and the viewer folder missing, copying the viewer fails for a
    // new date.
    request.viewerFolder = dir / "no-viewer";
    auto third = test::publishFixture(2);
    third.eventDate.set("15/12/2026");
    test::OpenedEvent failing(third);
    EXPECT_FALSE(publish::createWebPages(failing.store, *failing.ev, request, ui));
    names.clear();
    for (const auto& entry : std::filesystem::directory_iterator(site))
        names.insert(entry.path().filename().string());
    // The folder keeps the viewer, data file and page from the last run, and no file of the new
    // date appears.
    EXPECT_EQ(names, (std::set<std::string>{"BElib.txt", "D20261208.txt", "R20261208.htm"}));
}
