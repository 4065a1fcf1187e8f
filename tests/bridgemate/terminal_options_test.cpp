// The terminal options: the screen's and the writer's defaults, club and
// national defaults, the PIN, and the Settings row in a real database.

#include "bridgemate/control_schema.h"
#include "bridgemate/session_export.h"
#include "bridgemate/terminal_options.h"
#include "platform/ini_settings_store.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <sys/stat.h>

using namespace dormica;
using namespace dormica::bridgemate;

namespace {

// Reads the one `Settings` row into column → text, going over the schema's column list. A column
// the row lacks shows as `<missing>` and a NULL as `<null>`, so either shows up in comparisons.
// `count` checks that there is exactly one row.
std::map<std::string, std::string> settingsRowOf(const std::filesystem::path& file)
{
    std::map<std::string, std::string> out;
    auto db = platform::openSqliteDatabase(file, platform::DbOpenMode::ReadOnly);
    EXPECT_TRUE(db.ok());
    int count = 0;
    EXPECT_TRUE((*db)->query("SELECT * FROM [Settings]", {}, [&](const platform::DbRow& r) {
                         ++count;
                         for (const auto& c : findTable("Settings")->columns) {
                             const int i = r.column(c.name);
                             out[c.name] = i < 0 ? "<missing>" : r.isNull(i) ? "<null>" : *r.text(i);
                         }
                         return true;
                     }).ok());
    EXPECT_EQ(count, 1);
    return out;
}

} // namespace

TEST(TerminalOptions, EveryKeyWithAColumnNamesARealColumnAndEveryColumnIsFilled)
{
    // These four columns are written without an option key, so they start out counted as filled.
    std::set<std::string> filled{"HandRecordValidation", "IntermediateResults", "ShowPairNumbers",
                                 "BM2NumberEntryPreloadValues"};
    for (const auto& o : terminalOptions())
        if (!o.column.empty()) {
            // Every option with a column must name a real `Settings` column; then every schema
            // column must be covered by an option or by the four above.
            EXPECT_NE(findColumn("Settings", o.column), nullptr) << o.key;
            filled.insert(o.column);
        }
    for (const auto& c : findTable("Settings")->columns)
        EXPECT_TRUE(filled.count(c.name)) << c.name;
}

TEST(TerminalOptions, ScreenClubAndNationalDefaults)
{
    platform::MemorySettingsStore s;
    // Nothing is stored yet, so these are the screen's defaults.
    auto shown = loadOptions(s, "1234");
    // Never stored: the screen ticks these three, restoring club defaults unticks them.
    auto club = loadClubDefaults(s, "1234");
    for (const char* key : {"BoardOrder", "ShowResults", "ShowPercentage"}) {
        EXPECT_EQ(shown[key], "1") << key;
        EXPECT_EQ(club[key], "0") << key;
    }
    EXPECT_EQ(club["BM2AutoShowScoreRecap"], "1");
    // `BMLetters` is not among the club defaults.
    EXPECT_EQ(club.count("BMLetters"), 0u);
    EXPECT_EQ(shown["BM2PINcode"], "1234");
    EXPECT_EQ(shown["AutopoweroffTime"], "20");

    // National defaults for a Butler event: no percentage, ranking left as it was.
    shown["BM2Ranking"] = "2";
    // A Butler event turns the percentage off and leaves the ranking at the value set just before;
    // the power-off time changes to 25.
    applyNationalDefaults(shown, shell::ScoringMethod::ButlerF, false, "1234");
    EXPECT_EQ(shown["ShowPercentage"], "0");
    EXPECT_EQ(shown["BM2Ranking"], "2");
    EXPECT_EQ(shown["AutopoweroffTime"], "25");
    // A pairs event turns the percentage on and sets the ranking to 1.
    applyNationalDefaults(shown, shell::ScoringMethod::Pairs, false, "1234");
    EXPECT_EQ(shown["ShowPercentage"], "1");
    EXPECT_EQ(shown["BM2Ranking"], "1");

    // Stored club defaults come back; a value the control would not take gives its default.
    shown["GroupSections"] = "1";
    storeClubDefaults(s, shown);
    // 9 is out of range for this key, so loading falls back to its default of 0.
    s.write("KX", "ClubSettings", "BM2ResultsOverview", "9");
    club = loadClubDefaults(s, "1234");
    EXPECT_EQ(club["GroupSections"], "1");
    EXPECT_EQ(club["BM2ResultsOverview"], "0");
}

