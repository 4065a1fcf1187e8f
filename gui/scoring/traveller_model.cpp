/*
 * Presents a scoring::BoardView as a flat table: one row per traveller line and a fixed set of
 * columns named by the Column enum. setView swaps in a new view while telling attached views
 * exactly which rows appeared or vanished. Text cells and result headings come from the view's
 * strings through fromCore, and the Line column comes from the number held in the row.
 */
#include "gui/scoring/traveller_model.h"

#include "gui/shell/message_box_interaction.h"

namespace dormica::gui {

void TravellerModel::setView(scoring::BoardView view)
{
    // Example: going from 5 rows to 3 removes rows 3 to 4; going from 2 to 6 inserts rows 2 to 5;
    // equal counts do neither, and only the dataChanged below fires.
    const int before = rowCount();
    const int after = static_cast<int>(view.rows.size());
    // Rows come and go rather than the whole model being reset, so the grid
    // keeps its column widths and hidden line column.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        // Between begin and end, rowCount must already report the new size, so the stored rows are
        // cut to `after` before endRemoveRows.
        m_view.rows.resize(static_cast<std::size_t>(after));
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        // The new rows are copied in before endInsertRows so the inserted rows have data when
        // views ask for it; the full view replaces them just after.
        m_view.rows = view.rows;
        endInsertRows();
    }
    m_view = std::move(view);
    // Every remaining cell is marked changed, because rows that survive a resize may now hold a
    // different line; an empty board skips this, since index(-1, …) would be invalid.
    if (after > 0)
        emit dataChanged(index(0, 0), index(after - 1, ColumnCount - 1));
    // The two result headings come from the view and can differ from board to board.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int TravellerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_view.rows.size());
}

int TravellerModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TravellerModel::data(const QModelIndex& index, int role) const
{
    // Invalid or child indexes, and any outside the current rows, are refused here before the row
    // vector is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& row = m_view.rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case NS:
        case EW:
        case NSPlus:
        case NSMinus:
        case NSResult:
        // Pair numbers, scores and results are right-aligned so their digits line up; the text
        // columns keep the default alignment.
        case EWResult: return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        default: return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NS: return fromCore(row.ns);
    case EW: return fromCore(row.ew);
    case Contract: return fromCore(row.contract);
    case Declarer: return fromCore(row.declarer);
    case Lead: return fromCore(row.lead);
    case NSPlus: return fromCore(row.nsPlus);
    case NSMinus: return fromCore(row.nsMinus);
    case NSResult: return fromCore(row.nsResult);
    case EWResult: return fromCore(row.ewResult);
    case Line: return QString::number(row.line);
    default: return {};
    }
}

QVariant TravellerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display fall back to the base class, so rows keep its
    // default numbering.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NS: return QStringLiteral("NS");
    case EW: return QStringLiteral("EW");
    case Contract: return QStringLiteral("Contract");
    case Declarer: return QStringLiteral("D");
    case Lead: return QStringLiteral("Lead");
    case NSPlus: return QStringLiteral("NS+");
    case NSMinus: return QStringLiteral("NS-");
    case NSResult: return fromCore(m_view.nsHeading);
    case EWResult: return fromCore(m_view.ewHeading);
    case Line: return QStringLiteral("Line");
    default: return {};
    }
}

} // namespace dormica::gui
