/*
 * Checks the INI-backed settings store and the in-memory store. Values written by one
 * IniSettingsStore are read back by a fresh store on the same folder, with group, section and key
 * matched in any case. The tests also cover file names and permissions per group, removal of keys,
 * sections and groups, tolerant reading of flags and integers, and which backslash escapes are
 * undone. Lines a store cannot read are reported once per file and kept word for word when the
 * file is saved again.
 */
#include "support/temp_folder.h"

#include "platform/ini_settings_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace dormica;
using namespace dormica::platform;

TEST(Settings, RoundTripWithCaseInsensitiveKeys)
{
    test::TempFolder dir;
    // The group name holds slashes and a space, so the file name has to be derived from it rather
    // than used as it stands.
    const std::string dataGroup = "/home/club/Dormica Data";
    {
        IniSettingsStore s(dir.path());
        s.write("KX", "Event Details", "Scoring", "2");
        s.write("RWT", "Printer", "HTMTable", "#FFEEDD");
        // The value holds '=', ';', a backslash and CR LF, and each must survive being escaped on
        // write and unescaped on read.
        s.write(dataGroup, "Event Details", "BridgeWebsCode", "se=cret;\\x\r\nline2");
        s.write("KX", "odd [section]", "key=with;chars", "v");
        // The writes sit in an inner scope, so this store is gone before the second one reads; the
        // second store can only see what reached the files.
        EXPECT_TRUE(s.lastSave());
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
    // The mode is masked to its permission bits; 0600 means only the owner can read or write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The space in the group's last path part shows up as an underscore in the file name.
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
    // read gives an empty result for a missing key, which EXPECT_FALSE accepts.
    EXPECT_FALSE(s.read("KX", "A", "k1"));
    EXPECT_EQ(s.read("KX", "A", "k2"), "2");
    s.removeSection("KX", "A");
    EXPECT_FALSE(s.read("KX", "A", "k2"));
    EXPECT_EQ(s.read("KX", "B", "k3"), "3");
    s.removeGroup("KX");
    // A new store shows that removeGroup reached disk and did not just clear memory.
    IniSettingsStore again(dir.path());
    EXPECT_FALSE(again.read("KX", "B", "k3"));
}

TEST(Settings, FlagsReadTolerantly)
{
    MemorySettingsStore s;
    // The default passed is true, so "maybe" reading as true does not show whether unknown text
    // gives the default or counts as set.
    const std::pair<const char*, bool> cases[] = {{"True", true}, {"-1", true}, {"1", true},
                                                  {"False", false}, {"0", false}, {"maybe", true}};
    for (auto [text, expected] : cases) {
        s.write("KX", "S", "F", text);
        EXPECT_EQ(s.getFlag("KX", "S", "F", true), expected) << text;
    }
    s.write("KX", "S", "N", "True");
    // Flag text read as an integer: "True" gives -1.
    EXPECT_EQ(s.getInt("KX", "S", "N", 0), -1);
    s.write("KX", "S", "N", "999");
    // 999 lies outside 0..255, so the default 5 is returned.
    EXPECT_EQ(s.getIntInRange("KX", "S", "N", 5, 0, 255), 5);
}

namespace {

// Parent folders are created first, and binary mode writes the text with no newline translation.
void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::filesystem::path& path)
{
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

} // namespace

// Sibling programs write plain Windows paths: only the escapes this program
// writes are undone, and every other backslash stays where it is.
TEST(Settings, BackslashesWithoutAKnownEscapeAreKept)
{
    // stored is the raw text after "InitDirX=" in the file; value is what get must return. "\x5D"
    // stays literal, while "\\" and "\r\n" are undone.
    const struct {
        const char* stored;
        const char* value;
    } cases[] = {
        {R"(C:\xml\Results)", R"(C:\xml\Results)"},
        {R"(C:\xfer)", R"(C:\xfer)"},
        {R"(C:\x5D\x3D)", R"(C:\x5D\x3D)"},
        {R"(D:\)", R"(D:\)"},
        {R"(a\\b)", R"(a\b)"},
        {R"(one\r\ntwo)", "one\r\ntwo"},
    };
    for (const auto& c : cases) {
        test::TempFolder dir;
        writeText(dir / "KX.ini", std::string("[XMLFolder]\nInitDirX=") + c.stored + "\n");
        IniSettingsStore s(dir.path());
        EXPECT_EQ(s.get("KX", "XMLFolder", "InitDirX", "?"), c.value) << c.stored;
        // None of these lines counts as unreadable.
        EXPECT_TRUE(s.takeReadProblems().empty()) << c.stored;
        // Written by this program, the value reads back the same.
        s.write("KX", "XMLFolder", "InitDirX", c.value);
        IniSettingsStore again(dir.path());
        EXPECT_EQ(again.get("KX", "XMLFolder", "InitDirX", "?"), c.value) << c.stored;
    }
}

// A file another program or the user wrote may hold lines this program cannot
// read: each file is reported with its first such line, what could be read is
// used, and the lines survive the next save untouched.
TEST(Settings, UnreadableLinesAreReportedAndKept)
{
    // line is the 1-based line of the first unreadable line that the report must name. A key
    // before any section header counts as unreadable.
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"[\\xZZ", 1},
        {"[Printer]\nHTMRow=#000000\n[\\xZZ\nHTMRow=#111111\n", 3},
        {"HTMRow=#222222\n[Printer]\nHTMRow=#000000\n", 1},
        {"[Printer]\nHTMRow=#000000\nno equals sign\n", 3},
    };
    for (const auto& c : cases) {
        test::TempFolder dir;
        writeText(dir / "RWT.ini", c.text);
        {
            IniSettingsStore s(dir.path());
            const std::string row = s.get("RWT", "Printer", "HTMRow", "#FFFFFF");
            // Either value is accepted because in the first case no Printer section can be read at
            // all.
            EXPECT_TRUE(row == "#000000" || row == "#FFFFFF") << c.text;
            const auto problems = s.takeReadProblems();
            ASSERT_EQ(problems.size(), 1u) << c.text;
            EXPECT_NE(problems[0].find((dir / "RWT.ini").string()), std::string::npos) << problems[0];
            EXPECT_NE(problems[0].find("at line " + std::to_string(c.line) + ":"), std::string::npos) << problems[0];
            // takeReadProblems hands the reports over once; a second call finds none.
            EXPECT_TRUE(s.takeReadProblems().empty());
            s.write("RWT", "Printer", "HTMCol", "#123456");
        }
        const std::string saved = readText(dir / "RWT.ini");
        std::istringstream original(c.text);
        for (std::string line; std::getline(original, line);) {
            // These two lines may be rewritten by the store in its own form; every other line, the
            // unreadable ones included, must appear unchanged.
            if (line == "[Printer]" || line == "HTMRow=#000000")
                continue;
            EXPECT_NE(saved.find(line + "\n"), std::string::npos) << "lost: " << line << "\nsaved:\n" << saved;
        }
        IniSettingsStore again(dir.path());
        EXPECT_EQ(again.get("RWT", "Printer", "HTMCol", ""), "#123456");
        // The kept unreadable line is reported again by the next store that reads the file.
        EXPECT_EQ(again.takeReadProblems().size(), 1u) << saved;
    }
}
