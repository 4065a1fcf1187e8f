/*
 * Tests the hand records dialog opened from the event details screen, with the file chooser and
 * text viewer replaced by fixture hooks that record what they were asked and return a preset file.
 * Import copies the chosen file into the deals folder under a lower-case name, and only OK writes
 * that name into the event's record. A different file arriving under an existing name is stored
 * with a numeric suffix. Print writes a text file into the deals folder and hands it to the text
 * hook. Analysis runs while the dialog stays responsive, keeps a cache for the deal file, and
 * stops on its cancel button or when the dialog is closed.
 */
#include "screen_fixture.h"

#include "gui/interchange/hand_records_dialog.h"

#include "interchange/deals_folder.h"
#include "interchange/double_dummy.h"
#include "platform/files.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <random>

using namespace dormica;
namespace fs = std::filesystem;

namespace {

// A PBN file of `boards` dealt boards (a fixed shuffle per seed), in export format.
std::string dealtPbn(int boards, unsigned seed)
{
    // A fixed seed makes the deals repeatable, so two calls with the same seed give identical
    // text, which the same-name test compares byte for byte.
    std::mt19937 rng(seed);
    const char* ranks = "AKQJT98765432";
    std::string out;
    for (int b = 1; b <= boards; ++b) {
        std::vector<int> deck(52);
        std::iota(deck.begin(), deck.end(), 0);
        std::shuffle(deck.begin(), deck.end(), rng);
        std::string deal = "N:";
        for (int hand = 0; hand < 4; ++hand) {
            // Each hand takes the next 13 cards of the shuffled deck; card c has suit c / 13 and
            // rank c % 13 as an index into ranks.
            std::vector<int> cards(deck.begin() + hand * 13, deck.begin() + hand * 13 + 13);
            std::sort(cards.begin(), cards.end());  // suit by suit, spades first, ace first
            for (int suit = 0; suit < 4; ++suit) {
                for (int c : cards)
                    if (c / 13 == suit)
                        deal += ranks[c % 13];
                // Suits are separated by dots and hands by spaces; a suit with no cards leaves an
                // empty field between two dots.
                if (suit < 3)
                    deal += '.';
            }
            if (hand < 3)
                deal += ' ';
        }
        // Each board is a Board tag and a Deal tag with CRLF line ends, followed by a blank line.
        out += "[Board \"" + std::to_string(b) + "\"]\r\n[Deal \"" + deal + "\"]\r\n\r\n";
    }
    return out;
}

// An event open on the details screen, with the dialogs that leave the program
// answered by the test.
struct DealsFixture : test::ScreenFixture {
    // A subfolder of the fixture's folder that stands in for where files arrive from outside.
    fs::path incoming = dir / "incoming";
    QString chosen;                        // what the file dialog answers
    QString lastFilter, lastFolder;        // what it was asked with
    std::vector<fs::path> shown;           // files shown in the text window

    DealsFixture()
    {
        // The folder must exist before write() puts files into it.
        platform::makeFolder(incoming);
        addEvent(1, "Monday Pairs", "06/01/2025");
        (void)nav->store().loadNewEvent(1);
        // The open-file hook stores the folder and filter it was called with and answers with
        // chosen; an empty chosen acts as a cancelled file dialog.
        nav->chooseOpenFile = [this](QWidget*, const QString&, const QString& folder, const QString& filter) {
            lastFolder = folder;
            lastFilter = filter;
            return chosen;
        };
        nav->showTextFile = [this](const QString&, const fs::path& file) { shown.push_back(file); };
        nav->showEventDetails();
    }

    // The folder that imports are copied into, derived from the data folder.
    fs::path deals() const { return interchange::dealsFolder(state.dataFolder); }

    QString write(const std::string& name, const std::string& bytes)
    {
        const auto p = incoming / name;
        (void)platform::writeFileAtomic(p, bytes);
        return QString::fromStdString(p.string());
    }

    gui::HandRecordsDialog* dialog() const
    {
        // The dialog is a child of the details screen found by object name, so this is null when
        // the dialog is not open.
        return nav->currentScreen()->findChild<gui::HandRecordsDialog*>(QStringLiteral("frmDeal"));
    }

    // "Import Deal" on the details screen opens the dialog over it.
    gui::HandRecordsDialog* open()
    {
        if (!click("cmdImportDeal"))
            return nullptr;
        return dialog();
    }

    static void press(QWidget* d, const char* name)
    {
        // QVERIFY2 returns from this void helper on failure, so a missing or disabled button is
        // reported and not clicked.
        auto* b = d->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b && b->isEnabled(), name);
        b->click();
    }

    static QString row(QWidget* d, int r)
    {
        return d->findChild<QTreeWidget*>(QStringLiteral("lvwDeals"))->topLevelItem(r)->text(1);
    }
};

} // namespace

class HandRecordsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void importCopiesUnderTheLowerCaseNameAndOkStoresIt()
    {
        DealsFixture f;
        // Presetting the stored type choice to 2 makes the dialog open with optType2 checked,
        // which sets the DLM filter checked below.
        f.settings.writeInt(shell::kGroupKX, "ImportDeal", "optType", 2);
        auto* d = f.open();
        QVERIFY(d);
        QCOMPARE(f.screenName(), QStringLiteral("frmEventDetails"));  // the dialog is over the screen
        QCOMPARE(d->windowTitle(), QString::fromStdString(f.nav->store().eventHeader()));
        QVERIFY(d->findChild<QRadioButton*>(QStringLiteral("optType2"))->isChecked());
        // One row is present even before any file is imported; its text column is empty.
        QCOMPARE(d->findChild<QTreeWidget*>(QStringLiteral("lvwDeals"))->topLevelItemCount(), 1);

        // Cancelling the file dialog is silent; a wrong type changes nothing.
        f.press(d, "cmdImportDeal");
        // With type 2 the filter is for DLM files, and the first folder offered is the data
        // folder.
        QCOMPARE(f.lastFilter, QStringLiteral("DLM Files (*.dlm *.DLM);;All Files (*)"));
        QCOMPARE(f.lastFolder, QString::fromStdString(f.state.dataFolder.string()));
        f.chosen = f.write("notes.txt", "x");
        f.press(d, "cmdImportDeal");
        // A .txt choice is refused with a message, and the row stays empty.
        QCOMPARE(f.ui.informed.back(), std::string("Filename must have file type .pbn, .dlm, .dup or .bri"));
        QCOMPARE(f.row(d, 0), QString());

        d->findChild<QRadioButton*>(QStringLiteral("optType0"))->click();
        f.chosen = f.write("Club Hands.PBN", dealtPbn(2, 1));
        f.press(d, "cmdImportDeal");
        QCOMPARE(f.lastFilter, QStringLiteral("PBN Files (*.pbn *.PBN);;All Files (*)"));
        // The second file dialog starts in the folder of the previous choice, which is the
        // incoming folder.
        QCOMPARE(f.lastFolder, QString::fromStdString(f.incoming.string()));  // InitDir from the last choice
        // The mixed-case name Club Hands.PBN is shown and copied in lower case.
        QCOMPARE(f.row(d, 0), QStringLiteral("club hands.pbn"));
        QVERIFY(fs::is_regular_file(f.deals() / "club hands.pbn"));
        QCOMPARE(f.stored(1).handRecordFile.trimmed(), std::string());  // nothing stored before OK

        f.snapshot("deals_dialog", d);
        f.press(d, "cmdOK");
        QCOMPARE(f.stored(1).handRecordFile.trimmed(), std::string("club hands.pbn"));
        // OK also saves the chosen type, now 0, back to settings.
        QCOMPARE(f.settings.getInt(shell::kGroupKX, "ImportDeal", "optType", -1), 0LL);
        QCOMPARE(f.screenName(), QStringLiteral("frmEventDetails"));
    }

    void aDifferentFileOfTheSameNameIsKeptApart()
    {
        DealsFixture f;
        f.chosen = f.write("hands.pbn", dealtPbn(2, 1));
        auto* d = f.open();
        f.press(d, "cmdImportDeal");
        f.press(d, "cmdOK");
        // Flushes deferred deletes so the closed dialog is gone before the next open looks for
        // frmDeal.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Next week's dealer writes the same name again.
        f.chosen = f.write("hands.pbn", dealtPbn(2, 2));
        d = f.open();
        // The row shows the name stored by the first OK.
        QCOMPARE(f.row(d, 0), QStringLiteral("hands.pbn"));
        f.press(d, "cmdImportDeal");
        // The contents differ from the stored hands.pbn, so the import keeps both files and names
        // the new one hands-2.pbn.
        QCOMPARE(f.row(d, 0), QStringLiteral("hands-2.pbn"));
        QVERIFY(f.ui.informed.back().find("stored as hands-2.pbn") != std::string::npos);
        QCOMPARE(*platform::readFile(f.deals() / "hands.pbn"), dealtPbn(2, 1));  // last week's deals intact
        f.press(d, "cmdCancel");
        // Cancel leaves the record with the earlier name, not hands-2.pbn.
        QCOMPARE(f.stored(1).handRecordFile.trimmed(), std::string("hands.pbn"));
    }

    void printShowsTheDiagramsAndDeleteEmptiesTheRow()
    {
        DealsFixture f;
        f.chosen = f.write("hands.pbn", dealtPbn(4, 3));
        auto* d = f.open();
        f.press(d, "cmdImportDeal");
        f.press(d, "cmdPrintDeal");
        QCOMPARE(f.shown.size(), std::size_t{1});
        // The printed diagrams go to Hands.txt in the deals folder.
        QCOMPARE(f.shown[0], f.deals() / "Hands.txt");
        const auto text = *platform::readFile(f.shown[0]);
        // The text begins with a DealFile line naming the full deal path, ended by CRLF.
        QVERIFY(text.starts_with("DealFile - " + (f.deals() / "hands.pbn").string() + "\r\n"));
        QVERIFY(text.find("Board 4") != std::string::npos);

        fs::remove(f.deals() / "hands.pbn");
        f.press(d, "cmdPrintDeal");
        // With the deal file removed, printing reports it missing, and the text hook is not called
        // again.
        QCOMPARE(f.ui.informed.back(), (f.deals() / "hands.pbn").string() + " does not exist");
        QCOMPARE(f.shown.size(), std::size_t{1});

        f.press(d, "cmdDeleteDeal");
        // Delete clears the row, and OK then writes an empty name to the record.
        QCOMPARE(f.row(d, 0), QString());
        f.press(d, "cmdOK");
        QCOMPARE(f.stored(1).handRecordFile.trimmed(), std::string());
    }

    void analysisRunsBesideTheDialogAndShowsTheTables()
    {
        DealsFixture f;
        f.chosen = f.write("hands.pbn", dealtPbn(2, 4));
        auto* d = f.open();
        f.press(d, "cmdImportDeal");
        f.press(d, "cmdAnalyse");
        // analysing() is true right after the click, so the work goes on after the press has
        // returned.
        QVERIFY(d->analysing());
        auto* analyse = d->findChild<QPushButton*>(QStringLiteral("cmdAnalyse"));
        QVERIFY(!analyse->isEnabled());
        QVERIFY(!d->findChild<QProgressBar*>(QStringLiteral("prgAnalysis"))->isHidden());
        f.snapshot("deals_dialog_analysing", d);
        // The dialog answers while the solver works.
        f.press(d, "cmdPrintDeal");
        QCOMPARE(f.shown.size(), std::size_t{1});

        // QTRY polls with the event loop running, for up to two minutes, so the solver's
        // completion can be delivered.
        QTRY_VERIFY_WITH_TIMEOUT(!d->analysing(), 120000);
        QVERIFY(analyse->isEnabled());
        QVERIFY(d->findChild<QProgressBar*>(QStringLiteral("prgAnalysis"))->isHidden());
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("lblAnalysis"))->text(),
                 QStringLiteral("2 boards analysed (0 from earlier analyses)"));
        // On completion the tables are shown through the text hook as a second file, which
        // contains a Par line.
        QCOMPARE(f.shown.size(), std::size_t{2});
        QVERIFY(platform::readFile(f.shown[1])->find("Par ") != std::string::npos);
        // The cache file's path is derived from the deal file's path.
        QVERIFY(fs::is_regular_file(interchange::analysisCachePath(f.deals() / "hands.pbn")));

        // A second run takes the boards from the cache.
        f.press(d, "cmdAnalyse");
        QTRY_VERIFY_WITH_TIMEOUT(!d->analysing(), 120000);
        // The count in brackets shows that both boards came from the cache written by the first
        // run.
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("lblAnalysis"))->text(),
                 QStringLiteral("2 boards analysed (2 from earlier analyses)"));
    }

    void cancellingStopsTheSolver()
    {
        DealsFixture f;
        // 24 boards give the solver enough work that the cancel arrives while it is still running.
        f.chosen = f.write("hands.pbn", dealtPbn(24, 5));
        auto* d = f.open();
        f.press(d, "cmdImportDeal");
        f.press(d, "cmdAnalyse");
        f.press(d, "cmdCancelAnalysis");
        QTRY_VERIFY_WITH_TIMEOUT(!d->analysing(), 60000);
        QVERIFY(d->findChild<QLabel*>(QStringLiteral("lblAnalysis"))->text().startsWith("Analysis cancelled"));
        // A cancelled run shows no tables.
        QVERIFY(f.shown.empty());

        // Leaving the dialog while it solves stops the solver and waits for it.
        f.press(d, "cmdAnalyse");
        // QPointer clears itself when the dialog is deleted, so the check shows that Cancel
        // destroyed it once deferred deletes were flushed.
        QPointer<gui::HandRecordsDialog> gone(d);
        f.press(d, "cmdCancel");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
        QCOMPARE(f.screenName(), QStringLiteral("frmEventDetails"));
    }
};

QTEST_MAIN(HandRecordsDialogTest)
#include "hand_records_dialog_test.moc"
