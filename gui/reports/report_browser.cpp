/*
 * Shows one written report in a single reusable window and copies, previews or prints it.
 * `showReport` reads the file, resets the zoom to the written size and fills the sealed viewer,
 * and it keeps the HTML source in `m_html`. The source is kept because an HTML report prints from
 * it through `printHtmlFitted`, while a text report prints the viewer's own document. `save` and
 * `saveAs` copy the file's bytes from disk, so zoom and layout never reach the copy. The font-size
 * combo and `setFontStep` share `m_step`, the number of zoom steps already applied to the viewer.
 */
#include "gui/reports/report_browser.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/window_placement.h"

#include "platform/files.h"

#include <algorithm>

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPainter>
#include <QPushButton>
#include <QKeyEvent>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// Zoom steps around the written size, in points added to the viewer's font.
constexpr int kStepPoints = 2;

// Paper is narrower than a screen: a cell that wrapped its number would print
// "42" over "0".
const QString kPrintStyle = QStringLiteral("td, th { white-space: nowrap; }");

} // namespace

SealedTextBrowser::SealedTextBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Clicking a link in a report moves nowhere: the browser neither follows it nor hands it to
    // the system.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

// An empty QVariant leaves every image, style sheet or linked file blank, so only the report's own
// text is shown.
QVariant SealedTextBrowser::loadResource(int /*type*/, const QUrl& /*name*/)
{
    return {};
}

ReportBrowser::ReportBrowser(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBrowser"));
    // Closing only hides the window, so the pointer kept by `reportBrowser` stays valid and the
    // window is reused.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* save = namedButton(this, "cmdSave", QStringLiteral("Save"));
    auto* preview = namedButton(this, "cmdPrintPreview", QStringLiteral("Print Preview"));
    auto* printButton = namedButton(this, "cmdPrint", QStringLiteral("Print"));
    m_fontSize = namedComboBox(this, "cboFontSize");
    m_fontSize->addItems({QStringLiteral("Smallest"), QStringLiteral("Small"), QStringLiteral("Medium"),
                          QStringLiteral("Large"), QStringLiteral("Largest")});
    m_fontSize->setCurrentIndex(kMediumStep);
    bar->addWidget(save);
    bar->addWidget(preview);
    bar->addWidget(printButton);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("Font Size"), this));
    bar->addWidget(m_fontSize);
    layout->addLayout(bar);
    m_view = new SealedTextBrowser(this);
    m_view->setObjectName(QStringLiteral("txtBrowser"));
    layout->addWidget(m_view, 1);
    connect(save, &QPushButton::clicked, this, &ReportBrowser::save);
    connect(preview, &QPushButton::clicked, this, &ReportBrowser::printPreview);
    connect(printButton, &QPushButton::clicked, this, &ReportBrowser::print);
    connect(m_fontSize, &QComboBox::currentIndexChanged, this, &ReportBrowser::setFontStep);
    // Default chooser: the platform's save dialog, opened at the report's own path; an empty
    // result means cancelled.
    m_chooser = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save"), proposed);
    };
    resize(900, 640);
}

bool ReportBrowser::showReport(const std::filesystem::path& file, bool html, const QFont& fixedFont)
{
    auto bytes = platform::readFile(file);
    if (!bytes)
        return false;
    m_file = file;
    const QString text = fromCore(*bytes);
    // The zoom belongs to the page shown: a new report starts at the written size.
    m_view->zoomOut(kStepPoints * (m_step - kMediumStep));
    m_step = kMediumStep;
    // Signals are blocked so that moving the combo back to Medium does not call `setFontStep` a
    // second time.
    m_fontSize->blockSignals(true);
    m_fontSize->setCurrentIndex(kMediumStep);
    m_fontSize->blockSignals(false);
    m_html = html ? text : QString();
    if (html) {
        m_view->setFont(QFont());
        m_view->setHtml(text);
    } else {
        m_view->setFont(fixedFont);
        m_view->setLineWrapMode(QTextEdit::NoWrap);
        m_view->setPlainText(text);
    }
    // A text report leaves wrapping off from the branch above; an HTML page wraps at the window's
    // width again.
    if (html)
        m_view->setLineWrapMode(QTextEdit::WidgetWidth);
    setWindowTitle(QString::fromStdString(file.string()));
    return true;
}

