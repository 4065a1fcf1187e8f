// The grid window's printing: the "Print Options" dialog, and the grid on the
// printer's pages with whole rows only (here a PDF file, read back page by page).

#include "screen_fixture.h"

#include "gui/reports/grid_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace dormica;

namespace {

// 90 rows, every seventh of them two lines high; the first row is the heading.
reports::GridReport tallRows()
{
    // Three columns with a heading row; the heading line is what the page checks later find on
    // every printed page.
    reports::GridReport g;
    g.title = "Player List";
    g.reportName = "PlayerList";
    g.heading = "Riverside BC players";
    g.columns = 3;
    g.rows.push_back({"Number", "Name", "Address"});
    for (int r = 1; r <= 90; ++r) {
        char id[8];
        // %03d gives the ids 001 to 090, which the checks search for as R001 High St and so on.
        std::snprintf(id, sizeof id, "%03d", r);
        // Every seventh row gets a two-line address, so rows 7, 14, up to 84 are twice as tall,
        // and a page break must not fall between their lines.
        const std::string address = r % 7 == 0 ? std::string("R") + id + " High St\nM" + id + " Riverside"
                                               : std::string("R") + id + " High St";
        g.rows.push_back({id, "Player " + std::string(id), address});
    }
    // The span entry and the per-column alignment are passed as given; column 0 is not left
    // aligned and the other two are.
    g.spans.push_back({0, 0, 1});
    g.leftAligned = {false, true, true};
    return g;
}

QString pageText(const QString& pdf, int page)
{
    QProcess text;
    // With -layout the columns stay on their lines; -f and -l limit the output to one page, and -
    // sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // Waits up to 20 seconds; a page past the end gives no text, which is what ends the page loop
    // in the test.
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class GridPrintTest : public QObject {
    Q_OBJECT
private slots:
    void rowsAreNeverSplitAcrossPages()
    {
        test::ScreenFixture f;
        auto* window = gui::showGridWindow(nullptr, tallRows());
        f.snapshot("grid_report", window);
        const QString pdf = QString::fromStdString((f.dir / "grid.pdf").string());
        gui::GridPrintOptions chosen;
        chosen.landscape = false;
        chosen.paper = QPageSize::A5;  // a small page: several pages
        // The options dialog is replaced by a fixed answer, so portrait A5 is returned without any
        // window being shown.
        window->chooseOptions = [&](const gui::GridPrintOptions&) { return std::optional(chosen); };
        int printers = 0;
        QPageLayout layout;
        // The printer hook records the layout the window set from the options, then redirects the
        // output to a PDF file; returning true lets printing go ahead.
        window->choosePrinter = [&](QPrinter& printer) {
            ++printers;
            layout = printer.pageLayout();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
        // Exactly one printer request is made for one click on Print.
        QCOMPARE(printers, 1);
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        QCOMPARE(layout.pageSize().id(), QPageSize::A5);
        QVERIFY(QFile::exists(pdf));

        QStringList pages;
        // Pages are read until one comes back blank, so the page count comes from the PDF itself.
        for (int p = 1;; ++p) {
            const QString text = pageText(pdf, p);
            if (text.trimmed().isEmpty())
                break;
            pages << text;
        }
        // At least three A5 pages are expected for 91 rows; the failure message shows the actual
        // count.
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        for (int r = 1; r <= 90; ++r) {
            const QString id = QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
            int found = 0;
            // Each id must appear on exactly one page, so no row is printed twice or lost at a
            // break.
            for (const auto& page : pages) {
                if (!page.contains(QStringLiteral("R") + id + QStringLiteral(" High St")))
                    continue;
                ++found;
                // Both lines of a tall row on the same page.
                if (r % 7 == 0)
                    QVERIFY2(page.contains(QStringLiteral("M") + id + QStringLiteral(" Riverside")), qPrintable(id));
            }
            QVERIFY2(found == 1, qPrintable(id));
        }
        for (int p = 0; p < pages.size(); ++p) {
            // The heading line and the first row on every page, and its number.
            QVERIFY(pages[p].contains(QStringLiteral("Riverside BC players")));
            QVERIFY(pages[p].contains(QStringLiteral("Address")));
            QVERIFY(pages[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())));
        }
        // Only when the environment variable is set, page 1 is rendered at 60 dpi to a PNG named
        // grid_page in that folder.
        if (const char* folder = std::getenv("DORMICA_SCREENSHOTS")) {
            QProcess png;
            png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                    QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                    QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                                    QString::fromLocal8Bit(folder) + QStringLiteral("/grid_page")});
            png.waitForFinished(20000);
        }
        window->close();
    }

    void cancelledOptionsPrintNothing()
    {
        test::ScreenFixture f;
        auto* window = gui::showGridWindow(nullptr, tallRows());
        int printers = 0;
        // An empty optional stands for a cancelled dialog; the printer hook counts its calls so
        // the test can show it is never reached.
        window->chooseOptions = [](const gui::GridPrintOptions&) { return std::optional<gui::GridPrintOptions>(); };
        window->choosePrinter = [&](QPrinter&) { return ++printers, false; };
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
        QCOMPARE(printers, 0);
        window->close();
    }

    void theOptionsDialogGivesWhatWasChosen()
    {
        test::ScreenFixture f;
        gui::GridPrintOptions start;
        // The dialog is built from default options; each control is then set by object name, and
        // options() is read back.
        gui::GridPrintDialog dialog(start);
        dialog.findChild<QRadioButton*>(QStringLiteral("optPortrait"))->setChecked(true);
        dialog.findChild<QComboBox*>(QStringLiteral("cboPaperSize"))->setCurrentText(QStringLiteral("Letter"));
        // Index 2 of the numbering box gives Numbering::None, as the check below requires.
        dialog.findChild<QComboBox*>(QStringLiteral("cboNumbering"))->setCurrentIndex(2);
        dialog.findChild<QCheckBox*>(QStringLiteral("chkGridLines"))->setChecked(false);
        dialog.show();
        f.snapshot("grid_print_options", &dialog);
        const auto o = dialog.options();
        QVERIFY(!o.landscape);
        QCOMPARE(o.paper, QPageSize::Letter);
        QVERIFY(o.numbering == gui::GridPrintOptions::Numbering::None);
        QVERIFY(!o.gridLines);
        // headingsOnAllPages was not touched, so this checks that its default is true.
        QVERIFY(o.headingsOnAllPages);
    }
};

QTEST_MAIN(GridPrintTest)
#include "grid_print_test.moc"