TEST(TerminalOptions, SettingsRowFromTheOptionsWithTheWritersDefaults)
{
    test::TempFolder dir;
    platform::MemorySettingsStore s;
    test::ScriptedInteraction ui;
    auto values = loadOptions(s, "4711");
    // Three changed values, one of them a non-yes/no value of 2, which must reach the row
    // unchanged.
    values["LeadCard"] = "0";
    values["AutopoweroffTime"] = "35";
    values["BM2ShowPlayerNames"] = "2";
    saveOptions(s, values);
    s.removeKey("KX", "Settings", "ShowOwnResult");    // writer default 1, screen default 0
    s.removeKey("KX", "Settings", "BM2ScoreRecap");    // writer default 0, screen default 1
    auto db = createControlDatabase(dir / "a.bws");
    ASSERT_TRUE(db.ok());
    // Writing twice must still leave exactly one row, which `settingsRowOf` checks.
    ASSERT_TRUE(writeSettingsTable(**db, s, "4711", ui).ok());
    ASSERT_TRUE(writeSettingsTable(**db, s, "4711", ui).ok());  // still one row
    (*db)->close();
    auto row = settingsRowOf(dir / "a.bws");
    const std::map<std::string, std::string> expected{
        {"LeadCard", "0"},           {"AutopoweroffTime", "35"},  {"BM2ShowPlayerNames", "2"},
        {"ShowOwnResult", "-1"},     {"BM2ScoreRecap", "0"},      {"BoardOrderVerification", "-1"},
        {"BM2PINcode", "4711"},      {"HandRecordValidation", "-1"}, {"IntermediateResults", "0"},
        {"ShowPairNumbers", "-1"},   {"BM2NumberEntryPreloadValues", "-1"}, {"VerificationTime", "1"}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(row[column], value) << column;
    // No column may be left NULL, including columns with no option behind them.
    for (const auto& [column, value] : row)
        EXPECT_NE(value, "<null>") << column;
    EXPECT_TRUE(ui.errors.empty());
}

TEST(TerminalOptions, AValueThatCannotBeConvertedResetsTheOptionsNamingTheKey)
{
    test::TempFolder dir;
    platform::MemorySettingsStore s;
    test::ScriptedInteraction ui;
    // A value that cannot be converted to a number, next to a valid club setting.
    s.write("KX", "Settings", "MaximumResults", "lots");
    s.write("KX", "ClubSettings", "LeadCard", "1");
    auto db = createControlDatabase(dir / "a.bws");
    ASSERT_TRUE(db.ok());
    EXPECT_FALSE(writeSettingsTable(**db, s, "4711", ui).ok());
    // Exactly one error is shown, and it names the key. Only that key is removed from `Settings`;
    // the club setting is kept.
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find("MaximumResults"), std::string::npos);
    EXPECT_FALSE(s.read("KX", "Settings", "MaximumResults"));
    EXPECT_TRUE(s.read("KX", "ClubSettings", "LeadCard"));
}

TEST(TerminalOptions, ALockedDatabaseIsReportedAndTheSettingsAreKept)
{
    test::TempFolder dir;
    platform::MemorySettingsStore s;
    test::ScriptedInteraction ui;
    s.write("KX", "Settings", "LeadCard", "1");
    auto db = createControlDatabase(dir / "a.bws");
    ASSERT_TRUE(db.ok());
    auto other = platform::openSqliteDatabase(dir / "a.bws", platform::DbOpenMode::ReadWrite);
    // A second connection holds an exclusive transaction, so the settings write finds the database
    // locked.
    ASSERT_TRUE((*other)->beginExclusive().ok());
    auto r = writeSettingsTable(**db, s, "4711", ui);
    ASSERT_FALSE(r.ok());
    // The error is recognised as a lock, one message is shown, and the stored settings are not
    // reset.
    EXPECT_TRUE(platform::isLocked(r.error()));
    EXPECT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(s.read("KX", "Settings", "LeadCard"), "1");
}

TEST(TerminalOptions, ThePinIsMadeOnceAndKeptInAnOwnerOnlyFile)
{
    test::TempFolder dir;
    std::string pin;
    {
        platform::IniSettingsStore s(dir.path());
        // The PIN is four digits and is the same on a second call and from a fresh store on the
        // same folder, so it is made once and then read back.
        pin = installationPin(s, "KX");
        EXPECT_EQ(pin.size(), 4u);
        EXPECT_TRUE(std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; }));
        EXPECT_EQ(installationPin(s, "KX"), pin);
    }
    platform::IniSettingsStore again(dir.path());
    EXPECT_EQ(installationPin(again, "KX"), pin);
    // Each file in the settings folder must have no group or other permission bits (mode & 077 ==
    // 0).
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        struct stat st {};
        ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << e.path();
    }
}
