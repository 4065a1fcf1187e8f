/*
 * Tests downloading and reading the national membership and club lists against a canned HTTP
 * client that serves fixed replies by address and records each address asked. The ZIP reader is
 * checked first on its own, on a self-extracting archive and on damaged copies of it. The download
 * tests then check three things: a list replaces the file on disk only after it passes its check,
 * an optional WBU list is appended to the ZRA one, and list addresses are forced to HTTPS. Date
 * parsing, the out-of-date warning, and club lists by country with prefix completion and fallback
 * to a saved file come last.
 */
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/zip_archive.h"
#include "players/national_lists.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::players;

namespace {

// Reads a fixture file from players/data under the DORMICA_TEST_DATA folder and returns its bytes.
std::string data(const char* name) { return *platform::readFile(std::string(DORMICA_TEST_DATA) + "/players/data/" + name); }

// Serves canned files by address; a download passes its check before it
// replaces the target, as the real client's does.
struct CannedHttp : platform::HttpClient {
    // Reply bodies keyed by the exact URL; any address not in the map gets a 404.
    std::map<std::string, std::string> files;
    // Every URL requested by get or download, in order, so a test can show that no request was
    // made at all.
    std::vector<std::string> asked;
    Result<platform::HttpResponse> get(const std::string& url) override
    {
        asked.push_back(url);
        const auto f = files.find(url);
        if (f == files.end())
            return platform::HttpResponse{404, "Not found"};
        return platform::HttpResponse{200, f->second};
    }
    Result<void> download(const std::string& url, const std::filesystem::path& target,
                          const platform::DownloadCheck& check, const platform::TransferOptions&) override
    {
        asked.push_back(url);
        const auto f = files.find(url);
        if (f == files.end())
            return makeError("The server answered 404");
        // Writes to the target's name plus .download first, so the target itself is touched only
        // by the rename after the check passes; a failed check removes the temporary file, which
        // the tests then look for.
        auto temp = target;
        temp += ".download";
        if (auto w = platform::writeFileAtomic(temp, f->second); !w)
            return w;
        if (auto ok = check(temp); !ok) {
            std::filesystem::remove(temp);
            return ok;
        }
        std::filesystem::rename(temp, target);
        return {};
    }
};

} // namespace

TEST(ZipArchive, ReadsTheListOutOfASelfExtractingArchive)
{
    const std::string sfx = data("ZRAMembersList.exe");
    // Members are picked by the ending of their name; .CSV finds lists/ZRAMembersList.csv, so the
    // match ignores case.
    auto csv = platform::unzipMember(sfx, ".CSV");
    ASSERT_TRUE(csv) << csv.error().message;
    EXPECT_EQ(*csv, data("ZRAMembersList.expected.csv"));
    // A second member, a small text file, shows that the suffix decides which member is read.
    EXPECT_EQ(*platform::unzipMember(sfx, ".txt"), "Members list\r\n");
    // An ending that no member has fails with a message naming that ending.
    EXPECT_EQ(platform::unzipMember(sfx, ".dat").error().message, "The archive holds no .dat file");

    // Damaged archives are refused with a reason, never read past their end.
    std::string badCrc = sfx;
    // Searches only the last 200 bytes, where the central directory lies, so the copy of the name
    // in the local header earlier in the file is not the one found.
    const auto at = badCrc.find("lists/ZRAMembersList.csv", badCrc.size() - 200);  // the central directory's name
    ASSERT_NE(at, std::string::npos);
    // In the ZIP format a central directory entry has a 46-byte fixed header before the file name,
    // with its CRC-32 at byte 16 of that header; flipping one bit there makes the stored checksum
    // disagree with the data.
    badCrc[at - 46 + 16] ^= 1;
    struct Case {
        std::string bytes;
        const char* message;
    };
    // Empty input is shorter than the smallest archive; the HTML page and the first half both lack
    // the end record and so are not read as ZIP; the second half keeps the end record, but its
    // offsets still count from the original start, so the directory falls outside the shorter
    // file.
    for (const auto& c : std::initializer_list<Case>{
             {"", "The archive is damaged: too short for an archive"},
             {"<html>Service unavailable</html>", "The download is not a ZIP archive"},
             {sfx.substr(0, sfx.size() / 2), "The download is not a ZIP archive"},
             {sfx.substr(sfx.size() / 2), "The archive is damaged: the central directory lies outside the file"},
             {badCrc, "The archive is damaged: a member's checksum is wrong"}}) {
        const auto r = platform::unzipMember(c.bytes, ".csv");
        ASSERT_FALSE(r) << c.message;
        EXPECT_EQ(r.error().message, c.message);
    }
}

