/*
 * Shows a small main window with the data folder path and an Exit button; the state, settings and
 * interaction it is given are kept by reference.
 */
#include "main_window.h"

#include "message_box_interaction.h"
#include "version.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dormica::gui {

MainWindow::MainWindow(shell::ShellState& state, platform::SettingsStore& settings, shell::UserInteraction& ui,
                       QWidget* parent)
    : QMainWindow(parent), m_state(state), m_settings(settings), m_ui(ui)
{
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("Dormica Pairs %1").arg(QString::fromUtf8(kVersionText)));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* label = new QLabel(QStringLiteral("Data folder: %1").arg(fromCore(state.dataFolder.string())), central);
    label->setObjectName(QStringLiteral("lblDataFolder"));
    layout->addWidget(label);
    auto* exitButton = new QPushButton(QStringLiteral("Exit"), central);
    exitButton->setObjectName(QStringLiteral("cmdExit"));
    layout->addWidget(exitButton);
    // Exit only closes this window through QWidget::close, with no backup or other shell step.
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    setCentralWidget(central);
}

} // namespace dormica::gui
