/*
 * Loads, saves and resets the printer and HTML display settings kept in a SettingsStore, under the
 * groups kKX and kRWT, each in the "Printer" section. printerRows gives each report row its key
 * stem plus a size and orientation for each paper preset. loadPrinterSettings starts from
 * defaultPrinterSettings and overlays stored values through Reader, which records a message for
 * each unusable value. savePrinterSettings writes back the same keys that are read, and the
 * restore functions reset one group of fields at a time.
 */
#include "reports/printer_settings.h"

#include "shell/text_format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace dormica::reports {

namespace {

constexpr const char* kKX = "KX";
constexpr const char* kRWT = "RWT";
constexpr const char* kPrinter = "Printer";

// The range includes both ends: steps(5, 65, 5) gives 5, 10 up to 65, thirteen values.
std::vector<int> steps(int first, int last, int step)
{
    std::vector<int> out;
    for (int v = first; v <= last; v += step)
        out.push_back(v);
    return out;
}

// Reads the stored values one by one; a value stored in a form that cannot be
// used keeps the default and is named.
struct Reader {
    // Both members are references, so a Reader must not outlive the store or the problem list it
    // fills.
    const platform::SettingsStore& store;
    std::vector<std::string>& problems;

    std::string text(const char* group, const std::string& key, const std::string& fallback) const
    {
        const auto v = store.read(group, kPrinter, key);
        // A missing or all-blank value falls back silently; any other value is returned trimmed.
        return v && !shell::trimSpaces(*v).empty() ? shell::trimSpaces(*v) : fallback;
    }
    int number(const char* group, const std::string& key, int fallback, int low, int high) const
    {
        const auto v = store.read(group, kPrinter, key);
        // A missing key is silent; a value that is present but not an integer, or outside
        // low..high, is reported.
        if (!v)
            return fallback;
        const auto n = shell::parseInteger(*v);
        if (!n || *n < low || *n > high) {
            problems.push_back("Printer setting " + key + " (" + *v + ") is not usable: the default " +
                               std::to_string(fallback) + " is shown");
            return fallback;
        }
        return static_cast<int>(*n);
    }
    // A value that must be one of a list: the default otherwise (not a problem:
    // the screen simply shows the list's default).
    int choice(const char* group, const std::string& key, int fallback, const std::vector<int>& list,
               int otherwise) const
    {
        // The wide range means only a non-integer or a huge value is reported. A whole number not
        // in the list falls to `otherwise` silently: a stored ScrollWaitS of 7 becomes 20.
        const int v = number(group, key, fallback, -1000000, 1000000);
        return std::find(list.begin(), list.end(), v) != list.end() ? v : otherwise;
    }
    std::string colour(const std::string& key, const std::string& fallback) const
    {
        const std::string v = text(kRWT, key, fallback);
        // Exactly '#' and six hex digits, in either case, are accepted. A missing value takes the
        // fallback, which is then checked like any stored one.
        const bool ok = v.size() == 7 && v[0] == '#' &&
                        std::all_of(v.begin() + 1, v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!ok) {
            problems.push_back("Printer setting " + key + " (" + v + ") is not a colour: " + fallback + " is shown");
            return fallback;
        }
        return v;
    }
};

} // namespace

const std::vector<PrinterRow>& printerRows()
{
    // Each row's size and orientation lists hold one entry per paper preset, indexed by the
    // PaperPreset value. The rows' positions must match s.rows, while stored keys use the stem.
    static const std::vector<PrinterRow> rows = {
        {"Ranks", "Ranks", {11, 11, 14}, {0, 1, 0}},
        {"Travellers", "Boards", {9, 10, 10}, {1, 1, 0}},
        {"Scorecards", "ScoreCards", {9, 11, 14}, {1, 1, 0}},
        {"Matchpoints", "Match", {9, 11, 14}, {1, 1, 0}},
        {"Frequencies", "Freqs", {10, 11, 14}, {1, 1, 0}},
        {"Start Lineup", "Start", {11, 11, 12}, {1, 1, 0}},
        {"Free Ticket", "Free", {12, 12, 13}, {0, 1, 0}},
        {"History", "History", {10, 12, 14}, {1, 1, 0}},
    };
    return rows;
}

