// The Reports screen: the ranking list displayed as a page in the report
// browser, text in the same window or the text window, the printer, the
// preview and the scroll page, the options kept in the settings, the ranks
// note kept with the event, and the refusals before anything is written.

#include "screen_fixture.h"
#include "reports/report_fixture.h"

#include "gui/reports/desktop_destination.h"
#include "gui/reports/report_browser.h"
#include "gui/reports/reports_screen.h"
#include "reports/report_files.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/text_window.h"

#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPrinter>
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
    // Every path passed to the screen's opener, in order.
    std::vector<std::filesystem::path> opened;

    // The opener is replaced so that no external program is started. Its true return tells the
    // screen the open succeeded. Throwing when the event does not load stops a test before it
    // checks a screen with no current event.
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
    // Null when the current screen is not the Reports screen.
    gui::ReportsScreen* screen() const { return qobject_cast<gui::ReportsScreen*>(nav->currentScreen()); }
    // The choice must match an item's text exactly, including the trailing space of "Notepad ".
    void printTo(const char* choice) { find<QComboBox>("cboPrintTo")->setCurrentText(QString::fromLatin1(choice)); }
};

// Each char is passed to std::tolower as unsigned char, because a negative char value there is
// undefined behaviour.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Only a visible window counts. The first one found with the name is returned.
QWidget* topLevel(const char* name)
{
    for (auto* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// Pages of a PDF Qt wrote: its page objects.
int countPages(const std::string& pdf)
{
    // A search for "/Type /Page" also matches the start of "/Type /Pages", the page tree node. The
    // 12-character compare (the length of "/Type /Pages") skips those. For example, one "/Type
    // /Pages" and two "/Type /Page" give 2.
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    return pages;
}

// Takes the printer's and the preview's jobs, on a page of 12 lines.
struct FakeDestination : reports::ReportDestination {
    // busyWhileHandedOver stays true only if every listed button was disabled at each printFile
    // call. measured counts the calls to linesPerPage.
    std::vector<reports::PrintJob> jobs;
    std::vector<std::filesystem::path> shown;
    QList<QPushButton*> buttons;
    int measured = 0;
    bool busyWhileHandedOver = true;

    void printFile(const reports::PrintJob& job) override
    {
        jobs.push_back(job);
        for (auto* b : buttons)
            busyWhileHandedOver = busyWhileHandedOver && !b->isEnabled();
    }
    int linesPerPage(const reports::PrintValues&) override
    {
        ++measured;
        // A page of 12 lines is what the screen paginates the report to when this destination is
        // set.
        return 12;
    }
    void openBrowser(const std::filesystem::path& f) override { shown.push_back(f); }
    void webText(const std::filesystem::path& f) override { shown.push_back(f); }
    bool openPcBrowser(const std::filesystem::path& f) override
    {
        shown.push_back(f);
        return true;
    }
    void openFile(const std::filesystem::path& f) override { shown.push_back(f); }
    void openNotepad(const std::filesystem::path& f) override { shown.push_back(f); }
    bool openScroller(const std::filesystem::path& f) override
    {
        shown.push_back(f);
        return true;
    }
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
        // The default choice is "Notepad ", with its trailing space.
        QCOMPARE(f.find<QComboBox>("cboPrintTo")->currentText(), QStringLiteral("Notepad "));
        f.snapshot("reports_screen");
        f.printTo("Web Table");
        QVERIFY(f.click("cmdDisplay"));
        QVERIFY(f.ui.informed.empty());
        // The file takes its name from the report and the event number: Ranks1.htm for event 1.
        const auto file = f.state.reportsFolder / "Ranks1.htm";
        QCOMPARE(f.screen()->lastFile(), file);
        auto bytes = platform::readFile(file);
        QVERIFY(bytes);
        QVERIFY(bytes->find("<TABLE") != std::string::npos);
        // The name with markup characters arrives escaped and shows as typed.
        // (The player database sets the names' capitals; the escaping is what counts here.)
        QVERIFY(lower(*bytes).find("&lt;jo&gt; &amp; co") != std::string::npos);
        auto* browser = gui::reportBrowser();
        QVERIFY(browser->isVisible());
        QCOMPARE(browser->windowTitle(), QString::fromStdString(file.string()));
        const QString shown = browser->view()->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("Ann Able")));
        QVERIFY(shown.contains(QStringLiteral("<Jo> & Co"), Qt::CaseInsensitive));
        // A Web Table display goes to the program's own browser, not to the opener.
        QVERIFY(f.opened.empty());
        browser->resize(900, 560);
        f.snapshot("ranks_in_browser", browser);

        // Font steps zoom the page and stay within the five steps.
        browser->setFontStep(4);
        QCOMPARE(browser->findChild<QComboBox*>(QStringLiteral("cboFontSize"))->currentText(),
                 QStringLiteral("Largest"));
        // 9 lies past the top step, so the step stays at 4, the one labelled "Largest".
        browser->setFontStep(9);
        QCOMPARE(browser->fontStep(), 4);

        // Save writes the report's own bytes where the user chose.
        const auto copy = f.dir / "copy.htm";
        // The save chooser is replaced so the file name comes without a dialog.
        browser->setSaveChooser([&](const QString&) { return QString::fromStdString(copy.string()); });
        QTest::mouseClick(browser->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(*platform::readFile(copy), *bytes);
        browser->close();
    }

    void clubPrintWritesTheRanksTravellersAndCardsInOneFile()
    {
        ReportsFixture f;
        // Ranking by handicap is not offered until it is built.
        QVERIFY(!f.find<QCheckBox>("chkRKHandicaps")->isVisibleTo(f.screen()));
        f.printTo("Web Table");
        f.find<QRadioButton>("optClubPrint")->setChecked(true);
        auto* travellers = f.find<QCheckBox>("chkCPTravellers");
        QVERIFY(travellers->isVisibleTo(f.screen()));
        QVERIFY(f.find<QCheckBox>("chkRKNBONumbers")->isVisibleTo(f.screen()));
        QVERIFY(f.find<QCheckBox>("chkSCExpanded")->isVisibleTo(f.screen()));
        // The opponents' names option appears only once Travellers is ticked.
        QVERIFY(!f.find<QCheckBox>("chkTROppNames")->isVisibleTo(f.screen()));
        QVERIFY(f.click("cmdDisplay"));
        const auto file = f.screen()->lastFile();
        QVERIFY(file.filename().string().starts_with("ClubPrint"));
        auto bytes = platform::readFile(file);
        QVERIFY(bytes);
        QVERIFY(bytes->find("<a name=Ranks>") != std::string::npos);
        QVERIFY(bytes->find("<a name=ScoreCards>") != std::string::npos);
        // Without the Travellers option the club print holds only ranks and score cards.
        QVERIFY(bytes->find("<a name=Travellers>") == std::string::npos);

        travellers->setChecked(true);
        QVERIFY(f.find<QCheckBox>("chkTROppNames")->isVisibleTo(f.screen()));
        QVERIFY(f.click("cmdDisplay"));
        bytes = platform::readFile(f.screen()->lastFile());
        const auto ranks = bytes->find("<a name=Ranks>"), trav = bytes->find("<a name=Travellers>"),
                   cards = bytes->find("<a name=ScoreCards>");
        // std::string::npos is the largest value, so a found cards anchor with this order also
        // proves that ranks and travellers were found.
        QVERIFY(ranks < trav && trav < cards && cards != std::string::npos);
        gui::reportBrowser()->close();
    }

    void textReportsShowAsPlainTextAndCsvGoesToTheOpener()
    {
        ReportsFixture f;
        f.printTo("Web Text");
        f.find<QRadioButton>("optTravellers")->setChecked(true);
        QVERIFY(f.find<QComboBox>("cboFromBoard")->isVisibleTo(f.screen()));
        QVERIFY(f.click("cmdDisplay"));
        auto* browser = gui::reportBrowser();
        QCOMPARE(f.screen()->lastFile(), f.state.reportsFolder / "Travellers1.txt");
        // A Web Text report shows the file's text unchanged, in a fixed-pitch font.
        QCOMPARE(browser->view()->toPlainText(),
                 gui::fromCore(*platform::readFile(f.state.reportsFolder / "Travellers1.txt")));
        QVERIFY(browser->view()->font().fixedPitch());
        browser->close();

        // "Notepad " is the program's own text window, in the text window's font.
        f.settings.writeInt("RWT", "Printer", "NotePadFontSize", 13);
        f.printTo("Notepad ");
        QVERIFY(f.click("cmdDisplay"));
        auto* window = topLevel("frmTextWindow");
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString::fromStdString((f.state.reportsFolder / "Travellers1.txt").string()));
        auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("txtText"));
        QCOMPARE(text->font().pointSize(), 13);
        QCOMPARE(text->toPlainText(), gui::fromCore(*platform::readFile(f.state.reportsFolder / "Travellers1.txt")));
        // Save As copies the report's bytes; Print offers a PDF beside the report.
        auto* textWindow = qobject_cast<gui::TextWindow*>(window);
        QVERIFY(textWindow);
        const auto copy = f.dir / "saved.txt";
        textWindow->saveChooser = [&](const QString& proposed) {
            // On failure QCOMPARE expands to a bare return, which only compiles in a void
            // function. It is therefore wrapped in a void lambda called at once inside the
            // chooser, which returns a QString.
            [&] { QCOMPARE(proposed, QString::fromStdString((f.state.reportsFolder / "Travellers1.txt").string())); }();
            return QString::fromStdString(copy.string());
        };
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdSaveAs")), Qt::LeftButton);
        QCOMPARE(*platform::readFile(copy), *platform::readFile(f.state.reportsFolder / "Travellers1.txt"));
        QString offered;
        // Returning false stands for a cancelled print dialog. Only the file name the dialog was
        // offered is kept.
        textWindow->choosePrinter = [&](QPrinter& p) {
            offered = p.outputFileName();
            return false;
        };
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
        QCOMPARE(offered, QString::fromStdString((f.state.reportsFolder / "Travellers1.pdf").string()));
        window->close();

        f.find<QRadioButton>("optScorecards")->setChecked(true);
        f.printTo("CSV File");
        QVERIFY(f.click("cmdDisplay"));
        // A CSV report is handed to the opener and not shown inside the program.
        QCOMPARE(f.opened.size(), std::size_t(1));
        QCOMPARE(f.opened[0], f.state.reportsFolder / "Scorecards1.csv");

        f.printTo("PDF File");
        f.find<QRadioButton>("optRanks")->setChecked(true);
        QVERIFY(f.click("cmdDisplay"));
        QCOMPARE(f.opened.size(), std::size_t(2));
        QCOMPARE(f.opened[1].extension().string(), std::string(".pdf"));
        QVERIFY(std::filesystem::exists(f.opened[1]));
        // opened[0] is the CSV above, so the PDF is the second path. Its full path is also
        // reported to the user.
        QCOMPARE(f.ui.informed.back(), "The PDF is saved as " + f.opened[1].string());
    }

    void printerPreviewAndScrollGoToTheirDestinations()
    {
        ReportsFixture f;
        FakeDestination dest;
        // These buttons are checked while a job is handed over, and then afterwards.
        dest.buttons = {f.find<QPushButton>("cmdDisplay"), f.find<QPushButton>("cmdPrint"),
                        f.find<QPushButton>("cmdPreview"), f.find<QPushButton>("cmdScroll")};
        f.screen()->setDestination(&dest);
        f.printTo("Web Table");  // the printer and the preview take text whatever "Print To" says
        f.find<QRadioButton>("optTravellers")->setChecked(true);
        QVERIFY(f.click("cmdPrint"));
        QCOMPARE(dest.jobs.size(), std::size_t(1));
        QCOMPARE(dest.jobs[0].mode, reports::PrintMode::LinePrinter);
        QCOMPARE(dest.jobs[0].file, f.state.reportsFolder / "Travellers1.txt");
        // The job carries the print values for the travellers, whose orientation here is 1.
        QCOMPARE(dest.jobs[0].values.orientation, 1);
        // The lines per page are asked of the destination once for each print.
        QCOMPARE(dest.measured, 1);
        QVERIFY(dest.busyWhileHandedOver);
        // Paginated for 12 lines a page: the travellers' marks became page breaks.
        const auto printed = reports::splitLines(*platform::readFile(dest.jobs[0].file));
        // A row of 80 dots is a page break mark. None of the rows of 80 commas are left in the
        // printed file.
        QVERIFY(std::count(printed.begin(), printed.end(), std::string(80, '.')) > 0);
        QVERIFY(std::none_of(printed.begin(), printed.end(), [](const std::string& l) { return l == std::string(80, ','); }));

        QVERIFY(f.click("cmdPreview"));
        QCOMPARE(dest.jobs.size(), std::size_t(2));
        QCOMPARE(dest.jobs[1].mode, reports::PrintMode::Preview);
        QCOMPARE(dest.measured, 2);
        // Every button is enabled again once the preview job is handed over.
        for (const char* b : {"cmdDisplay", "cmdPrint", "cmdPreview", "cmdScroll"})
            QVERIFY(f.find<QPushButton>(b)->isEnabled());

        // The preview window shows the printer's pages under its own caption.
        f.screen()->setDestination(nullptr);
        QVERIFY(f.click("cmdPreview"));
        auto* preview = topLevel("frmPreview");
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), gui::previewCaption(f.state.reportsFolder / "Travellers1.txt"));
        // Pending events are processed so the window is laid out before the snapshot.
        QCoreApplication::processEvents();
        f.snapshot("travellers_preview", preview);
        preview->close();

        // The scroll page goes to the system browser, which runs its script.
        f.find<QRadioButton>("optRanks")->setChecked(true);
        QVERIFY(f.click("cmdScroll"));
        const auto page = f.state.reportsFolder / "Ranks1.htm";
        // The opener receives only the ranks page.
        QCOMPARE(f.opened, std::vector<std::filesystem::path>{page});
        const auto bytes = platform::readFile(page);
        QVERIFY(bytes->find("onLoad=\"beginscroll()\"") != std::string::npos);
        // The apostrophe is escaped with a backslash and the markup characters as entities, both
        // in the same name.
        QVERIFY(lower(*bytes).find("pat o\\'brien, jr &amp; &lt;jo&gt; &amp; co") != std::string::npos);
        // The scroll page leaves a separate ScrollFile.htm beside the report.
        QVERIFY(std::filesystem::exists(f.state.reportsFolder / "ScrollFile.htm"));
        f.snapshot("reports_screen_buttons");
    }

    void aFailedWriteIsReportedAndTheButtonsComeBack()
    {
        ReportsFixture f;
        // A folder where the report file should be: the report cannot be written.
        std::filesystem::create_directories(f.state.reportsFolder / "Ranks1.txt");
        QVERIFY(f.click("cmdPrint"));
        QCOMPARE(f.ui.errors.size(), std::size_t(1));
        // The error names where it happened. Both buttons are enabled again afterwards.
        QVERIFY(f.ui.errors[0].find("in procedure Display_Click of Form frmReports") != std::string::npos);
        QVERIFY(f.find<QPushButton>("cmdPrint")->isEnabled());
        QVERIFY(f.find<QPushButton>("cmdDisplay")->isEnabled());
    }

    // The browser prints an HTML table wider than the page whole: cells keep
    // their numbers on one line and the page is scaled to the paper.
    void browserPrintKeepsEveryNumberWhole()
    {
        // The test is skipped, not failed, when the PDF text tool is absent.
        if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
            QSKIP("pdftotext (poppler-utils) is not installed");
        test::TempFolder dir;
        QString html = QStringLiteral("<table border=1>");
        // Three rows of 40 cells hold 1000 + 40r + c, from 1000 at r = 0, c = 0 up to 1119 at r =
        // 2, c = 39.
        for (int r = 0; r < 3; ++r) {
            html += QStringLiteral("<tr>");
            for (int c = 0; c < 40; ++c)
                html += QStringLiteral("<td>%1</td>").arg(1000 + 40 * r + c);
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        const auto pdf = dir / "wide.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        gui::printHtmlFitted(&printer, html, QFont());
        const std::string cmd = "pdftotext -raw '" + pdf.string() + "' -";
        FILE* p = ::popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
        // Each of the 120 numbers must appear whole in the extracted text. A number broken across
        // two lines would not be found.
        for (int v = 1000; v < 1120; ++v)
            QVERIFY2(out.find(std::to_string(v)) != std::string::npos, std::to_string(v).c_str());
        // Scaled to the paper, the whole table fits on a single page.
        QCOMPARE(countPages(*platform::readFile(pdf)), 1);
    }

    void theLinePrinterBreaksPagesAtTheMarks()
    {
        test::TempFolder dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((dir / "lines.pdf").string()));
        // Courier New at size 10 is given with 0 as its third value.
        const reports::PrintValues values{"Courier New", 10, 0};
        const int perPage = gui::printerLinesPerPage(printer, values);
        // The bounds only check that the measured page is a plausible one.
        QVERIFY(perPage > 40 && perPage < 100);
        const QString mark(80, QLatin1Char('.'));
        // Two marks split five lines into three pages, and the returned count is 3.
        QCOMPARE(gui::printLines(printer, {QStringLiteral("a"), mark, QStringLiteral("b"), mark, QStringLiteral("c")},
                                 values, 0.1),
                 3);
        QVERIFY(std::filesystem::file_size(dir / "lines.pdf") > 0);
        // Without marks a long report runs on over the printer's own page ends.
        QPrinter again(QPrinter::HighResolution);
        again.setOutputFormat(QPrinter::PdfFormat);
        again.setOutputFileName(QString::fromStdString((dir / "long.pdf").string()));
        QStringList lines;
        // 2 * perPage + 5 lines fill two pages and put 5 on a third, so again 3.
        for (int i = 0; i < 2 * perPage + 5; ++i)
            lines << QString::number(i);
        QCOMPARE(gui::printLines(again, lines, values, 0.1), 3);
        // The printer's job: the dialog chooses (here a PDF file); cancelled, nothing is printed or said.
        test::ScreenFixture f;
        // The real destination, with its printer dialog replaced by choosePrinter.
        gui::DesktopDestination desktop(*f.nav);
        QVERIFY(desktop.linesPerPage(values) > 0);
        const auto report = dir / "Ranks1.txt";
        // One mark splits the report, so the printed PDF has 2 pages.
        QVERIFY(platform::writeFileAtomic(report, "one\n" + std::string(80, '.') + "\ntwo\n"));
        const auto pdf = dir / "printed.pdf";
        QString offered;
        desktop.choosePrinter = [&](QPrinter& p) {
            offered = p.outputFileName();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf.string()));
            return true;
        };
        desktop.printFile({report, reports::PrintMode::LinePrinter, values, 0.1});
        QVERIFY(std::filesystem::exists(pdf));
        // Printing to a file offers the report's own name beside it, not the home folder.
        QCOMPARE(offered, QString::fromStdString((dir / "Ranks1.pdf").string()));
        const auto doc = *platform::readFile(pdf);
        QCOMPARE(countPages(doc), 2);
        std::filesystem::remove(pdf);
        // A cancelled dialog prints nothing and raises neither a message nor an error.
        desktop.choosePrinter = [](QPrinter&) { return false; };
        desktop.printFile({report, reports::PrintMode::LinePrinter, values, 0.1});
        QVERIFY(!std::filesystem::exists(pdf));
        QVERIFY(f.ui.informed.empty() && f.ui.errors.empty());

        QCOMPARE(gui::previewCaption("/r/Ranks1.txt"),
                 QStringLiteral("Printer Preview (Dotted Lines = User Page Breaks) - /r/Ranks1.txt"));
    }

    void bothTravellerOrdersAreRefusedBeforeAnythingIsWritten()
    {
        ReportsFixture f;
        f.find<QRadioButton>("optTravellers")->setChecked(true);
        f.find<QCheckBox>("chkTRSuitOrder")->setChecked(true);
        f.find<QCheckBox>("chkTRPlayOrder")->setChecked(true);
        QVERIFY(f.click("cmdDisplay"));
        // The refusal comes before any file is written, and the Display button is enabled again.
        QCOMPARE(f.ui.informed.back(), std::string("Travellers Suit and Play Order cannot both be set"));
        QVERIFY(!std::filesystem::exists(f.state.reportsFolder / "Travellers1.txt"));
        QVERIFY(f.find<QPushButton>("cmdDisplay")->isEnabled());
    }

    // Each of the other session reports is chosen, shows its own options and
    // writes its own file.
    void theOtherSessionReportsWriteTheirFiles()
    {
        ReportsFixture f;
        FakeDestination dest;
        f.screen()->setDestination(&dest);
        f.printTo("Notepad ");
        // The fields are: the report's option button, one of its own options, the file it writes,
        // and text the file must contain.
        struct Kind {
            const char* button;
            const char* option;  // one of its options, or ""
            const char* file;
            const char* holds;
        };
        for (const Kind k : {Kind{"optMatchpoints", "chkMPRounds", "MatchPoints1.txt", "Boards"},
                             Kind{"optFrequencies", "chkFRHandRecords", "Frequencies1.txt", "AJFrq"},
                             Kind{"optStartLineup", "chkDrawSlips", "LineUp1.txt", "start at TABLE 1NS"},
                             Kind{"optTicket", "chkTravenor", "Ticket1.txt", "FREE TICKET TO A DUPLICATE SESSION"},
                             Kind{"optMovement", "", "MoveCards1.txt", "Table 3"},
                             Kind{"optHistory", "txtFindPlayer", "PairHistory1.txt", "MOVEMENT HISTORY"}}) {
            f.find<QRadioButton>(k.button)->setChecked(true);
            // The prizes option belongs to the ranks report and stays hidden for each of these.
            QVERIFY(!f.find<QCheckBox>("chkRKPrizes")->isVisibleTo(f.screen()));
            if (*k.option)
                QVERIFY2(f.find<QWidget>(k.option)->isVisibleTo(f.screen()), k.option);
            // Only these two have their option ticked before Display. For History the option is a
            // line edit, which is why find<QWidget> is used above.
            if (std::string(k.button) == "optMatchpoints" || std::string(k.button) == "optStartLineup")
                f.find<QCheckBox>(k.option)->setChecked(true);
            QVERIFY(f.click("cmdDisplay"));
            QCOMPARE(f.screen()->lastFile().filename().string(), std::string(k.file));
            auto bytes = platform::readFile(f.screen()->lastFile());
            QVERIFY(bytes);
            QVERIFY2(bytes->find(k.holds) != std::string::npos, k.file);
        }
        // The matchpoint tables in the preview window, laid out on the printer's pages.
        f.find<QRadioButton>("optMatchpoints")->setChecked(true);
        // Rounds is unticked before the preview.
        f.find<QCheckBox>("chkMPRounds")->setChecked(false);
        f.screen()->setDestination(nullptr);
        QVERIFY(f.click("cmdPreview"));
        auto* preview = topLevel("frmPreview");
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), gui::previewCaption(f.state.reportsFolder / "MatchPoints1.txt"));
        QCoreApplication::processEvents();
        f.snapshot("matchpoints_preview", preview);
        preview->close();
    }

    void findPlayerWritesPlayerTxt()
    {
        ReportsFixture f;
        FakeDestination dest;
        f.screen()->setDestination(&dest);
        f.find<QRadioButton>("optHistory")->setChecked(true);
        // With the search field empty, only the request for a name comes back.
        QVERIFY(f.click("cmdFindPlayer"));
        QCOMPARE(f.ui.informed.back(), std::string("Pls specify part of/full Player Name"));
        f.find<QLineEdit>("txtFindPlayer")->setText(QStringLiteral("zebedee"));
        QVERIFY(f.click("cmdFindPlayer"));
        QCOMPARE(f.ui.informed.back(), std::string("No match with any player name"));
        f.find<QLineEdit>("txtFindPlayer")->setText(QStringLiteral("ince"));
        QVERIFY(f.click("cmdFindPlayer"));
        // "ince" matches Ivy Ince. The result, Player.txt, is handed to the destination, which
        // records it in shown.
        QCOMPARE(dest.shown.back(), f.state.reportsFolder / "Player.txt");
        auto bytes = platform::readFile(dest.shown.back());
        QVERIFY(bytes && bytes->find("Pair 6  Ivy Ince, Jon Judd") != std::string::npos);
        QVERIFY(f.find<QPushButton>("cmdFindPlayer")->isEnabled());
    }

    void clubPrintTakesTheMatchpointsAfterTheRanks()
    {
        ReportsFixture f;
        f.printTo("Web Table");
        f.find<QRadioButton>("optClubPrint")->setChecked(true);
        f.find<QCheckBox>("chkCPMatchpoints")->setChecked(true);
        QVERIFY(f.find<QCheckBox>("chkMPPairs")->isVisibleTo(f.screen()));
        QVERIFY(f.click("cmdDisplay"));
        auto bytes = platform::readFile(f.screen()->lastFile());
        QVERIFY(bytes);
        const auto ranks = bytes->find("<a name=Ranks>"), mps = bytes->find("<a name=Matchpoints>"),
                   cards = bytes->find("<a name=ScoreCards>");
        QVERIFY(ranks < mps && mps < cards && cards != std::string::npos);
        // The link to the matchpoints anchor comes before the anchor itself.
        QVERIFY(bytes->find("<a href='#Matchpoints'>") < mps);
        gui::reportBrowser()->close();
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
            // The ranks options are saved under the Results section, with "1" for ticked.
            QCOMPARE(f.settings.get("KX", "Results", "chkRKPrizes", "0"), std::string("1"));
            // The ranks note is kept with the event and is read back here from its file.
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
