#include "support/temp_folder.h"

#include "platform/ini_settings_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace dormica;
using namespace dormica::platform;

TEST(Settings, RoundTripWithCaseInsensitiveKeys)
{
    test::TempFolder dir;
    const std::string dataGroup = "/home/club/Dormica Data";
    {
        IniSettingsStore s(dir.path());
        s.write("KX", "Event Details", "Scoring", "2");
        s.write("RWT", "Printer", "HTMTable", "#FFEEDD");
        s.write(dataGroup, "Event Details", "BridgeWebsCode", "se=cret;\\x\r\nline2");
        s.write("KX", "odd [section]", "key=with;chars", "v");
        EXPECT_TRUE(s.lastError().empty());
    }
    IniSettingsStore s(dir.path());
    EXPECT_EQ(s.get("KX", "EVENT DETAILS", "scoring", "0"), "2");
    EXPECT_EQ(s.getInt("KX", "event details", "SCORING", 0), 2);
    EXPECT_EQ(s.get("RWT", "printer", "htmtable", ""), "#FFEEDD");
    EXPECT_EQ(s.get(dataGroup, "Event Details", "BridgeWebsCode", ""), "se=cret;\\x\r\nline2");
    EXPECT_EQ(s.get("KX", "Odd [Section]", "KEY=WITH;CHARS", ""), "v");
    EXPECT_EQ(s.get("KX", "Event Details", "Missing", "dflt"), "dflt");

    // One file per group, readable by the owner only.
    struct stat st {};
    ASSERT_EQ(::stat(s.fileFor(dataGroup).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(s.fileFor(dataGroup).filename().string().find("Dormica_Data"), std::string::npos);
    EXPECT_EQ(s.fileFor("KX").filename(), "KX.ini");
}

TEST(Settings, DeleteKeySectionGroup)
{
    test::TempFolder dir;
    IniSettingsStore s(dir.path());
    s.write("KX", "A", "k1", "1");
    s.write("KX", "A", "k2", "2");
    s.write("KX", "B", "k3", "3");
    s.removeKey("KX", "a", "K1");
    EXPECT_FALSE(s.read("KX", "A", "k1"));
    EXPECT_EQ(s.read("KX", "A", "k2"), "2");
    s.removeSection("KX", "A");
    EXPECT_FALSE(s.read("KX", "A", "k2"));
    EXPECT_EQ(s.read("KX", "B", "k3"), "3");
    s.removeGroup("KX");
    IniSettingsStore again(dir.path());
    EXPECT_FALSE(again.read("KX", "B", "k3"));
}

TEST(Settings, FlagsReadTolerantly)
{
    MemorySettingsStore s;
    const std::pair<const char*, bool> cases[] = {{"True", true}, {"-1", true}, {"1", true},
                                                  {"False", false}, {"0", false}, {"maybe", true}};
    for (auto [text, expected] : cases) {
        s.write("KX", "S", "F", text);
        EXPECT_EQ(s.getFlag("KX", "S", "F", true), expected) << text;
    }
    s.write("KX", "S", "N", "True");
    EXPECT_EQ(s.getInt("KX", "S", "N", 0), -1);
    s.write("KX", "S", "N", "999");
    EXPECT_EQ(s.getIntInRange("KX", "S", "N", 5, 0, 255), 5);
}
