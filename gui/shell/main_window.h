/*
 * Declares a main window that holds references to the shell state, settings and user interaction
 * it is built with.
 */
#pragma once

#include "platform/settings_store.h"
#include "shell/shell_state.h"
#include "shell/user_interaction.h"

#include <QMainWindow>

namespace dormica::gui {

// The main menu: routes to the program's screens.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(shell::ShellState& state, platform::SettingsStore& settings, shell::UserInteraction& ui,
               QWidget* parent = nullptr);

private:
    // References, so each object must outlive the window.
    shell::ShellState& m_state;
    platform::SettingsStore& m_settings;
    shell::UserInteraction& m_ui;
};

} // namespace dormica::gui
