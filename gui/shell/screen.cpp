#include "gui/shell/screen.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace dormica::gui {

Screen::Screen(shell::UserInteraction& ui, QWidget* parent) : QWidget(parent), m_ui(ui) {}

void Screen::closeByProgram()
{
    m_closingByProgram = true;
    close();
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    // F1 reaches here from whichever control has the focus, none of them taking it.
    if (event->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Screen::closeEvent(QCloseEvent* event)
{
    if (m_closingByProgram) {
        event->accept();
        return;
    }
    // Leaving by the close box ends the whole program, so it is confirmed first.
    if (!m_ui.confirm("Confirm you wish to exit the program?")) {
        event->ignore();
        return;
    }
    m_closingByProgram = true;
    event->accept();
    emit exitConfirmed();
}

} // namespace dormica::gui
