#pragma once
// Turns a plain-text report into a PDF of fixed-pitch text pages: A4 portrait,
// the standard Courier font with the WinAnsi encoding (the report's
// Windows-1252 bytes are shown as they are), text from x = 50, y = 802.
// A report whose widest line would run past the right margin is set smaller,
// so that every column of it is on the page.

#include "platform/result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::reports {

struct PdfSettings {
    int recordsPerPage = 60;  // lines per page at sizes up to 12 pt
    int width = 0;            // pad lines shorter than width - 9 to width; 0 = no padding
    double fontSize = 10;     // rounded half away from zero
    std::string font = "Courier";
};

// Leading and lines per page for a font size: 12 pt and 60 lines up to 12 pt;
// above it, ceil(1.2 x size) and as many lines as fit between 802 and 94.
struct PdfLayout {
    int fontSize = 10;
    int leading = 12;
    int linesPerPage = 60;
};
PdfLayout pdfLayout(const PdfSettings& settings);

// The text width of the page: from x = 50 to a right margin of 50 points.
inline constexpr double kPdfTextWidth = 495;
// Courier's every character is 600/1000 of the font size wide.
inline constexpr double kCourierAdvance = 0.6;

// The size the text is set in and the leading that goes with it: the layout's,
// or, when the widest line (trailing blanks aside) is `widest` characters and
// does not fit, the largest size in tenths of a point at which it fits, with
// the leading scaled by the same factor.
struct PdfFit {
    double fontSize = 10;
    double leading = 12;
};
PdfFit pdfFit(const PdfLayout& layout, std::size_t widest);

// The document's bytes for the given lines.
std::string pdfDocument(const std::vector<std::string>& lines, const PdfSettings& settings);

// The target of a text report: its path with the last three characters replaced by "pdf".
std::filesystem::path pdfTargetOf(const std::filesystem::path& source);

// CreatePDFFile: reads the source, writes the target beside itself and renames it
// into place. A missing source gives "<source> File does not exist" and writes
// nothing; a failed write leaves any older PDF as it was and is reported.
Result<void> createPdfFile(const std::filesystem::path& source, const std::filesystem::path& target,
                           const PdfSettings& settings);

} // namespace dormica::reports
