// The Reports screen: the ranking list displayed as a page in the report
// browser, text in the same window, the options kept in the settings, the
// ranks note kept with the event, and the refusals before anything is written.

#include "screen_fixture.h"
#include "reports/report_fixture.h"

#include "reports/report_browser.h"
#include "reports/reports_screen.h"
#include "shell/message_box_interaction.h"

#include "platform/files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

using namespace dormica;

namespace {

// The Howell with results, current, and the Reports screen open on it.
struct ReportsFixture : test::ScreenFixture {
    std::vector<std::filesystem::path> opened;

    ReportsFixture()
    {
        (void)nav->store().writeRecord(1, test::howellFixture(1));
        if (!nav->store().loadNewEvent(1))
            throw std::runtime_error("event not loaded");
        nav->showEventMenu();
        click("cmdReports");
        screen()->setOpener([this](const std::filesystem::path& p) {
            opened.push_back(p);
            return true;
        });
    }
    gui::ReportsScreen* screen() const { return qobject_cast<gui::ReportsScreen*>(nav->currentScreen()); }
    void printTo(const char* choice) { find<QComboBox>("cboPrintTo")->setCurrentText(QString::fromLatin1(choice)); }
};

} // namespace

class ReportsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void displaysTheRankingListAsAPageInTheBrowser()
    {
        ReportsFixture f;
        QCOMPARE(f.screenName(), QStringLiteral("frmReports"));
        QVERIFY(f.find<QRadioButton>("optRanks")->isChecked());
        QCOMPARE(f.find<QComboBox>("cboPrintTo")->currentText(), QStringLiteral("Notepad "));
        f.snapshot("reports_screen");
        f.printTo("Web Table");
        QVERIFY(f.click("cmdDisplay"));
        QVERIFY(f.ui.informed.empty());
        const auto file = f.state.reportsFolder / "Ranks1.htm";
        QCOMPARE(f.screen()->lastFile(), file);
        auto bytes = platform::readFile(file);
        QVERIFY(bytes);
        QVERIFY(bytes->find("<TABLE") != std::string::npos);
        // The name with markup characters arrives escaped and shows as typed.
        QVERIFY(bytes->find("&lt;Jo&gt; &amp; Co") != std::string::npos);
        auto* browser = gui::reportBrowser();
        QVERIFY(browser->isVisible());
        QCOMPARE(browser->windowTitle(), QString::fromStdString(file.string()));
        const QString shown = browser->view()->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("Ann Able")));
        QVERIFY(shown.contains(QStringLiteral("<Jo> & Co")));
        QVERIFY(f.opened.empty());
        browser->resize(900, 560);
        f.snapshot("ranks_in_browser", browser);

        // Font steps zoom the page and stay within the five steps.
        browser->setFontStep(4);
        QCOMPARE(browser->findChild<QComboBox*>(QStringLiteral("cboFontSize"))->currentText(),
                 QStringLiteral("Largest"));
        browser->setFontStep(9);
        QCOMPARE(browser->fontStep(), 4);

        // Save writes the report's own bytes where the user chose.
        const auto copy = f.dir / "copy.htm";
        browser->setSaveChooser([&](const QString&) { return QString::fromStdString(copy.string()); });
        QTest::mouseClick(browser->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(*platform::readFile(copy), *bytes);
        browser->close();
    }

    void textReportsShowAsPlainTextAndCsvGoesToTheOpener()
    {
        ReportsFixture f;
        f.printTo("Notepad ");
        f.find<QRadioButton>("optTravellers")->setChecked(true);
        QVERIFY(f.find<QComboBox>("cboFromBoard")->isVisibleTo(f.screen()));
        QVERIFY(f.click("cmdDisplay"));
        auto* browser = gui::reportBrowser();
        QCOMPARE(f.screen()->lastFile(), f.state.reportsFolder / "Travellers1.txt");
        QCOMPARE(browser->view()->toPlainText(),
                 gui::fromCore(*platform::readFile(f.state.reportsFolder / "Travellers1.txt")));
        QVERIFY(browser->view()->font().fixedPitch());
        browser->close();

        f.find<QRadioButton>("optScorecards")->setChecked(true);
        f.printTo("CSV File");
        QVERIFY(f.click("cmdDisplay"));
        QCOMPARE(f.opened.size(), std::size_t(1));
        QCOMPARE(f.opened[0], f.state.reportsFolder / "Scorecards1.csv");

        f.printTo("PDF File");
        f.find<QRadioButton>("optRanks")->setChecked(true);
        QVERIFY(f.click("cmdDisplay"));
        QCOMPARE(f.opened.size(), std::size_t(2));
        QCOMPARE(f.opened[1].extension().string(), std::string(".pdf"));
        QVERIFY(std::filesystem::exists(f.opened[1]));
    }

    void bothTravellerOrdersAreRefusedBeforeAnythingIsWritten()
    {
        ReportsFixture f;
        f.find<QRadioButton>("optTravellers")->setChecked(true);
        f.find<QCheckBox>("chkTRSuitOrder")->setChecked(true);
        f.find<QCheckBox>("chkTRPlayOrder")->setChecked(true);
        QVERIFY(f.click("cmdDisplay"));
        QCOMPARE(f.ui.informed.back(), std::string("Travellers Suit and Play Order cannot both be set"));
        QVERIFY(!std::filesystem::exists(f.state.reportsFolder / "Travellers1.txt"));
        QVERIFY(f.find<QPushButton>("cmdDisplay")->isEnabled());
    }

    void optionsAndTheRanksNoteAreKept()
    {
        {
            ReportsFixture f;
            f.find<QCheckBox>("chkRKPrizes")->setChecked(true);
            f.find<QCheckBox>("chkRKExcAdjust")->setChecked(true);
            f.printTo("Web Text");
            f.find<QLineEdit>("txtRanksNote")->setText(QStringLiteral("Top 3 to the county final"));
            QVERIFY(f.click("cmdReturn"));
            QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
            QCOMPARE(f.settings.get("KX", "Results", "chkRKPrizes", "0"), std::string("1"));
            QCOMPARE(f.stored(1).note.trimmed(), std::string("Top 3 to the county final"));
            // Kept while the program runs: the same screen opened again shows them.
            QVERIFY(f.click("cmdReports"));
            QVERIFY(f.find<QCheckBox>("chkRKExcAdjust")->isChecked());
            QCOMPARE(f.find<QComboBox>("cboPrintTo")->currentText(), QStringLiteral("Web Text"));
            QCOMPARE(f.find<QLineEdit>("txtRanksNote")->text(), QStringLiteral("Top 3 to the county final"));
        }
        ReportsFixture g;  // a fresh settings store: back to the defaults
        QVERIFY(!g.find<QCheckBox>("chkRKPrizes")->isChecked());
    }
};

QTEST_MAIN(ReportsScreenTest)
#include "reports_screen_test.moc"
