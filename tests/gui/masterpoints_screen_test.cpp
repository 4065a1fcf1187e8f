/*
 * Tests the masterpoints screens through a ScreenFixture, starting from a Howell fixture event
 * written to slot 1. The first test sets club settings, opens the Masterpoints screen from the
 * main menu, sets the direct credit file, adds the event to it, finalises it and prints
 * certificates. Printing goes to a PrintRecord destination, which records file paths instead of
 * printing. The second test loads the event, opens the scale dialog from the event details, and
 * checks that an out-of-range special scale is warned about and that the corrected scale is listed
 * and stored. Both read results back from files and stored records, not only from widgets.
 */
#include "screen_fixture.h"

#include "gui/masterpoints/masterpoints_screen.h"
#include "gui/masterpoints/mp_scale_screen.h"
#include "gui/reports/grid_window.h"
#include "reports/report_fixture.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace dormica;

namespace {

std::string slurp(const std::filesystem::path& p)
{
    std::ostringstream s;
    // Reads the whole file in binary mode, so the CRLF line ends stay in the text the tests
    // search.
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

// Records what would be printed.
struct PrintRecord : reports::ReportDestination {
    // Paths handed to printFile, in call order; the first test expects exactly one after Print
    // Certificates.
    std::vector<std::filesystem::path> printed;
    void printFile(const reports::PrintJob& job) override { printed.push_back(job.file); }
    // No page length, and every other hook either does nothing or reports success, so no browser,
    // editor or window is opened during the test.
    int linesPerPage(const reports::PrintValues&) override { return 0; }
    void openBrowser(const std::filesystem::path&) override {}
    void webText(const std::filesystem::path&) override {}
    bool openPcBrowser(const std::filesystem::path&) override { return true; }
    void openFile(const std::filesystem::path&) override {}
    void openNotepad(const std::filesystem::path&) override {}
    bool openScroller(const std::filesystem::path&) override { return true; }
};

void selectEvent(test::ScreenFixture& f, int slot)
{
    // Matches the slot number stored as UserRole data in column 0. When no row matches, the
    // current item is left unchanged; when several match, the last one becomes current.
    auto* events = f.find<QTreeWidget>("lvwEvents");
    for (int i = 0; i < events->topLevelItemCount(); ++i)
        if (events->topLevelItem(i)->data(0, Qt::UserRole).toInt() == slot)
            events->setCurrentItem(events->topLevelItem(i));
}

} // namespace

class MasterpointsScreenTest : public QObject {
    Q_OBJECT
private slots:
    // From the main menu: set the DC file name, add an event, refuse it a
    // second time, finalise, and print certificates.
    void directCreditFileFromTheScreen()
    {
        test::ScreenFixture f;
        QVERIFY(f.nav->store().writeRecord(1, test::howellMasterpointsFixture(1)));
        // The club name and number make up the DC file name checked below:
        // KX001234-0001ARiverside.csv with serial 0001.
        f.settings.write(f.state.dataGroup, "MasterPoints", "ClubName", "Riverside Bridge Club");
        f.settings.write(f.state.dataGroup, "MasterPoints", "ClubNumber", "1234");
        f.nav->start();
        QVERIFY(f.click("cmdMasterpoints"));
        QCOMPARE(f.screenName(), QStringLiteral("frmMasterpoints"));
        QVERIFY(!f.ui.informed.empty());
        QVERIFY(QString::fromStdString(f.ui.informed.front()).startsWith(QStringLiteral("This Master Point facility")));
        QCOMPARE(f.find<QLineEdit>("txtSerialNo")->text(), QStringLiteral("0001"));
        QCOMPARE(f.find<QTreeWidget>("lvwEvents")->topLevelItemCount(), 1);
        // Add DC stays disabled until a DC file has been set.
        QVERIFY(!f.find<QAbstractButton>("cmdAddDC")->isEnabled());

        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdSetDCFile"));
        auto* screen = static_cast<gui::MasterpointsScreen*>(f.nav->currentScreen());
        QCOMPARE(QString::fromStdString(screen->dcFile().filename().string()),
                 QStringLiteral("KX001234-0001ARiverside.csv"));
        QVERIFY(!f.find<QAbstractButton>("cmdSetDCFile")->isEnabled());

        selectEvent(f, 1);
        // The pairs' players: all known by name only.
        QCOMPARE(f.find<QListWidget>("lstNonMembers")->count(), 12);
        f.snapshot("masterpoints_screen");
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdAddDC"));
        const auto text = slurp(screen->dcFile());
        // On failure, QVERIFY2 prints the whole file, which helps when the event line has moved or
        // changed.
        QVERIFY2(text.find("E,08/12/2026,Howell Pairs,4,0,4,3,1,A,P\r\n") != std::string::npos, text.c_str());
        QCOMPARE(f.find<QTreeWidget>("lvwDCEvents")->topLevelItemCount(), 1);
        // Clearing first means the comparison sees only the warning from the second add of the
        // same event.
        f.ui.warned.clear();
        QVERIFY(f.click("cmdAddDC"));
        QCOMPARE(f.ui.warned, std::vector<std::string>{masterpoints::kDcAlreadyHasEvent});

        f.ui.answers = {shell::Answer::Yes};
        // Finalising writes a T line to the current file, then advances the serial to 0002, and
        // the DC file name follows it.
        QVERIFY(f.click("cmdFinaliseDC"));
        QVERIFY(slurp(f.state.dataFolder / "Masterpoints" / "KX001234-0001ARiverside.csv").find("T, 4 , 0 , 4 ") !=
                std::string::npos);
        QCOMPARE(f.find<QLineEdit>("txtSerialNo")->text(), QStringLiteral("0002"));
        QCOMPARE(QString::fromStdString(screen->dcFile().filename().string()),
                 QStringLiteral("KX001234-0002ARiverside.csv"));

        // Printed certificates: four players, numbers 0 to 3; the next number is kept.
        PrintRecord printer;
        // The destination must be set before clicking, and optPrinter must be chosen, for the
        // certificates to reach printFile.
        screen->setDestination(&printer);
        f.find<QAbstractButton>("optPrinter")->click();
        QVERIFY(f.click("cmdPrintCerts"));
        QCOMPARE(printer.printed.size(), std::size_t(1));
        const auto certs = slurp(printer.printed.front());
        QVERIFY2(certs.find("  ZORANIA MPsKX000003") != std::string::npos, certs.c_str());
        // Certificates 0 to 3 used four numbers, so the file keeps 4 as the next one,
        // CRLF-terminated, and txtStartNo shows the same value.
        QCOMPARE(slurp(f.state.dataFolder / "Masterpoints" / "MPCertNo.txt"), std::string("4\r\n"));
        QCOMPARE(f.find<QLineEdit>("txtStartNo")->text(), QStringLiteral("4"));
        QVERIFY(f.ui.errors.empty());
    }

