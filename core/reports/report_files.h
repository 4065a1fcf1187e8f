#pragma once
// Where reports go and how a text report is prepared for a printer or a wall
// display: the report kinds with their file stems and print settings, the file
// names, the page-break marks of the paginator, and the self-scrolling page.

#include "platform/result.h"
#include "platform/settings_store.h"
#include "reports/report_writer.h"
#include "shell/shell_state.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::reports {

enum class ReportKind {
    Ranks,
    Travellers,
    Scorecards,
    Matchpoints,
    Frequencies,
    Movement,
    StartLineup,
    Ticket,
    History,
    ClubPrint,
    Certificates,  // masterpoint certificates ("MasterPoints.txt")
};

struct KindInfo {
    ReportKind kind;
    const char* caption;      // the Reports screen's option
    const char* fileStem;     // "Ticket"/"ClubPrint" are completed by reportFileName
    const char* printStem;    // "Printer" keys: stem + "Font", "FontSize", "Ort"
    int fontSize;
    int orientation;          // 0 portrait, 1 landscape
    bool paginated;
};

const std::vector<KindInfo>& reportKinds();
const KindInfo& kindInfo(ReportKind kind);

struct PrintValues {
    std::string font = "Courier New";
    int size = 10;
    int orientation = 0;  // 0 portrait, 1 landscape
};
// The kind's stored print settings ("KX"/"Printer"); Club Print is fixed.
PrintValues printValues(const platform::SettingsStore& settings, ReportKind kind);

// The HTML colours loaded at start-up and the table fonts, read now ("RWT"/"Printer").
HtmlStyle htmlStyle(const shell::ShellState& state, const platform::SettingsStore& settings);

// The event date dd/mm/yyyy as "yyyy-mm-dd", or "0000-00-00" when it is not a
// valid date of that form, so that no separator of the date reaches a file name.
std::string fileDate(std::string_view eventDate);

// Reports folder + stem + event number + extension (".txt", ".htm", ".csv", ".xls").
std::filesystem::path reportFileName(const std::filesystem::path& reportsFolder, ReportKind kind, int eventNumber,
                                     std::string_view extension, std::string_view eventDate = {},
                                     int sessionIndex = 0, bool vouchers = false);

// FilePaginate on the lines of a text report: lines of 80 full stops (a place
// where a page may end) and 80 commas (a page must end) are marks; the marks
// chosen as page breaks stay as lines of 80 full stops, the others disappear.
// `linesPerPage` is what the printer's page holds in the report's font.
std::vector<std::string> paginate(const std::vector<std::string>& lines, int linesPerPage);
// The same on a file, rewritten by writing a new file beside it and renaming it
// over the report; an empty file is left untouched.
Result<void> filePaginate(const std::filesystem::path& file, int linesPerPage);

// The text of a file as lines, CR removed; no last empty line for a final LF.
std::vector<std::string> splitLines(std::string_view text);

struct ScrollSettings {
    int speed = 20;     // "ScrollSpeed": ms per step
    int lines = 2;      // "ScrollLines": pixels per step
    int waitSeconds = 15;
};
ScrollSettings scrollSettings(const platform::SettingsStore& settings);

// The text made safe inside a JavaScript string that is put into innerHTML:
// HTML-escaped first, then backslash, apostrophe, line feed; CR dropped.
std::string scrollText(std::string_view text);
// The scroll page for a text report. Without `scroll` the page only reloads
// itself every 25 seconds (the live-results display).
std::string scrollPage(std::string_view reportText, bool scroll, const ScrollSettings& settings);

struct ScrollResult {
    std::filesystem::path scrollFile;
    bool folderRestored = false;  // the stored folder was gone and has been cleared
};
// WriteJavaScript: reads the text report, writes "ScrollFile.htm" in the scroll
// folder ("RWT"/"Bridgemate"/"ScrollFolder", else the reports folder) and copies
// it over the report file.
Result<ScrollResult> writeJavaScript(const std::filesystem::path& reportFile, bool scroll,
                                     platform::SettingsStore& settings,
                                     const std::filesystem::path& reportsFolder);
inline constexpr const char* kScrollFolderGone = "Designated ScrollFile Location no longer exists\rRestored to default";

} // namespace dormica::reports
