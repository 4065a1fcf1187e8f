/*
 * Edits the report printer fonts, page options, HTML fonts and colours, scroll timings and the
 * program's printer. All values live in one PrinterSettings value, m_values. The constructor loads
 * the stored settings and shows them. show() copies a whole settings value into m_values and
 * refreshes every widget; the preset and restore buttons build a changed copy and pass it to
 * show(). Font and colour buttons edit m_values in place through the chooseFont and chooseColour
 * hooks. The combo boxes other than orientation are read back only in leave(), which saves, copies
 * colours and the editor font into the program state, and returns to the Reports screen.
 */
#include "gui/reports/printer_settings_screen.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dormica::gui {

namespace {

// A function-local static, built on first use and kept for the run. It is empty until a printer is
// clicked, and while empty the constructor falls back to the system default.
QString& chosenPrinter()
{
    static QString name;
    return name;
}

QString fontText(const reports::FontChoice& f)
{
    // Example: name "Courier New" with size 10 shows as "Courier New 10".
    return fromCore(f.name) + QStringLiteral(" ") + QString::number(f.size);
}

void showFont(QLabel* label, const reports::FontChoice& f)
{
    label->setText(fontText(f));
    QFont font(fromCore(f.name));
    // Only the drawn font is clamped to 4 to 72. A stored size of 100 is labelled "100" but drawn
    // at 72.
    font.setPointSize(std::clamp(f.size, 4, 72));
    label->setFont(font);
}

QComboBox* numbers(QWidget* parent, const char* name, const std::vector<int>& values)
{
    auto* box = namedComboBox(parent, name);
    for (int v : values)
        box->addItem(QString::number(v), v);
    return box;
}

void select(QComboBox* box, int value)
{
    const int at = box->findData(value);
    // A value missing from the list selects the first item. For example, choices {1, 2, 3} with a
    // stored 5 show 1, and leave() would then save 1.
    box->setCurrentIndex(at < 0 ? 0 : at);
}

} // namespace

QString programPrinter() { return chosenPrinter(); }
void setProgramPrinter(const QString& name) { chosenPrinter() = name; }

// Static hooks that can be replaced before a screen is built. They are read once, in the
// constructor.
std::function<QStringList()> PrinterSettingsScreen::installedPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
std::function<QString()> PrinterSettingsScreen::defaultPrinter = [] { return QPrinterInfo::defaultPrinterName(); };

