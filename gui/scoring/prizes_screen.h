#pragma once

#include "scoring/prizes.h"

#include <QDialog>

class QTableWidget;

namespace dormica::gui {

class Navigator;

// The prize table of the current event, opened over the event details so
// that what the scorer typed there stays on screen. OK checks every row with a
// category and saves the event; nothing is stored before that.
class PrizesScreen : public QDialog {
    Q_OBJECT
public:
    PrizesScreen(Navigator& navigator, QWidget* parent);

    std::vector<scoring::PrizeRow> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ok();
    void clearGrid();
    void setCell(int row, int column, const QString& text);

    Navigator& m_nav;
    int m_slot = 0;
    QTableWidget* m_grid = nullptr;
};

} // namespace dormica::gui
