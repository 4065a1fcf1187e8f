#pragma once
// Named controls: every control the tests or the help refer to carries its
// objectName, and buttons never take Enter from a text box.

#include <QString>

class QComboBox;
class QPushButton;
class QWidget;

namespace dormica::gui {

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);
QComboBox* namedComboBox(QWidget* parent, const char* name);

} // namespace dormica::gui