PrinterSettingsScreen::PrinterSettingsScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmPrinterSettings"));
    setWindowTitle(fromCore(navigator.store().eventHeader()));
    // Both dialogs report a cancel as nullopt. The colour dialog's cancel is recognised by its
    // invalid colour.
    chooseFont = [this](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, this);
        return ok ? std::optional(f) : std::nullopt;
    };
    chooseColour = [this](const QColor& current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this);
        return c.isValid() ? std::optional(c) : std::nullopt;
    };

    auto* layout = new QGridLayout(this);
    // The reports' printer fonts.
    auto* fonts = new QGroupBox(QStringLiteral("Report Fonts"), this);
    auto* fl = new QGridLayout(fonts);
    const auto& rows = reports::printerRows();
    // Sized before the loop, so each button's index i addresses an existing row; m_rowFonts and
    // m_rowOrientations are filled in the same order.
    m_values.rows.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* button = new QPushButton(QString::fromLatin1(rows[i].caption), fonts);
        button->setObjectName(QStringLiteral("cmdSetFont") + QString::fromLatin1(rows[i].stem));
        button->setToolTip(QStringLiteral("Set Font"));
        auto* label = new QLabel(fonts);
        label->setObjectName(QStringLiteral("lblFont") + QString::fromLatin1(rows[i].stem));
        auto* ort = namedComboBox(fonts, ("cboOrt" + std::string(rows[i].stem)).c_str());
        ort->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
        fl->addWidget(button, static_cast<int>(i), 0);
        fl->addWidget(label, static_cast<int>(i), 1);
        fl->addWidget(ort, static_cast<int>(i), 2);
        m_rowFonts.push_back(label);
        m_rowOrientations.push_back(ort);
        connect(button, &QPushButton::clicked, this, [this, i] {
            pickFont(m_values.rows[i].font);
            showFont(m_rowFonts[i], m_values.rows[i].font);
        });
        // Index 0 is Portrait and 1 is Landscape. This also fires when show() sets the index,
        // which writes the same value back.
        connect(ort, &QComboBox::currentIndexChanged, this, [this, i](int at) { m_values.rows[i].orientation = at; });
    }
    auto* perPage = new QHBoxLayout;
    m_perPage = namedComboBox(fonts, "cboScorecardsPerPage");
    // The index itself is saved as scorecardsPerPage, so 0 means Auto and 1 means one per page.
    m_perPage->addItems({QStringLiteral("Auto"), QStringLiteral("1")});
    perPage->addWidget(new QLabel(QStringLiteral("Entries Per Page"), fonts));
    perPage->addWidget(m_perPage);
    m_margin = namedComboBox(fonts, "cboLeftMargin");
    for (const auto& m : reports::leftMarginChoices())
        m_margin->addItem(fromCore(m));
    perPage->addWidget(new QLabel(QStringLiteral("Printer Left Margin in Inches"), fonts));
    perPage->addWidget(m_margin);
    fl->addLayout(perPage, static_cast<int>(rows.size()), 0, 1, 3);
    auto* presets = new QHBoxLayout;
    const std::pair<const char*, reports::PaperPreset> presetButtons[] = {
        {"Set A4 Defaults", reports::PaperPreset::A4},
        {"Set A3 Defaults", reports::PaperPreset::A3},
        {"Set Fan-Fold Paper Defaults  (14.5 x 11 )", reports::PaperPreset::FanFold}};
    const char* presetNames[] = {"cmdA4Defaults", "cmdA3Defaults", "cmdFanFoldDefaults"};
    for (std::size_t k = 0; k < 3; ++k) {
        auto* b = namedButton(fonts, presetNames[k], QString::fromLatin1(presetButtons[k].first));
        presets->addWidget(b);
        const auto preset = presetButtons[k].second;
        // Works on a copy; show() then installs the whole copy at once.
        connect(b, &QPushButton::clicked, this, [this, preset] {
            auto v = m_values;
            reports::applyPreset(v, preset);
            show(v);
        });
    }
    fl->addLayout(presets, static_cast<int>(rows.size()) + 1, 0, 1, 3);
    auto* advice = new QLabel(QString::fromLatin1(reports::kNonProportionalAdvice), fonts);
    advice->setWordWrap(true);
    fl->addWidget(advice, static_cast<int>(rows.size()) + 2, 0, 1, 3);
    layout->addWidget(fonts, 0, 0, 2, 1);

    // The printers.
    auto* printerBox = new QGroupBox(QStringLiteral("DEFAULT PRINTER"), this);
    auto* pl = new QVBoxLayout(printerBox);
    m_printers = new QListWidget(printerBox);
    m_printers->setObjectName(QStringLiteral("lstPrinters"));
    pl->addWidget(m_printers);
    const QStringList printers = installedPrinters();
    // The printer chosen in this run wins over the system default.
    const QString current = programPrinter().isEmpty() ? defaultPrinter() : programPrinter();
    if (printers.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("No printers are installed"), m_printers);
        // The placeholder has no flags, so the click handler below skips it and it can never
        // become the printer name.
        none->setFlags(Qt::NoItemFlags);
    }
    for (const auto& p : printers) {
        auto* item = new QListWidgetItem(p, m_printers);
        if (p == current)
            m_printers->setCurrentItem(item);
    }
    connect(m_printers, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsSelectable)
            setProgramPrinter(item->text());
    });
    layout->addWidget(printerBox, 0, 1);

    // The editor and HTML fonts, the colours and the scroll page.
    auto* html = new QGroupBox(QStringLiteral("Text Editor and Web Pages"), this);
    auto* hl = new QGridLayout(html);
    int row = 0;
    // field returns a reference into m_values, so a click edits the stored font itself. label
    // refers to the member pointer (m_notePad and the others) and is captured by reference, so the
    // handler sees the label created in this call.
    auto addFont = [&](const char* name, const char* caption, QLabel*& label, reports::FontChoice& (*field)(reports::PrinterSettings&)) {
        auto* b = namedButton(html, name, QString::fromLatin1(caption));
        label = new QLabel(html);
        hl->addWidget(b, row, 0);
        hl->addWidget(label, row, 1);
        ++row;
        connect(b, &QPushButton::clicked, this, [this, field, &label] {
            pickFont(field(m_values));
            showFont(label, field(m_values));
        });
    };
    addFont("cmdNotePadFont", "Text Editor Font", m_notePad, [](reports::PrinterSettings& s) -> reports::FontChoice& { return s.notePad; });
    addFont("cmdHTMRanksFont", "HTM Ranks Font", m_htmRanks, [](reports::PrinterSettings& s) -> reports::FontChoice& { return s.htmRanks; });
    addFont("cmdHTMNormalFont", "HTM Normal Font", m_htmNormal, [](reports::PrinterSettings& s) -> reports::FontChoice& { return s.htmNormal; });
    // Pointers to members, so each swatch can be tied to its own colour string in m_values.
    const std::tuple<const char*, const char*, std::string reports::PrinterSettings::*> colours[] = {
        {"cmdHTMTable", "HTM Table Title", &reports::PrinterSettings::htmTable},
        {"cmdHTMCol", "HTM Table Header", &reports::PrinterSettings::htmCol},
        {"cmdHTMRow", "HTM Table Row", &reports::PrinterSettings::htmRow},
        {"cmdHTMBgd", "HTM Background", &reports::PrinterSettings::htmBgd},
        {"cmdMoveCardColor", "Movement Card Colour", &reports::PrinterSettings::moveCardColor}};
    for (const auto& [name, caption, field] : colours) {
        auto* b = namedButton(html, name, QString::fromLatin1(caption));
        auto* swatch = new QLabel(html);
        // Skips the "cmd" prefix; for example "cmdHTMTable" names the swatch "lblHTMTable".
        swatch->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name + 3));
        swatch->setMinimumWidth(80);
        swatch->setAutoFillBackground(true);
        hl->addWidget(b, row, 0);
        hl->addWidget(swatch, row, 1);
        ++row;
        // Points into m_values. It stays valid because show() assigns into the same m_values
        // member, which keeps each string at its address.
        std::string* value = &(m_values.*field);
        m_swatches.emplace_back(swatch, value);
        connect(b, &QPushButton::clicked, this, [this, value] {
            pickColour(*value);
            // Passing m_values to show() assigns it to itself and refreshes every widget,
            // including this swatch.
            show(m_values);
        });
    }
    auto* restoreFonts = namedButton(html, "cmdRestoreFonts", QStringLiteral("Restore Fonts"));
    auto* restoreColours = namedButton(html, "cmdRestoreColors", QStringLiteral("Restore HTM Colors"));
    hl->addWidget(restoreFonts, row, 0);
    hl->addWidget(restoreColours, row, 1);
    ++row;
    connect(restoreFonts, &QPushButton::clicked, this, [this] {
        // Answering No leaves every value unchanged.
        if (!m_ui.confirm(reports::kRestoreFontsQuestion))
            return;
        auto v = m_values;
        reports::restoreFonts(v);
        show(v);
    });
    connect(restoreColours, &QPushButton::clicked, this, [this] {
        if (!m_ui.confirm(reports::kRestoreColoursQuestion))
            return;
        auto v = m_values;
        reports::restoreColours(v);
        show(v);
    });
    layout->addWidget(html, 1, 1);

    auto* scroll = new QGroupBox(QStringLiteral("Scroll Report"), this);
    auto* sl = new QGridLayout(scroll);
    m_scrollLines = numbers(scroll, "cboScrollLines", reports::scrollLinesChoices());
    m_scrollSpeed = numbers(scroll, "cboScrollSpeed", reports::scrollSpeedChoices());
    m_scrollWait = numbers(scroll, "cboScrollWaitS", reports::scrollWaitChoices());
    m_scrollTime = numbers(scroll, "cboScrollTimeS", reports::scrollTimeChoices());
    const std::pair<const char*, QComboBox*> scrollRows[] = {
        {"Lines Per Second", m_scrollLines},
        {"Speed", m_scrollSpeed},
        {"Delay before Scroll (re)starts (secs)", m_scrollWait},
        {"Minimum Scrolling Time (secs)", m_scrollTime}};
    int r = 0;
    for (const auto& [caption, box] : scrollRows) {
        sl->addWidget(new QLabel(QString::fromLatin1(caption), scroll), r, 0);
        sl->addWidget(box, r++, 1);
    }
    auto* restoreScroll = namedButton(scroll, "cmdRestoreScroll", QStringLiteral("Restore Scroll defaults"));
    sl->addWidget(restoreScroll, r, 0, 1, 2);
    // Unlike the font and colour restores, this asks no question.
    connect(restoreScroll, &QPushButton::clicked, this, [this] {
        auto v = m_values;
        reports::restoreScroll(v);
        show(v);
    });
    layout->addWidget(scroll, 2, 1);

    auto* back = namedButton(this, "cmdReturn", QStringLiteral("Return to Display Reports"));
    layout->addWidget(back, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    connect(back, &QPushButton::clicked, this, &PrinterSettingsScreen::leave);

    // What is stored; values that cannot be used show their defaults and are
    // named, and nothing stored is removed.
    auto loaded = reports::loadPrinterSettings(navigator.settings());
    show(loaded.settings);
    if (!loaded.problems.empty()) {
        std::string text;
        for (const auto& p : loaded.problems)
            text += (text.empty() ? "" : "\n") + p;
        m_ui.inform(text);
    }
    resize(1000, 640);
}

