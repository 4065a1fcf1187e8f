#pragma once
// The grid window: a report laid out in cells (the table cards, and the other
// grid reports), with its heading line, printing and a CSV copy.

#include "reports/table_cards.h"

#include <QDialog>

#include <functional>

class QPrinter;
class QTableWidget;

namespace dormica::gui {

class GridWindow : public QDialog {
    Q_OBJECT
public:
    // objectName "frmGrid", the grid "grdReport", the heading "lblHeading",
    // buttons "cmdPrint", "cmdSaveAs", "cmdClose"; deletes itself when closed.
    explicit GridWindow(const reports::GridReport& report, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    // The grid as an HTML table with every merged cell, as it prints.
    QString html() const;

    // The printer dialog; false when cancelled. Replaceable for tests.
    std::function<bool(QPrinter& printer)> choosePrinter;
    // Save As: the chosen file, or an empty text when cancelled. Replaceable for tests.
    std::function<QString(const QString& proposed)> saveChooser;

    void print();
    // The grid as comma-separated lines (Windows-1252) into `target`.
    bool saveAs(const QString& target) const;

private:
    reports::GridReport m_report;
    QTableWidget* m_grid;
};

// Opens a grid window over `parent` and returns it.
GridWindow* showGridWindow(QWidget* parent, const reports::GridReport& report);

} // namespace dormica::gui
