#pragma once
// A read-only window over a text file the program wrote for the user (deal
// diagrams, player lists): the file as it stands on disk, in the fixed-width
// font the scorer chose for text reports, so the columns line up.

#include <QWidget>

#include <filesystem>

class QPlainTextEdit;

namespace dormica::gui {

class TextWindow : public QWidget {
    Q_OBJECT
public:
    TextWindow(const QString& title, const QString& fontFamily, int fontSize, QWidget* parent = nullptr);

    // Shows the file's Windows-1252 text; false (and nothing shown) when it cannot be read.
    bool load(const std::filesystem::path& file);
    QString text() const;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace dormica::gui
