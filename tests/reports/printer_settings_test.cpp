// The Printer Settings values: what the screen shows when nothing is stored,
// the presets and restores, values outside their lists, and reading values
// that cannot be used without losing anything stored.

#include "platform/settings_store.h"
#include "reports/printer_settings.h"
#include "reports/report_files.h"

#include <gtest/gtest.h>

namespace dormica::reports {
namespace {

TEST(PrinterSettings, NothingStoredShowsTheA4Defaults)
{
    platform::MemorySettingsStore store;
    const auto loaded = loadPrinterSettings(store);
    EXPECT_TRUE(loaded.problems.empty());
    const auto& s = loaded.settings;
    ASSERT_EQ(s.rows.size(), 8u);
    EXPECT_EQ(s.rows[1], (PrinterSettings::Row{{"Courier New", 9}, 1}));  // Travellers
    EXPECT_EQ(s.rows[6], (PrinterSettings::Row{{"Courier New", 12}, 0})); // Free Ticket
    EXPECT_EQ(s.htmRanks, (FontChoice{"Arial", 11}));
    EXPECT_EQ(s.htmNormal, (FontChoice{"Arial", 11}));
    EXPECT_EQ(s.moveCardColor, "#96F5FF");
    EXPECT_EQ(s.scrollWaitS, 15);  // what the scroll page uses while never saved
}

TEST(PrinterSettings, PresetsAndRestores)
{
    PrinterSettings s = defaultPrinterSettings();
    s.leftMargin = "0.5";
    s.scorecardsPerPage = 1;
    applyPreset(s, PaperPreset::A3);
    EXPECT_EQ(s.rows[0], (PrinterSettings::Row{{"Courier New", 11}, 1}));  // Ranks landscape on A3
    EXPECT_EQ(s.rows[7], (PrinterSettings::Row{{"Courier New", 12}, 1}));
    EXPECT_EQ(s.leftMargin, "0.1");
    EXPECT_EQ(s.scorecardsPerPage, 0);
    applyPreset(s, PaperPreset::FanFold);
    for (const auto& row : s.rows)
        EXPECT_EQ(row.orientation, 0);
    EXPECT_EQ(s.rows[5].font.size, 12);
    s.htmRanks = {"Tahoma", 8};
    restoreFonts(s);
    EXPECT_EQ(s.htmRanks, (FontChoice{"Arial", 11}));
    EXPECT_EQ(s.htmNormal, (FontChoice{"Arial", 10}));
    s.htmCol = "#123456";
    s.moveCardColor = "#000000";
    restoreColours(s);
    EXPECT_EQ(s.htmCol, "#FFFFFF");
    EXPECT_EQ(s.moveCardColor, "#96F5FF");
    s.scrollLines = 5;
    restoreScroll(s);
    EXPECT_EQ(std::vector<int>({s.scrollLines, s.scrollSpeed, s.scrollWaitS, s.scrollTimeS}),
              std::vector<int>({2, 20, 20, 20}));
    EXPECT_EQ(colourText(150, 245, 255), "#96F5FF");
}

// Saved, the values are what the reports then print with.
TEST(PrinterSettings, SavedValuesAreReadBackAndUsedByTheReports)
{
    platform::MemorySettingsStore store;
    PrinterSettings s = defaultPrinterSettings();
    s.rows[3] = {{"Lucida Console", 13}, 0};
    s.htmTable = "#102030";
    s.scrollWaitS = 45;
    savePrinterSettings(store, s);
    EXPECT_EQ(loadPrinterSettings(store).settings, s);
    const auto printed = printValues(store, ReportKind::Matchpoints);
    EXPECT_EQ(printed.font, "Lucida Console");
    EXPECT_EQ(printed.size, 13);
    EXPECT_EQ(printed.orientation, 0);
    EXPECT_EQ(scrollSettings(store).waitSeconds, 45);
}

// A scroll value outside its list shows the list's default; a value that
// cannot be read at all is named, shown as its default, and left stored as
// it was: opening the screen removes nothing.
TEST(PrinterSettings, UnusableValuesShowDefaultsAndStayStored)
{
    platform::MemorySettingsStore store;
    store.write("RWT", "Printer", "ScrollWaitS", "7");
    store.write("RWT", "Printer", "ScrollLines", "9");
    store.write("KX", "Printer", "RanksFontSize", "big");
    store.write("RWT", "Printer", "HTMCol", "teal");
    store.write("RWT", "Printer", "HTMRow", "#ABCDEF");
    store.write("RWT", "Printer", "NotePadFont", "Consolas");
    const auto loaded = loadPrinterSettings(store);
    EXPECT_EQ(loaded.settings.scrollWaitS, 20);
    EXPECT_EQ(loaded.settings.scrollLines, 2);
    EXPECT_EQ(loaded.settings.rows[0].font.size, 11);
    EXPECT_EQ(loaded.settings.htmCol, "#FFFFFF");
    EXPECT_EQ(loaded.settings.htmRow, "#ABCDEF");
    EXPECT_EQ(loaded.settings.notePad.name, "Consolas");
    EXPECT_EQ(loaded.problems.size(), 2u);
    EXPECT_EQ(store.get("KX", "Printer", "RanksFontSize", ""), "big");
    EXPECT_EQ(store.get("RWT", "Printer", "HTMCol", ""), "teal");
    EXPECT_EQ(store.get("RWT", "Printer", "NotePadFont", ""), "Consolas");
}

} // namespace
} // namespace dormica::reports
