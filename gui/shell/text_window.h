#pragma once
// A plain read-only window for a text the program wrote for the user (a
// listing, a description), in the fixed-pitch font the reports use.

#include <QString>

class QWidget;

namespace dormica::gui {

// Opens the window (objectName "frmTextViewer", its text box "txtText") and
// returns it; it deletes itself when closed.
QWidget* showTextWindow(QWidget* parent, const QString& title, const QString& text);

} // namespace dormica::gui
