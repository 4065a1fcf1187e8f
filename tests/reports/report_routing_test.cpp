// The routing of a finished report: which file and format each button and
// "Print To" choice asks for, when the report is paginated for the printer,
// the refusals and the question before anything is written, and which
// destination gets the file.

#include "reports/report_routing.h"

#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dormica;
using namespace dormica::reports;
using shell::Answer;

namespace {

// Records every hand-over as "<operation> <file name>".
struct FakeDestination : ReportDestination {
    // One entry per call the routing made. The table compares the whole list, so an extra or
    // missing call fails the case.
    std::vector<std::string> calls;
    // Keeps each print job whole, so the page-break test can read the file and the print values it
    // was given.
    std::vector<PrintJob> jobs;
    // Returned for any print values. The page-break test sets 24 to decide where the soft marks
    // stay.
    int pageLines = 20;
    // Result of openPcBrowser. Setting it false makes the routing tell the user where the report
    // is.
    bool browserOpens = true;

    void printFile(const PrintJob& job) override
    {
        jobs.push_back(job);
        // The mode is recorded as its number. The table expects 1 for the printer and 2 for
        // preview.
        calls.push_back("printFile " + std::to_string(static_cast<int>(job.mode)) + " " + job.file.filename().string());
    }
    int linesPerPage(const PrintValues&) override { return pageLines; }
    void openBrowser(const std::filesystem::path& f) override { calls.push_back("openBrowser " + f.filename().string()); }
    void webText(const std::filesystem::path& f) override { calls.push_back("webText " + f.filename().string()); }
    bool openPcBrowser(const std::filesystem::path& f) override
    {
        calls.push_back("openPcBrowser " + f.filename().string());
        return browserOpens;
    }
    void openFile(const std::filesystem::path& f) override { calls.push_back("openFile " + f.filename().string()); }
    void openNotepad(const std::filesystem::path& f) override { calls.push_back("openNotepad " + f.filename().string()); }
    // Always succeeds, so scroll cases reach the scroller or the PC browser without a failure
    // path.
    bool openScroller(const std::filesystem::path& f) override
    {
        calls.push_back("openScroller " + f.filename().string());
        return true;
    }
};

// The soft page mark line: 80 dots on a line of their own, as in the page-break and pagination
// checks.
const std::string kDots(80, '.');

// A report of 30 lines with a soft mark every 10 lines when it is printed.
std::string sampleReport(bool linePrint)
{
    std::string text;
    for (int i = 1; i <= 30; ++i) {
        text += "line " + std::to_string(i) + "\n";
        if (linePrint && i % 10 == 0 && i < 30)
            text += kDots + "\n";
    }
    return text;
}

// Everything one routing call touches: the outcome, the destination's calls, the scripted answers
// and messages, and each job handed to the writer.
struct Routed {
    RouteOutcome outcome;
    FakeDestination dest;
    test::ScriptedInteraction ui;
    std::vector<ReportJob> jobs;
};

// One table row. Fields are filled in declaration order by aggregate initialisation, so the
// table's columns must follow this order. Rows that give only the first four fields take the
// defaults below.
struct RouteCase {
    const char* name;
    ReportKind kind;
    RouteFlag flag;
    PrintTo printTo;
    int session = 0;
    bool multi = false;
    // Whether the later sessions' line movements are set. When false, a later session or all
    // sessions of a multi-session event are refused with kSessionMovementsNotSet.
    bool linesSet = true;
    bool suitAndPlay = false;
    // Scorecards per page for the printer setting. In the table, 0 leaves score cards paginated
    // and 1 does not.
    int perPage = 0;
    bool emptyReport = false;
    bool pcBrowser = false;
    // Scripted replies to the questions, taken in order.
    std::vector<Answer> answers = {};
    // Expected: extension and FileType of the file written (none: nothing written).
    const char* ext = nullptr;
    int fileType = 0;
    bool paginated = false;
    const char* call = nullptr;    // the destination's one call
    const char* message = nullptr; // the one message shown
    int questions = 0;
};

// Builds a request for event 7, which gives file names such as Ranks7.txt and Travellers7.txt in
// the table.
void route(Routed& r, const RouteCase& c, const std::filesystem::path& folder, platform::SettingsStore& settings)
{
    RouteRequest req;
    req.kind = c.kind;
    req.flag = c.flag;
    req.printTo = c.printTo;
    req.sessionIndex = c.session;
    req.multiSession = c.multi;
    req.sessionMovementsSet = c.linesSet;
    // One case flag sets both orders, so "both traveller orders" can ask for suit and play order
    // together.
    req.suitOrder = req.playOrder = c.suitAndPlay;
    req.eventNumber = 7;
    req.eventDate = "08/12/2026";
    req.reportsFolder = folder;
    r.ui.answers.assign(c.answers.begin(), c.answers.end());
    // Records each job before writing it, so the test can see the file, type and line-print flag
    // the routing chose even when the report is empty. The lambda captures by reference and lives
    // only for this routing call.
    const WriteReport write = [&](const ReportJob& job) -> Result<void> {
        r.jobs.push_back(job);
        // Empty text drives the no-entries cases. Otherwise the printed form gets the soft marks.
        return platform::writeFileAtomic(job.file, c.emptyReport ? std::string() : sampleReport(job.linePrint));
    };
    r.outcome = routeReport(req, write, r.dest, r.ui, settings);
}

} // namespace

