#include "gui/reports/grid_window.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/window_placement.h"

#include "platform/files.h"
#include "reports/report_writer.h"

#include <QFileDialog>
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

GridWindow::GridWindow(const reports::GridReport& report, QWidget* parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("frmGrid"));
    setWindowTitle(fromCore(report.title));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* heading = new QLabel(fromCore(report.heading), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    m_grid = new QTableWidget(static_cast<int>(report.rows.size()), report.columns, this);
    m_grid->setObjectName(QStringLiteral("grdReport"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    for (int r = 0; r < static_cast<int>(report.rows.size()); ++r)
        for (int c = 0; c < report.columns; ++c) {
            auto* item = new QTableWidgetItem(fromCore(report.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            const bool left = c < static_cast<int>(report.leftAligned.size()) && report.leftAligned[static_cast<std::size_t>(c)];
            item->setTextAlignment(Qt::AlignVCenter | (left ? Qt::AlignLeft : Qt::AlignHCenter));
            m_grid->setItem(r, c, item);
        }
    for (const auto& s : report.spans) {
        m_grid->setSpan(s.row, s.column, 1, s.columns);
        if (auto* item = m_grid->item(s.row, s.column))
            item->setTextAlignment(Qt::AlignCenter);
    }
    m_grid->resizeColumnsToContents();

    auto* printButton = namedButton(this, "cmdPrint", QStringLiteral("Print"));
    auto* saveButton = namedButton(this, "cmdSaveAs", QStringLiteral("Save As"));
    auto* closeButton = namedButton(this, "cmdClose", QStringLiteral("Close"));
    for (auto* b : {printButton, saveButton, closeButton})
        b->setAutoDefault(false);
    connect(printButton, &QPushButton::clicked, this, &GridWindow::print);
    connect(saveButton, &QPushButton::clicked, this, [this] {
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
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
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
        if (s.row < 0 || s.row >= static_cast<int>(span.size()) || s.column < 0 || s.column >= m_report.columns)
            continue;
        auto& row = span[static_cast<std::size_t>(s.row)];
        row[static_cast<std::size_t>(s.column)] = s.columns;
        for (int c = s.column + 1; c < std::min(m_report.columns, s.column + s.columns); ++c)
            row[static_cast<std::size_t>(c)] = 0;
    }
    QString out = QStringLiteral("<html><body><p>") + fromCore(reports::escapeHtml(m_report.heading)) +
                  QStringLiteral("</p><table border=1 cellspacing=0 cellpadding=3>");
    for (std::size_t r = 0; r < m_report.rows.size(); ++r) {
        out += QStringLiteral("<tr>");
        for (std::size_t c = 0; c < static_cast<std::size_t>(m_report.columns); ++c) {
            if (span[r][c] == 0)
                continue;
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
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(fromCore(m_report.reportName));
    if (!choosePrinter(printer))
        return;
    QTextDocument doc;
    doc.setHtml(html());
    doc.print(&printer);
}

bool GridWindow::saveAs(const QString& target) const
{
    return static_cast<bool>(
        platform::writeFileAtomic(std::filesystem::path(target.toStdString()), reports::gridReportCsv(m_report)));
}

GridWindow* showGridWindow(QWidget* parent, const reports::GridReport& report)
{
    auto* w = new GridWindow(report, parent);
    w->show();
    keepOnScreen(w);
    return w;
}

} // namespace dormica::gui
