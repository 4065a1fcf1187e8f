#pragma once
// Where the Reports screen's files go on the desktop: the report browser
// window, the program's text window, the desktop's opener (system browser,
// spreadsheet, PDF viewer, the scroll page), the printer and its preview.

#include "reports/report_routing.h"

#include <QFont>
#include <QStringList>

#include <filesystem>
#include <functional>

class QPrinter;

namespace dormica::gui {

class Navigator;

class DesktopDestination : public reports::ReportDestination {
public:
    explicit DesktopDestination(Navigator& navigator);

    void printFile(const reports::PrintJob& job) override;
    int linesPerPage(const reports::PrintValues& values) override;
    void openBrowser(const std::filesystem::path& file) override;
    void webText(const std::filesystem::path& file) override;
    bool openPcBrowser(const std::filesystem::path& file) override;
    void openFile(const std::filesystem::path& file) override;
    void openNotepad(const std::filesystem::path& file) override;
    bool openScroller(const std::filesystem::path& file) override;

    // Opens a file with the desktop's associated application; false when nothing opened it.
    std::function<bool(const std::filesystem::path&)> opener;
    // The printer dialog before line printing; false when it was cancelled.
    std::function<bool(QPrinter& printer)> choosePrinter;

private:
    void showInBrowser(const std::filesystem::path& file, bool html);

    Navigator& m_nav;
};

// The report font as the line printer uses it: bold, in the report's face and size.
QFont printerFont(const reports::PrintValues& values);
// The printer set to the report's orientation (0 portrait, 1 landscape).
void setOrientation(QPrinter& printer, int orientation);
// PrinterLinesPerPage: the printable height over the height of a line of the
// report's font on that printer, rounded.
int printerLinesPerPage(QPrinter& printer, const reports::PrintValues& values);
// The line printer: each line at the left margin, one below the other; a line
// of 80 full stops starts a new page, as does a page that is full. Returns the
// number of pages printed.
int printLines(QPrinter& printer, const QStringList& lines, const reports::PrintValues& values,
               double leftMarginInches);
// Opens a file with the desktop's viewer for its type (xdg-open); false when
// the opener could not be started.
bool openWithDesktop(const std::filesystem::path& file);
// The caption of the print preview of a file.
QString previewCaption(const std::filesystem::path& file);

} // namespace dormica::gui