TEST(ReportRouting, EachButtonAndChoiceGetsItsFileAndDestination)
{
    using K = ReportKind;
    using F = RouteFlag;
    using P = PrintTo;
    // Short names keep the refusal rows on one line.
    const char* both = kBothTravellerOrders;
    const char* noLines = kSessionMovementsNotSet;
    // clang-format off
    const RouteCase cases[] = {
        {"notepad", K::Ranks, F::Display, P::Notepad, 0, false, true, false, 0, false, false, {}, ".txt", 1, false, "openNotepad Ranks7.txt"},
        {"web table", K::Ranks, F::Display, P::WebTable, 0, false, true, false, 0, false, false, {}, ".htm", 2, false, "openBrowser Ranks7.htm"},
        {"web table, PC browser", K::Ranks, F::Display, P::WebTable, 0, false, true, false, 0, false, true, {}, ".htm", 2, false, "openPcBrowser Ranks7.htm"},
        {"web text ignores PC browser", K::Travellers, F::Display, P::WebText, 0, false, true, false, 0, false, true, {}, ".txt", 1, false, "webText Travellers7.txt"},
        {"csv", K::Travellers, F::Display, P::CsvFile, 0, false, true, false, 0, false, false, {}, ".csv", 3, false, "openFile Travellers7.csv"},
        {"spreadsheet", K::Scorecards, F::Display, P::ExcelFile, 0, false, true, false, 0, false, false, {}, ".xls", 2, false, "openFile Scorecards7.xls"},
        {"pdf", K::Ranks, F::Display, P::PdfFile, 0, false, true, false, 0, false, false, {}, ".txt", 1, false, "openFile Ranks7.pdf"},
        {"printer", K::Ranks, F::LinePrint, P::WebTable, 0, false, true, false, 0, false, false, {}, ".txt", 1, true, "printFile 1 Ranks7.txt"},
        {"preview", K::Travellers, F::Preview, P::CsvFile, 0, false, true, false, 0, false, false, {}, ".txt", 1, true, "printFile 2 Travellers7.txt"},
        {"cards auto", K::Scorecards, F::LinePrint, P::Notepad, 0, false, true, false, 0, false, false, {}, ".txt", 1, true, "printFile 1 Scorecards7.txt"},
        {"one card a page", K::Scorecards, F::LinePrint, P::Notepad, 0, false, true, false, 1, false, false, {}, ".txt", 1, false, "printFile 1 Scorecards7.txt"},
        {"one card a page, preview", K::Scorecards, F::Preview, P::Notepad, 0, false, true, false, 1, false, false, {}, ".txt", 1, false, "printFile 2 Scorecards7.txt"},
        {"movement is never paginated", K::Movement, F::LinePrint, P::Notepad, 0, false, true, false, 0, false, false, {}, ".txt", 1, false, "printFile 1 MoveCards7.txt"},
        {"scroll", K::Ranks, F::Scroll, P::Notepad, 0, false, true, false, 0, false, false, {}, ".htm", 4, false, "openScroller Ranks7.htm"},
        {"scroll, PC browser", K::Ranks, F::Scroll, P::Notepad, 0, false, true, false, 0, false, true, {}, ".htm", 4, false, "openPcBrowser Ranks7.htm"},
        {"both traveller orders", K::Travellers, F::Display, P::Notepad, 0, false, true, true, 0, false, false, {}, nullptr, 0, false, nullptr, both},
        {"both orders mean nothing to ranks", K::Ranks, F::Display, P::Notepad, 0, false, true, true, 0, false, false, {}, ".txt", 1, false, "openNotepad Ranks7.txt"},
        {"later session, no line movements", K::Ranks, F::Display, P::Notepad, 2, true, false, false, 0, false, false, {}, nullptr, 0, false, nullptr, noLines},
        {"all sessions, no line movements", K::Ranks, F::LinePrint, P::Notepad, 0, true, false, false, 0, false, false, {}, nullptr, 0, false, nullptr, noLines},
        {"session 1 needs no line movements", K::Ranks, F::Display, P::Notepad, 1, true, false, false, 0, false, false, {}, ".txt", 1, false, "openNotepad Ranks7.txt"},
        {"start line-up needs no line movements", K::StartLineup, F::Display, P::Notepad, 2, true, false, false, 0, false, false, {}, ".txt", 1, false, "openNotepad LineUp7.txt"},
        {"all sessions printed: yes", K::Travellers, F::LinePrint, P::Notepad, 0, true, true, false, 0, false, false, {Answer::Yes}, ".txt", 1, true, "printFile 1 Travellers7.txt", nullptr, 1},
        {"all sessions printed: no", K::Scorecards, F::LinePrint, P::Notepad, 0, true, true, false, 0, false, false, {Answer::No}, nullptr, 0, false, nullptr, nullptr, 1},
        {"all sessions: ranks not asked", K::Ranks, F::LinePrint, P::Notepad, 0, true, true, false, 0, false, false, {}, ".txt", 1, true, "printFile 1 Ranks7.txt"},
        {"all sessions: preview not asked", K::Travellers, F::Preview, P::Notepad, 0, true, true, false, 0, false, false, {}, ".txt", 1, true, "printFile 2 Travellers7.txt"},
        {"empty report", K::Ranks, F::Display, P::WebTable, 0, false, true, false, 0, true, false, {}, ".htm", 2, false, nullptr, kNoEntries},
        {"empty printed report", K::Travellers, F::LinePrint, P::Notepad, 0, false, true, false, 0, true, false, {}, ".txt", 1, true, nullptr, kNoEntries},
        {"empty score cards are silent", K::Scorecards, F::Display, P::Notepad, 0, false, true, false, 0, true, false, {}, ".txt", 1, false, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Puts the row's name on every failure in this pass.
        SCOPED_TRACE(c.name);
        // A fresh folder and settings each row, so files or settings from one row cannot satisfy
        // the next.
        test::TempFolder dir;
        platform::MemorySettingsStore settings;
        // Written even when 0, so each row sets the per-page choice explicitly.
        settings.writeInt("KX", "Printer", "ScorecardsPerPage", c.perPage);
        settings.writeInt("RWT", "Admin", "PC Browser", c.pcBrowser ? 1 : 0);
        Routed r;
        route(r, c, dir.path(), settings);

        // Only the multi-session printed rows with an answer expect a question, and it must be
        // kPrintAllSessions with Yes as its default.
        EXPECT_EQ(r.ui.questions.size(), static_cast<std::size_t>(c.questions));
        if (c.questions) {
            EXPECT_EQ(r.ui.questions[0], kPrintAllSessions);
            EXPECT_EQ(r.ui.defaults[0], Answer::Yes);
        }
        // An expected message must be the only one. The PDF display row is the only PDF row and is
        // for Ranks, so its saved-file message names Ranks7.pdf. Every other row expects no
        // message.
        if (c.message) {
            EXPECT_EQ(r.ui.informed, std::vector<std::string>{c.message});
        } else if (c.printTo == PrintTo::PdfFile && c.flag == RouteFlag::Display) {
            EXPECT_EQ(r.ui.informed,
                      std::vector<std::string>{"The PDF is saved as " + (dir.path() / "Ranks7.pdf").string()});
        } else {
            EXPECT_EQ(r.ui.informed, std::vector<std::string>{});
        }
        // No extension means a refusal or a "No": the writer must not be called and nothing counts
        // as written.
        if (!c.ext) {
            EXPECT_TRUE(r.jobs.empty());
            EXPECT_FALSE(r.outcome.written);
        } else {
            ASSERT_EQ(r.jobs.size(), 1u);
            // In the PDF row the job still writes .txt while the destination opens the .pdf, so
            // the extension checked is the text file's.
            EXPECT_EQ(r.jobs[0].file.extension().string(), c.ext);
            EXPECT_EQ(static_cast<int>(r.jobs[0].fileType), c.fileType);
            // Only the printer flag asks for the printed form; preview and display do not.
            EXPECT_EQ(r.jobs[0].linePrint, c.flag == RouteFlag::LinePrint);
            EXPECT_TRUE(r.outcome.written);
        }
        EXPECT_EQ(r.outcome.paginated, c.paginated);
        // The empty-report rows write a file but expect no call: the file is written but not
        // handed over.
        if (c.call) {
            EXPECT_EQ(r.dest.calls, std::vector<std::string>{c.call});
        } else {
            EXPECT_EQ(r.dest.calls, std::vector<std::string>{});
        }
    }
}

// The printer page length decides which soft marks survive; the font and left margin come from
// settings.
TEST(ReportRouting, PrintedReportsBreakWhereThePrinterPageEnds)
{
    test::TempFolder dir;
    platform::MemorySettingsStore settings;
    settings.write("KX", "Printer", "BoardsFont", "Lucida Console");
    settings.write("RWT", "Printer", "LeftMargin", "0.5");
    Routed r;
    // 24 lines a page: the first two blocks of ten lines fit together, the third needs a new page.
    r.dest.pageLines = 24;
    route(r, {"printer", ReportKind::Travellers, RouteFlag::LinePrint, PrintTo::Notepad}, dir.path(), settings);
    ASSERT_EQ(r.dest.jobs.size(), 1u);
    const PrintJob& job = r.dest.jobs[0];
    EXPECT_EQ(job.values.font, "Lucida Console");
    // Size and orientation are not set here, so these are the values the routing supplies itself.
    EXPECT_EQ(job.values.size, 10);
    EXPECT_EQ(job.values.orientation, 1);
    EXPECT_DOUBLE_EQ(job.leftMarginInches, 0.5);
    const auto lines = splitLines(*platform::readFile(job.file));
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kDots), 1);
    EXPECT_EQ(lines[20], kDots);

    // Previewed, the same report carries no marks to choose from.
    Routed p;
    route(p, {"preview", ReportKind::Travellers, RouteFlag::Preview, PrintTo::Notepad}, dir.path(), settings);
    // Preview writes the report without the printed form, so its 30 lines have no marks.
    EXPECT_EQ(splitLines(*platform::readFile(p.dest.jobs.at(0).file)).size(), 30u);
}

