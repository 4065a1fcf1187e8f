#pragma once

#include "gui/shell/screen.h"

#include <filesystem>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace dormica::gui {

class Navigator;

// The table-terminal screen of the current event: creates (or resumes) the
// control database, rewrites the movement from a round, starts the control
// software and opens the terminal options. Reading the results back comes later;
// its buttons are shown disabled.
class TerminalsScreen : public Screen {
    Q_OBJECT
public:
    explicit TerminalsScreen(Navigator& navigator);

    const std::filesystem::path& database() const { return m_database; }

private:
    void createDatabase();
    void updateMovement();
    void launch();
    void restart();
    void openOptions();
    void addLog(const QString& text);
    void setActive(bool active);
    int session() const;

    Navigator& m_nav;
    std::filesystem::path m_database;
    QComboBox* m_session = nullptr;
    QComboBox* m_fromRound = nullptr;
    QCheckBox* m_resetServer = nullptr;
    QLabel* m_path = nullptr;
    QLabel* m_status = nullptr;
    QListWidget* m_log = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_launch = nullptr;
};

} // namespace dormica::gui
