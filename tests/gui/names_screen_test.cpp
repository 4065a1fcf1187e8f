#include "players/names_screen.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include "platform/files.h"
#include "platform/settings_store.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace dormica;

namespace {

// Two players, and a three-table Mitchell with one pair named.
struct Fixture {
    test::TempFolder dir;
    players::PlayerDatabase db{dir / "KXMembers.dat"};
    platform::MemorySettingsStore settings;
    players::NameResolver resolver{db, settings, dir.path(), "ZRA"};
    shell::EventStore store{dir / "KXEvents.dat"};
    test::ScriptedInteraction ui;
    int slot = 0;

    Fixture()
    {
        for (auto [first, last, number, member] :
             {std::tuple{"Ann", "Smith", "12345", 'Y'}, std::tuple{"Bob", "Jones", "", 'N'}}) {
            players::PlayerRecord r;
            r.initialise();
            r.firstName = first;
            r.surname = last;
            r.nboNo = number;
            r.clubMember = member;
            (void)db.addMember(r);
        }
        slot = *store.createEvent(shell::NewEventDefaults{});
        auto& r = store.record(slot);
        r.eventType = 1;
        r.sessionNo = 1;
        r.sectionName.set("A");
        r.numTables = 3;
        r.numPairs = 6;
        r.ewAdd = 0;
        r.pairNames.at(1, 1).set("12345");
        r.pairNames.at(1, 2).set("Bob Jones");
        r.pairStatus[6] = 99;
        (void)store.backupEvent(slot);
        (void)store.loadNewEvent(slot);
    }
};

QTableWidget* grid(QWidget& w) { return w.findChild<QTableWidget*>(QStringLiteral("grdNames")); }

} // namespace

class NamesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheSectionWithColoursAndControls()
    {
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        QVERIFY(screen.openError().isEmpty());
        auto* g = grid(screen);
        QVERIFY(g);
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Ann Smith"));
        QCOMPARE(g->item(0, 2)->background().color(), QColor(0, 255, 255));  // not a club member
        QCOMPARE(g->item(2, 5)->background().color(), QColor(0, 255, 0));    // pair 6 absent
        QVERIFY(!(g->item(2, 5)->flags() & Qt::ItemIsEditable));
        for (const char* name : {"cmdOK", "cmdCancel", "cmdClearNames", "cmdImportNames", "cmdAddVisitors",
                                 "cmdLetterA", "cmdLetterAll", "cmdPartner"})
            QVERIFY2(screen.findChild<QPushButton*>(QString::fromLatin1(name)), name);
        for (const char* name : {"chkConvertPC", "chkAZOrder", "chkRound1Lineup"})
            QVERIFY2(screen.findChild<QCheckBox*>(QString::fromLatin1(name)), name);
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("lblPIDCheck"))->text(), QStringLiteral("PID Check Enabled"));
        QCOMPARE(screen.findChild<QTreeWidget*>(QStringLiteral("lvwPlayers"))->topLevelItemCount(), 2);

        if (const QByteArray shot = qgetenv("DORMICA_SCREENSHOT"); !shot.isEmpty()) {
            screen.resize(1000, 520);
            screen.show();
            g->item(1, 4)->setText(QStringLiteral("new visitor"));
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            screen.grab().save(QString::fromLocal8Bit(shot));
        }
    }

    void typedNumberResolvesAndOkStoresIt()
    {
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        auto* g = grid(screen);
        g->item(1, 4)->setText(QStringLiteral("0012345"));
        QCOMPARE(g->item(1, 4)->text(), QStringLiteral("Ann Smith"));
        g->item(1, 5)->setText(QStringLiteral("new visitor"));
        QCOMPARE(g->item(1, 5)->text(), QStringLiteral("New Visitor"));
        QCOMPARE(g->item(1, 5)->background().color(), QColor(255, 255, 0));
        f.ui.answers = {shell::Answer::Yes};  // the duplicated Ann: carry on
        bool saved = false;
        connect(&screen, &gui::NamesScreen::closed, this, [&](bool s) { saved = s; });
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(saved);
        QCOMPARE(f.ui.questions.size(), std::size_t{1});
        const auto onFile = f.store.readRecord(f.slot);
        QCOMPARE(QString::fromStdString(onFile->pairNames.at(5, 1).trimmed()), QStringLiteral("12345"));
        QCOMPARE(QString::fromStdString(onFile->pairNames.at(5, 2).trimmed()), QStringLiteral("New Visitor"));
    }

    void importThenCancelLeavesTheEventAsItWas()
    {
        Fixture f;
        const auto csv = f.dir / "names.csv";
        QVERIFY(platform::writeFileAtomic(csv, "\"Smith, Jr\",Carl\nDi,Brown\n"));
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        screen.chooseImportFile = [&] { return QString::fromStdString(csv.string()); };
        f.ui.answers = {shell::Answer::Yes};
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdImportNames")), Qt::LeftButton);
        auto* g = grid(screen);
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Smith, Jr Carl"));
        QCOMPARE(g->item(0, 2)->text(), QStringLiteral("Di Brown"));
        QCOMPARE(QString::fromStdString(f.ui.informed.back()), QStringLiteral("2 names have been imported"));

        bool closed = false, saved = true;
        connect(&screen, &gui::NamesScreen::closed, this, [&](bool s) {
            closed = true;
            saved = s;
        });
        f.ui.answers = {shell::Answer::Yes};
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        QVERIFY(closed);
        QVERIFY(!saved);
        QCOMPARE(QString::fromStdString(f.store.record(f.slot).pairNames.at(1, 1).trimmed()), QStringLiteral("12345"));
        QCOMPARE(QString::fromStdString(f.store.readRecord(f.slot)->pairNames.at(1, 2).trimmed()),
                 QStringLiteral("Bob Jones"));
    }

    void enterUpAndDownCommitAndMoveAlongTheSeats()
    {
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto* g = grid(screen);
        auto typeInto = [&](int row, int column, const QString& text, Qt::Key key) {
            g->setCurrentCell(row, column);
            g->editItem(g->item(row, column));
            QLineEdit* editor = nullptr;  // the closed editors linger until deleted
            for (auto* e : g->findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            editor->setText(text);
            QTest::keyClick(editor, key);
        };
        typeInto(1, 1, QStringLiteral("0012345"), Qt::Key_Return);
        QCOMPARE(g->item(1, 1)->text(), QStringLiteral("Ann Smith"));  // resolved on commit
        QCOMPARE(g->currentColumn(), 2);
        QTest::keyClick(g, Qt::Key_Return);  // no editor: over the EW number to East
        QCOMPARE(std::pair(g->currentRow(), g->currentColumn()), std::pair(1, 4));
        QTest::keyClick(g, Qt::Key_Down);  // table 3's EW pair is absent: nowhere to go
        QCOMPARE(std::pair(g->currentRow(), g->currentColumn()), std::pair(1, 4));
        typeInto(1, 4, QStringLiteral("carl green"), Qt::Key_Up);
        QCOMPARE(g->item(1, 4)->text(), QStringLiteral("Carl Green"));
        QCOMPARE(std::pair(g->currentRow(), g->currentColumn()), std::pair(0, 4));
        QTest::keyClick(g, Qt::Key_Up);  // not above the first table
        QCOMPARE(g->currentRow(), 0);
        g->setCurrentCell(2, 2);
        QTest::keyClick(g, Qt::Key_Return);  // past the absent pair back to table 1
        QCOMPARE(std::pair(g->currentRow(), g->currentColumn()), std::pair(0, 1));
    }

    void printNamesListsEverySeat()
    {
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        screen.reportsFolder = f.dir.path();
        std::filesystem::path shown;
        screen.showTextFile = [&](const QString& title, const std::filesystem::path& file) {
            QCOMPARE(title, QStringLiteral("Player List"));
            shown = file;
        };
        screen.findChild<QCheckBox*>(QStringLiteral("chkAZOrder"))->setChecked(true);
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdPrintNames")), Qt::LeftButton);
        QCOMPARE(shown, f.dir / "Player List.txt");
        const auto text = *platform::readFile(shown);
        const auto lines = QString::fromStdString(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 13);  // heading and 4 seats at each of 3 tables
        QVERIFY(lines[0].startsWith(QStringLiteral("Pair  Firstname  Surname  Rank")));
        QVERIFY(lines[0].contains(QStringLiteral("ZRANo")));
        // A-Z by surname: the ten empty seats first, then Jones, then Smith with his number.
        QVERIFY(lines[11].startsWith(QStringLiteral("1S    Bob        Jones")));
        QVERIFY(lines[12].startsWith(QStringLiteral("1N    Ann        Smith")));
        QVERIFY(lines[12].contains(QStringLiteral("12345")));
    }
};

QTEST_MAIN(NamesScreenTest)
#include "names_screen_test.moc"
