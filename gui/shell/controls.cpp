/*
 * Factory helpers that create a widget under a parent and set its objectName from a Latin-1 C
 * string, plus a helper that shows an unbuilt button as disabled. Two functions route clipboard
 * commands to the same GridClipboard callbacks. addClipboardMenu puts them on a grid's right-click
 * menu. clipboardKey carries them out from a screen's event filter.
 */
#include "gui/shell/controls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QKeyEvent>
#include <QPushButton>

namespace dormica::gui {

void waitsFor(QPushButton* button, const QString& what)
{
    button->setEnabled(false);
    button->setToolTip(QStringLiteral("Waits for ") + what);
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, a button in a dialog can become the default and take Enter pressed in a text
    // box.
    b->setAutoDefault(false);
    return b;
}

QComboBox* namedComboBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QCheckBox* namedCheckBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QRadioButton* namedRadioButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

void addClipboardMenu(QAbstractItemView* grid, const GridClipboard& commands)
{
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each entry pairs an action's objectName with its menu text; the text also decides which
    // command the action runs.
    const std::pair<const char*, const char*> clipboard[] = {{"mnuCut", "Cut"}, {"mnuCopy", "Copy"}, {"mnuPaste", "Paste"}};
    for (const auto& [name, text] : clipboard) {
        auto* action = new QAction(QString::fromLatin1(text), grid);
        action->setObjectName(QString::fromLatin1(name));
        grid->addAction(action);
        // `which` views a string literal, which outlives the loop, so the lambda may keep it;
        // `commands` is captured by value, so the caller's GridClipboard need not outlive the
        // grid.
        const std::string_view which(text);
        // With the grid as context, the connection ends when the grid is destroyed; "Cut" reaches
        // copy(true) and "Copy" reaches copy(false).
        QObject::connect(action, &QAction::triggered, grid, [commands, which] {
            if (which == "Paste")
                commands.paste();
            else
                commands.copy(which == "Cut");
        });
    }
}

bool clipboardKey(QEvent* event, const GridClipboard& commands)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Cut and Copy share one callback, told apart by the flag; returning true lets the caller's
    // event filter consume the key so the grid does not handle it too.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)) {
        commands.copy(key->matches(QKeySequence::Cut));
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        commands.paste();
        return true;
    }
    return false;
}

} // namespace dormica::gui
