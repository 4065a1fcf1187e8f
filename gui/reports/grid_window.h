#pragma once
// The grid window: a report laid out in cells (the table cards, and the other
// grid reports), with its heading line, printing and a CSV copy.

#include "reports/table_cards.h"

#include <QDialog>
#include <QPageSize>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPrinter;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace dormica::gui {

// The settings of a printed grid ("Print Options").
struct GridPrintOptions {
    bool landscape = true;
    QPageSize::PageSizeId paper = QPageSize::A4;
    double marginMm = 5;
    enum class Numbering { All, AfterFirst, None } numbering = Numbering::All;
    bool headingsOnAllPages = true;  // the grid's first row at the top of every page
    bool gridLines = true;
    int copies = 1;
};

// The "Print Options" dialog (frmPrintOptions) of the grid window.
class GridPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridPrintDialog(const GridPrintOptions& options, QWidget* parent = nullptr);
    GridPrintOptions options() const;

private:
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QComboBox* m_paper;
    QDoubleSpinBox* m_margin;
    QComboBox* m_numbering;
    QCheckBox* m_headings;
    QCheckBox* m_gridLines;
    QSpinBox* m_copies;
};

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
    // The "Print Options" dialog; nothing when cancelled. Replaceable for tests.
    std::function<std::optional<GridPrintOptions>(const GridPrintOptions&)> chooseOptions;
    // Save As: the chosen file, or an empty text when cancelled. Replaceable for tests.
    std::function<QString(const QString& proposed)> saveChooser;

    // "Print": the print options, the printer, then the grid printed.
    void print();
    // The grid on the printer's pages, whole rows to a page, with the heading
    // line and the grid's first row repeated at the top of each page. Returns
    // the number of pages.
    int printGrid(QPrinter& printer, const GridPrintOptions& options) const;
    // The grid as comma-separated lines (Windows-1252) into `target`.
    bool saveAs(const QString& target) const;

private:
    reports::GridReport m_report;
    QTableWidget* m_grid;
    GridPrintOptions m_printOptions;
};

// Opens a grid window over `parent` and returns it.
GridWindow* showGridWindow(QWidget* parent, const reports::GridReport& report);

} // namespace dormica::gui