void PrinterSettingsScreen::show(const reports::PrinterSettings& values)
{
    m_values = values;
    // Bounded by both sizes, because a loaded value could hold a different number of rows than the
    // widgets built from printerRows().
    for (std::size_t i = 0; i < m_rowFonts.size() && i < m_values.rows.size(); ++i) {
        showFont(m_rowFonts[i], m_values.rows[i].font);
        m_rowOrientations[i]->setCurrentIndex(m_values.rows[i].orientation);
    }
    showFont(m_notePad, m_values.notePad);
    showFont(m_htmRanks, m_values.htmRanks);
    showFont(m_htmNormal, m_values.htmNormal);
    for (const auto& [swatch, value] : m_swatches) {
        swatch->setText(fromCore(*value));
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, QColor(fromCore(*value)));
        swatch->setPalette(p);
    }
    // The stored number is used directly as an index into "Auto" and "1".
    m_perPage->setCurrentIndex(m_values.scorecardsPerPage);
    m_margin->setCurrentText(fromCore(m_values.leftMargin));
    select(m_scrollLines, m_values.scrollLines);
    select(m_scrollSpeed, m_values.scrollSpeed);
    select(m_scrollWait, m_values.scrollWaitS);
    select(m_scrollTime, m_values.scrollTimeS);
}