    // The event details' "Masterpoints" opens the scale screen; an invalid
    // special scale is refused and, kept on request, nothing is stored.
    void scaleScreenChecksTheGrids()
    {
        test::ScreenFixture f;
        QVERIFY(f.nav->store().writeRecord(1, test::howellMasterpointsFixture(1)));
        QVERIFY(f.nav->store().loadNewEvent(1));
        f.nav->showEventDetails();
        QVERIFY(f.click("cmdMasterpoints"));
        // The scale dialog is a child of the event details screen, not a new current screen, so it
        // is found by object name.
        auto* d = f.nav->currentScreen()->findChild<QDialog*>(QStringLiteral("frmMPScale"));
        QVERIFY(d);
        auto* scale = d->findChild<QComboBox*>(QStringLiteral("cboScale"));
        QCOMPARE(scale->currentText(), QStringLiteral("A   Club"));
        scale->setCurrentIndex(18);  // "SP"
        auto* sp = d->findChild<QTableWidget*>(QStringLiteral("grdSPScale"));
        // Row 0 gets a low place of 3 and a block top of 60, above the 50 limit named in the
        // warning.
        sp->setItem(0, 0, new QTableWidgetItem(QStringLiteral("3")));
        sp->setItem(0, 1, new QTableWidgetItem(QStringLiteral("60")));
        f.snapshot("mp_scale_screen", d);
        f.ui.answers = {shell::Answer::Yes};  // correct it
        d->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(f.ui.warned.back(), std::string("SP Scale - Block Tops must be in range 0.00 - 50 GPs"));
        // Because Yes asked to correct the scale, the dialog stays open and nothing is stored yet.
        QVERIFY(d->isVisible());
        sp->setItem(0, 1, new QTableWidgetItem(QStringLiteral("10")));
        sp->setItem(0, 2, new QTableWidgetItem(QStringLiteral("2")));
        // The special scale listed place by place in the grid window.
        d->findChild<QAbstractButton*>(QStringLiteral("cmdPrintSpecial"))->click();
        // The listing opens as a child of the dialog; it is closed before OK so the dialog can
        // finish.
        auto* listing = d->findChild<gui::GridWindow*>();
        QVERIFY(listing);
        QCOMPARE(listing->grid()->rowCount(), 4);
        QCOMPARE(listing->grid()->item(3, 1)->text(), QStringLiteral("6.00"));
        listing->close();
        d->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        const auto stored = f.stored(1);
        QCOMPARE(QString::fromStdString(stored.mpScale.trimmed()), QStringLiteral("SP"));
        // The grid's first row is stored at index 1 of spScale: low place 3 and top 10.
        QCOMPARE(stored.spScale[1].lowPlace, std::int16_t(3));
        QCOMPARE(stored.spScale[1].top, 10.0f);
    }
};

QTEST_MAIN(MasterpointsScreenTest)
#include "masterpoints_screen_test.moc"
