#pragma once
// "Set Fixed Butler Datums": the preset NS and EW datum of every board of a
// session, opened over the event details. The grid is kept per session while
// the window is open and reaches the records only with OK.

#include "scoring/datum_grid.h"
#include "gui/shell/controls.h"

#include <QDialog>

#include <map>
#include <vector>

class QComboBox;
class QTableWidget;
class QTableWidgetItem;

namespace dormica::shell {
class UserInteraction;
}

namespace dormica::gui {

class Navigator;

class DatumScreen : public QDialog {
    Q_OBJECT
public:
    DatumScreen(Navigator& navigator, QWidget* parent);

    // Cancel, Escape and the close box all ask before the changes are dropped.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sessionChosen(int index);
    void keepGrid();
    void showGrid();
    void cellChanged(QTableWidgetItem* item);
    // Cut, Copy and Paste of the grid (right-button menu and keys).
    void copyCells(bool cut);
    void pasteCells();
    GridClipboard clipboardCommands();
    void negate();
    void clearGrid();
    void print();
    void ok();
    std::vector<int> sections(int sessionIndex) const;

    Navigator& m_nav;
    shell::UserInteraction& m_ui;
    std::vector<int> m_sessions;
    int m_shown = -1;
    bool m_filling = false;
    // Session index -> the rows as last shown, for every session visited.
    std::map<int, std::vector<scoring::DatumRow>> m_rows;
    QComboBox* m_session;
    QTableWidget* m_grid;
};

} // namespace dormica::gui
