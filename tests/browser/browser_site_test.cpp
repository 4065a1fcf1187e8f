// The results web site in a real browser: `dormica publish web` writes the site
// of an event with hostile names and a hand record, and site_test.js opens it
// by its file:// address in headless Chromium (playwright-core) and checks it
// against `dormica rank --csv` and `dormica hands analyse --csv`. The site and
// the screenshots stay in this test's build folder.

#include "../interchange/deal_fixtures.h"
#include "../publish/publish_fixture.h"

#include "platform/processes.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace dormica;

namespace {

// Names typed with markup, quotes, a backslash and a line break. The site must
// show each whole, as text (UTF-8; the program prints names with its own
// capitals, so the page is searched without regard to case).
const char* const kScriptName = "</script><script>alert(1)//";
const char* const kImageName = "<img src=x onerror=alert(2)>";
const char* const kBackslashName = "C:\\Back\\slash";
const char* const kShownNames[] = {"O'Brien & <Co>", "Zo\xC3\xAB \"Zed\" Smith; Jr", "Smith, John\r\nJr",
                                   kScriptName, kImageName, kBackslashName};

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\r' || c == '\n')
            out += c == '\r' ? "\\r" : "\\n";
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

TEST(BrowserSite, RankingCardsTravellersAndDealsAsTheProgramHasThem)
{
    const auto node = platform::findProgram("node");
    const auto chromium = platform::findProgram("chromium");
    if (!node || !chromium)
        GTEST_SKIP() << "The browser test needs Debian's chromium and node (scripts/setup installs both); missing: "
                     << (!node ? "node " : "") << (!chromium ? "chromium" : "");
    const std::filesystem::path script = std::filesystem::path(DORMICA_BROWSER_TESTS) / "site_test.js";
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(DORMICA_BROWSER_TESTS) / "node_modules" /
                                        "playwright-core"))
        << "run `npm ci` in tests/browser (scripts/setup does)";

    test::TempFolder dir;
    std::filesystem::create_directories(dir / "data" / "Deals");
    {
        auto rec = test::publishFixture(2);
        rec.clubName.set("St Mary's \\ Riverside");
        rec.pairNames.at(2, 1).set(kScriptName);
        rec.pairNames.at(2, 2).set(kImageName);
        rec.pairNames.at(5, 1).set(kBackslashName);
        rec.handRecordFile.set("hands.pbn");
        // Board 1 with its contracts: 4S by North made, one over and one down, the king of hearts led.
        const int contract4S = 20, leadHK = 38;
        for (int l = 1; l <= rec.boardPlays[1]; ++l) {
            auto& line = rec.line(1, l);
            line.contract = contract4S;
            line.result = static_cast<std::uint8_t>(line.score == 420 ? 14 : line.score == 450 ? 15 : 1);
            line.declarer.set("N");
            line.lead = leadHK;
        }
        shell::EventStore store(dir / "data" / "KXEvents.dat");
        ASSERT_TRUE(store.writeRecord(2, rec));
        std::ofstream(dir / "data" / "Deals" / "hands.pbn", std::ios::binary) << test::writePbn(test::dealtHands(6));
    }
    const std::filesystem::path out = DORMICA_BROWSER_OUT;
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);

    auto site = test::runCli(dir, "--yes publish web 2 --out '" + (out / "site").string() + "'");
    ASSERT_EQ(site.status, 0) << site.err;
    const std::string page = (out / "site" / "R20261208.htm").string();
    ASSERT_NE(site.out.find(page), std::string::npos) << site.out;

    auto ranking = test::runCli(dir, "rank 2 --csv");
    ASSERT_EQ(ranking.status, 0) << ranking.err;
    std::ofstream(out / "ranking.csv", std::ios::binary) << ranking.out;
    auto dd = test::runCli(dir, "hands analyse '" + (dir / "data" / "Deals" / "hands.pbn").string() + "' --csv");
    ASSERT_EQ(dd.status, 0) << dd.err;
    std::ofstream(out / "dd.csv", std::ios::binary) << dd.out;
    {
        std::ofstream names(out / "names.json", std::ios::binary);
        names << "[";
        for (std::size_t i = 0; i < std::size(kShownNames); ++i)
            names << (i ? ", " : "") << jsonString(kShownNames[i]);
        names << "]\n";
    }

    const std::string command = node->string() + " '" + script.string() + "' --page '" + page + "' --ranking '" +
                                (out / "ranking.csv").string() + "' --dd '" + (out / "dd.csv").string() +
                                "' --names '" + (out / "names.json").string() + "' --shots '" +
                                (out / "screenshots").string() + "' --chromium '" + chromium->string() + "' 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string said;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
        said.append(buf, n);
    const int status = ::pclose(p);
    EXPECT_EQ(status, 0) << said;
    for (const char* shot : {"ranking-desktop.png", "card-desktop.png", "board-desktop.png", "ranking-phone.png",
                             "board-phone.png"})
        EXPECT_TRUE(std::filesystem::exists(out / "screenshots" / shot)) << shot;
}
