/*
 * Checks that the splash emits finished only once it has both been shown and run out its
 * countdown, whichever comes last, and that it then hides itself. It also checks the product and
 * version labels and that the window stays on top.
 */
#include "gui/shell/splash.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace dormica;

class SplashTest : public QObject {
    Q_OBJECT
private slots:
    void needsItsTimeAfterBeingShown()
    {
        // The longer countdown of the two tests, so that ready() turns true after show() while
        // timeUp() is still false, and finished must then wait for the time.
        gui::Splash splash(200);
        QSignalSpy done(&splash, &gui::Splash::finished);
        splash.startCountdown();
        splash.show();
        QTRY_VERIFY(splash.ready());
        QVERIFY(!splash.timeUp());
        QCOMPARE(done.count(), 0);
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(!splash.isVisible());
    }

    void needsToBeShownAfterItsTime()
    {
        gui::Splash splash(10);
        QSignalSpy done(&splash, &gui::Splash::finished);
        splash.startCountdown();
        QTRY_VERIFY(splash.timeUp());
        // Time alone does not finish the splash: 50 ms after timeUp() nothing has been emitted,
        // because it has not yet been shown.
        QTest::qWait(50);
        QCOMPARE(done.count(), 0);
        splash.show();
        QTRY_COMPARE(done.count(), 1);
    }

    void showsProductAndVersion()
    {
        // Built with no countdown argument; only the labels and the window flags are checked.
        gui::Splash splash;
        auto* product = splash.findChild<QLabel*>(QStringLiteral("lblProductName"));
        auto* version = splash.findChild<QLabel*>(QStringLiteral("lblVersion"));
        QVERIFY(product && version);
        QCOMPARE(product->text(), QStringLiteral("Dormica Pairs"));
        QVERIFY(version->text().startsWith(QStringLiteral("Version ")));
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    }
};

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
