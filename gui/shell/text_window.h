#pragma once
// The program's text window: a read-only view of a text the program wrote for
// the user (a report, a listing, a description), where another program would
// start the system text editor. Fixed-pitch, no wrapping, so columns line up.
// Print and Save As sit beside Close; Escape closes it.

#include <QDialog>
#include <QFont>

#include <filesystem>
#include <functional>
#include <string>

class QPlainTextEdit;
class QPrinter;

namespace dormica::platform {
class SettingsStore;
}

namespace dormica::gui {

class TextWindow : public QDialog {
    Q_OBJECT
public:
    // objectName "frmTextWindow", its text box "txtText", buttons "cmdPrint",
    // "cmdSaveAs", "cmdClose"; deletes itself when closed.
    TextWindow(const QString& title, const QString& text, const QFont& font, QWidget* parent = nullptr);
    QString text() const;

    // The file the text came from: Save As copies its bytes, and printing to a
    // file offers its name with ".pdf" in the same folder.
    void setFile(const std::filesystem::path& file) { m_file = file; }
    const std::filesystem::path& file() const { return m_file; }

    // Save As: the chosen file, or an empty text when cancelled. Replaceable for tests.
    std::function<QString(const QString& proposed)> saveChooser;
    // The printer dialog; false when cancelled. Replaceable for tests.
    std::function<bool(QPrinter& printer)> choosePrinter;

    // Writes the text (the file's own bytes when there is a file) to `target`.
    bool saveAs(const QString& target) const;
    void print();

private:
    void save();

    QPlainTextEdit* m_text;
    std::filesystem::path m_file;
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
