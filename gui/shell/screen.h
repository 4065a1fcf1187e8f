#pragma once
// A full-size screen. Closing one with the window's close box asks whether to
// leave the program; the program's own moves between screens ask nothing.

#include "shell/user_interaction.h"

#include <QWidget>

namespace dormica::gui {

class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(shell::UserInteraction& ui, QWidget* parent = nullptr);

    // Closes the screen without the question: the program moves on.
    void closeByProgram();

signals:
    // The user closed the window and confirmed leaving the program.
    void exitConfirmed();
    // F1: the user guide was asked for.
    void helpRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    shell::UserInteraction& m_ui;

private:
    bool m_closingByProgram = false;
};

} // namespace dormica::gui
