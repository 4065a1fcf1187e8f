/*
 * Shows a GridReport in a read-only table window and lets it be printed, saved as CSV or rendered
 * as HTML. Merged cells from report.spans become a per-row table in which an anchor cell holds its
 * column span and each cell it covers holds 0; html() and printGrid each build this table and skip
 * the zero cells. Printing goes through replaceable hooks set in the constructor: chooseOptions
 * shows GridPrintDialog with the window's remembered options, then choosePrinter shows the printer
 * dialog. printGrid measures every row and column, scales the grid down to the page width and lets
 * reports::gridPages split the rows into pages.
 */
#include "gui/reports/grid_window.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/window_placement.h"

#include "platform/files.h"
#include "reports/grid_pages.h"
#include "reports/report_writer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// A paper name for the combo box, with its Qt page size kept as the item's data.
struct Paper {
    const char* name;
    QPageSize::PageSizeId id;
};
// This order sets the combo box order; options() maps the selection back through the item data,
// not the index.
constexpr Paper kPapers[] = {{"A3", QPageSize::A3},         {"A4", QPageSize::A4},       {"A5", QPageSize::A5},
                             {"B4", QPageSize::B4},         {"B5", QPageSize::B5},       {"Letter", QPageSize::Letter},
                             {"Legal", QPageSize::Legal},   {"Ledger", QPageSize::Ledger},
                             {"Tabloid", QPageSize::Tabloid}, {"Exec", QPageSize::Executive},
                             {"Folio", QPageSize::Folio},   {"Quarto", QPageSize::Quarto},
                             {"10x14", QPageSize::Imperial10x14}};

} // namespace

GridPrintDialog::GridPrintDialog(const GridPrintOptions& o, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintOptions"));
    setWindowTitle(QStringLiteral("Print Options"));
    auto* form = new QFormLayout;
    auto* orientation = new QWidget(this);
    auto* ol = new QHBoxLayout(orientation);
    ol->setContentsMargins(0, 0, 0, 0);
    m_portrait = new QRadioButton(QStringLiteral("Portrait"), orientation);
    m_portrait->setObjectName(QStringLiteral("optPortrait"));
    m_landscape = new QRadioButton(QStringLiteral("Landscape"), orientation);
    m_landscape->setObjectName(QStringLiteral("optLandscape"));
    (o.landscape ? m_landscape : m_portrait)->setChecked(true);
    ol->addWidget(m_portrait);
    ol->addWidget(m_landscape);
    form->addRow(QStringLiteral("Orientation"), orientation);
    m_paper = namedComboBox(this, "cboPaperSize");
    // The entry whose id matches o.paper becomes current; when none matches, the combo keeps its
    // first item, A3.
    for (const auto& p : kPapers) {
        m_paper->addItem(QString::fromLatin1(p.name), static_cast<int>(p.id));
        if (p.id == o.paper)
            m_paper->setCurrentIndex(m_paper->count() - 1);
    }
    form->addRow(QStringLiteral("Paper Size"), m_paper);
    auto* margins = new QWidget(this);
    auto* ml = new QHBoxLayout(margins);
    ml->setContentsMargins(0, 0, 0, 0);
    m_margin = new QDoubleSpinBox(margins);
    m_margin->setObjectName(QStringLiteral("txtMargin"));
    m_margin->setRange(0, 50);
    m_margin->setSuffix(QStringLiteral(" mm"));
    m_margin->setValue(o.marginMm);
    auto* byDefault = namedButton(margins, "cmdDefaultMargins", QStringLiteral("Default"));
    // Default restores marginMm from a fresh GridPrintOptions, which is 5 mm.
    connect(byDefault, &QPushButton::clicked, this, [this] { m_margin->setValue(GridPrintOptions{}.marginMm); });
    ml->addWidget(m_margin);
    ml->addWidget(byDefault);
    form->addRow(QStringLiteral("Page Margins"), margins);
    m_numbering = namedComboBox(this, "cboNumbering");
    m_numbering->addItems({QStringLiteral("Number all pages"), QStringLiteral("Number pages after first"),
                           QStringLiteral("Omit page numbers")});
    // The three texts follow the Numbering enum order All, AfterFirst, None, and options() casts
    // the index straight back, so the two lists must stay in step.
    m_numbering->setCurrentIndex(static_cast<int>(o.numbering));
    form->addRow(QStringLiteral("Page Numbering"), m_numbering);
    m_headings = new QCheckBox(QStringLiteral("Print Column &Headings on all pages"), this);
    m_headings->setObjectName(QStringLiteral("chkHeadings"));
    m_headings->setChecked(o.headingsOnAllPages);
    m_gridLines = new QCheckBox(QStringLiteral("Print &Grid Lines"), this);
    m_gridLines->setObjectName(QStringLiteral("chkGridLines"));
    m_gridLines->setChecked(o.gridLines);
    form->addRow(m_headings);
    form->addRow(m_gridLines);
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("txtCopies"));
    // The QSpinBox clamps copies to 1–99, including a value passed in from o.copies.
    m_copies->setRange(1, 99);
    m_copies->setValue(o.copies);
    form->addRow(QStringLiteral("Copies"), m_copies);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

