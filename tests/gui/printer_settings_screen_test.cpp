// The Printer Settings screen: opened from the Reports screen with what is
// stored, the installed printers, the presets, fonts and colours chosen in
// their dialogs, the restores, and "Return to Display Reports" saving it all.

#include "screen_fixture.h"
#include "reports/report_fixture.h"

#include "gui/reports/printer_settings_screen.h"
#include "reports/report_files.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace dormica;

namespace {

struct SettingsFixture : test::ScreenFixture {
    explicit SettingsFixture(const std::function<void(platform::SettingsStore&)>& stored = {})
    {
        gui::PrinterSettingsScreen::installedPrinters = [] {
            return QStringList{QStringLiteral("Office Laser"), QStringLiteral("Club Inkjet")};
        };
        gui::PrinterSettingsScreen::defaultPrinter = [] { return QStringLiteral("Club Inkjet"); };
        if (stored)
            stored(settings);
        (void)nav->store().writeRecord(1, test::howellFixture(1));
        if (!nav->store().loadNewEvent(1))
            throw std::runtime_error("event not loaded");
        nav->showEventMenu();
        click("cmdReports");
        click("cmdPrinterSettings");
    }
    gui::PrinterSettingsScreen* screen() const
    {
        return qobject_cast<gui::PrinterSettingsScreen*>(nav->currentScreen());
    }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
};

} // namespace

class PrinterSettingsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheDefaultsAndThePrinters()
    {
        SettingsFixture f;
        QVERIFY(f.screen());
        QCOMPARE(f.label("lblFontBoards"), QStringLiteral("Courier New 9"));
        QCOMPARE(f.find<QComboBox>("cboOrtBoards")->currentText(), QStringLiteral("Landscape"));
        QCOMPARE(f.label("lblFontFree"), QStringLiteral("Courier New 12"));
        QCOMPARE(f.find<QComboBox>("cboOrtFree")->currentText(), QStringLiteral("Portrait"));
        auto* printers = f.find<QListWidget>("lstPrinters");
        QCOMPARE(printers->count(), 2);
        QCOMPARE(printers->currentItem()->text(), QStringLiteral("Club Inkjet"));
        QCOMPARE(f.find<QComboBox>("cboScrollWaitS")->currentText(), QStringLiteral("15"));
        QVERIFY(f.ui.informed.empty());
        f.snapshot("printer_settings");
    }

    // A stored value that cannot be used is named and shown as its default;
    // everything stored is still there afterwards, and a value outside its
    // list shows the list's default without a word.
    void unusableValuesAreReportedAndNothingIsDeleted()
    {
        SettingsFixture f([](platform::SettingsStore& s) {
            s.write("KX", "Printer", "BoardsFontSize", "huge");
            s.write("RWT", "Printer", "HTMTable", "#C0C0C0");
            s.write("RWT", "Printer", "ScrollWaitS", "7");
            s.write("RWT", "Printer", "NotePadFont", "Consolas");
        });
        QVERIFY(f.screen());
        QCOMPARE(f.ui.informed.size(), std::size_t(1));
        QVERIFY(f.ui.informed.back().find("BoardsFontSize") != std::string::npos);
        QCOMPARE(f.label("lblFontBoards"), QStringLiteral("Courier New 9"));
        QCOMPARE(f.label("lblHTMTable"), QStringLiteral("#C0C0C0"));
        QCOMPARE(f.find<QComboBox>("cboScrollWaitS")->currentText(), QStringLiteral("20"));
        QCOMPARE(f.settings.get("KX", "Printer", "BoardsFontSize", ""), std::string("huge"));
        QCOMPARE(f.settings.get("RWT", "Printer", "NotePadFont", ""), std::string("Consolas"));
        QCOMPARE(f.settings.get("RWT", "Printer", "HTMTable", ""), std::string("#C0C0C0"));
    }

    void noPrintersInstalledIsShownAndNothingIsLost()
    {
        gui::PrinterSettingsScreen::installedPrinters = [] { return QStringList(); };
        test::ScreenFixture f;
        f.settings.write("RWT", "Printer", "LeftMargin", "0.5");
        (void)f.nav->store().writeRecord(1, test::howellFixture(1));
        QVERIFY(f.nav->store().loadNewEvent(1));
        f.nav->showPrinterSettings();
        auto* printers = f.find<QListWidget>("lstPrinters");
        QVERIFY(printers);
        QCOMPARE(printers->count(), 1);
        QCOMPARE(printers->item(0)->text(), QStringLiteral("No printers are installed"));
        QCOMPARE(f.find<QComboBox>("cboLeftMargin")->currentText(), QStringLiteral("0.5"));
        QCOMPARE(f.settings.get("RWT", "Printer", "LeftMargin", ""), std::string("0.5"));
    }

    void presetsFontsColoursAndRestoresAreSavedOnReturn()
    {
        SettingsFixture f;
        auto* screen = f.screen();
        QVERIFY(screen);
        QVERIFY(f.click("cmdA3Defaults"));
        QCOMPARE(f.label("lblFontRanks"), QStringLiteral("Courier New 11"));
        QCOMPARE(f.find<QComboBox>("cboOrtRanks")->currentText(), QStringLiteral("Landscape"));
        // A font chosen for the matchpoints; a cancelled dialog changes nothing.
        screen->chooseFont = [](const QFont&) {
            QFont font(QStringLiteral("Lucida Console"));
            font.setPointSize(13);
            return std::optional(font);
        };
        QVERIFY(f.click("cmdSetFontMatch"));
        QCOMPARE(f.label("lblFontMatch"), QStringLiteral("Lucida Console 13"));
        screen->chooseFont = [](const QFont&) { return std::optional<QFont>(); };
        QVERIFY(f.click("cmdSetFontMatch"));
        QCOMPARE(f.label("lblFontMatch"), QStringLiteral("Lucida Console 13"));
        screen->chooseColour = [](const QColor&) { return std::optional(QColor(0x12, 0x34, 0xAB)); };
        QVERIFY(f.click("cmdHTMCol"));
        QCOMPARE(f.label("lblHTMCol"), QStringLiteral("#1234AB"));
        // Restoring the colours is asked, No first: nothing changes.
        QVERIFY(f.click("cmdRestoreColors"));
        QCOMPARE(f.ui.questions.back(), std::string("Restore the default HTM Color values?"));
        QCOMPARE(f.label("lblHTMCol"), QStringLiteral("#1234AB"));
        f.ui.answers.push_back(shell::Answer::Yes);
        QVERIFY(f.click("cmdRestoreFonts"));
        f.find<QComboBox>("cboScrollLines")->setCurrentText(QStringLiteral("4"));
        QVERIFY(f.click("cmdRestoreScroll"));
        QCOMPARE(f.find<QComboBox>("cboScrollLines")->currentText(), QStringLiteral("2"));
        QCOMPARE(f.find<QComboBox>("cboScrollWaitS")->currentText(), QStringLiteral("20"));
        f.find<QListWidget>("lstPrinters")->setCurrentRow(0);
        emit f.find<QListWidget>("lstPrinters")->itemClicked(f.find<QListWidget>("lstPrinters")->item(0));
        QCOMPARE(gui::programPrinter(), QStringLiteral("Office Laser"));

        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.screenName(), QStringLiteral("frmReports"));
        const auto printed = reports::printValues(f.settings, reports::ReportKind::Matchpoints);
        QCOMPARE(printed.font, std::string("Lucida Console"));
        QCOMPARE(printed.size, 13);
        QCOMPARE(f.settings.get("RWT", "Printer", "HTMCol", ""), std::string("#1234AB"));
        QCOMPARE(f.state.htmCol, std::string("#1234AB"));
        QCOMPARE(f.settings.get("RWT", "Printer", "HTMNormalFontSize", ""), std::string("10"));
        QCOMPARE(f.settings.get("RWT", "Printer", "ScrollWaitS", ""), std::string("20"));
        QCOMPARE(f.settings.get("KX", "Printer", "RanksOrt", ""), std::string("1"));
        gui::setProgramPrinter(QString());
    }
};

QTEST_MAIN(PrinterSettingsScreenTest)
#include "printer_settings_screen_test.moc"
