// The report writer's primitives and escaping, the paginator, the scroll page,
// file names, and the score texts of travellers and score cards.

#include "reports/ranks_report.h"
#include "reports/report_files.h"
#include "reports/report_writer.h"
#include "reports/scorecards_report.h"
#include "reports/travellers_report.h"

#include "platform/clock.h"

#include "report_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace dormica::reports;

// The name holds an apostrophe, a comma, an ampersand and angle brackets, so one value tests both
// HTML escaping and CSV quoting; the apostrophe passes through both modes unchanged.
const std::string kName = "Pat O'Brien, Jr & <Jo>";

TEST(ReportWriter, UserTextIsEscapedInHtmlAndQuotedInCsv)
{
    // In HTML, putCell centres the cell and escapes &, < and >. A cell of only spaces becomes
    // &nbsp; so the cell still shows. putCellLeft with Markup writes its first argument unescaped,
    // and the second argument does not appear in the HTML output.
    ReportWriter html(Mode::Html);
    html.putCell(kName);
    html.putCell("   ");
    html.putCellLeft(Markup{"a<BR>b"}, "a b");
    EXPECT_EQ(html.output(), "<TD ALIGN=CENTER>Pat O'Brien, Jr &amp; &lt;Jo&gt;</TD><TD ALIGN=CENTER>&nbsp;</TD>"
                             "<TD ALIGN=LEFT>a<BR>b</TD>");

    // In CSV every cell is preceded by a comma, so a row starts with one. Surrounding spaces are
    // trimmed. A cell containing a comma or a quote is wrapped in quotes with inner quotes
    // doubled, and a plain cell stays bare.
    ReportWriter csv(Mode::Csv);
    csv.putCell("  " + kName + " ");
    csv.putCell("say \"hi\"");
    csv.putCell("plain");
    EXPECT_EQ(csv.output(), ",\"Pat O'Brien, Jr & <Jo>\",\"say \"\"hi\"\"\",plain");

    // Text mode writes the cell exactly as given, spaces included, with no separator.
    ReportWriter text(Mode::Text);
    text.putCell(" 12 ");
    EXPECT_EQ(text.output(), " 12 ");
}

TEST(ReportWriter, StampReadsTheClock)
{
    // FixedClock takes year, month, day, hour, minute and second in that order. The value returned
    // by setClock is kept alive for the rest of the test.
    dormica::platform::FixedClock clock({2026, 3, 7, 9, 4, 0});
    const auto pinned = dormica::platform::setClock(clock);
    const Stamp s = stampNow();
    // The time is zero-padded hours, minutes and seconds. The date is written day first, then
    // month, then year, each part padded.
    EXPECT_EQ(s.time, "09:04:00");
    EXPECT_EQ(s.date, "07/03/2026");
}

