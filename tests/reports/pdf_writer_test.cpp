// The PDF writer: pages, lines per page, the cross-reference table, escaping,
// and a failed or impossible write never passing for a new file.

#include "reports/pdf_writer.h"

#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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