PrinterSettings defaultPrinterSettings()
{
    PrinterSettings s;
    // The rows are sized first; applyPreset resizes as well.
    s.rows.resize(printerRows().size());
    applyPreset(s, PaperPreset::A4);
    return s;
}

LoadedPrinterSettings loadPrinterSettings(const platform::SettingsStore& store)
{
    LoadedPrinterSettings out;
    PrinterSettings& s = out.settings;
    // Defaults come first, so every fallback Reader is given is the A4 preset or PrinterSettings'
    // own initial value.
    s = defaultPrinterSettings();
    // Reader appends to out.problems, so its messages are returned with the settings.
    const Reader r{store, out.problems};
    for (std::size_t i = 0; i < printerRows().size(); ++i) {
        const std::string stem = printerRows()[i].stem;
        auto& row = s.rows[i];
        row.font.name = r.text(kKX, stem + "Font", row.font.name);
        row.font.size = r.number(kKX, stem + "FontSize", row.font.size, 4, 72);
        row.orientation = r.number(kKX, stem + "Ort", row.orientation, 0, 1);
    }
    // Unlike the row fields, this fallback is a literal 0 and only 0 or 1 is accepted.
    s.scorecardsPerPage = r.number(kKX, "ScorecardsPerPage", 0, 0, 1);
    // The margin must match a listed choice exactly as text: "0.10" or "1" is rejected and
    // reported.
    const std::string margin = r.text(kRWT, "LeftMargin", s.leftMargin);
    const auto& margins = leftMarginChoices();
    if (std::find(margins.begin(), margins.end(), margin) != margins.end())
        s.leftMargin = margin;
    else
        out.problems.push_back("Printer setting LeftMargin (" + margin + ") is not usable: 0.1 is shown");
    s.notePad = {r.text(kRWT, "NotePadFont", s.notePad.name), r.number(kRWT, "NotePadFontSize", s.notePad.size, 4, 72)};
    s.htmRanks = {r.text(kRWT, "HTMRanksFont", s.htmRanks.name),
                  r.number(kRWT, "HTMRanksFontSize", s.htmRanks.size, 4, 72)};
    s.htmNormal = {r.text(kRWT, "HTMNormalFont", s.htmNormal.name),
                   r.number(kRWT, "HTMNormalFontSize", s.htmNormal.size, 4, 72)};
    s.htmTable = r.colour("HTMTable", s.htmTable);
    s.htmCol = r.colour("HTMCol", s.htmCol);
    s.htmRow = r.colour("HTMRow", s.htmRow);
    s.htmBgd = r.colour("HTMBgd", s.htmBgd);
    s.moveCardColor = r.colour("MoveCardColor", s.moveCardColor);
    // A scroll value outside its list shows the screen's default. A delay
    // never saved is the 15 seconds the scroll page uses.
    s.scrollLines = r.choice(kRWT, "ScrollLines", 2, scrollLinesChoices(), 2);
    s.scrollSpeed = r.choice(kRWT, "ScrollSpeed", 20, scrollSpeedChoices(), 20);
    // A missing delay gives 15, which is in the list and kept; a stored 12 is not in the list and
    // gives 20.
    s.scrollWaitS = r.choice(kRWT, "ScrollWaitS", 15, scrollWaitChoices(), 20);
    s.scrollTimeS = r.choice(kRWT, "ScrollTimeS", 20, scrollTimeChoices(), 20);
    return out;
}

