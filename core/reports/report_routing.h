#pragma once
// Where a finished report goes. The Reports screen's four buttons ("Display On
// Screen", "Send To Printer", "Printer Preview", "Scroll Report") all run one
// routine: refuse what cannot be reported, pick the file name and format from
// the destination, have the report written, prepare it for the printer or the
// wall display, and hand the file to its destination. The destinations
// themselves (windows, the printer, the desktop's opener) are behind
// ReportDestination, so the routine runs the same under the screen, the tests
// and anything else that prints.

#include "platform/result.h"
#include "platform/settings_store.h"
#include "reports/report_files.h"
#include "reports/report_writer.h"
#include "shell/user_interaction.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::reports {

// Which button was pressed: Display uses the "Print To" choice.
enum class RouteFlag { Display, LinePrint, Preview, Scroll };

// The "Print To" choices of "Display On Screen" ("PDF File": the text report
// turned into a PDF and opened with the desktop's PDF viewer).
enum class PrintTo { Notepad, WebTable, WebText, CsvFile, ExcelFile, PdfFile };
// The captions in the order the screen lists them.
const std::vector<std::string>& printToCaptions();
// The choice with that caption; Notepad for an unknown one.
PrintTo printToFromCaption(std::string_view caption);

// PrintTXTFile's modes.
enum class PrintMode { LinePrinter = 1, Preview = 2, PlainText = 3, Pdf = 4 };

struct PrintJob {
    std::filesystem::path file;
    PrintMode mode = PrintMode::LinePrinter;
    PrintValues values;             // the report's font, size and orientation
    double leftMarginInches = 0.1;  // "RWT"/"Printer"/"LeftMargin"
};

// What the program does with a finished report file. Implemented by the screens
// with windows, the printer and the desktop's opener; by the tests with a record.
class ReportDestination {
public:
    virtual ~ReportDestination() = default;
    // PrintTXTFile: the line printer (a line of 80 full stops starts a new page)
    // or the print preview of the file laid out on the printer's page.
    virtual void printFile(const PrintJob& job) = 0;
    // Lines of the report's font the printer's page holds (PrinterLinesPerPage).
    virtual int linesPerPage(const PrintValues& values) = 0;
    // The report browser window (an HTML report as a page).
    virtual void openBrowser(const std::filesystem::path& file) = 0;
    // A text report shown as it is in the report browser window ("Web Text").
    virtual void webText(const std::filesystem::path& file) = 0;
    // The system browser ("PC Browser" set); false when nothing could open it.
    virtual bool openPcBrowser(const std::filesystem::path& file) = 0;
    // The file's associated application (CSV, spreadsheet, PDF); failures are silent.
    virtual void openFile(const std::filesystem::path& file) = 0;
    // The program's text window in "NotePadFont"/"NotePadFontSize".
    virtual void openNotepad(const std::filesystem::path& file) = 0;
    // The self-scrolling page in a window that runs its script; false when
    // nothing could open it.
    virtual bool openScroller(const std::filesystem::path& file) = 0;
};

// A destination that is only the file itself: the report is written (each
// write atomic, beside the file and renamed into place) and left where the
// request named it; nothing is opened or printed. The command line's reports.
class FileDestination final : public ReportDestination {
public:
    void printFile(const PrintJob&) override {}
    int linesPerPage(const PrintValues&) override { return 0; }
    void openBrowser(const std::filesystem::path&) override {}
    void webText(const std::filesystem::path&) override {}
    bool openPcBrowser(const std::filesystem::path&) override { return true; }
    void openFile(const std::filesystem::path&) override {}
    void openNotepad(const std::filesystem::path&) override {}
    bool openScroller(const std::filesystem::path&) override { return true; }
};

// One press of a button on the Reports screen.
struct RouteRequest {
    ReportKind kind = ReportKind::Ranks;
    RouteFlag flag = RouteFlag::Display;
    PrintTo printTo = PrintTo::Notepad;
    // Position in the Session list: for a multi-session combination 0 is "All"
    // and n is session n; otherwise the list holds only the event's session (0).
    int sessionIndex = 0;
    bool multiSession = false;
    bool sessionMovementsSet = false;  // the event's line movements (LinesSet)
    bool suitOrder = false;            // "Travellers / Suit-Declarer Order "
    bool playOrder = false;            // "Travellers / Play Order "
    bool vouchers = false;             // "Travenor Vouchers" (the Ticket's file stem)
    int eventNumber = 0;
    std::string eventDate;             // dd/mm/yyyy, for the club-print file name
    std::filesystem::path reportsFolder;
    // The file to write in place of the reports folder's name for the report.
    // For "PDF File" it names the PDF; the text it is made from is written
    // beside it (the name + ".txt") and removed once the PDF exists.
    std::filesystem::path outFile;
};

// What the report routine is asked to write.
struct ReportJob {
    std::filesystem::path file;
    FileType fileType = FileType::Text;
    Mode mode = Mode::Text;
    bool linePrint = false;  // write the soft and hard page-break marks
};
// Writes the report file; an error is reported by the routing and ends it.
using WriteReport = std::function<Result<void>(const ReportJob& job)>;

struct RouteOutcome {
    bool written = false;    // the report file was written
    bool paginated = false;  // page breaks were chosen for the printer
    ReportJob job;           // file name, FileType and mode chosen
    std::filesystem::path file;  // the finished report: job.file, or the PDF made from it
};

// Display_Click. Messages and the "ALL sessions" question go through `ui`; the
// print settings ("KX"/"Printer") and the scroll settings are read from `settings`.
RouteOutcome routeReport(const RouteRequest& request, const WriteReport& write, ReportDestination& destination,
                         shell::UserInteraction& ui, platform::SettingsStore& settings);

// The refusals before anything is written: whether the report may go ahead.
Result<void> checkRoute(const RouteRequest& request);
// Whether a printed report of this kind has its page breaks chosen for the printer.
bool paginatedForPrinting(ReportKind kind, int scorecardsPerPage);

inline constexpr const char* kBothTravellerOrders = "Travellers Suit and Play Order cannot both be set";
inline constexpr const char* kSessionMovementsNotSet =
    "Please set Session Line Movements. Only Session 1 results currently available";
inline constexpr const char* kPrintAllSessions = "Do you really want to print for **ALL** Sessions!?";
inline constexpr const char* kNoEntries = "No entries in Display File!";

} // namespace dormica::reports
