#pragma once
// The Printer Settings screen: each report's printer font, size and
// orientation, the installed printers, score cards per page, the left margin,
// the text-editor and HTML table fonts, the HTML and movement-card colours and
// the scroll-page timings, with the paper presets and the restores.
// "Return to Display Reports" saves everything and goes back to the Reports screen.

#include "gui/shell/screen.h"

#include "reports/printer_settings.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace dormica::gui {

class Navigator;

// The printer the program prints to in this run ("" = the system's default);
// chosen on the Printer Settings screen and never saved.
QString programPrinter();
void setProgramPrinter(const QString& name);

class PrinterSettingsScreen : public Screen {
    Q_OBJECT
public:
    explicit PrinterSettingsScreen(Navigator& navigator);

    // The platform's font and colour dialogs; nothing when cancelled. Replaceable for tests.
    std::function<std::optional<QFont>(const QFont& current)> chooseFont;
    std::function<std::optional<QColor>(const QColor& current)> chooseColour;
    // The installed printers and the default one. Replaceable for tests.
    static std::function<QStringList()> installedPrinters;
    static std::function<QString()> defaultPrinter;

    const reports::PrinterSettings& values() const { return m_values; }

private:
    void show(const reports::PrinterSettings& values);
    void pickFont(reports::FontChoice& font);
    void pickColour(std::string& colour);
    void leave();

    Navigator& m_nav;
    reports::PrinterSettings m_values;
    std::vector<QLabel*> m_rowFonts;
    std::vector<QComboBox*> m_rowOrientations;
    QLabel* m_notePad;
    QLabel* m_htmRanks;
    QLabel* m_htmNormal;
    std::vector<std::pair<QLabel*, std::string*>> m_swatches;
    QComboBox* m_perPage;
    QComboBox* m_margin;
    QComboBox* m_scrollLines;
    QComboBox* m_scrollSpeed;
    QComboBox* m_scrollWait;
    QComboBox* m_scrollTime;
    QListWidget* m_printers;
};

} // namespace dormica::gui
