#pragma once
// The Printer Settings screen's values: each report's printer font, size and
// orientation, the score cards per page, the left margin, the text-editor and
// HTML table fonts, the HTML and movement-card colours and the scroll-page
// timings; the three paper presets and the three restores. Reading never
// removes anything stored: a value that cannot be read is shown as its
// default and named in the problems, and is only replaced when the user saves.

#include "platform/settings_store.h"

#include <string>
#include <vector>

namespace dormica::reports {

// One row of the screen: a report's "Set Font" button and its stored values.
struct PrinterRow {
    const char* caption;  // the button's caption
    const char* stem;     // "KX"/"Printer" keys stem + "Font", "FontSize", "Ort"
    int size[3];          // A4, A3, fan-fold preset sizes
    int orientation[3];   // 0 portrait, 1 landscape
};
const std::vector<PrinterRow>& printerRows();

enum class PaperPreset { A4 = 0, A3 = 1, FanFold = 2 };

struct FontChoice {
    std::string name;
    int size = 10;
    bool operator==(const FontChoice&) const = default;
};

struct PrinterSettings {
    struct Row {
        FontChoice font;
        int orientation = 0;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;  // one per printerRows()
    int scorecardsPerPage = 0;      // 0 "Auto", 1 "1"
    std::string leftMargin = "0.1"; // one of leftMarginChoices()
    FontChoice notePad{"Courier New", 10};
    FontChoice htmRanks{"Arial", 11};
    FontChoice htmNormal{"Arial", 11};
    std::string htmTable = "#FFFFFF", htmCol = "#FFFFFF", htmRow = "#FFFFFF", htmBgd = "#FFFFFF";
    std::string moveCardColor = "#96F5FF";
    int scrollLines = 2, scrollSpeed = 20, scrollWaitS = 15, scrollTimeS = 20;

    bool operator==(const PrinterSettings&) const = default;
};

// The screen's defaults (the A4 preset, the fonts and colours as first shown).
PrinterSettings defaultPrinterSettings();

struct LoadedPrinterSettings {
    PrinterSettings settings;
    std::vector<std::string> problems;  // stored values that could not be read
};
LoadedPrinterSettings loadPrinterSettings(const platform::SettingsStore& store);
void savePrinterSettings(platform::SettingsStore& store, const PrinterSettings& settings);

// "Set A4 Defaults", "Set A3 Defaults", "Set Fan-Fold Paper Defaults  (14.5 x 11 )":
// every row's font "Courier New" with the preset's size and orientation, the
// left margin 0.1 and score cards "Auto".
void applyPreset(PrinterSettings& settings, PaperPreset preset);
// "Restore Fonts": the HTML ranks font Arial 11, the normal font Arial 10.
void restoreFonts(PrinterSettings& settings);
// "Restore HTM Colors": the four HTML colours white, the movement cards #96F5FF.
void restoreColours(PrinterSettings& settings);
// "Restore Scroll defaults": 2 lines a step, speed 20, 20 s before scrolling, 20 s at least.
void restoreScroll(PrinterSettings& settings);

// The lists the screen offers.
const std::vector<std::string>& leftMarginChoices();  // "0", "0.1" .. "1.0"
std::vector<int> scrollLinesChoices();  // 1..5
std::vector<int> scrollSpeedChoices();  // 1..100
std::vector<int> scrollWaitChoices();   // 5..100 in fives
std::vector<int> scrollTimeChoices();   // 5..65 in fives

// A colour as stored: "#" and red, green and blue in two hexadecimal digits each.
std::string colourText(int red, int green, int blue);

inline constexpr const char* kRestoreFontsQuestion = "Restore the default Font values?";
inline constexpr const char* kRestoreColoursQuestion = "Restore the default HTM Color values?";
inline constexpr const char* kNonProportionalAdvice =
    "It is strongly recommended you use a nonproportional font eg Courier New or Lucida Console";

} // namespace dormica::reports
