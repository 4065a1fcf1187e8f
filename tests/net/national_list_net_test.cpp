// The national membership list downloaded over HTTPS from the loopback web
// server: a good self-extracting archive becomes the list; a transfer cut in
// the middle, a missing file or a plain-HTTP server leaves the last good list.

#include "loopback.h"

#include "platform/files.h"
#include "platform/settings_store.h"
#include "players/national_lists.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace dormica;
using dormica::test::Loopback;
using masterpoints::Organisation;

namespace {

std::string data(const char* name) { return *platform::readFile(std::string(DORMICA_TEST_DATA) + "/players/data/" + name); }

platform::TransferOptions trusted()
{
    platform::TransferOptions o;
    o.connectSeconds = 5;
    o.stallSeconds = 2;
    o.extraCaFile = Loopback::get().caFile();
    return o;
}

} // namespace

TEST(NationalListDownload, ACutTransferLeavesTheOldList)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    test::TempFolder dir;
    platform::MemorySettingsStore settings;
    auto http = platform::makeHttpClient();
    const auto list = dir / "ZRAMembersList.csv";
    const std::string old = "1,Old,List\r\n";
    ASSERT_TRUE(platform::writeFileAtomic(list, old));

    lb.serveFile("ZRAMembersList.exe", data("ZRAMembersList.exe"));
    lb.serveFile("partialZRAMembersList.exe", data("ZRAMembersList.exe"));  // promises four times what it sends
    // The setting's scheme does not matter: the request goes over HTTPS.
    const std::string https = lb.url("https", "/files/");
    const std::string host = https.substr(std::string("https://").size());
    for (const char* path : {"partialZRAMembersList.exe", "missing.exe"}) {
        settings.write("KX", "Members", "ListURLZRA", "http://" + host + std::string(path));
        auto got = players::downloadNationalList(*http, settings, Organisation::ZRA, dir.path(), false, trusted());
        EXPECT_FALSE(got) << path;
        EXPECT_EQ(*platform::readFile(list), old) << path;
        EXPECT_FALSE(platform::fileExists(dir / "ZRAMembersList.zip")) << path;
        EXPECT_FALSE(platform::fileExists(dir / "ZRAMembersList.zip.download")) << path;
    }
    // The same server without trusting its authority: refused, nothing replaced.
    settings.write("KX", "Members", "ListURLZRA", host + "ZRAMembersList.exe");
    EXPECT_FALSE(players::downloadNationalList(*http, settings, Organisation::ZRA, dir.path(), false));
    EXPECT_EQ(*platform::readFile(list), old);

    auto got = players::downloadNationalList(*http, settings, Organisation::ZRA, dir.path(), false, trusted());
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*platform::readFile(list), data("ZRAMembersList.expected.csv"));

    // A cut direct list (WBU) leaves the good one too.
    lb.serveFile("partialWBU.csv", "90001,Wyn,Jones\r\n90002,Ann,Evans\r\n");
    const auto wbu = dir / "WBUMembersList.csv";
    ASSERT_TRUE(platform::writeFileAtomic(wbu, old));
    settings.write("KX", "Members", "ListURLWBU", host + "partialWBU.csv");
    EXPECT_FALSE(players::downloadNationalList(*http, settings, Organisation::WBU, dir.path(), false, trusted()));
    EXPECT_EQ(*platform::readFile(wbu), old);
}