// One destination and interaction serve all three routings, so their calls and messages
// accumulate.
TEST(ReportRouting, FailuresAreReportedAndNothingIsHandedOver)
{
    test::TempFolder dir;
    platform::MemorySettingsStore settings;
    RouteRequest req;
    req.reportsFolder = dir.path();
    // The default request kind gives the Ranks1 name the browser message expects.
    req.eventNumber = 1;
    FakeDestination dest;
    test::ScriptedInteraction ui;

    // The report could not be written.
    auto out = routeReport(req, [](const ReportJob&) -> Result<void> { return Error{70, "Permission denied"}; },
                           dest, ui, settings);
    EXPECT_FALSE(out.written);
    ASSERT_EQ(ui.errors.size(), 1u);
    // The writer's error number and text reach the user inside the reported message.
    EXPECT_NE(ui.errors[0].find("Error 70 (Permission denied) in procedure Display_Click of Form frmReports"),
              std::string::npos);
    // A damaged record met while writing.
    out = routeReport(req, [](const ReportJob&) -> Result<void> { throw RangeError("board 61"); }, dest, ui, settings);
    EXPECT_FALSE(out.written);
    EXPECT_EQ(ui.errors.size(), 2u);
    // The system browser would not open: the user is told where the report is.
    settings.writeInt("RWT", "Admin", "PC Browser", 1);
    dest.browserOpens = false;
    req.printTo = PrintTo::WebTable;
    out = routeReport(req, [](const ReportJob& j) { return platform::writeFileAtomic(j.file, "<p>x</p>"); }, dest,
                      ui, settings);
    ASSERT_EQ(ui.informed.size(), 1u);
    EXPECT_EQ(ui.informed[0], "No Application associated with given file name extension (" +
                                  (dir.path() / "Ranks1.htm").string() + ")");
    // The two failed writes handed nothing over, so the browser attempt is the only call on the
    // shared destination.
    EXPECT_EQ(dest.calls, std::vector<std::string>{"openPcBrowser Ranks1.htm"});
}