void savePrinterSettings(platform::SettingsStore& store, const PrinterSettings& s)
{
    // Writing stops at the shorter of printerRows and s.rows.
    for (std::size_t i = 0; i < printerRows().size() && i < s.rows.size(); ++i) {
        const std::string stem = printerRows()[i].stem;
        store.write(kKX, kPrinter, stem + "Font", s.rows[i].font.name);
        store.write(kKX, kPrinter, stem + "FontSize", std::to_string(s.rows[i].font.size));
        store.write(kKX, kPrinter, stem + "Ort", std::to_string(s.rows[i].orientation));
    }
    store.write(kKX, kPrinter, "ScorecardsPerPage", std::to_string(s.scorecardsPerPage));
    store.write(kRWT, kPrinter, "LeftMargin", s.leftMargin);
    // The name is written under the key and the size under the key plus "Size", the same names
    // loadPrinterSettings reads, such as "NotePadFontSize".
    auto font = [&store](const char* key, const FontChoice& f) {
        store.write(kRWT, kPrinter, key, f.name);
        store.write(kRWT, kPrinter, std::string(key) + "Size", std::to_string(f.size));
    };
    font("NotePadFont", s.notePad);
    font("HTMRanksFont", s.htmRanks);
    font("HTMNormalFont", s.htmNormal);
    store.write(kRWT, kPrinter, "HTMTable", s.htmTable);
    store.write(kRWT, kPrinter, "HTMCol", s.htmCol);
    store.write(kRWT, kPrinter, "HTMRow", s.htmRow);
    store.write(kRWT, kPrinter, "HTMBgd", s.htmBgd);
    store.write(kRWT, kPrinter, "MoveCardColor", s.moveCardColor);
    store.write(kRWT, kPrinter, "ScrollLines", std::to_string(s.scrollLines));
    store.write(kRWT, kPrinter, "ScrollSpeed", std::to_string(s.scrollSpeed));
    store.write(kRWT, kPrinter, "ScrollWaitS", std::to_string(s.scrollWaitS));
    store.write(kRWT, kPrinter, "ScrollTimeS", std::to_string(s.scrollTimeS));
}

void applyPreset(PrinterSettings& s, PaperPreset preset)
{
    // The preset is used as a direct index into each row's three sizes and orientations.
    const auto p = static_cast<std::size_t>(preset);
    s.rows.resize(printerRows().size());
    for (std::size_t i = 0; i < printerRows().size(); ++i)
        s.rows[i] = {{"Courier New", printerRows()[i].size[p]}, printerRows()[i].orientation[p]};
    s.leftMargin = "0.1";
    s.scorecardsPerPage = 0;
}

void restoreFonts(PrinterSettings& s)
{
    s.htmRanks = {"Arial", 11};
    s.htmNormal = {"Arial", 10};
}

void restoreColours(PrinterSettings& s)
{
    s.htmTable = s.htmCol = s.htmRow = s.htmBgd = "#FFFFFF";
    s.moveCardColor = "#96F5FF";
}

void restoreScroll(PrinterSettings& s)
{
    s.scrollLines = 2;
    s.scrollSpeed = 20;
    s.scrollWaitS = 20;
    s.scrollTimeS = 20;
}

const std::vector<std::string>& leftMarginChoices()
{
    static const std::vector<std::string> list = {"0",   "0.1", "0.2", "0.3", "0.4", "0.5",
                                                  "0.6", "0.7", "0.8", "0.9", "1.0"};
    return list;
}

std::vector<int> scrollLinesChoices() { return steps(1, 5, 1); }
std::vector<int> scrollSpeedChoices() { return steps(1, 100, 1); }
std::vector<int> scrollWaitChoices() { return steps(5, 100, 5); }
std::vector<int> scrollTimeChoices() { return steps(5, 65, 5); }

std::string colourText(int red, int green, int blue)
{
    // Eight bytes hold '#', six hex digits and the terminator. Clamping keeps each part to two
    // digits: (300, -5, 128) gives "#FF0080".
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", std::clamp(red, 0, 255), std::clamp(green, 0, 255),
                  std::clamp(blue, 0, 255));
    return buf;
}

} // namespace dormica::reports
