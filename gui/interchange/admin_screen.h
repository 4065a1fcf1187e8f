#pragma once

#include "gui/shell/screen.h"

#include <QString>

#include <filesystem>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace dormica::platform {
class HttpClient;
}

namespace dormica::gui {

class Navigator;

// The Administration screen (main menu): the events file and user movement
// library in use, backups and restores, compacting the events file, emptying
// the working folders, the day's table-terminal log, the version check, the
// fault report, the settings wipe, and two program-wide switches. Each button
// is one core call (interchange::..., shell::backupData, publish::...).
class AdminScreen : public Screen {
    Q_OBJECT
public:
    explicit AdminScreen(Navigator& navigator);
    ~AdminScreen() override;

    // Replaceable for tests: the file and folder choosers (an empty text when
    // cancelled), the web client of the version check, how a message leaves.
    std::function<QString(const QString& filter)> chooseFile;
    std::function<QString(const QString& title)> chooseFolder;
    void setHttpClient(std::unique_ptr<platform::HttpClient> http);

private:
    void changeFile(QLineEdit* box, const QString& filter);
    void backup();
    void restore();
    void compress();
    void clearFolders();
    void printLog();
    void checkForUpdates();
    void faultReport();
    void resetDefaults();
    void ok();
    // After the events file changed under the program: no event is open.
    void eventsReplaced();

    Navigator& m_nav;
    QLineEdit* m_eventsFile = nullptr;
    QLineEdit* m_userMovements = nullptr;
    QLineEdit* m_recipient = nullptr;
    bool m_fileChanged = false;
    std::unique_ptr<platform::HttpClient> m_http;
};

} // namespace dormica::gui