GridPrintOptions GridPrintDialog::options() const
{
    GridPrintOptions o;
    o.landscape = m_landscape->isChecked();
    o.paper = static_cast<QPageSize::PageSizeId>(m_paper->currentData().toInt());
    o.marginMm = m_margin->value();
    o.numbering = static_cast<GridPrintOptions::Numbering>(m_numbering->currentIndex());
    o.headingsOnAllPages = m_headings->isChecked();
    o.gridLines = m_gridLines->isChecked();
    o.copies = m_copies->value();
    return o;
}

GridWindow::GridWindow(const reports::GridReport& report, QWidget* parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("frmGrid"));
    setWindowTitle(fromCore(report.title));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* heading = new QLabel(fromCore(report.heading), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    // The table is rows × report.columns, and every cell gets an item even when a span hides it.
    m_grid = new QTableWidget(static_cast<int>(report.rows.size()), report.columns, this);
    m_grid->setObjectName(QStringLiteral("grdReport"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    for (int r = 0; r < static_cast<int>(report.rows.size()); ++r)
        for (int c = 0; c < report.columns; ++c) {
            auto* item = new QTableWidgetItem(fromCore(report.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            // leftAligned may be shorter than the column count; columns beyond it are centred.
            const bool left = c < static_cast<int>(report.leftAligned.size()) && report.leftAligned[static_cast<std::size_t>(c)];
            item->setTextAlignment(Qt::AlignVCenter | (left ? Qt::AlignLeft : Qt::AlignHCenter));
            m_grid->setItem(r, c, item);
        }
    for (const auto& s : report.spans) {
        // Each span covers one row and s.columns columns; its anchor cell is centred whatever
        // leftAligned says.
        m_grid->setSpan(s.row, s.column, 1, s.columns);
        if (auto* item = m_grid->item(s.row, s.column))
            item->setTextAlignment(Qt::AlignCenter);
    }
    m_grid->resizeColumnsToContents();

    auto* printButton = namedButton(this, "cmdPrint", QStringLiteral("Printer "));
    auto* saveButton = namedButton(this, "cmdSaveAs", QStringLiteral("Save As"));
    auto* closeButton = namedButton(this, "cmdClose", QStringLiteral("Close"));
    // With autoDefault off, pressing Enter does not trigger any of these buttons.
    for (auto* b : {printButton, saveButton, closeButton})
        b->setAutoDefault(false);
    connect(printButton, &QPushButton::clicked, this, &GridWindow::print);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        // The proposal is the report name plus ".csv"; an empty answer means cancelled and nothing
        // is written. The result of saveAs is not checked here.
        const QString target = saveChooser(fromCore(m_report.reportName) + QStringLiteral(".csv"));
        if (!target.isEmpty())
            saveAs(target);
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (auto* b : {printButton, saveButton, closeButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    // Both dialogs are parented to this window, so they open modal over it.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    chooseOptions = [this](const GridPrintOptions& current) -> std::optional<GridPrintOptions> {
        GridPrintDialog dialog(current, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.options();
    };
    saveChooser = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), proposed);
    };
    resize(900, 560);
}

QString GridWindow::html() const
{
    // Each merged cell is written once with its span; the cells it covers are left out.
    std::vector<std::vector<int>> span(m_report.rows.size(), std::vector<int>(static_cast<std::size_t>(m_report.columns), 1));
    for (const auto& s : m_report.spans) {
        // Spans whose anchor lies outside the grid are ignored.
        if (s.row < 0 || s.row >= static_cast<int>(span.size()) || s.column < 0 || s.column >= m_report.columns)
            continue;
        auto& row = span[static_cast<std::size_t>(s.row)];
        row[static_cast<std::size_t>(s.column)] = s.columns;
        // Covered cells stop at the last column, so a span running past the edge never writes
        // beyond the row.
        for (int c = s.column + 1; c < std::min(m_report.columns, s.column + s.columns); ++c)
            row[static_cast<std::size_t>(c)] = 0;
    }
    // The heading and every cell text are HTML-escaped before they go into the markup.
    QString out = QStringLiteral("<html><body><p>") + fromCore(reports::escapeHtml(m_report.heading)) +
                  QStringLiteral("</p><table border=1 cellspacing=0 cellpadding=3>");
    for (std::size_t r = 0; r < m_report.rows.size(); ++r) {
        out += QStringLiteral("<tr>");
        for (std::size_t c = 0; c < static_cast<std::size_t>(m_report.columns); ++c) {
            if (span[r][c] == 0)
                continue;
            // Every cell is centred and unwrapped, and ordinary cells carry colspan=1; leftAligned
            // is not applied in the HTML.
            out += QStringLiteral("<td nowrap align=center colspan=%1>%2</td>")
                       .arg(span[r][c])
                       .arg(fromCore(reports::escapeHtml(m_report.rows[r][c])));
        }
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table></body></html>");
}

void GridWindow::print()
{
    // The dialog starts from the options last used in this window, or the defaults the first time;
    // cancelling keeps them and prints nothing.
    const auto options = chooseOptions(m_printOptions);
    if (!options)
        return;
    // The options are stored before the printer dialog, so they are remembered even if that dialog
    // is cancelled.
    m_printOptions = *options;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(options->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageSize(QPageSize(options->paper));
    // The same margin, in millimetres, applies to all four sides.
    printer.setPageMargins(QMarginsF(options->marginMm, options->marginMm, options->marginMm, options->marginMm),
                           QPageLayout::Millimeter);
    printer.setCopyCount(options->copies);
    printer.setDocName(fromCore(m_report.reportName));
    if (!choosePrinter(printer))
        return;
    printGrid(printer, *options);
}

int GridWindow::printGrid(QPrinter& printer, const GridPrintOptions& options) const
{
    const int rows = static_cast<int>(m_report.rows.size());
    const int columns = m_report.columns;
    // An empty grid returns 0 before the painter starts, so no page is produced.
    if (rows == 0 || columns <= 0)
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    QFont font = m_grid->font();
    // Cell text prints at no less than 9 points, even when the screen font is smaller.
    font.setPointSizeF(std::max(font.pointSizeF(), 9.0));
    painter.setFont(font);
    const QFontMetrics fm(font, &printer);
    // A quarter of the line height is used as padding on every side of each cell's text.
    const int pad = fm.height() / 4;
    // Which cells a merged cell covers, and each cell's lines.
    std::vector<std::vector<int>> span(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(columns), 1));
    for (const auto& s : m_report.spans) {
        if (s.row < 0 || s.row >= rows || s.column < 0 || s.column >= columns)
            continue;
        auto& row = span[static_cast<std::size_t>(s.row)];
        // Here the anchor's span is clamped to the columns that remain. Example: a 4-column span
        // at column 3 of a 5-column grid becomes 2, and column 4 gets 0.
        row[static_cast<std::size_t>(s.column)] = std::min(s.columns, columns - s.column);
        for (int c = s.column + 1; c < std::min(columns, s.column + s.columns); ++c)
            row[static_cast<std::size_t>(c)] = 0;
    }
    auto text = [this](int r, int c) {
        return fromCore(m_report.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    };
    // Column widths start at the padding alone and widen to the widest single line they hold.
    std::vector<int> widths(static_cast<std::size_t>(columns), 2 * pad);
    std::vector<int> heights(static_cast<std::size_t>(rows), fm.lineSpacing() + 2 * pad);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QStringList lines = text(r, c).split(QLatin1Char('\n'));
            auto& h = heights[static_cast<std::size_t>(r)];
            // Row height follows the cell with the most lines, and merged cells count toward it
            // too.
            h = std::max(h, static_cast<int>(lines.size()) * fm.lineSpacing() + 2 * pad);
            // Merge anchors and covered cells are skipped here, so only unmerged cells set column
            // widths; a merged cell is drawn across the sum of the widths of its columns.
            if (span[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != 1)
                continue;
            for (const auto& line : lines)
                widths[static_cast<std::size_t>(c)] =
                    std::max(widths[static_cast<std::size_t>(c)], fm.horizontalAdvance(line) + 2 * pad);
        }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int total = 0;
    for (int w : widths)
        total += w;
    // A grid wider than the page is printed smaller, never cut.
    const double scale = total > page.width() ? static_cast<double>(page.width()) / total : 1.0;
    const int pageWidth = static_cast<int>(page.width() / scale);
    const int pageHeight = static_cast<int>(page.height() / scale);
    const QString heading = fromCore(m_report.heading);
    // The heading takes one line plus padding, or nothing when the heading is empty.
    const int headingLine = heading.isEmpty() ? 0 : fm.lineSpacing() + pad;
    // Footer space is reserved on every page whenever numbering is on, including the unnumbered
    // first page under AfterFirst.
    const int footer = options.numbering == GridPrintOptions::Numbering::None ? 0 : fm.lineSpacing() + pad;
    // With a single row, that row is printed once as data rather than as a repeated heading.
    const bool repeatFirst = options.headingsOnAllPages && rows > 1;
    const int firstData = repeatFirst ? 1 : 0;
    // The repeated row is left out of the heights given to gridPages, whose inclusive first–last
    // ranges index dataHeights; that is why firstData is added back when drawing.
    std::vector<int> dataHeights(heights.begin() + firstData, heights.end());
    const int headingHeight = headingLine + (repeatFirst ? heights[0] : 0);
    // Each page offers its height minus the footer for rows, with headingHeight given separately
    // for the heading and the repeated row.
    const auto pages = reports::gridPages(dataHeights, pageHeight - footer, headingHeight);

    // Covered cells are skipped, an anchor spans the sum of its columns' widths, and x moves on by
    // that width.
    auto drawRow = [&](int r, int y) {
        int x = 0;
        const int h = heights[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns; ++c) {
            const int n = span[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (n == 0)
                continue;
            int w = 0;
            for (int k = c; k < c + n; ++k)
                w += widths[static_cast<std::size_t>(k)];
            const QRect cell(x, y, w, h);
            if (options.gridLines)
                painter.drawRect(cell);
            // Merged anchors are always centred; only single cells follow leftAligned.
            const bool left = n == 1 && c < static_cast<int>(m_report.leftAligned.size()) &&
                              m_report.leftAligned[static_cast<std::size_t>(c)];
            painter.drawText(cell.adjusted(pad, pad, -pad, -pad),
                             Qt::AlignVCenter | (left ? Qt::AlignLeft : Qt::AlignHCenter), text(r, c));
            x += w;
        }
    };
    // The scale is applied once, so every coordinate below is in the unscaled logical units.
    painter.scale(scale, scale);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // A new page is started between pages only, since the first page is already open.
        if (p > 0)
            printer.newPage();
        int y = 0;
        if (!heading.isEmpty()) {
            // The heading is drawn at the top of every page.
            painter.drawText(QRect(0, 0, pageWidth, fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, heading);
            y += headingLine;
        }
        if (repeatFirst) {
            drawRow(0, y);
            y += heights[0];
        }
        for (int r = pages[p].first; r <= pages[p].last; ++r) {
            drawRow(r + firstData, y);
            y += heights[static_cast<std::size_t>(r + firstData)];
        }
        // Example with 3 pages: AfterFirst leaves page 1 bare and prints "Page 2 of 3" and "Page 3
        // of 3".
        const bool numbered = options.numbering == GridPrintOptions::Numbering::All ||
                              (options.numbering == GridPrintOptions::Numbering::AfterFirst && p > 0);
        // The number goes on the last line of the logical page, inside the reserved footer space.
        if (numbered)
            painter.drawText(QRect(0, pageHeight - fm.lineSpacing(), pageWidth, fm.lineSpacing()), Qt::AlignHCenter,
                             QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()));
    }
    painter.end();
    return static_cast<int>(pages.size());
}

bool GridWindow::saveAs(const QString& target) const
{
    // The CSV text comes from reports::gridReportCsv, and the write result is turned into the
    // returned bool.
    return static_cast<bool>(
        platform::writeFileAtomic(std::filesystem::path(target.toStdString()), reports::gridReportCsv(m_report)));
}

GridWindow* showGridWindow(QWidget* parent, const reports::GridReport& report)
{
    // The window is owned by parent and deletes itself when closed, so the returned pointer is
    // only good while it is open.
    auto* w = new GridWindow(report, parent);
    w->show();
    // This runs after show(), once the window has its size.
    keepOnScreen(w);
    return w;
}

} // namespace dormica::gui
