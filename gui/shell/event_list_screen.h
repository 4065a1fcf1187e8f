#pragma once

#include "gui/shell/screen.h"

#include "shell/event_list.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QTreeWidget;

namespace dormica::gui {

class Navigator;

// "Event History": every event of the file, from which the scorer opens,
// creates, deletes and combines events.
class EventListScreen : public Screen {
    Q_OBJECT
public:
    explicit EventListScreen(Navigator& navigator);

    // The slots of the selected lines, in list order.
    std::vector<int> selectedSlots() const;
    // The slots in list order.
    std::vector<int> listedSlots() const;
    // The folder chooser of "Import Ecats Event"; an empty text when cancelled.
    void setFolderChooser(std::function<QString()> chooser) { m_chooseFolder = std::move(chooser); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "Print Event List": the list in the grid viewer ("Events List").
    void printEventList();
    void buildIndex();
    void fillList();
    void headerClicked(int column);
    void dateOrderToggled(bool on);
    void selectSlot(int slot);

    void createEvent();
    void retrieveEvent();
    void deleteEvents();
    void combine(shell::EventKind kind);
    void openHelp();
    void importEcats();
    // The list drawn again from the index, in the order chosen.
    void redrawList();

    Navigator& m_nav;
    shell::EventIndex m_index;
    std::vector<shell::EventListRow> m_rows;
    QTreeWidget* m_list = nullptr;
    QCheckBox* m_dateOrder = nullptr;
    std::function<QString()> m_chooseFolder;
};

} // namespace dormica::gui
