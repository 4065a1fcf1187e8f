#pragma once

#include "gui/shell/navigator.h"
#include "gui/shell/screen.h"

#include "movements/irregular_movement.h"

#include <functional>

class QTableWidget;

namespace dormica::gui {

// "Random Movement": who played which board (board, NS pair, EW pair), typed
// into a grid or read from a CSV file, stored as the event's travellers on OK.
// Checking and storing are core's.
class IrregularScreen : public Screen {
    Q_OBJECT
public:
    explicit IrregularScreen(Navigator& navigator);

    QTableWidget* grid() const { return m_grid; }
    // The open-file dialog of "Import from CSV file". Replaceable for tests.
    FileChooser fileChooser = systemFileChooser();

private:
    std::vector<movements::IrregularRow> rows() const;
    void fill(const std::vector<movements::IrregularRow>& rows);
    void ok();
    void importCsv();
    void clearEntries();
    void copyCells(bool cut);
    void pasteCells();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Navigator& m_nav;
    int m_slot = 0;
    QTableWidget* m_grid = nullptr;
};

} // namespace dormica::gui