// Typed text in CSV: a cell or line that begins with it never starts a formula,
// and a typed line is one quoted cell; text and HTML are left as they are.
TEST(ReportWriter, TypedTextInCsvIsNeverAFormula)
{
    // Each case pairs one typed input with its expected CSV cell and its expected typedLine
    // output, the latter without its trailing newline.
    struct Case {
        const char* typed;
        const char* cell;  // written with putCell(typed(...))
        const char* line;  // written with typedLine
    };
    // Traced rules: a leading =, + or @ gets an apostrophe before it. A leading - after spaces
    // does too; the cell drops the spaces ("  -Cy" gives ",'-Cy") but the line keeps them ("
    // '-Cy"). A comma or leading quote forces quoting with doubled quotes, and the apostrophe goes
    // inside the quotes. An = that is not first is left alone, and empty input gives an empty
    // cell.
    const Case cases[] = {
        {"=SUM(A1)", ",'=SUM(A1)", "'=SUM(A1)"},
        {"+Ed & Flo", ",'+Ed & Flo", "'+Ed & Flo"},
        {"  -Cy", ",'-Cy", "  '-Cy"},
        {"@Gil", ",'@Gil", "'@Gil"},
        {"Pairs, Monday", ",\"Pairs, Monday\"", "\"Pairs, Monday\""},
        {"\"Oak Tree BC", ",\"\"\"Oak Tree BC\"", "\"\"\"Oak Tree BC\""},
        {"=a,b", ",\"'=a,b\"", "\"'=a,b\""},
        {"Ann = Bob", ",Ann = Bob", "Ann = Bob"},
        {"", ",", ""},
    };
    for (const auto& c : cases) {
        ReportWriter cell(Mode::Csv), line(Mode::Csv);
        // typed() only returns the protected text, so putCell still adds its leading comma.
        // typedLine writes one cell with no comma, then a newline.
        cell.putCell(cell.typed(c.typed));
        line.typedLine(c.typed);
        EXPECT_EQ(cell.output(), c.cell) << c.typed;
        EXPECT_EQ(line.output(), std::string(c.line) + "\n") << c.typed;
        // Text and HTML modes return typed text unchanged, and typedLine adds nothing but the
        // newline.
        for (const Mode m : {Mode::Text, Mode::Html}) {
            ReportWriter other(m);
            EXPECT_EQ(other.typed(c.typed), c.typed);
            other.typedLine(c.typed);
            EXPECT_EQ(other.output(), std::string(c.typed) + "\n");
        }
    }
    // The program's numbers and marks are not typed text and are never touched.
    ReportWriter csv(Mode::Csv);
    // Without typed(), putCell leaves a leading minus alone, so negative scores and the "--" mark
    // are written bare.
    csv.putCell("-3.50");
    csv.putCell("--");
    EXPECT_EQ(csv.output(), ",-3.50,--");
}

TEST(ReportWriter, HeadingRowsAndTablesInEachMode)
{
    // In text mode the = rule is as long as the heading line ("Rank" then " Pair", 9 characters).
    // It appears above and below the heading and again at endTable.
    ReportWriter text(Mode::Text);
    text.startTable(true);
    text.startHeadingRow();
    text.putHead("Rank");
    text.putHead(" Pair");
    text.endHeadingRow();
    text.putCell("  1 ");
    text.endRow();
    text.endTable();
    EXPECT_EQ(text.output(), "=========\nRank Pair\n=========\n  1 \n=========\n");

    // In CSV, heading cells are trimmed and each is followed by a comma, giving "Rank,Pair,". The
    // rule matches that line's 10 characters, and data cells still lead with a comma.
    ReportWriter csv(Mode::Csv);
    csv.startHeadingRow();
    csv.putHead("Rank");
    csv.putHead(" Pair");
    csv.endHeadingRow();
    csv.putCell("1");
    csv.endRow();
    EXPECT_EQ(csv.output(), "==========\nRank,Pair,\n==========\n,1\n");

    ReportWriter html(Mode::Html);
    // In HTML, startTable(true) only opens the table, with a fixed font family and size.
    html.startTable(true);
    EXPECT_EQ(html.output(), "<TABLE STYLE=\"font-family:Arial;font-size:11pt\">\n");
}

TEST(ReportWriter, FooterAndHead)
{
    // The footer prints the stamp's time, date and third field in parentheses, in that order.
    ReportWriter w(Mode::Text, {}, Stamp{"20:15:00", "08/12/2026", "Dormica Pairs 1.0.0"});
    w.putFooter();
    EXPECT_EQ(w.output(), "(printed 20:15:00 08/12/2026 Dormica Pairs 1.0.0)\n");
    ReportWriter h(Mode::Html);
    // With these arguments the HTML header declares the gb2312 charset and has no Refresh tag.
    h.printHtmlHeader("Ranks", false, true);
    EXPECT_NE(h.output().find("charset=gb2312"), std::string::npos);
    EXPECT_EQ(h.output().find("Refresh"), std::string::npos);
}

TEST(ReportWriter, ExpandString)
{
    // expandString pads or cuts to the width. With true it pads on the right or keeps the first
    // characters; with false it pads on the left or keeps the last characters. For example,
    // "abcdef" at 3 gives "abc" or "def".
    EXPECT_EQ(expandString("abc", 5, true), "abc  ");
    EXPECT_EQ(expandString("abc", 5, false), "  abc");
    EXPECT_EQ(expandString("abcdef", 3, true), "abc");
    EXPECT_EQ(expandString("abcdef", 3, false), "def");
}

