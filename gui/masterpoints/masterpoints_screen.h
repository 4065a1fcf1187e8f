#pragma once

#include "gui/shell/screen.h"

#include "masterpoints/mp_returns.h"
#include "reports/report_routing.h"

#include <filesystem>
#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace dormica::gui {

class Navigator;

// "Electronic Masterpoints": the direct-credit files for the national
// organisation and the certificates for players without a membership number.
// Every command is one core call; the screen gathers what was chosen and
// shows what the call reports.
class MasterpointsScreen : public Screen {
    Q_OBJECT
public:
    explicit MasterpointsScreen(Navigator& navigator);
    ~MasterpointsScreen() override;

    // The destination of printed certificates; the desktop's unless a test sets one.
    void setDestination(reports::ReportDestination* destination) { m_destination = destination; }
    const std::filesystem::path& dcFile() const { return m_dcFile; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillEvents();
    void fillDcFiles();
    void showDcEvents();
    void showMembers();
    int chosenEvent() const;
    // The chosen event for a command; 0, with the reason shown, when there is none.
    int requireEvent();
    void setDcFileName();
    // Builds the current DC file's path from the club and the serial number.
    bool buildDcPath();
    void addToDcFile();
    void deleteFromDcFile();
    void finalise();
    void printCertificates();
    // Enter in the serial number box (or the next certificate number box).
    void confirmNumber(bool serial);
    void leave();

    Navigator& m_nav;
    masterpoints::ReturnsFolder m_folder;
    std::filesystem::path m_dcFile;
    QLineEdit* m_clubName = nullptr;
    QLineEdit* m_clubNumber = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_serial = nullptr;
    QLineEdit* m_startNo = nullptr;
    QLineEdit* m_dcPath = nullptr;
    QCheckBox* m_nonZra = nullptr;
    QRadioButton* m_screenOut = nullptr;
    QRadioButton* m_printerOut = nullptr;
    QTreeWidget* m_events = nullptr;
    QTreeWidget* m_members = nullptr;
    QListWidget* m_nonMembers = nullptr;
    QListWidget* m_dcFiles = nullptr;
    QTreeWidget* m_dcEvents = nullptr;
    QPushButton* m_setName = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_finalise = nullptr;
    std::unique_ptr<reports::ReportDestination> m_desktop;
    reports::ReportDestination* m_destination = nullptr;
};

} // namespace dormica::gui
