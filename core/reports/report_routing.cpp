#include "reports/report_routing.h"

#include "reports/pdf_writer.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace dormica::reports {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProcedure = "Display_Click";
constexpr const char* kScreen = "frmReports";

void reportError(shell::UserInteraction& ui, const Error& e)
{
    ui.error(
        shell::errorText(shell::numberOf(e, shell::ErrorNumber::PathFileAccess), e.message, kProcedure, kScreen, true));
}

// Reports that cover every session when "All" is chosen and would print a
// sheaf of paper for each: the director is asked first.
bool printsEverySession(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Travellers:
    case ReportKind::Scorecards:
    case ReportKind::Frequencies:
    case ReportKind::Matchpoints:
    case ReportKind::StartLineup:
    case ReportKind::ClubPrint:
        return true;
    default:
        return false;
    }
}

ReportJob chooseJob(const RouteRequest& r)
{
    ReportJob job;
    std::string ext = ".txt";
    switch (r.flag) {
    case RouteFlag::LinePrint:
    case RouteFlag::Preview:
        job.fileType = FileType::Text;
        break;
    case RouteFlag::Scroll:
        ext = ".htm";
        job.fileType = FileType::Scroll;
        break;
    case RouteFlag::Display:
        switch (r.printTo) {
        case PrintTo::WebTable:
            ext = ".htm";
            job.fileType = FileType::Html;
            break;
        case PrintTo::CsvFile:
            ext = ".csv";
            job.fileType = FileType::Csv;
            break;
        case PrintTo::ExcelFile:
            ext = ".xls";
            job.fileType = FileType::Html;
            break;
        default:
            job.fileType = FileType::Text;
        }
        break;
    }
    job.mode = modeOf(job.fileType);
    job.linePrint = r.flag == RouteFlag::LinePrint;
    if (r.outFile.empty())
        job.file = reportFileName(r.reportsFolder, r.kind, r.eventNumber, ext, r.eventDate, r.sessionIndex, r.vouchers);
    else if (r.flag == RouteFlag::Display && r.printTo == PrintTo::PdfFile)
        job.file = r.outFile.string() + ".txt";
    else
        job.file = r.outFile;
    return job;
}

std::string pathText(const fs::path& file) { return shell::fromUtf8(file.string()); }

double leftMargin(const platform::SettingsStore& settings)
{
    const auto v = shell::parseNumber(settings.get("RWT", "Printer", "LeftMargin", "0.1"));
    return v ? std::clamp(*v, 0.0, 2.0) : 0.1;
}

bool pcBrowser(const platform::SettingsStore& settings) { return settings.getInt("RWT", "Admin", "PC Browser", 0) != 0; }

// A page handed to a program outside this one (the system browser, the scroll
// page's window): its failure is worth a word, as the report exists and the
// user looks for it.
void sayIfUnopened(bool opened, const fs::path& file, shell::UserInteraction& ui)
{
    if (!opened)
        ui.inform("No Application associated with given file name extension (" + pathText(file) + ")");
}

} // namespace

const std::vector<std::string>& printToCaptions()
{
    static const std::vector<std::string> captions = {"Notepad ", "Web Table",       "Web Text",
                                                      "CSV File", "Excel(XLS) File", "PDF File"};
    return captions;
}

PrintTo printToFromCaption(std::string_view caption)
{
    const auto& all = printToCaptions();
    const auto it = std::find(all.begin(), all.end(), caption);
    return it == all.end() ? PrintTo::Notepad : static_cast<PrintTo>(it - all.begin());
}

Result<void> checkRoute(const RouteRequest& r)
{
    if (r.kind == ReportKind::Travellers && r.suitOrder && r.playOrder)
        return makeError(kBothTravellerOrders);
    // Without the line movements the later sessions' pairs cannot be matched to
    // the first session's, so only session 1 can be reported on its own.
    if (r.multiSession && r.sessionIndex != 1 && !r.sessionMovementsSet && r.kind != ReportKind::Movement &&
        r.kind != ReportKind::StartLineup)
        return makeError(kSessionMovementsNotSet);
    return {};
}

bool paginatedForPrinting(ReportKind kind, int scorecardsPerPage)
{
    // One score card a page: every card already ends with a page mark, which
    // the line printer obeys as it stands.
    if (kind == ReportKind::Scorecards && scorecardsPerPage == 1)
        return false;
    return kindInfo(kind).paginated;
}

