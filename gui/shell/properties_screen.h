#pragma once

#include "gui/shell/screen.h"

#include "shell/pair_properties.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace dormica::gui {

class Navigator;

// "Properties": adjustments, missing pairs, categories, strat levels, grading
// exemption and carry-forward scores of each section of the current event.
// The event is saved on opening so that Cancel can bring it back as it was.
class PropertiesScreen : public Screen {
    Q_OBJECT
public:
    explicit PropertiesScreen(Navigator& navigator);

    // The file chosen for "Set Carry-Forward (from XML File)": given the starting
    // folder, the file or "" when the choice was cancelled. A file dialog by default.
    using FileChooser = std::function<QString(const QString& folder)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // The grid as core reads it.
    std::vector<shell::PropertyRow> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void sessionChosen();
    void sectionChosen();
    // The shown section's grid into its record; saveShown tells a refusal.
    Result<void> storeShown();
    bool saveShown();
    void showSection(int slot, int session);
    void cellChanged(int row, int column);
    void cellClicked(int row, int column);

    void ok();
    void cancel();
    void carryForward();
    void printProperties();

    int column(const char* heading) const;

    Navigator& m_nav;
    std::vector<shell::PropertySection> m_sections;
    std::vector<int> m_sectionSlots;  // the section list's records
    void defaultStrats(QPushButton* button);
    int m_shownSlot = 0;
    int m_shownSession = 0;
    bool m_full = true;
    bool m_filling = false;
    FileChooser m_chooseFile;

    QListWidget *m_sessionList = nullptr, *m_sectionList = nullptr;
    QTableWidget* m_grid = nullptr;
    QCheckBox *m_rank = nullptr, *m_strat = nullptr;
    QPushButton* m_carry = nullptr;
};

} // namespace dormica::gui
