#pragma once
// The report browser window: shows one report the program has written (an
// HTML report as a page, a text report as plain text in a fixed font), with
// Save, Print Preview, Print and the five font-size steps. Report files carry
// names typed or imported from outside, so the viewer runs no scripts and
// loads nothing but the report itself: no images, style sheets or links.

#include <QTextBrowser>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

class QComboBox;
class QPrinter;

namespace dormica::gui {

// A text browser that never fetches a resource: every image, style sheet or
// linked file named by the report comes back empty.
class SealedTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit SealedTextBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

class ReportBrowser : public QWidget {
    Q_OBJECT
public:
    // The five font-size steps: "Smallest" .. "Largest"; "Medium" is the page as written.
    static constexpr int kMediumStep = 2;

    explicit ReportBrowser(QWidget* parent = nullptr);

    // Loads the report file (Windows-1252 bytes). HTML is shown as a page,
    // anything else as plain text in `fixedFont`. The caption becomes the path.
    // False when the file cannot be read (the browser keeps what it showed).
    bool showReport(const std::filesystem::path& file, bool html, const QFont& fixedFont);

    QTextBrowser* view() const { return m_view; }
    const std::filesystem::path& file() const { return m_file; }
    void setFontStep(int step);
    int fontStep() const { return m_step; }

    // Asks where to save a copy; replaceable for tests. Empty: cancelled.
    void setSaveChooser(std::function<QString(const QString& proposed)> chooser) { m_chooser = std::move(chooser); }
    // Saves a copy of the report's bytes as they were written.
    bool saveAs(const QString& target);

    // Lays the shown report out on a printer (used by Print and Print Preview).
    // An HTML report prints with table cells that never wrap (so "420" never
    // breaks into "42" over "0"), scaled down as a whole when a table is wider
    // than the page.
    void printOn(QPrinter* printer) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void save();
    void printPreview();
    void print();

    SealedTextBrowser* m_view;
    QComboBox* m_fontSize;
    std::filesystem::path m_file;
    QString m_html;  // the HTML report's source, empty for a text report
    std::function<QString(const QString&)> m_chooser;
    int m_step = kMediumStep;
};

// Prints an HTML page: the print style sheet keeps table cells on one line, and
// a page wider than the printer's is scaled to fit its width.
void printHtmlFitted(QPrinter* printer, const QString& html, const QFont& font);

// The one report browser window of the program, created on first use.
ReportBrowser* reportBrowser();

} // namespace dormica::gui
