// The running ranking of the table-terminal screen: the files each display
// choice writes, the web copy's server settings, and the log's number format.

#include "publish_fixture.h"

#include "platform/files.h"
#include "platform/settings_store.h"
#include "publish/live_results.h"

#include <gtest/gtest.h>

using namespace dormica;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string read(const std::filesystem::path& p)
{
    // A missing file reads as empty text, so a later contains check fails instead of the test
    // stopping.
    auto r = platform::readFile(p);
    return r ? *r : std::string();
}

} // namespace

TEST(LiveResults, EachDisplayWritesTheTextRankingAndWhatItShows)
{
    test::OpenedEvent opened(test::publishFixture(2));
    shell::ShellState state;
    // The reports folder is created first because the ranking files are written into it.
    state.reportsFolder = opened.dir / "Reports";
    std::filesystem::create_directories(state.reportsFolder);
    platform::MemorySettingsStore settings;

    struct Case {
        publish::LiveDisplay display;
        const char* shownExtension;
        const char* shownHas;
    };
    // The plain-text ranking keeps names raw for every display; only the shown file differs,
    // escaping & < > in HTML.
    const Case cases[] = {
        {publish::LiveDisplay::Notepad, ".txt", "O'Brien & <Co>"},
        {publish::LiveDisplay::WebTable, ".htm", "O'Brien &amp; &lt;Co&gt;"},
        // The wall display's page reloads itself; it never scrolls.
        {publish::LiveDisplay::Scroll, ".htm", "content=\"25\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.display));
        publish::LiveRankingRequest request;
        request.display = c.display;
        auto live = publish::writeLiveRanking(opened.store, nullptr, request, state, settings);
        ASSERT_TRUE(live) << live.error().message;
        EXPECT_EQ(live->textFile.extension(), ".txt");
        EXPECT_TRUE(contains(read(live->textFile), "O'Brien & <Co>"));
        EXPECT_EQ(live->shownFile.extension(), c.shownExtension);
        EXPECT_TRUE(contains(read(live->shownFile), c.shownHas)) << read(live->shownFile).substr(0, 400);
    }
    // The wall display's page is written under this fixed name in the reports folder.
    EXPECT_TRUE(std::filesystem::exists(state.reportsFolder / "ScrollFile.htm"));
}

TEST(LiveResults, TheWebCopysServerIsCheckedBeforeAnythingIsSent)
{
    struct Case {
        const char* host;
        const char* user;
        const char* page;
        const char* error;  // "" = accepted
        int port;
    };
    // Accepted hosts come back bare: the scheme, the port and the trailing slash are taken off,
    // with 21 when no port is given and 2121 when one is.
    const Case cases[] = {
        {"ftp.club.example", "scorer", "live.htm", "", 21},
        {" ftp://ftp.club.example:2121/ ", "scorer", "live.htm", "", 2121},
        {"", "scorer", "live.htm", "Please enter the Host Name", 0},
        {"ftp.club.example", " ", "live.htm", "Please enter the User Name", 0},
        {"ftp.club.example", "scorer", "", "Please enter the File Name", 0},
        {"ftp.club.example:99999", "scorer", "live.htm", "is not a port number", 0},
        {"user@ftp.club.example", "scorer", "live.htm", "is not a server name", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        publish::LiveSettings live;
        live.hostName = c.host;
        live.userName = c.user;
        live.password = "pw";
        live.webPage = c.page;
        auto server = publish::liveServer(live);
        if (*c.error) {
            ASSERT_FALSE(server);
            EXPECT_TRUE(contains(server.error().message, c.error)) << server.error().message;
        } else {
            ASSERT_TRUE(server) << server.error().message;
            EXPECT_EQ(server->host, "ftp.club.example");
            EXPECT_EQ(server->port, c.port);
            // Every accepted server is set up for active, binary transfers.
            EXPECT_FALSE(server->passive);
            EXPECT_TRUE(server->binary);
        }
    }
}

TEST(LiveResults, SettingsAndLogFormats)
{
    platform::MemorySettingsStore settings;
    publish::LiveSettings live;
    live.display = publish::LiveDisplay::Scroll;
    live.hostName = "ftp.club.example";
    live.userName = "scorer";
    live.password = "pw";
    live.webPage = "live/ranks.htm";
    publish::saveLiveSettings(settings, live);
    // The display choice is stored as one flag per option, "1" for the chosen one and "0" for the
    // rest.
    EXPECT_EQ(settings.get("RWT", "Bridgemate", "optScroll", ""), "1");
    EXPECT_EQ(settings.get("RWT", "Bridgemate", "optHTM", ""), "0");
    // Reading back returns the display, the page path with its folder, and the password.
    const auto back = publish::readLiveSettings(settings);
    EXPECT_EQ(back.display, publish::LiveDisplay::Scroll);
    EXPECT_EQ(back.webPage, "live/ranks.htm");
    EXPECT_EQ(back.password, "pw");

    // Two decimals with rounding, so 0.534 gives 0.53; thousands are grouped with commas.
    EXPECT_EQ(publish::formatSeconds(0.534), "0.53");
    EXPECT_EQ(publish::formatSeconds(0.0), "0.00");
    EXPECT_EQ(publish::formatSeconds(1234.5), "1,234.50");
    EXPECT_EQ(publish::formatSeconds(1234567.004), "1,234,567.00");

    // 170 characters split into pieces of at most 80: 80, 80 and 10.
    const auto pieces = publish::splitIntoPieces(std::string(170, 'e'));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 80u);
    EXPECT_EQ(pieces[2].size(), 10u);
}
