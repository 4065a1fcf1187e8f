#pragma once
// One board's traveller as the score-entry grid shows it: a row for each line
// (pair numbers, contract, declarer, lead, the NS score as plus or minus, and
// both sides' results by the event's method), over scoring::BoardView. The
// grid keeps its columns from board to board; only the rows and the result
// headings follow the board shown.

#include "scoring/score_entry.h"

#include <QAbstractTableModel>

namespace dormica::gui {

class TravellerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NS, EW, Contract, Declarer, Lead, NSPlus, NSMinus, NSResult, EWResult, Line, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Shows another board, or the same board after a change.
    void setView(scoring::BoardView view);
    const scoring::BoardView& view() const { return m_view; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    scoring::BoardView m_view;
};

} // namespace dormica::gui
