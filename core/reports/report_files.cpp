/*
 * Names report files and prepares text reports for a printer or a self-scrolling wall page. A
 * static table of report kinds supplies each kind's file stem, printer-key stem, default font
 * size, orientation and pagination flag. The name, print-setting and file-name functions all read
 * that table. Pagination splits a report into lines, turns chosen mark lines into page breaks and
 * rewrites the file atomically. The scroll page escapes the whole report into one JavaScript
 * string; writeJavaScript writes that page to the scroll folder and also over the report file.
 */
#include "reports/report_files.h"

#include "platform/files.h"
#include "reports/report_writer.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>

namespace dormica::reports {

namespace fs = std::filesystem;

namespace {

// Mark lines are matched exactly, so a line of dots or commas of another length, or with trailing
// spaces, is ordinary text to paginate.
const std::string kDots(80, '.');
const std::string kCommas(80, ',');

} // namespace

const std::vector<KindInfo>& reportKinds()
{
    // Built once on the first call; kindInfo searches it in this order. Club Print's empty print
    // stem is never used, because printValues returns its fixed values first.
    static const std::vector<KindInfo> kinds = {
        {ReportKind::Ranks, "Ranks", "Ranks", "Ranks", 11, 0, true},
        {ReportKind::Travellers, "Travellers", "Travellers", "Boards", 10, 1, true},
        {ReportKind::Scorecards, "Scorecards", "Scorecards", "ScoreCards", 10, 1, true},
        {ReportKind::Matchpoints, "Matchpoints", "MatchPoints", "Match", 10, 0, true},
        {ReportKind::Frequencies, "Frequencies", "Frequencies", "Freqs", 11, 1, true},
        {ReportKind::Movement, "Movement ", "MoveCards", "Move", 12, 0, false},
        {ReportKind::StartLineup, "Start Lineup", "LineUp", "Start", 10, 1, true},
        {ReportKind::Ticket, "Ticket", "Ticket", "Free", 10, 0, false},
        {ReportKind::History, "History", "PairHistory", "History", 10, 0, false},
        {ReportKind::ClubPrint, "Club Print", "ClubPrint", "", 10, 1, true},
        {ReportKind::Certificates, "MP Certificates", "MasterPoints", "Certificates", 12, 0, false},
    };
    return kinds;
}

const KindInfo& kindInfo(ReportKind kind)
{
    for (const auto& k : reportKinds())
        if (k.kind == kind)
            return k;
    // A kind missing from the table falls back to the first entry, Ranks.
    return reportKinds().front();
}

PrintValues printValues(const platform::SettingsStore& settings, ReportKind kind)
{
    const KindInfo& info = kindInfo(kind);
    if (kind == ReportKind::ClubPrint)
        return {"Courier New", 10, 1};
    const std::string stem = info.printStem;
    PrintValues v;
    v.font = settings.get("KX", "Printer", stem + "Font", "Courier New");
    // The key is the print stem plus a suffix, e.g. Ranks reads "RanksFontSize" with default 11;
    // the range 4 to 72 is passed to the settings store.
    v.size = settings.getIntInRange("KX", "Printer", stem + "FontSize", info.fontSize, 4, 72);
    v.orientation = settings.getIntInRange("KX", "Printer", stem + "Ort", info.orientation, 0, 1);
    return v;
}

HtmlStyle htmlStyle(const shell::ShellState& state, const platform::SettingsStore& settings)
{
    HtmlStyle s;
    s.tableColour = state.htmTable;
    s.rowColour = state.htmRow;
    s.colColour = state.htmCol;
    s.backColour = state.htmBgd;
    s.ranksFont = settings.get("RWT", "Printer", "HTMRanksFont", "Arial");
    s.ranksFontSize = settings.getIntInRange("RWT", "Printer", "HTMRanksFontSize", 11, 4, 72);
    s.normalFont = settings.get("RWT", "Printer", "HTMNormalFont", "Arial");
    s.normalFontSize = settings.getIntInRange("RWT", "Printer", "HTMNormalFontSize", 11, 4, 72);
    return s;
}

std::string fileDate(std::string_view date)
{
    // The caller has already checked that the text has at least 10 characters, so every index read
    // here exists. A non-digit returns -1, which then fails the range checks below.
    auto digits = [&](std::size_t from, std::size_t n) {
        int v = 0;
        for (std::size_t i = from; i < from + n; ++i) {
            if (date[i] < '0' || date[i] > '9')
                return -1;
            v = v * 10 + (date[i] - '0');
        }
        return v;
    };
    if (date.size() >= 10 && date[2] == '/' && date[5] == '/') {
        const int d = digits(0, 2), m = digits(3, 2), y = digits(6, 4);
        // Checks only the length of each month: February accepts 29 in every year.
        static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // After the year only spaces may follow. For example "07/03/2024 " gives "2024-03-07",
        // while "7/3/2024" fails the separator test and gives "0000-00-00". A year of 0000 is also
        // rejected by y > 0.
        if (y > 0 && m >= 1 && m <= 12 && d >= 1 && d <= days[m - 1] &&
            date.substr(10).find_first_not_of(' ') == std::string_view::npos)
            return std::string(date.substr(6, 4)) + "-" + std::string(date.substr(3, 2)) + "-" +
                   std::string(date.substr(0, 2));
    }
    return "0000-00-00";
}

fs::path reportFileName(const fs::path& reportsFolder, ReportKind kind, int eventNumber, std::string_view extension,
                        std::string_view eventDate, int sessionIndex, bool vouchers)
{
    std::string stem = kindInfo(kind).fileStem;
    // The special stems are chosen before the event number is appended. For example, Club Print
    // with date 07/03/2024, session 2, event 15 and ".txt" gives "ClubPrint2024-03-07S2-15.txt".
    // Certificates ignore the event number altogether.
    if (kind == ReportKind::Ticket && vouchers)
        stem = "Voucher";
    if (kind == ReportKind::ClubPrint)
        stem = "ClubPrint" + fileDate(eventDate) + "S" + std::to_string(sessionIndex) + "-";
    if (kind == ReportKind::Certificates)
        return reportsFolder / ("MasterPoints" + std::string(extension));
    return reportsFolder / (stem + std::to_string(eventNumber) + std::string(extension));
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop stops once start reaches the end, so a final LF adds no empty line, empty text
    // gives no lines, and "a\n\nb" gives "a", "", "b". Every CR in a line is removed, not only a
    // trailing one.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string l(text.substr(start, end - start));
        l.erase(std::remove(l.begin(), l.end(), '\r'), l.end());
        lines.push_back(std::move(l));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> paginate(const std::vector<std::string>& lines, int linesPerPage)
{
    if (lines.empty())
        return lines;
    struct Mark {
        int line;  // 1-based; 0 = the start of the file
        bool forced;
        bool chosen;
    };
    // Marks are 1-based line numbers, with a sentinel 0 for the file start. The file's last line
    // is also a sentinel, even when it is dots, and is always copied through as it stands.
    std::vector<Mark> marks{{0, false, false}};
    const int last = static_cast<int>(lines.size());
    for (int n = 1; n < last; ++n) {
        const std::string& l = lines[static_cast<std::size_t>(n - 1)];
        if (l == kDots || l == kCommas)
            marks.push_back({n, l == kCommas, false});
    }
    marks.push_back({last, false, false});

    // f is the line of the last chosen break and e counts marks since then, because unchosen marks
    // vanish and shorten the page.
    int f = 0, e = 1;
    const int count = static_cast<int>(marks.size()) - 1;
    for (int i = 0; i < count; ++i) {
        auto& m = marks[static_cast<std::size_t>(i)];
        const int next = marks[static_cast<std::size_t>(i) + 1].line;
        // A mark becomes a break when it is forced, or when the text up to the next mark would
        // exceed the page less 4 lines. Example, with 60 lines per page and marks at 0, 30, 50 and
        // a last line of 90: 29 and 48 fit within 56, but 90-0-3=87 does not. So the break is at
        // 50 and the mark at 30 is dropped.
        if (m.forced || linesPerPage - 4 < next - f - e) {
            m.chosen = true;
            f = m.line;
            e = 1;
        } else {
            ++e;
        }
    }
    std::vector<std::string> out;
    out.reserve(lines.size());
    // Copies the text between marks, then writes each chosen mark, forced commas included, as a
    // line of dots. Marks not chosen are omitted.
    for (int i = 1; i <= count; ++i) {
        const auto& prev = marks[static_cast<std::size_t>(i) - 1];
        const auto& m = marks[static_cast<std::size_t>(i)];
        for (int n = prev.line + 1; n < m.line; ++n)
            out.push_back(lines[static_cast<std::size_t>(n - 1)]);
        if (i == count)
            out.push_back(lines[static_cast<std::size_t>(m.line - 1)]);
        else if (m.chosen)
            out.push_back(kDots);
    }
    return out;
}

Result<void> filePaginate(const fs::path& file, int linesPerPage)
{
    auto bytes = platform::readFile(file);
    if (!bytes)
        return bytes.error();
    // An empty file is not rewritten at all.
    if (bytes->empty())
        return {};
    std::string text;
    // The rewritten file has LF endings only, and its last line also ends with LF.
    for (const auto& l : paginate(splitLines(*bytes), linesPerPage))
        text += l + "\n";
    return platform::writeFileAtomic(file, text);
}

ScrollSettings scrollSettings(const platform::SettingsStore& settings)
{
    ScrollSettings s;
    s.speed = settings.getIntInRange("RWT", "Printer", "ScrollSpeed", 20, 1, 10000);
    s.lines = settings.getIntInRange("RWT", "Printer", "ScrollLines", 2, 1, 1000);
    s.waitSeconds = settings.getIntInRange("RWT", "Printer", "ScrollWaitS", 15, 0, 3600);
    return s;
}

std::string scrollText(std::string_view text)
{
    // HTML first (the string becomes innerHTML), then the JavaScript string.
    const std::string html = escapeHtml(text);
    std::string out;
    out.reserve(html.size() + html.size() / 8);
    for (char c : html) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string scrollPage(std::string_view reportText, bool scroll, const ScrollSettings& s)
{
    // longest+1 becomes linelens. The script sizes the font as innerWidth / linelens * 1.6 pixels,
    // so that the widest line fits the window.
    std::size_t longest = 0;
    for (const auto& l : splitLines(reportText))
        if (shell::trimSpaces(l).size() > longest)
            longest = l.size();
    // The value feeds setTimeout as milliseconds: the default of 15 becomes 1500.
    const std::string wait = std::to_string(s.waitSeconds * 100);
    std::string p;
    p += "<html>\n<head>\n";
    p += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" >\n";
    // Without scroll, startscroll returns at once and only this 25-second refresh updates the
    // display.
    if (!scroll)
        p += "<meta http-equiv=\"Refresh\" content=\"25\" /> \n";
    p += "<script type=\"text/javascript\">\n";
    p += "var colour = ['#FFFFFF'];\n";
    p += "var linelens = [" + std::to_string(longest + 1) + "];\n";
    p += "var nSpeed = " + std::to_string(s.speed) + ";\n";
    p += "var nScroll = " + std::to_string(s.lines) + ";\n";
    p += "var nWaitS = " + wait + ";\n";
    p += "var nWaitE = " + wait + ";\n";
    p += "var nScrollup = 1000;\n";
    p += "var yPosition = 0, yDir = 0, YTop = 0, yStart = 0, page_curr = 0, isIE = 0;\n";
    p += "var doScroll = " + std::string(scroll ? "true" : "false") + ";\n";
    // The report is a single entry of pages. endscroll therefore takes its reload branch: after
    // the text scrolls to its end and back to the top, the page waits and reloads, picking up a
    // rewritten file.
    p += "var pages = ['<pre><b><font color=\"black\">" + scrollText(reportText) + "</font></b></pre>'];\n";
    p += R"JS(function beginscroll() {
  document.body.style.backgroundColor = colour[0];
  document.body.style.fontSize = Math.round(window.innerWidth / linelens[0] * 1.6) + 'px';
  var f = document.getElementById('Frame'), f1 = document.getElementById('Frame1');
  f.style.width = f1.style.width = window.innerWidth + 'px';
  f.style.height = f1.style.height = window.innerHeight + 'px';
  isIE = (navigator.userAgent.indexOf('MSIE') >= 0) ? 1 : 0;
  document.getElementById('Frame1x').innerHTML = pages[0];
  page_curr = 0;
  setTimeout('startscroll()', nWaitS);
}
function startscroll() {
  if (!doScroll) return;
  window.scrollTo(0, 0);
  yPosition = 0;
  yDir = nScroll;
  setTimeout('scrolldown()', nWaitS);
}
function scrolldown() {
  var before = window.pageYOffset;
  yPosition += yDir;
  window.scrollTo(0, yPosition);
  if (window.pageYOffset != before) { setTimeout('scrolldown()', nSpeed); return; }
  yDir = -nScrollup;
  setTimeout('scrollup()', nWaitE);
}
function scrollup() {
  window.scrollTo(0, 0);
  endscroll();
}
function endscroll() {
  if (pages.length > 1) {
    page_curr = (page_curr + 1) % pages.length;
    if (isIE) { /* dissolve transition of the old browsers */ }
    document.getElementById('Frame1x').innerHTML = pages[page_curr];
    setTimeout('startscroll()', nWaitS);
  } else {
    setTimeout('winreload()', nWaitS);
  }
}
function winreload() { window.location.reload(); }
</script>
</head>
<BODY onLoad="beginscroll()">
<div id="Frame" style="position:absolute; left:0px; top:0px; filter:revealTrans(Duration=2,Transition=12)"></div>
<div id="Frame1" style="position:absolute; left:0px; top:0px"><PRE ID="Frame1x"> Error Loading Text</PRE></div>
</BODY>
</html>
)JS";
    return p;
}

Result<ScrollResult> writeJavaScript(const fs::path& reportFile, bool scroll, platform::SettingsStore& settings,
                                     const fs::path& reportsFolder)
{
    // A read failure returns before the stored folder setting can be cleared.
    auto text = platform::readFile(reportFile);
    if (!text)
        return text.error();
    ScrollResult result;
    fs::path folder = reportsFolder;
    // A stored folder is used only while it exists. Otherwise the setting is cleared,
    // folderRestored is set so the caller can tell the user, and the reports folder is used this
    // time.
    const std::string stored = settings.get("RWT", "Bridgemate", "ScrollFolder", "");
    if (!stored.empty()) {
        if (platform::folderExists(stored)) {
            folder = stored;
        } else {
            settings.write("RWT", "Bridgemate", "ScrollFolder", "");
            result.folderRestored = true;
        }
    }
    const std::string page = scrollPage(*text, scroll, scrollSettings(settings));
    result.scrollFile = folder / "ScrollFile.htm";
    // The page is written twice: first as ScrollFile.htm, then over the text report itself. If the
    // first write fails, the report file is left as it was.
    if (auto w = platform::writeFileAtomic(result.scrollFile, page); !w)
        return w.error();
    if (auto w = platform::writeFileAtomic(reportFile, page); !w)
        return w.error();
    return result;
}

} // namespace dormica::reports
