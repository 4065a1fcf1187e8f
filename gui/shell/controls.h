#pragma once
// Named controls: every control the tests or the help refer to carries its
// objectName, and buttons never take Enter from a text box.

#include <QString>

#include <functional>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QEvent;
class QPushButton;
class QRadioButton;
class QWidget;

namespace dormica::gui {

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);
QComboBox* namedComboBox(QWidget* parent, const char* name);
QCheckBox* namedCheckBox(QWidget* parent, const char* name, const QString& caption);
QRadioButton* namedRadioButton(QWidget* parent, const char* name, const QString& caption);
// A button whose work is not built yet: shown, disabled, and its tooltip says
// what it waits for ("Waits for the masterpoint screens").
void waitsFor(QPushButton* button, const QString& what);

// A grid's clipboard commands: the right-button menu "Cut", "Copy", "Paste"
// (actions mnuCut, mnuCopy, mnuPaste), and the same from the usual keys through
// clipboardKey in the screen's event filter. `copy` is called with cut set for Cut.
struct GridClipboard {
    std::function<void(bool cut)> copy;
    std::function<void()> paste;
};
void addClipboardMenu(QAbstractItemView* grid, const GridClipboard& commands);
// True when the key event was a clipboard key and was carried out.
bool clipboardKey(QEvent* event, const GridClipboard& commands);

} // namespace dormica::gui
