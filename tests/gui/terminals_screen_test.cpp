// The table-terminal screen: the export and the options work; reading results
// back is shown disabled.

#include "gui/bridgemate/terminal_options_dialog.h"
#include "gui/bridgemate/terminals_screen.h"
#include "screen_fixture.h"

#include "bridgemate/session_export.h"
#include "platform/control_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace dormica;

class TerminalsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void createDatabaseExportsTheSessionAndActivatesTheScreen()
    {
        test::ScreenFixture f;
        f.addEvent(4, "Monday Pairs", "06/01/2025", 1, "A", 3);
        QVERIFY(f.nav->store().loadNewEvent(4));
        f.nav->showEventMenu();
        QVERIFY(f.click("cmdBridgemate"));
        QCOMPARE(f.screenName(), QStringLiteral("frmBridgemate"));
        for (const char* later : {"cmdReadAllResults", "cmdReadPlayerNumbers", "cmdWriteNames"}) {
            auto* b = f.find<QPushButton>(later);
            QVERIFY(b && !b->isEnabled());
            QVERIFY(!b->toolTip().isEmpty());
        }
        QVERIFY(!f.find<QPushButton>("cmdUpdateMovement")->isEnabled());
        QCOMPARE(f.find<QComboBox>("cboUpdateFrom")->count(), 7);

        QVERIFY(f.click("cmdCreateDatabase"));
        const auto file = f.state.databasesFolder / "Event4-Jan06-2025.bws";
        QVERIFY(std::filesystem::exists(file));
        QCOMPARE(f.find<QLabel>("lblDatabase")->text(), QString::fromStdString(file.string()));
        QCOMPARE(f.find<QLabel>("lblStatus")->text(), QStringLiteral("Active"));
        QVERIFY(!f.find<QPushButton>("cmdCreateDatabase")->isEnabled());
        QVERIFY(f.find<QCheckBox>("chkResetServer")->isChecked());
        QVERIFY(f.find<QListWidget>("lstLog")->count() > 0);
        auto db = bridgemate::openControlDatabase(file, platform::DbOpenMode::ReadOnly);
        QVERIFY(db.ok());
        int tables = 0;
        QVERIFY((*db)->query("SELECT count(*) FROM [Tables]", {}, [&](const platform::DbRow& r) {
                         tables = static_cast<int>(*r.integer(0));
                         return false;
                     }).ok());
        QCOMPARE(tables, 3);
        f.snapshot("terminals");

        // Updating needs the control software.
        f.ui.informed.clear();
        QVERIFY(f.click("cmdUpdateMovement"));
        QCOMPARE(f.ui.informed.size(), std::size_t{1});
        QVERIFY(f.click("cmdRestart"));  // No by default
        QCOMPARE(f.find<QLabel>("lblStatus")->text(), QStringLiteral("Active"));
    }

    void optionsShowTheStoredValuesAndOkSavesThem()
    {
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        QVERIFY(f.nav->store().loadNewEvent(1));
        f.settings.write("KX", "Settings", "BM2Ranking", "2");
        gui::TerminalOptionsDialog dialog(*f.nav, {}, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bridgemate Options"));
        auto* lead = dialog.findChild<QCheckBox*>(QStringLiteral("chkLeadCard"));
        QVERIFY(lead && lead->isChecked());
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cboBM2Ranking"))->currentIndex(), 2);
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cboBM2NameSource"))->itemText(1),
                 QStringLiteral("ZRA Names Table"));
        const QString pin = dialog.findChild<QLineEdit*>(QStringLiteral("txtBM2PINcode"))->text();
        QCOMPARE(pin.size(), 4);
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("chkHomeTableEntry"))->isVisibleTo(&dialog));
        lead->setChecked(false);
        dialog.findChild<QComboBox*>(QStringLiteral("cboAutopoweroffTime"))->setCurrentText(QStringLiteral("45"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.settings.get("KX", "Settings", "LeadCard", "?"), std::string("0"));
        QCOMPARE(f.settings.get("KX", "Settings", "AutopoweroffTime", "?"), std::string("45"));
        QCOMPARE(f.settings.get("KX", "Settings", "BM2PINcode", "?"), pin.toStdString());
        QCOMPARE(f.settings.get("RFCM", "Settings", "OverrideDBSettings", "?"), std::string("No"));
    }
};

QTEST_MAIN(TerminalsScreenTest)
#include "terminals_screen_test.moc"