void PrinterSettingsScreen::pickFont(reports::FontChoice& font)
{
    QFont current(fromCore(font.name));
    // The dialog opens at the current font, with its size clamped to 4 to 72.
    current.setPointSize(std::clamp(font.size, 4, 72));
    const auto chosen = chooseFont(current);
    if (!chosen)
        return;  // cancelled: nothing changes
    font.name = toCore(chosen->family());
    // A font sized in pixels reports a point size of -1 or 0, so the old size is kept. For
    // example, 10 stays 10. Either way the result is clamped to 4 to 72.
    font.size = std::clamp(chosen->pointSize() > 0 ? chosen->pointSize() : font.size, 4, 72);
}

void PrinterSettingsScreen::pickColour(std::string& colour)
{
    const auto chosen = chooseColour(QColor(fromCore(colour)));
    if (!chosen)
        return;
    // Only red, green and blue are stored; the alpha chosen in the dialog is dropped.
    colour = reports::colourText(chosen->red(), chosen->green(), chosen->blue());
}

void PrinterSettingsScreen::leave()
{
    // These combo boxes have no change handlers, so their values reach m_values only here, just
    // before saving.
    m_values.scorecardsPerPage = m_perPage->currentIndex();
    m_values.leftMargin = toCore(m_margin->currentText());
    m_values.scrollLines = m_scrollLines->currentData().toInt();
    m_values.scrollSpeed = m_scrollSpeed->currentData().toInt();
    m_values.scrollWaitS = m_scrollWait->currentData().toInt();
    m_values.scrollTimeS = m_scrollTime->currentData().toInt();
    reports::savePrinterSettings(m_nav.settings(), m_values);
    // The colours and the editor font are kept in the running program too.
    auto& state = m_nav.state();
    // These fields are copied into the program state so the running program uses them as well as
    // the saved settings.
    state.htmTable = m_values.htmTable;
    state.htmCol = m_values.htmCol;
    state.htmRow = m_values.htmRow;
    state.htmBgd = m_values.htmBgd;
    state.moveCardColor = m_values.moveCardColor;
    state.notePadFont = m_values.notePad.name;
    state.notePadFontSize = m_values.notePad.size;
    m_nav.showReports();
}

} // namespace dormica::gui