TEST(ReportFiles, DatesNeverPutSeparatorsIntoFileNames)
{
    // Only a full dd/mm/yyyy date that exists becomes yyyy-mm-dd. A one-digit day, 31 February or
    // a word all give zeros, so slashes never reach a file name.
    EXPECT_EQ(fileDate("08/12/2026"), "2026-12-08");
    EXPECT_EQ(fileDate("1/12/2024"), "0000-00-00");
    EXPECT_EQ(fileDate("31/02/2026"), "0000-00-00");
    EXPECT_EQ(fileDate("Tuesday"), "0000-00-00");
    // The name is the kind, the file date, S plus the session, a dash, the number, then the
    // extension. With no date and session only the kind and number remain, and the final true
    // writes Ticket as Voucher.
    EXPECT_EQ(reportFileName("/r", ReportKind::ClubPrint, 7, ".htm", "1/12/2024", 2).filename().string(),
              "ClubPrint0000-00-00S2-7.htm");
    EXPECT_EQ(reportFileName("/r", ReportKind::Travellers, 3, ".txt").filename().string(), "Travellers3.txt");
    EXPECT_EQ(reportFileName("/r", ReportKind::Ticket, 3, ".txt", {}, 0, true).filename().string(), "Voucher3.txt");
}

// Line numbers in marks are 1-based and must lie within 1..n. Each marked line becomes 80 copies
// of its mark character.
std::vector<std::string> numbered(int n, std::initializer_list<std::pair<int, char>> marks)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("line " + std::to_string(i));
    for (auto [at, c] : marks)
        lines[static_cast<std::size_t>(at - 1)] = std::string(80, c);
    return lines;
}

TEST(Paginate, MarksBecomeBreaksOnlyWhereNeeded)
{
    const std::string dots(80, '.');
    // No markers, one page: unchanged; no markers, longer than a page: no break chosen.
    EXPECT_EQ(paginate(numbered(10, {}), 60), numbered(10, {}));
    EXPECT_EQ(paginate(numbered(100, {}), 60), numbered(100, {}));
    // Soft marks on a short report disappear.
    auto out = paginate(numbered(12, {{4, '.'}, {8, '.'}}), 60);
    // Both 80-dot lines are dropped, so 12 lines become 10.
    EXPECT_EQ(out.size(), 10u);
    EXPECT_EQ(std::count(out.begin(), out.end(), dots), 0);
    // A comma mark always breaks, and is written as full stops.
    out = paginate(numbered(12, {{6, ','}}), 60);
    ASSERT_EQ(out.size(), 12u);
    // Index 5 is the sixth line: the comma mark stays in place as 80 dots, and the report keeps
    // all 12 lines.
    EXPECT_EQ(out[5], dots);
    // The last line is never a mark.
    out = paginate(numbered(5, {{5, ','}}), 60);
    // A comma mark on the last line is not turned into dots; it stays as 80 commas.
    EXPECT_EQ(out.back(), std::string(80, ','));
    // Soft marks are chosen where the next block would overflow the page.
    out = paginate(numbered(30, {{10, '.'}, {20, '.'}}), 20);
    // With a 20-line page, both dot marks between the 10-line blocks are kept.
    EXPECT_EQ(std::count(out.begin(), out.end(), dots), 2);
    EXPECT_TRUE(paginate({}, 60).empty());
}

TEST(ScrollPage, TextIsSafeInsideTheScriptAndThePage)
{
    // Backslashes are doubled and apostrophes get a backslash for the script string, CR LF becomes
    // a literal \n, and <, > and & are HTML-escaped. A closing script tag therefore cannot end the
    // script.
    EXPECT_EQ(scrollText("a\\'b\r\n</script><img onerror=x>&"),
              "a\\\\\\'b\\n&lt;/script&gt;&lt;img onerror=x&gt;&amp;");
    const std::string page = scrollPage(kName + "\nline two\n", true, {});
    // The page embeds the name already escaped both ways, each line ended by a literal \n.
    EXPECT_NE(page.find("Pat O\\'Brien, Jr &amp; &lt;Jo&gt;\\nline two\\n"), std::string::npos);
    EXPECT_NE(page.find("var linelens = [23];"), std::string::npos);
    EXPECT_NE(page.find("var nWaitS = 1500;"), std::string::npos);
    EXPECT_EQ(page.find("Refresh"), std::string::npos);
    // Passing false gives the page a content value of 25.
    EXPECT_NE(scrollPage("x", false, {}).find("content=\"25\""), std::string::npos);
}