TEST(NationalLists, DownloadReplacesTheListOnlyWithACheckedOne)
{
    test::TempFolder dir;
    platform::MemorySettingsStore settings;
    CannedHttp http;
    // The settings store starts empty, so both addresses are the built-in defaults, and the ZRA
    // default must already use HTTPS.
    const std::string zraUrl = nationalListUrl(settings, masterpoints::Organisation::ZRA);
    const std::string wbuUrl = nationalListUrl(settings, masterpoints::Organisation::WBU);
    EXPECT_TRUE(zraUrl.starts_with("https://"));
    const auto list = dir / "ZRAMembersList.csv";
    // An existing list that every failed download below must leave unchanged, byte for byte.
    ASSERT_TRUE(platform::writeFileAtomic(list, "1,Old,List\r\n"));

    // An error page, an archive without a list, and a list without members all leave the old list.
    for (const std::string& reply : {std::string("<html>Service unavailable</html>"), data("ZRAMembersList.exe").substr(0, 2000),
                                     std::string()}) {
        // The three replies are an error page, only the first 2000 bytes of the archive (so it has
        // no directory), and an empty body.
        http.files[zraUrl] = reply;
        EXPECT_FALSE(downloadNationalList(http, settings, masterpoints::Organisation::ZRA, dir.path(), false));
        EXPECT_EQ(*platform::readFile(list), "1,Old,List\r\n");
        // The ZRA list arrives as an archive saved as ZRAMembersList.zip.download while it is
        // checked; no such file may be left behind.
        EXPECT_FALSE(platform::fileExists(dir / "ZRAMembersList.zip.download"));
    }
    // A header with no member line fails the check, and since WBU had no list before, no file is
    // created.
    http.files[wbuUrl] = "Number,Name\r\nno members here\r\n";
    EXPECT_FALSE(downloadNationalList(http, settings, masterpoints::Organisation::WBU, dir.path(), false));
    EXPECT_FALSE(platform::fileExists(dir / "WBUMembersList.csv"));

    http.files[zraUrl] = data("ZRAMembersList.exe");
    http.files[wbuUrl] = "90001,Wyn,Jones,,Cardiff\r\n";
    // Passing true asks for the WBU list to be appended: the result is the unpacked ZRA list
    // followed directly by the WBU body.
    auto got = downloadNationalList(http, settings, masterpoints::Organisation::ZRA, dir.path(), true);
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_TRUE(got->wbuAppended);
    EXPECT_EQ(*platform::readFile(list), data("ZRAMembersList.expected.csv") + "90001,Wyn,Jones,,Cardiff\r\n");

    // ACBL has no list address, so the call fails with this message.
    EXPECT_EQ(downloadNationalList(http, settings, masterpoints::Organisation::ACBL, dir.path(), false).error().message,
              "There is no membership list to download for ACBL");
    // A setting naming a plain-HTTP address still goes over HTTPS.
    settings.write("KX", "Members", "ListURLWBU", "http://lists.example.org/wbu.csv");
    // Only the scheme is changed; the host and path are kept.
    EXPECT_EQ(nationalListUrl(settings, masterpoints::Organisation::WBU), "https://lists.example.org/wbu.csv");
}

TEST(NationalLists, ListDatesAndTheOutOfDateWarning)
{
    // Surrounding whitespace is trimmed and a day/month/year date becomes year-month-day; text
    // that is not a date, or month 13, gives nullopt.
    EXPECT_EQ(parseListDate(" 2026-11-30\n"), "2026-11-30");
    EXPECT_EQ(parseListDate("30/11/2026"), "2026-11-30");
    EXPECT_EQ(parseListDate("<html>"), std::nullopt);
    EXPECT_EQ(parseListDate("2026-13-01"), std::nullopt);
    // The first date is the download and the second the update; an older download gives this
    // four-line warning with CRLF line ends.
    EXPECT_EQ(listDateWarning("2012-01-01", "2026-11-30"),
              "Warning:\r\nZRA Member List out of date \r\nDownloaded 2012-01-01\r\n Updated 2026-11-30");
    // Equal dates in different formats give no warning, and an unreadable update date gives an
    // empty string rather than an error.
    EXPECT_EQ(listDateWarning("2026-11-30", "30/11/2026"), "");
    EXPECT_EQ(listDateWarning("2026-11-30", "not a date"), "");
}

TEST(NationalLists, ClubsListsByCountryAndCompletion)
{
    // English rows are name, county, number: leading zeros are dropped (00567 becomes 567), extra
    // columns are ignored, and the row with no name is skipped, leaving two clubs.
    const auto england = parseClubs("Riverside BC,Kent,1234,x,y\r\nRiver Rats,Essex,00567\r\n,,9\r\n", ClubsCountry::England);
    ASSERT_EQ(england.size(), 2u);
    EXPECT_EQ(england[1].number, "567");
    // Scottish rows put the number first and the name second.
    const auto scotland = parseClubs("0042,Glasgow Club\r\n", ClubsCountry::Scotland);
    ASSERT_EQ(scotland.size(), 1u);
    EXPECT_EQ(scotland[0].name, "Glasgow Club");
    EXPECT_EQ(scotland[0].number, "42");
    // Completion is a prefix match on the name that ignores case; for RIV both clubs match, and
    // Riverside BC, first in the list, is returned.
    EXPECT_EQ(completeClub(england, "river r")->name, "River Rats");
    EXPECT_EQ(completeClub(england, "RIV")->name, "Riverside BC");
    EXPECT_FALSE(completeClub(england, "Oak"));
    // Country names match ignoring case; an unknown country gives nothing.
    EXPECT_EQ(clubsCountry("wales"), ClubsCountry::Wales);
    EXPECT_FALSE(clubsCountry("France"));

    test::TempFolder dir;
    platform::MemorySettingsStore settings;
    CannedHttp http;
    // A failed download falls back to the file already there; Wales is never downloaded.
    ASSERT_TRUE(platform::writeFileAtomic(dir / "ClubsZRA.csv", "Oak Tree,Kent,77\r\n"));
    // No reply is canned yet, so the download gets a 404 and the saved file is read instead.
    auto clubs = loadClubs(&http, settings, ClubsCountry::England, dir.path());
    ASSERT_TRUE(clubs);
    EXPECT_EQ(clubs->at(0).name, "Oak Tree");
    // Once the address answers, the new list is what gets read.
    http.files[clubsListUrl(settings, ClubsCountry::England)] = "New Club,Kent,78\r\n";
    EXPECT_EQ(loadClubs(&http, settings, ClubsCountry::England, dir.path())->at(0).name, "New Club");
    // Cleared so the check below sees only requests made for Wales.
    http.asked.clear();
    EXPECT_FALSE(loadClubs(&http, settings, ClubsCountry::Wales, dir.path()));
    EXPECT_TRUE(http.asked.empty());
}
