/*
 * Turns report text lines into a small PDF document. pdfLayout picks the leading and lines per
 * page from the settings. pdfDocument pads short lines if asked, lets pdfFit shrink the font until
 * the widest line fits, splits the lines into pages, and writes the catalog, page tree, font and
 * info objects, then a page and contents pair for each page, then the cross-reference table of
 * byte offsets. createPdfFile reads a text file, splits it into lines and writes the result
 * atomically; pdfTargetOf names the target.
 */
#include "reports/pdf_writer.h"

#include "platform/files.h"
#include "reports/report_files.h"
#include "shell/user_interaction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dormica::reports {

namespace {

// A PDF literal string: backslash and parentheses escaped; CR would end a line
// inside the string, so it is written as \r.
std::string pdfString(std::string_view s)
{
    std::string out = "(";
    for (char c : s) {
        if (c == '\\' || c == '(' || c == ')')
            out.push_back('\\');
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        out.push_back(c);
    }
    return out + ")";
}

// A size or leading as PDF content writes it: at most one decimal, no trailing ".0".
std::string pdfNumber(double v)
{
    // The value is rounded to tenths first: 8.26 becomes 83 tenths and is written "8.3", while 12
    // becomes 120 tenths and is written "12".
    const long tenths = std::lround(v * 10);
    std::string out = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        out += "." + std::to_string(tenths % 10);
    return out;
}

std::size_t widestLine(const std::vector<std::string>& lines)
{
    std::size_t widest = 0;
    for (const auto& l : lines) {
        // Trailing blanks and CRs are not counted, so padded lines do not shrink the font; an
        // all-blank line counts as 0.
        const auto last = l.find_last_not_of(" \r");
        widest = std::max(widest, last == std::string::npos ? 0 : last + 1);
    }
    return widest;
}

} // namespace

PdfFit pdfFit(const PdfLayout& layout, std::size_t widest)
{
    PdfFit fit{static_cast<double>(layout.fontSize), static_cast<double>(layout.leading)};
    // With 100 characters at 10 pt, 100 x 0.6 x 10 = 600 is more than 495. The size becomes
    // floor(82.5) / 10 = 8.2 and the leading 12 x 8.2 / 10 = 9.84.
    if (widest == 0 || static_cast<double>(widest) * kCourierAdvance * fit.fontSize <= kPdfTextWidth)
        return fit;
    // Rounded down to a tenth of a point, so the widest line ends inside the margin.
    const double size = std::floor(kPdfTextWidth / (static_cast<double>(widest) * kCourierAdvance) * 10) / 10;
    // Only a line of more than about 8250 characters floors to 0; the 0.1 minimum keeps the size
    // above zero.
    const double fitted = std::max(size, 0.1);
    fit.leading = fit.leading * fitted / fit.fontSize;
    fit.fontSize = fitted;
    return fit;
}

PdfLayout pdfLayout(const PdfSettings& s)
{
    PdfLayout l;
    // The size is rounded and held at 1 or more: 9.5 becomes 10, and 0.3 becomes 1.
    l.fontSize = std::max(1, static_cast<int>(std::lround(s.fontSize)));
    if (l.fontSize <= 12) {
        l.leading = 12;
        l.linesPerPage = std::max(s.recordsPerPage, 1);
    } else {
        // Lines would overlap at a 12-point leading: the leading grows with the
        // font and fewer lines go on a page, the last baseline staying at 94 or above.
        l.leading = static_cast<int>(std::ceil(1.2 * l.fontSize));
        // 708 is the drop from 802 to 94. At 14 pt the leading is ceil(16.8) = 17, giving 708 / 17
        // + 1 = 42 lines, with the last baseline at 802 - 41 x 17 = 105.
        l.linesPerPage = 708 / l.leading + 1;
    }
    return l;
}

std::string pdfDocument(const std::vector<std::string>& input, const PdfSettings& s)
{
    const PdfLayout layout = pdfLayout(s);
    std::vector<std::string> lines = input;
    // With width 80, lines under 71 characters are padded to 80 and lines of 71 to 79 are left
    // alone. The padding is blanks, so it never changes the fitted size.
    if (s.width > 0)
        for (auto& l : lines)
            if (static_cast<int>(l.size()) < s.width - 9)
                l.resize(static_cast<std::size_t>(s.width), ' ');
    const PdfFit fit = pdfFit(layout, widestLine(lines));
    const std::size_t per = static_cast<std::size_t>(layout.linesPerPage);
    // There is always at least one page, so empty input gives a single empty page; 61 lines at 60
    // per page give 2.
    const std::size_t pages = std::max<std::size_t>(1, (lines.size() + per - 1) / per);

    // The second line is a comment of four bytes above 127, the usual sign that the file holds
    // binary data.
    std::string pdf = "%PDF-1.2\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;  // of objects 1..n
    // Objects are numbered in call order, so the calls below must run in the numbering the
    // references assume; offsets[k] holds the start of object k + 1.
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    // 1 catalog, 2 pages, 3 font, 4 info, then a page and its contents for each page.
    const int firstPage = 5;
    std::string kids;
    for (std::size_t p = 0; p < pages; ++p)
        kids += std::to_string(firstPage + 2 * static_cast<int>(p)) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R /PageLayout /OneColumn >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " /MediaBox [0 0 595 842] >>");
    object("<< /Type /Font /Subtype /Type1 /Name /F1 /BaseFont /" + s.font + " /Encoding /WinAnsiEncoding >>");
    object("<< /Creator (Dormica Pairs) /Producer (Dormica Pairs) >>");
    for (std::size_t p = 0; p < pages; ++p) {
        const int pageObj = firstPage + 2 * static_cast<int>(p);
        object("<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> /Contents " +
               std::to_string(pageObj + 1) + " 0 R >>");
        // Text starts at x = 50, y = 802; each T* after the first line moves down by the TL
        // leading.
        std::string content = "BT\n/F1 " + pdfNumber(fit.fontSize) + " Tf\n" + pdfNumber(fit.leading) +
                              " TL\n50 802 Td\n";
        const std::size_t from = p * per, to = std::min(lines.size(), from + per);
        for (std::size_t i = from; i < to; ++i) {
            if (i > from)
                content += "T*\n";
            content += pdfString(lines[i]) + " Tj\n";
        }
        content += "ET";
        // Length counts only the content bytes, not the newlines around them that the stream
        // keywords need.
        object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    const std::size_t xref = pdf.size();
    // Entry 0 heads the free list. Every entry is exactly 20 bytes (ten digits, a space, five
    // digits, a space, the type letter, a space and a newline), as the offsets depend on.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", off);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::filesystem::path pdfTargetOf(const std::filesystem::path& source)
{
    // "report.txt" becomes "report.pdf"; a path of fewer than three characters is returned
    // unchanged.
    std::string s = source.string();
    if (s.size() >= 3)
        s.replace(s.size() - 3, 3, "pdf");
    return s;
}

Result<void> createPdfFile(const std::filesystem::path& source, const std::filesystem::path& target,
                           const PdfSettings& settings)
{
    // Existence is checked first, so a missing source gives the FileNotFound number rather than a
    // read error.
    if (!platform::fileExists(source))
        return makeError(source.string() + " File does not exist", shell::ErrorNumber::FileNotFound);
    auto text = platform::readFile(source);
    if (!text)
        return text.error();
    return platform::writeFileAtomic(target, pdfDocument(splitLines(*text), settings));
}

} // namespace dormica::reports