TEST(Travellers, ScoreColumns)
{
    struct Row {
        int code;
        const char* text;
        const char* ns;
        const char* ew;
    };
    // travellerScore gives an 11-character column. North-South values sit left of centre and
    // East-West values are right-aligned; code 1 is all blank. travellerScoreCells puts the same
    // text in exactly one of the two cells, or in neither for code 1.
    for (const Row& r : {Row{16040, "    60/40  ", "60/40", ""}, Row{8003, "    Art    ", "Art", ""},
                         Row{420, "   420     ", "420", ""}, Row{1, "           ", "", ""},
                         Row{0, "    Pass   ", "Pass", ""}, Row{-19580, "  F420     ", "F420", ""},
                         Row{-20100, "       F100", "", "F100"}, Row{-50, "         50", "", "50"}}) {
        EXPECT_EQ(travellerScore(r.code), r.text) << r.code;
        EXPECT_EQ(travellerScoreCells(r.code)[0], r.ns) << r.code;
        EXPECT_EQ(travellerScoreCells(r.code)[1], r.ew) << r.code;
    }
}

TEST(Scorecards, ScoreSeenFromEachSide)
{
    // Seen from the other side (true), numbers are negated, 60/40 is reversed to 40/60, and an F
    // score gets a trailing minus. The "--" for code 1 and "Pass" are unchanged.
    EXPECT_EQ(cardScore(420, false), "420");
    EXPECT_EQ(cardScore(420, true), "-420");
    EXPECT_EQ(cardScore(1, true), "--");
    EXPECT_EQ(cardScore(0, true), "Pass");
    EXPECT_EQ(cardScore(8002, false), "Art");
    EXPECT_EQ(cardScore(-19580, true), "F420-");
    EXPECT_EQ(cardScore(16040, false), "60/40");
    EXPECT_EQ(cardScore(16040, true), "40/60");
}

TEST(Scorecards, RoundsStartFromTheSectionsFirstBoard)
{
    // With lowBoard 2 and 3 boards per set, rounds start at 2, 5 and 8, counting from the
    // section's first board rather than from board 1.
    dormica::shell::EventRecord r;
    r.boardsPerSet = 3;
    r.lowBoard = 2;
    std::vector<int> starts;
    for (int b = 2; b <= 10; ++b)
        if (roundStarts(r, b, 2))
            starts.push_back(b);
    EXPECT_EQ(starts, (std::vector<int>{2, 5, 8}));
    // A range that starts inside a round starts a partial round there.
    EXPECT_TRUE(roundStarts(r, 6, 6));
    EXPECT_FALSE(roundStarts(r, 7, 6));
}

TEST(Ranks, LongNamesWrapOnlyInText)
{
    auto rec = dormica::test::howellFixture(1);
    rec.pairNames.at(1, 1).set("Bartholomew Featherstonehaugh");
    rec.pairNames.at(1, 2).set("Maximilian Wolfeschlegel");
    const auto ev = ReportEvent::single(rec, 1, "Club Event");
    ReportNotes notes;
    RanksOptions o;
    // In text mode the long pair name is written whole on its own line, ending at the second
    // surname.
    const std::string text = reportRanks(ev, o, Mode::Text, {}, {}, notes);
    const auto at = text.find("Bartholomew Featherstonehaugh & Maximilian Wolfeschlegel\n");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string csv = reportRanks(ev, o, Mode::Csv, {}, {}, notes);
    // In CSV no line ends right after the second surname, so the name is not wrapped.
    EXPECT_EQ(csv.find("Wolfeschlegel\n"), std::string::npos) << csv;
}

} // namespace
