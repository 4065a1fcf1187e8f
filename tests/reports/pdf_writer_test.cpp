// The PDF writer: pages, lines per page, the cross-reference table, escaping,
// and a failed or impossible write never passing for a new file.

#include "reports/pdf_writer.h"

#include "report_fixture.h"

#include "platform/files.h"
#include "reports/report_files.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

namespace {

using namespace dormica::reports;

std::vector<std::string> lines(int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back("Line " + std::to_string(i));
    return out;
}

int pageCount(const std::string& pdf)
{
    std::smatch m;
    return std::regex_search(pdf, m, std::regex("/Count ([0-9]+)")) ? std::stoi(m[1]) : -1;
}

TEST(PdfWriter, SixtyLinesToAPage)
{
    EXPECT_EQ(pageCount(pdfDocument(lines(61), {})), 2);
    EXPECT_EQ(pageCount(pdfDocument(lines(60), {})), 1);
    EXPECT_EQ(pageCount(pdfDocument({}, {})), 1);
    // Above 12 points the leading grows and fewer lines go on a page.
    PdfSettings big;
    big.fontSize = 14.5;
    const auto l = pdfLayout(big);
    EXPECT_EQ(l.fontSize, 15);
    EXPECT_EQ(l.leading, 18);
    EXPECT_EQ(l.linesPerPage, 40);
    EXPECT_GE(802 - (l.linesPerPage - 1) * l.leading, 94);
}

// A line too wide for the page sets the whole report smaller, leading and all,
// so its right end lands inside the margin; a report that fits is untouched.
TEST(PdfWriter, WideReportsAreSetToFitThePage)
{
    const PdfLayout ten = pdfLayout({});
    EXPECT_EQ(pdfFit(ten, 82).fontSize, 10);  // 82 x 6 = 492 points of 495
    const PdfFit fit = pdfFit(ten, 120);
    EXPECT_DOUBLE_EQ(fit.fontSize, 6.8);  // 495 / 72 = 6.875, down to a tenth
    EXPECT_LE(120 * kCourierAdvance * fit.fontSize, kPdfTextWidth);
    EXPECT_DOUBLE_EQ(fit.leading, 12 * 6.8 / 10);
    const std::string pdf = pdfDocument({std::string(120, 'x') + "   ", "short"}, {});
    EXPECT_NE(pdf.find("/F1 6.8 Tf\n8.2 TL"), std::string::npos);
    EXPECT_NE(pdfDocument({std::string(82, 'x')}, {}).find("/F1 10 Tf\n12 TL"), std::string::npos);
}

TEST(PdfWriter, CrossReferenceOffsetsPointAtTheirObjects)
{
    const std::string pdf = pdfDocument({"a (b) c\\d", "\xE9t\xE9"}, {});
    EXPECT_NE(pdf.find("(a \\(b\\) c\\\\d) Tj"), std::string::npos);
    EXPECT_NE(pdf.find("/BaseFont /Courier /Encoding /WinAnsiEncoding"), std::string::npos);
    const auto xref = pdf.rfind("startxref\n");
    const std::size_t at = std::stoul(pdf.substr(xref + 10));
    ASSERT_EQ(pdf.compare(at, 4, "xref"), 0);
    std::istringstream in(pdf.substr(at));
    std::string word;
    int first = 0, count = 0;
    in >> word >> first >> count;
    ASSERT_GT(count, 4);
    for (int i = 0; i < count; ++i) {
        std::string off, gen, kind;
        in >> off >> gen >> kind;
        if (i == 0)
            continue;
        EXPECT_EQ(pdf.compare(std::stoul(off), std::to_string(i).size() + 6, std::to_string(i) + " 0 obj"), 0) << i;
    }
}

TEST(PdfWriter, MissingSourceWritesNothingAndKeepsTheOldFile)
{
    dormica::test::TempFolder dir;
    const auto target = dir / "report.pdf";
    ASSERT_TRUE(dormica::platform::writeFileAtomic(target, "old"));
    const auto r = createPdfFile(dir / "report.txt", target, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, (dir / "report.txt").string() + " File does not exist");
    EXPECT_EQ(*dormica::platform::readFile(target), "old");
    EXPECT_EQ(pdfTargetOf("/r/Ranks3.txt").string(), "/r/Ranks3.pdf");
    // A target that cannot be written is reported.
    ASSERT_TRUE(dormica::platform::writeFileAtomic(dir / "report.txt", "x\n"));
    EXPECT_FALSE(createPdfFile(dir / "report.txt", dir / "no-such-folder" / "report.pdf", {}));
}

std::string pdfText(const std::filesystem::path& pdf)
{
    const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

// Whitespace-separated words of a text and how often each occurs.
std::map<std::string, int> words(const std::string& text)
{
    std::map<std::string, int> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        ++out[w];
    return out;
}

// A seven-table Mitchell's travellers, printed to PDF: every score of every
// board is in the PDF's text, as often as in the text report (the text report
// is wider than the page at its own size).
TEST(PdfWriter, SevenTableTravellersKeepEveryScore)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    using namespace dormica;
    test::TempFolder dir;
    std::filesystem::create_directories(dir / "data");
    {
        auto r = test::reportSection(1, shell::EventKind::TwoWinnerMitchell, 7, 7);
        r.eventName.set("Monday Mitchell");
        for (int rd = 1; rd <= 7; ++rd)
            for (int t = 1; t <= 7; ++t) {
                r.movement.at(t, rd, 1) = static_cast<std::uint8_t>(t);
                r.movement.at(t, rd, 2) = static_cast<std::uint8_t>(7 + (t + rd - 2) % 7 + 1);
                r.movement.at(t, rd, 3) = static_cast<std::uint8_t>((t - rd + 7) % 7 + 1);
            }
        test::fillLines(r, 7);
        // Every line's score its own: 1010, -1020, 1030 ... one per board and line.
        for (int b = 1; b <= 14; ++b)
            for (int l = 1; l <= 7; ++l) {
                const int v = 1000 + 10 * (7 * (b - 1) + l);
                r.line(b, l).score = static_cast<std::int16_t>(l % 2 ? v : -v);
            }
        shell::EventStore store(dir / "data" / "KXEvents.dat");
        ASSERT_TRUE(store.writeRecord(1, r));
    }
    const auto txt = dir / "travellers.txt", pdf = dir / "travellers.pdf";
    const std::string printed = " --printed '20:00:00 08/12/2026' --out '";
    ASSERT_EQ(test::runCli(dir, "report travellers 1 --format txt" + printed + txt.string() + "'").status, 0);
    ASSERT_EQ(test::runCli(dir, "report travellers 1 --format pdf" + printed + pdf.string() + "'").status, 0);
    const auto text = platform::readFile(txt);
    ASSERT_TRUE(text);
    std::size_t widest = 0;
    for (const auto& l : splitLines(*text))
        widest = std::max(widest, l.find_last_not_of(' ') + 1);
    ASSERT_GT(widest * kCourierAdvance * 10, kPdfTextWidth) << "the report fits the page anyway";

    // With DORMICA_SCREENSHOTS set to a folder, the PDF is kept there for looking at.
    if (const char* keep = std::getenv("DORMICA_SCREENSHOTS"))
        std::filesystem::copy_file(pdf, std::filesystem::path(keep) / "travellers_7_tables.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    const auto want = words(*text), got = words(pdfText(pdf));
    for (int b = 1; b <= 14; ++b)
        for (int l = 1; l <= 7; ++l) {
            const std::string score = std::to_string(1000 + 10 * (7 * (b - 1) + l));
            ASSERT_GT(want.count(score), 0u) << score;
            EXPECT_EQ(got.count(score) ? got.at(score) : 0, want.at(score)) << "board " << b << " line " << l;
        }
}

TEST(PdfWriter, ReadableByPdftotext)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    dormica::test::TempFolder dir;
    auto text = lines(75);
    text[0] = "Ranks: O'Brien (J) & <Jo>";
    std::string src;
    for (const auto& l : text)
        src += l + "\n";
    ASSERT_TRUE(dormica::platform::writeFileAtomic(dir / "r.txt", src));
    ASSERT_TRUE(createPdfFile(dir / "r.txt", dir / "r.pdf", {}));
    const std::string cmd = "pdftotext -layout '" + (dir / "r.pdf").string() + "' -";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    ASSERT_EQ(::pclose(p), 0);
    EXPECT_NE(out.find("Ranks: O'Brien (J) & <Jo>"), std::string::npos) << out;
    EXPECT_NE(out.find("Line 75"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 2);  // one form feed per page
}

} // namespace
