#pragma once

#include "masterpoints/mp_scale_checks.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace dormica::gui {

class Navigator;

// "MP Scale": the masterpoint scale of the current event and its parameters,
// opened over the event details. OK checks the grids of the chosen scale
// ("SP", "ZG") and stores everything in one save of the event.
class MpScaleScreen : public QDialog {
    Q_OBJECT
public:
    MpScaleScreen(Navigator& navigator, QWidget* parent);

    masterpoints::ScaleForm form() const;
    // The number of full tables for "Print ZRA Scale GP Rank Awards"; 0 when
    // cancelled. Replaceable for tests.
    std::function<int(int proposed)> askTables;

private:
    void showForm(const masterpoints::ScaleForm& f);
    void ok();
    void clearGrids();
    void storeClubDefaults();
    void restoreClubDefaults();
    // "Print Special Awards" or "Print ZRA Scale GP Rank Awards" in the grid window.
    void printListing(bool gpAwards);

    Navigator& m_nav;
    int m_slot = 0;
    QComboBox* m_scale = nullptr;
    QCheckBox* m_blue = nullptr;
    QCheckBox* m_stratified = nullptr;
    QComboBox* m_tables = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_boards = nullptr;
    QComboBox* m_clubFactor = nullptr;
    QCheckBox* m_quarter = nullptr;
    QTableWidget* m_local = nullptr;
    QTableWidget* m_sp = nullptr;
    QTableWidget* m_gp = nullptr;
};

} // namespace dormica::gui