RouteOutcome routeReport(const RouteRequest& r, const WriteReport& write, ReportDestination& dest,
                         shell::UserInteraction& ui, platform::SettingsStore& settings)
{
    RouteOutcome out;
    if (auto allowed = checkRoute(r); !allowed) {
        ui.inform(allowed.error().message);
        return out;
    }
    // Paper, not data, is at stake: Yes is the default button.
    if (r.flag == RouteFlag::LinePrint && r.multiSession && r.sessionIndex == 0 && printsEverySession(r.kind) &&
        !ui.confirm(kPrintAllSessions, shell::Answer::Yes))
        return out;

    out.job = chooseJob(r);
    try {
        if (auto w = write(out.job); !w) {
            reportError(ui, w.error());
            return out;
        }
    } catch (const std::exception& e) {
        // A damaged record met by the report: the screen stays usable.
        ui.error(shell::errorText(shell::ErrorNumber::General, e.what(), kProcedure, kScreen, true));
        return out;
    }
    out.written = true;
    out.file = out.job.file;
    if (out.job.fileType == FileType::Scroll) {
        auto page = writeJavaScript(out.job.file, true, settings, r.reportsFolder);
        if (!page) {
            reportError(ui, page.error());
            return out;
        }
        if (page->folderRestored)
            ui.inform(kScrollFolderGone);
    }

    const PrintValues values = printValues(settings, r.kind);
    const bool printing = r.flag == RouteFlag::LinePrint || r.flag == RouteFlag::Preview;
    const int perPage = settings.getIntInRange("KX", "Printer", "ScorecardsPerPage", 0, 0, 1);
    if (printing && paginatedForPrinting(r.kind, perPage)) {
        if (auto p = filePaginate(out.job.file, dest.linesPerPage(values)); !p) {
            reportError(ui, p.error());
            return out;
        }
        out.paginated = true;
    }

    std::error_code ec;
    const auto size = fs::file_size(out.job.file, ec);
    if (ec || size == 0) {
        // Score cards of pairs without results say nothing: the director asked for a pair that did not play.
        if (r.kind != ReportKind::Scorecards)
            ui.inform(kNoEntries);
        return out;
    }

    switch (r.flag) {
    case RouteFlag::LinePrint:
    case RouteFlag::Preview:
        dest.printFile({out.job.file, r.flag == RouteFlag::LinePrint ? PrintMode::LinePrinter : PrintMode::Preview,
                        values, leftMargin(settings)});
        break;
    case RouteFlag::Scroll:
        sayIfUnopened(pcBrowser(settings) ? dest.openPcBrowser(out.job.file) : dest.openScroller(out.job.file),
                      out.job.file, ui);
        break;
    case RouteFlag::Display:
        switch (r.printTo) {
        case PrintTo::WebTable:
            // "PC Browser" set: the system browser in place of the report browser window.
            if (pcBrowser(settings))
                sayIfUnopened(dest.openPcBrowser(out.job.file), out.job.file, ui);
            else
                dest.openBrowser(out.job.file);
            break;
        case PrintTo::WebText:
            dest.webText(out.job.file);
            break;
        case PrintTo::CsvFile:
        case PrintTo::ExcelFile:
            dest.openFile(out.job.file);
            break;
        case PrintTo::Notepad:
            dest.openNotepad(out.job.file);
            break;
        case PrintTo::PdfFile: {
            PdfSettings ps;
            ps.fontSize = values.size;
            const fs::path target = r.outFile.empty() ? pdfTargetOf(out.job.file) : r.outFile;
            // Only a PDF written now is opened: an older one must never pass for this report.
            auto made = createPdfFile(out.job.file, target, ps);
            if (!r.outFile.empty()) {
                std::error_code gone;
                fs::remove(out.job.file, gone);
            }
            if (!made) {
                ui.inform(made.error().message);
                return out;
            }
            out.file = target;
            dest.openFile(target);
            // The PDF is a file to keep or send on: the scorer is told where it is.
            ui.inform("The PDF is saved as " + pathText(target));
            break;
        }
        }
        break;
    }
    return out;
}

} // namespace dormica::reports
