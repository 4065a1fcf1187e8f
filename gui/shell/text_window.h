#pragma once
// The program's text window: a read-only view of a text the program wrote for
// the user (a report, a listing, a description), where another program would
// start the system text editor. Fixed-pitch, no wrapping, so columns line up.

#include <QDialog>
#include <QFont>

#include <string>

class QPlainTextEdit;

namespace dormica::platform {
class SettingsStore;
}

namespace dormica::gui {

class TextWindow : public QDialog {
    Q_OBJECT
public:
    // objectName "frmTextWindow", its text box "txtText"; deletes itself when closed.
    TextWindow(const QString& title, const QString& text, const QFont& font, QWidget* parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit* m_text;
};

// The text window's font from the settings ("RWT"/"Printer"/"NotePadFont" and
// "NotePadFontSize", "Courier New" 10), fixed pitch when the face is missing.
QFont notePadFont(const platform::SettingsStore& settings);

// Opens a window over `parent` (nullptr: a window of its own) on a text and returns it.
TextWindow* showTextWindow(QWidget* parent, const QString& title, const QString& text, const QFont& font);

// Writes the Windows-1252 text to `file` and opens it in a TextWindow over
// `parent`. Returns the window, or nullptr when the file could not be written
// (the error is `error`).
TextWindow* showTextFile(const std::string& file, const std::string& cp1252, QWidget* parent, std::string* error,
                         const QFont& font);

} // namespace dormica::gui
