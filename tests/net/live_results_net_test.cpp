// Web Update of the table-terminal screen against the loopback FTP server: the
// scroll page of the text ranking goes up under the file name asked for, the
// text file stays as it was, and a refused login is logged in 80-character
// pieces without the password.

#include "loopback.h"

#include "platform/files.h"
#include "platform/settings_store.h"
#include "publish/event_list_download.h"
#include "publish/live_results.h"
#include "shell/event_codes.h"
#include "reports/report_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace dormica;
using dormica::test::Loopback;

namespace {

// A missing or unreadable file reads as empty text.
std::string read(const std::filesystem::path& p)
{
    auto r = platform::readFile(p);
    return r ? *r : std::string();
}

publish::LiveSettings liveSettings(const std::string& password)
{
    publish::LiveSettings live;
    // The FTP port travels in the host name after a colon, and the user name and page name are the
    // same for every call.
    live.hostName = "127.0.0.1:" + std::to_string(Loopback::get().port("FTP_PORT"));
    live.userName = "scorer";
    live.password = password;
    live.webPage = "ranks-live.htm";
    return live;
}

} // namespace

TEST(WebUpdate, UploadsTheScrollPageOfTheTextRanking)
{
    REQUIRE_LOOPBACK();
    test::TempFolder dir;
    const auto textFile = dir / "Ranks2.txt";
    // Characters special in HTML and CR LF line ends make any change to the text visible in the
    // comparisons below.
    const std::string text = "  1  O'Brien & <Co>   62.50%\r\n  2  Smith - Jones   55.00%\r\n";
    std::ofstream(textFile, std::ios::binary) << text;
    platform::MemorySettingsStore settings;
    platform::TransferOptions transfer;
    transfer.connectSeconds = transfer.stallSeconds = 5;

    // Both scrolling settings upload to the same remote name, the second overwriting the first, so
    // each pass checks its own page.
    for (bool scrolling : {false, true}) {
        SCOPED_TRACE(scrolling);
        auto out = publish::webUpdate(textFile, scrolling, liveSettings("secret"), settings, dir.path(), transfer);
        ASSERT_TRUE(out.uploaded) << (out.log.empty() ? "" : out.log.front());
        ASSERT_EQ(out.log.size(), 2u);
        EXPECT_EQ(out.log[0], "Connected");
        // rfind at position 0 matches only at the start, so this asserts a prefix; the next line
        // checks the fixed 9-character ending.
        EXPECT_EQ(out.log[1].rfind("CL: Uploaded in ", 0), 0u) << out.log[1];
        EXPECT_EQ(out.log[1].substr(out.log[1].size() - 9), " seconds.");
        // The expected page is built by the same scrollPage call with the store's scroll settings,
        // so the upload must carry exactly that page.
        EXPECT_EQ(read(Loopback::get().state() / "ftp" / "ranks-live.htm"),
                  reports::scrollPage(text, scrolling, reports::scrollSettings(settings)));
        EXPECT_EQ(read(textFile), text);
        // No WebUpdate.htm may be left in the working folder.
        EXPECT_FALSE(std::filesystem::exists(dir / "WebUpdate.htm"));
    }

    // A long wrong password makes any leak show up even if the log splits it across 80-character
    // lines, which is why the lines are joined before searching.
    auto refused = publish::webUpdate(textFile, false, liveSettings("wrong-secret-of-some-length"), settings,
                                      dir.path(), transfer);
    EXPECT_FALSE(refused.uploaded);
    ASSERT_FALSE(refused.log.empty());
    std::string joined;
    for (const auto& line : refused.log) {
        EXPECT_LE(line.size(), 80u);
        joined += line;
    }
    EXPECT_NE(joined.find("refused the user name or password"), std::string::npos) << joined;
    EXPECT_EQ(joined.find("wrong-secret"), std::string::npos);
    EXPECT_EQ(read(textFile), text);
    EXPECT_FALSE(std::filesystem::exists(dir / "WebUpdate.htm"));
}

TEST(EventListDownload, OnlyAWholeMempadListReplacesTheOneInHand)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    test::TempFolder dir;
    std::ofstream(dir / "EventsSBU.csv", std::ios::binary) << "MEMPAD\r\n7,Old Pairs,Club\r\n";
    lb.serveFile("EventsSBU.csv", "MEMPAD\r\n12,Spring Pairs,Riverside\r\n13,Summer Pairs,Riverside\r\n");
    lb.serveFile("login.html", "<html>Please log in</html>");
    lb.serveFile("partial-list.csv", "MEMPAD\r\n12,Spring Pairs,Riverside\r\n");  // cut short by the server
    auto http = platform::makeHttpClient();
    platform::TransferOptions o;
    o.extraCaFile = lb.caFile();
    o.connectSeconds = o.stallSeconds = 5;

    // Each path fails: a page that is no list, a truncated list, a dropped connection and a
    // missing file. After each one the old list must be intact byte for byte.
    for (const char* path : {"/files/login.html", "/files/partial-list.csv", "/drop", "/files/none.csv"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(publish::downloadSbuEventList(*http, lb.url("https", path), dir.path(), o));
        EXPECT_EQ(read(dir / "EventsSBU.csv"), "MEMPAD\r\n7,Old Pairs,Club\r\n");
    }
    // A file URL must fail as well.
    EXPECT_FALSE(publish::downloadSbuEventList(*http, "file:///etc/passwd", dir.path(), o));

    auto ok = publish::downloadSbuEventList(*http, lb.url("https", "/files/EventsSBU.csv"), dir.path(), o);
    ASSERT_TRUE(ok) << ok.error().message;
    shell::EventCodeTables tables = shell::initialiseEventCodes();
    // The replaced file is read back through the event-code tables: the first downloaded row gives
    // id 12, and the second gives the name Summer Pairs.
    shell::readSbuEvents(tables, dir / "EventsSBU.csv");
    ASSERT_GE(tables.sbu.size(), 2u);
    EXPECT_EQ(tables.sbu[0].id, "12");
    EXPECT_EQ(tables.sbu[1].name, "Summer Pairs");
}
