#pragma once
// A read-only window over a text file the program has written, until the
// report output can print it.

#include <QDialog>

class QPlainTextEdit;

namespace dormica::gui {

class TextWindow : public QDialog {
    Q_OBJECT
public:
    TextWindow(const QString& title, const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit* m_text;
};

// Writes the Windows-1252 text to `file` and opens it in a TextWindow over
// `parent`. Returns the window, or nullptr when the file could not be written
// (the error is `error`).
TextWindow* showTextFile(const std::string& file, const std::string& cp1252, QWidget* parent, std::string* error);

} // namespace dormica::gui
