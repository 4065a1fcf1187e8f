/*
 * Carries out the Reports screen's routing on the desktop. A report file is either printed
 * straight to a chosen printer or shown in a print preview, and both are drawn by printLines.
 * Other files go to the report browser window, the program's text window or the desktop opener.
 * Every opening and the printer dialog pass through the replaceable opener and choosePrinter hooks
 * set in the constructor. Line-printer pages are measured from the report font's height on the
 * printer, and linesPerPage uses the same measure to tell callers how many lines fit.
 */
#include "gui/reports/desktop_destination.h"

#include "gui/reports/printer_settings_screen.h"
#include "gui/reports/report_browser.h"

#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"
#include "gui/shell/text_window.h"

#include "platform/files.h"
#include "reports/pdf_writer.h"
#include "reports/report_files.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>

#include <cmath>

namespace dormica::gui {

namespace {

// A report line equal to exactly 80 full stops is the user page-break mark; printLines turns it
// into a new page and never draws it.
const QString kPageMark(80, QLatin1Char('.'));

QString pathText(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

QStringList fileLines(const std::filesystem::path& file)
{
    QStringList lines;
    // A file that cannot be read gives an empty list, so nothing is drawn for it.
    if (auto bytes = platform::readFile(file))
        for (const auto& l : reports::splitLines(*bytes))
            lines << fromCore(l);
    return lines;
}

} // namespace

QFont printerFont(const reports::PrintValues& values)
{
    QFont font(fromCore(values.font), values.size);
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    return font;
}

void setOrientation(QPrinter& printer, int orientation)
{
    printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int printerLinesPerPage(QPrinter& printer, const reports::PrintValues& values)
{
    // The step the line printer advances by is the font's height on the printer itself.
    const QFontMetricsF metrics(printerFont(values), &printer);
    // The paint rectangle is in device pixels at the printer's resolution, the same units as
    // metrics built against &printer.
    const double page = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // Example: a 6650-pixel page over a 100-pixel line gives 66.5, which rounds to 67. A zero font
    // height yields 0 instead of dividing by zero.
    return metrics.height() > 0 ? static_cast<int>(std::lround(page / metrics.height())) : 0;
}

int printLines(QPrinter& printer, const QStringList& lines, const reports::PrintValues& values,
               double leftMarginInches)
{
    QPainter painter;
    // If painting cannot start on the printer, nothing is printed and 0 pages are reported.
    if (!painter.begin(&printer))
        return 0;
    const QFont font = printerFont(values);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const double page = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // Inches times dots per inch; for example, 0.5 inch at 1200 dpi puts every line at x = 600.
    const double left = leftMarginInches * printer.resolution();
    // The count starts at 1 because begin() has already opened the first page.
    int pages = 1;
    double y = 0;
    auto newPage = [&] {
        printer.newPage();
        ++pages;
        y = 0;
    };
    for (const QString& line : lines) {
        // A mark always starts a fresh page, even when the current one is still empty, so two
        // marks in a row leave a blank page.
        if (line == kPageMark) {
            newPage();
            continue;
        }
        // A page that is full moves on by itself, as a printer's own overflow does.
        if (y > 0 && y + metrics.height() > page)
            newPage();
        // Text is drawn at its baseline, so the ascent is added to the top of the line's slot.
        // Because of the y > 0 guard, a line taller than the page goes onto the empty page rather
        // than forcing endless new pages.
        painter.drawText(QPointF(left, y + metrics.ascent()), line);
        y += metrics.height();
    }
    painter.end();
    return pages;
}

bool openWithDesktop(const std::filesystem::path& file)
{
    // The file name goes to the opener as one argument, never through a shell.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {pathText(file)});
}

QString previewCaption(const std::filesystem::path& file)
{
    return QStringLiteral("Printer Preview (Dotted Lines = User Page Breaks) - ") + pathText(file);
}

DesktopDestination::DesktopDestination(Navigator& navigator) : m_nav(navigator)
{
    // Both defaults stand until replaced: the desktop opener, and a modal QPrintDialog with no
    // parent window.
    opener = [](const std::filesystem::path& file) { return openWithDesktop(file); };
    choosePrinter = [](QPrinter& printer) {
        QPrintDialog dialog(&printer, nullptr);
        return dialog.exec() == QDialog::Accepted;
    };
}

void DesktopDestination::printFile(const reports::PrintJob& job)
{
    const QStringList lines = fileLines(job.file);
    // Only line-printer mode prints directly; every other mode goes to the preview.
    if (job.mode == reports::PrintMode::LinePrinter) {
        QPrinter printer(QPrinter::HighResolution);
        // The printer chosen on the Printer Settings screen for this run.
        if (!programPrinter().isEmpty())
            printer.setPrinterName(programPrinter());
        // Setting the orientation before the dialog makes it open showing the report's
        // orientation.
        setOrientation(printer, job.values.orientation);
        // "Print to file" offers the report's own name in the reports folder.
        printer.setOutputFileName(pathText(reports::pdfTargetOf(job.file)));
        // A cancelled printer dialog prints nothing and says nothing.
        if (!choosePrinter(printer))
            return;
        // Setting it again after the dialog means the report's orientation overrides any
        // orientation chosen in the dialog.
        setOrientation(printer, job.values.orientation);
        printLines(printer, lines, job.values, job.leftMarginInches);
        return;
    }
    // The preview shows the pages exactly as the line printer would print them.
    auto* preview = new QPrintPreviewDialog;
    preview->setObjectName(QStringLiteral("frmPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    setOrientation(*preview->printer(), job.values.orientation);
    // Lines, values and margin are captured by value because the preview repaints after printFile
    // has returned, when job may no longer exist.
    const auto values = job.values;
    const double margin = job.leftMarginInches;
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [lines, values, margin](QPrinter* printer) { printLines(*printer, lines, values, margin); });
    preview->setWindowTitle(previewCaption(job.file));
    preview->resize(900, 700);
    preview->show();
}

int DesktopDestination::linesPerPage(const reports::PrintValues& values)
{
    // The measure uses a high-resolution QPrinter in the report's orientation, with no printer
    // dialog shown.
    QPrinter printer(QPrinter::HighResolution);
    setOrientation(printer, values.orientation);
    return printerLinesPerPage(printer, values);
}

void DesktopDestination::showInBrowser(const std::filesystem::path& file, bool html)
{
    auto* browser = reportBrowser();
    // The window is shown and raised only when showReport reports success.
    if (browser->showReport(file, html, notePadFont(m_nav.settings()))) {
        browser->show();
        browser->raise();
    }
}

// html is true here and false in webText, which shows the same file as text.
void DesktopDestination::openBrowser(const std::filesystem::path& file) { showInBrowser(file, true); }

void DesktopDestination::webText(const std::filesystem::path& file) { showInBrowser(file, false); }

bool DesktopDestination::openPcBrowser(const std::filesystem::path& file) { return opener(file); }

// Unlike openPcBrowser, the opener's result is discarded.
void DesktopDestination::openFile(const std::filesystem::path& file) { (void)opener(file); }

void DesktopDestination::openNotepad(const std::filesystem::path& file)
{
    // The path serves both as the window's text and as the file to load.
    m_nav.showTextFile(pathText(file), file);
}

bool DesktopDestination::openScroller(const std::filesystem::path& file)
{
    // The scroll page lives by its script, which the report browser never runs:
    // it goes to the system browser.
    return opener(file);
}

} // namespace dormica::gui