void ReportBrowser::setFontStep(int step)
{
    // Each step away from the current one adds 2 points: going from Medium (2) to Smallest (0)
    // calls zoomIn(−4), which shrinks the text by 4 points.
    step = std::clamp(step, 0, 4);
    m_view->zoomIn(kStepPoints * (step - m_step));
    m_step = step;
    // Setting the combo calls this again through its signal, but then the step equals `m_step`, so
    // it zooms by 0 and stops there.
    if (m_fontSize->currentIndex() != step)
        m_fontSize->setCurrentIndex(step);
}

bool ReportBrowser::saveAs(const QString& target)
{
    // Rereads the report from disk, so a report that cannot be read leaves the copy unwritten and
    // returns false.
    auto bytes = platform::readFile(m_file);
    if (!bytes)
        return false;
    return static_cast<bool>(platform::writeFileAtomic(std::filesystem::path(target.toStdString()), *bytes));
}

void ReportBrowser::save()
{
    // With no report shown there is nothing to copy. An empty choice from the chooser is a cancel
    // and raises no warning.
    if (m_file.empty())
        return;
    const QString target = m_chooser(QString::fromStdString(m_file.string()));
    if (!target.isEmpty() && !saveAs(target))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Could not save ") + target);
}

void printHtmlFitted(QPrinter* printer, const QString& html, const QFont& font)
{
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(printer);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(kPrintStyle);
    doc.setHtml(html);
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    doc.setTextWidth(page.width());
    // `idealWidth` is the width the content would need unwrapped. With a 4800-pixel page and a
    // 6000-pixel table, scale = 0.8.
    const qreal needed = std::max(doc.idealWidth(), doc.size().width());
    const qreal scale = needed > page.width() ? page.width() / needed : 1.0;
    // Laid out on a page as much larger as the print is smaller.
    const QSizeF area(page.width() / scale, page.height() / scale);
    doc.setPageSize(area);
    QPainter painter;
    if (!painter.begin(printer))
        return;
    painter.scale(scale, scale);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            printer->newPage();
        painter.save();
        // Moves page i's slice of the one long layout up to the top of the sheet; the clip
        // rectangle keeps the neighbouring pages off it.
        painter.translate(0, -i * area.height());
        doc.drawContents(&painter, QRectF(0, i * area.height(), area.width(), area.height()));
        painter.restore();
    }
    painter.end();
}

void ReportBrowser::printOn(QPrinter* printer) const
{
    // A text report prints the viewer's own document as shown. An HTML report is laid out again
    // from its source with the viewer document's default font.
    if (m_html.isEmpty())
        m_view->document()->print(printer);
    else
        printHtmlFitted(printer, m_html, m_view->document()->defaultFont());
}

void ReportBrowser::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the browser as it closes a dialog.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReportBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs after the base class has shown the window, so the window has its place and size when it
    // is moved back onto the screen.
    keepOnScreen(this);
}

// Printed to a file, the report goes beside itself in the reports folder.
static void offerReportFolder(QPrinter& printer, const std::filesystem::path& report)
{
    // "report.html" in the reports folder becomes "report.pdf" beside it as the printer's output
    // file name.
    if (report.empty())
        return;
    auto pdf = report;
    pdf.replace_extension(".pdf");
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
}

void ReportBrowser::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    // The preview dialog asks for pages each time it repaints, and `printOn` lays them out each
    // time.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &ReportBrowser::printOn);
    dialog.exec();
}

void ReportBrowser::print()
{
    QPrinter printer(QPrinter::HighResolution);
    offerReportFolder(printer, m_file);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printOn(&printer);
}

ReportBrowser* reportBrowser()
{
    // QPointer becomes null if the window is ever destroyed, and the next call then creates a
    // fresh one.
    static QPointer<ReportBrowser> window;
    if (!window)
        window = new ReportBrowser;
    return window;
}

} // namespace dormica::gui
