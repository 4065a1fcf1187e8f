/*
 * Checks the prize table dialog opened from the event details of event 1. It types into the 20-row
 * grid with real key clicks, then checks that OK tests every filled row, even one below a blank
 * row, before anything is stored. A refused OK leaves the dialog open and the record untouched.
 * Clear asks first, with No as the default, and Cancel closes without storing. The local helpers
 * find the grid and buttons by object name. The click helper flushes deferred deletions so that a
 * QPointer to a dialog that closed itself reads null straight away.
 */
#include "screen_fixture.h"

#include <QDialog>
#include <QKeyEvent>
#include <QTableWidget>
#include <QtTest>

using namespace dormica;

namespace {

// The prize screen over the event details of event 1.
QDialog* openPrizes(test::ScreenFixture& f)
{
    // Writes event 1 and makes it current. A null return when loading fails is what the callers'
    // QVERIFY(d) catches.
    f.addEvent(1, "Monday Pairs", "06/01/2025");
    if (!f.nav->store().loadNewEvent(1))
        return nullptr;
    f.nav->showEventDetails();
    f.click("cmdPrizes");
    return f.find<QDialog>("frmPrizes");
}

QTableWidget* grid(QDialog* d) { return d->findChild<QTableWidget*>(QStringLiteral("grdPrizes")); }

// Types into a cell as the scorer does: the characters are added to what is there.
void type(QDialog* d, int row, int column, const QString& keys)
{
    // The cell is made current first so the key clicks go to it. The keys are added to the cell's
    // text, not put in its place.
    grid(d)->setCurrentCell(row, column);
    QTest::keyClicks(grid(d), keys);
}

bool click(QDialog* d, const char* name)
{
    auto* b = d->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!b)
        return false;
    b->click();
    // Objects deleted with deleteLater are only destroyed when DeferredDelete events are
    // processed. Flushing them here lets a test see a closed dialog's QPointer go null without
    // running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

} // namespace

class PrizesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void everyRowIsCheckedBeforeTheTableIsStored()
    {
        test::ScreenFixture f;
        QPointer<QDialog> d = openPrizes(f);
        QVERIFY(d);
        QCOMPARE(grid(d)->rowCount(), 20);
        QCOMPARE(grid(d)->horizontalHeaderItem(0)->text(), QStringLiteral("CATEGORY"));
        QCOMPARE(grid(d)->horizontalHeaderItem(1)->text(), QStringLiteral("NUMBER OF PLACES"));
        // A lower-case "v" is typed here and the stored category later reads "V".
        type(d, 0, 0, QStringLiteral("v"));
        type(d, 0, 1, QStringLiteral("1"));
        type(d, 1, 0, QStringLiteral("P"));
        type(d, 1, 1, QStringLiteral("3"));
        // Row 4 lies below a blank row; it is checked all the same.
        type(d, 3, 0, QStringLiteral("L"));
        type(d, 3, 1, QStringLiteral("2x"));
        f.snapshot("prizes", d);
        QVERIFY(click(d, "cmdOK"));
        QCOMPARE(f.ui.informed.back(), std::string("NonNumeric Number of Prizes on line 4"));
        QVERIFY(d);
        // prizes is indexed from 1. A refused OK has left the in-memory record blank.
        QVERIFY(f.nav->store().record(1).prizes[1].kind.isBlank());

        // The current cell is still (3, 1) from the last type() call, so Backspace removes only
        // the trailing "x".
        QTest::keyClick(grid(d), Qt::Key_Backspace);
        QCOMPARE(grid(d)->item(3, 1)->text(), QStringLiteral("2"));
        type(d, 4, 0, QStringLiteral("S"));
        // "256" is numeric but refused with the separate "Invalid" message, so two kinds of
        // refusal are checked.
        type(d, 4, 1, QStringLiteral("256"));
        QVERIFY(click(d, "cmdOK"));
        QCOMPARE(f.ui.informed.back(), std::string("Invalid Number of Prizes on line 5"));
        grid(d)->setCurrentCell(4, 0);
        // Delete on row 5's category cell is all it takes for OK to pass. Nothing from row 5 is
        // stored afterwards.
        QTest::keyClick(grid(d), Qt::Key_Delete);
        QVERIFY(click(d, "cmdOK"));
        QVERIFY(!d);  // closed
        QCOMPARE(f.screenName(), QStringLiteral("frmEventDetails"));

        // stored() reads the event back from its file, while nav->store().record() is the
        // in-memory copy. The checks below use the file.
        const auto r = f.stored(1);
        // Rows were typed as V, P, blank, L, and they are stored as P, V, L in slots 1 to 3 with
        // the blank row gone. Reopening shows the same order.
        QCOMPARE(r.prizes[1].kind.trimmed(), std::string("P"));
        QCOMPARE(int(r.prizes[1].value), 3);
        QCOMPARE(r.prizes[2].kind.trimmed(), std::string("V"));
        QCOMPARE(int(r.prizes[2].value), 1);
        QCOMPARE(r.prizes[3].kind.trimmed(), std::string("L"));
        QCOMPARE(int(r.prizes[3].value), 2);
        QVERIFY(r.prizes[4].kind.isBlank());

        // Opening again shows the stored table.
        QVERIFY(f.click("cmdPrizes"));
        // The dialog is looked up again because the first one was destroyed when it closed.
        d = f.find<QDialog>("frmPrizes");
        QCOMPARE(grid(d)->item(0, 0)->text(), QStringLiteral("P"));
        QCOMPARE(grid(d)->item(2, 1)->text(), QStringLiteral("2"));
    }

    void clearAsksAndCancelStoresNothing()
    {
        test::ScreenFixture f;
        QPointer<QDialog> d = openPrizes(f);
        QVERIFY(d);
        type(d, 0, 0, QStringLiteral("P"));
        type(d, 0, 1, QStringLiteral("2"));
        // The answers are handed out in order to the questions the dialog asks. This one makes the
        // first Clear refuse.
        f.ui.answers = {shell::Answer::No};
        QVERIFY(click(d, "cmdClear"));
        QCOMPARE(f.ui.questions.back(), std::string("Clear out all the entries in the grid?"));
        // Besides the answer, the default button the dialog offered is recorded. Here it is No.
        QCOMPARE(f.ui.defaults.back(), shell::Answer::No);
        QCOMPARE(grid(d)->item(0, 0)->text(), QStringLiteral("P"));
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(click(d, "cmdClear"));
        QCOMPARE(grid(d)->item(0, 0)->text(), QString());
        QCOMPARE(grid(d)->item(0, 1)->text(), QString());

        // Enter moves down a row, and from the last back to the first.
        grid(d)->setCurrentCell(19, 1);
        QTest::keyClick(grid(d), Qt::Key_Return);
        QCOMPARE(grid(d)->currentRow(), 0);
        // Control characters (Ctrl+A gives one) are not taken into a cell.
        QKeyEvent control(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        // sendEvent delivers the key press synchronously, so the check on the next line already
        // sees its effect.
        QCoreApplication::sendEvent(grid(d), &control);
        QCOMPARE(grid(d)->item(0, 1)->text(), QString());

        type(d, 0, 0, QStringLiteral("P"));
        type(d, 0, 1, QStringLiteral("2"));
        // No answer is queued here, and Cancel closes the dialog all the same.
        QVERIFY(click(d, "cmdCancel"));
        QVERIFY(!d);
        // Both the file and the in-memory record are checked, so the typed P/2 reached neither.
        QVERIFY(f.stored(1).prizes[1].kind.isBlank());
        QVERIFY(f.nav->store().record(1).prizes[1].kind.isBlank());
    }
};

QTEST_MAIN(PrizesScreenTest)
#include "prizes_screen_test.moc"
