#pragma once

#include "gui/shell/screen.h"

#include <QString>

#include <filesystem>
#include <functional>

class QComboBox;
class QTreeWidget;
class QPushButton;

namespace dormica::gui {

class Navigator;

// The Import Event screen (main menu "Import/Export Event"): the current events
// and those of a chosen events file side by side; Add Event and Replace Event
// copy a chosen event across; the events file copied to a folder; an event's
// results-service file; new events from a results-service file or a scoring
// database. Each button is one core call (interchange::..., bridgemate::...).
class ImportEventScreen : public Screen {
    Q_OBJECT
public:
    explicit ImportEventScreen(Navigator& navigator);

    // Replaceable for tests: the open-file dialog (filter, settings key of its
    // folder) and the folder chooser; an empty text when cancelled.
    std::function<QString(const QString& filter, const char* folderKey)> chooseFile;
    std::function<QString(const QString& title)> chooseFolder;

private:
    void listCurrent();
    void listSelected();
    void selectFile();
    void addEvent();
    void replaceEvent();
    void exportData();
    void exportResultsFile();
    void importResultsFile();
    void importDatabase();
    int selectedNumber(QTreeWidget* list) const;

    Navigator& m_nav;
    QTreeWidget* m_current = nullptr;
    QTreeWidget* m_selected = nullptr;
    QComboBox* m_copies = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_replace = nullptr;
    std::filesystem::path m_source;
};

} // namespace dormica::gui