TEST(ReportRouting, ScrollPageReplacesTheReportAndAGoneFolderIsRestored)
{
    test::TempFolder dir;
    platform::MemorySettingsStore settings;
    // The scroll folder named in settings does not exist.
    settings.write("RWT", "Bridgemate", "ScrollFolder", (dir.path() / "gone").string());
    Routed r;
    route(r, {"scroll", ReportKind::Ranks, RouteFlag::Scroll, PrintTo::Notepad}, dir.path(), settings);
    EXPECT_EQ(r.ui.informed, std::vector<std::string>{kScrollFolderGone});
    // The default "x" is not returned, so the setting was rewritten as empty rather than left
    // unset.
    EXPECT_EQ(settings.get("RWT", "Bridgemate", "ScrollFolder", "x"), "");
    const auto page = platform::readFile(dir.path() / "Ranks7.htm");
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("beginscroll()"), std::string::npos);
    EXPECT_NE(page->find("line 30\\n"), std::string::npos);
    // A scroll file is also written in the reports folder.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "ScrollFile.htm"));
}

// A named file in place of the reports folder's name (the command line's
// reports): the report goes there, and for "PDF File" the name is the PDF's,
// its text made beside it and gone afterwards.
TEST(ReportRouting, ANamedFileIsWrittenInPlaceOfTheReportsFolder)
{
    test::TempFolder dir;
    platform::MemorySettingsStore settings;
    for (const PrintTo to : {PrintTo::CsvFile, PrintTo::PdfFile}) {
        const auto named = dir.path() / (to == PrintTo::PdfFile ? "out.pdf" : "out.csv");
        RouteRequest req;
        // This folder is never created, which shows the named file replaced it entirely.
        req.reportsFolder = dir.path() / "Reports";
        req.eventNumber = 1;
        req.printTo = to;
        req.outFile = named;
        // The file destination is used here, so the PDF is really made.
        FileDestination dest;
        test::ScriptedInteraction ui;
        const auto out = routeReport(
            req, [](const ReportJob& j) { return platform::writeFileAtomic(j.file, sampleReport(false)); }, dest, ui,
            settings);
        ASSERT_TRUE(out.written);
        EXPECT_EQ(out.file, named);
        ASSERT_TRUE(std::filesystem::exists(named));
        EXPECT_FALSE(std::filesystem::exists(req.reportsFolder));
        if (to == PrintTo::PdfFile) {
            // The named file starts with the PDF signature.
            EXPECT_EQ(platform::readFile(named)->rfind("%PDF", 0), 0u);
            // The text made beside the PDF is removed once the PDF exists.
            EXPECT_FALSE(std::filesystem::exists(named.string() + ".txt"));
        }
    }
}

TEST(Paginate, TheFileIsRewrittenWholeAndAnEmptyOneLeftAlone)
{
    test::TempFolder dir;
    const auto file = dir.path() / "Ranks1.txt";
    // Carriage-return line ends and an 80-comma line go in.
    ASSERT_TRUE(platform::writeFileAtomic(file, "a\r\n" + std::string(80, ',') + "\r\nb\r\n"));
    ASSERT_TRUE(filePaginate(file, 60));
    // The whole file is rewritten: line ends become "\n" and the comma line comes back as the
    // 80-dot mark.
    EXPECT_EQ(*platform::readFile(file), "a\n" + kDots + "\nb\n");
    const auto empty = dir.path() / "Empty1.txt";
    ASSERT_TRUE(platform::writeFileAtomic(empty, ""));
    // An empty file succeeds and stays empty.
    ASSERT_TRUE(filePaginate(empty, 60));
    // Exactly two entries remain in the folder, so pagination leaves no work file behind.
    EXPECT_EQ(platform::readFile(empty)->size(), 0u);
    // Nothing is left beside the reports.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
              2);
}
