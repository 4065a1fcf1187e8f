/*
 * Writes the table-terminal ranking list for display and sends its web copy by FTP.
 * readLiveSettings and saveLiveSettings move the display choice and server fields to and from the
 * settings; writeLiveRanking always writes the text ranking first and then, by display, the web
 * table or the reloading page. webUpdate checks the server fields with liveServer, turns the text
 * file into a scroll page, uploads it and reports through log lines shaped by formatSeconds and
 * splitIntoPieces.
 */
#include "publish/live_results.h"

#include "platform/files.h"
#include "reports/ranks_report.h"
#include "reports/report_event.h"
#include "reports/report_files.h"
#include "reports/report_writer.h"
#include "shell/text_format.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace dormica::publish {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGroup = "RWT";
constexpr const char* kSection = "Bridgemate";

// The page uploaded is written here and removed once it is sent.
constexpr const char* kWebCopyFile = "WebUpdate.htm";

} // namespace

LiveSettings readLiveSettings(const platform::SettingsStore& s)
{
    LiveSettings live;
    // optHTM is read before optScroll, so with both set the web table wins; with neither, the
    // display stays Notepad.
    if (s.getInt(kGroup, kSection, "optHTM", 0) == 1)
        live.display = LiveDisplay::WebTable;
    else if (s.getInt(kGroup, kSection, "optScroll", 0) == 1)
        live.display = LiveDisplay::Scroll;
    live.hostName = s.get(kGroup, kSection, "HostName", "");
    live.userName = s.get(kGroup, kSection, "UserName", "");
    live.password = s.get(kGroup, kSection, "Password", "");
    live.webPage = s.get(kGroup, kSection, "WebPage", "");
    return live;
}

void saveLiveSettings(platform::SettingsStore& s, const LiveSettings& live)
{
    // All three flags are written, so after a save exactly one is 1 whatever was stored before.
    s.writeInt(kGroup, kSection, "optNotepad", live.display == LiveDisplay::Notepad ? 1 : 0);
    s.writeInt(kGroup, kSection, "optHTM", live.display == LiveDisplay::WebTable ? 1 : 0);
    s.writeInt(kGroup, kSection, "optScroll", live.display == LiveDisplay::Scroll ? 1 : 0);
    s.write(kGroup, kSection, "HostName", live.hostName);
    s.write(kGroup, kSection, "UserName", live.userName);
    s.write(kGroup, kSection, "Password", live.password);
    s.write(kGroup, kSection, "WebPage", live.webPage);
}

Result<LiveRanking> writeLiveRanking(const shell::EventStore& store, players::NameResolver* resolver,
                                     const LiveRankingRequest& request, const shell::ShellState& state,
                                     platform::SettingsStore& settings)
{
    auto ev = reports::ReportEvent::open(store, resolver);
    if (!ev)
        return ev.error();
    reports::RanksOptions options;
    options.session = request.session;
    options.excAdjust = request.excludeAdjustments;
    options.note = store.record(store.current()).note.trimmed();
    const auto style = reports::htmlStyle(state, settings);
    // One stamp serves every file of this call, so the text and HTML copies carry the same time.
    const auto stamp = reports::stampNow();
    const int number = store.current();
    reports::ReportNotes notes;

    LiveRanking out;
    out.textFile = reports::reportFileName(state.reportsFolder, reports::ReportKind::Ranks, number, ".txt");
    const std::string text = reports::reportRanks(*ev, options, reports::Mode::Text, style, stamp, notes);
    if (auto w = platform::writeFileAtomic(out.textFile, text); !w)
        return w.error();
    // The Notepad display opens the text file itself, so nothing more is written.
    out.shownFile = out.textFile;
    if (request.display == LiveDisplay::Notepad)
        return out;

    out.shownFile = reports::reportFileName(state.reportsFolder, reports::ReportKind::Ranks, number, ".htm");
    if (request.display == LiveDisplay::WebTable) {
        const std::string html = reports::reportRanks(*ev, options, reports::Mode::Html, style, stamp, notes);
        if (auto w = platform::writeFileAtomic(out.shownFile, html); !w)
            return w.error();
        return out;
    }
    // The wall display: the text in a page that reloads itself, so each new
    // batch of results shows without anyone touching the display.
    if (auto w = platform::writeFileAtomic(out.shownFile, text); !w)
        return w.error();
    auto page = reports::writeJavaScript(out.shownFile, false, settings, state.reportsFolder);
    if (!page)
        return page.error();
    out.folderRestored = page->folderRestored;
    return out;
}

Result<platform::FtpServer> liveServer(const LiveSettings& live)
{
    platform::FtpServer server;
    std::string host = shell::trimSpaces(live.hostName);
    if (host.rfind("ftp://", 0) == 0)
        host.erase(0, 6);
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    if (const auto colon = host.rfind(':'); colon != std::string::npos) {
        const std::string port = host.substr(colon + 1);
        int value = 0;
        // At most five characters are allowed, so the running value cannot overflow an int before
        // the 1..65535 check; an empty port or any non-digit makes it an error.
        bool digits = !port.empty() && port.size() <= 5;
        for (char c : port) {
            digits = digits && c >= '0' && c <= '9';
            value = value * 10 + (c - '0');
        }
        if (!digits || value < 1 || value > 65535)
            return makeError("Host Name: \"" + port + "\" is not a port number");
        server.port = value;
        host.erase(colon);
    }
    if (host.empty())
        return makeError("Please enter the Host Name");
    // Spaces, control characters, slashes, backslashes and "@" are refused, so a path or a
    // user@host form cannot pass as the host name.
    for (unsigned char c : host) {
        if (c <= ' ' || c == '/' || c == '@' || c == '\\')
            return makeError("Host Name: \"" + host + "\" is not a server name");
    }
    server.host = host;
    server.user = shell::trimSpaces(live.userName);
    if (server.user.empty())
        return makeError("Please enter the User Name");
    // The user name is trimmed but the password is used exactly as stored.
    server.password = live.password;
    if (shell::trimSpaces(live.webPage).empty())
        return makeError("Please enter the File Name");
    server.passive = false;
    server.binary = true;
    return server;
}

WebUpdateOutcome webUpdate(const fs::path& textFile, bool scrolling, const LiveSettings& live,
                           const platform::SettingsStore& settings, const fs::path& reportsFolder,
                           const platform::TransferOptions& transfer)
{
    WebUpdateOutcome out;
    // Each failure returns the outcome with uploaded still false and the message cut into
    // 80-character log lines.
    auto fail = [&](const std::string& message) {
        for (auto& piece : splitIntoPieces(message))
            out.log.push_back(std::move(piece));
        return out;
    };
    // The server fields are checked before any page is written, so a missing host, user or file
    // name leaves the reports folder untouched.
    auto server = liveServer(live);
    if (!server)
        return fail(server.error().message);
    auto text = platform::readFile(textFile);
    if (!text)
        return fail(text.error().message);
    const fs::path page = reportsFolder / kWebCopyFile;
    if (auto w = platform::writeFileAtomic(page, reports::scrollPage(*text, scrolling, reports::scrollSettings(settings)));
        !w)
        return fail(w.error().message);

    // Only the upload itself is timed.
    const auto started = std::chrono::steady_clock::now();
    auto sent = platform::ftpUpload(*server, page, shell::trimSpaces(live.webPage), transfer);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    // The page is removed whether or not the upload succeeded; the error_code form keeps a failed
    // removal from throwing.
    std::error_code ec;
    fs::remove(page, ec);
    if (!sent)
        return fail(sent.error().message);
    out.uploaded = true;
    out.log.push_back("Connected");
    out.log.push_back("CL: Uploaded in " + formatSeconds(elapsed.count()) + " seconds.");
    return out;
}

std::string formatSeconds(double seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Rounding is to the nearest hundredth, halves up: 1234.499 seconds is 123450 hundredths,
    // giving "1,234.50"; negative values show as "0.00".
    const auto hundredths = static_cast<long long>(seconds * 100.0 + 0.5);
    std::string whole = std::to_string(hundredths / 100);
    // Commas go in every three digits counting from the right; inserting right to left keeps the
    // earlier positions valid, so 1234567 becomes "1,234,567".
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<std::size_t>(i), ",");
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02lld", hundredths % 100);
    return whole + "." + fraction;
}

std::vector<std::string> splitIntoPieces(const std::string& text, std::size_t width)
{
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size(); at += width)
        pieces.push_back(text.substr(at, width));
    // An empty message still yields one empty piece, so a failure always adds a log line.
    if (pieces.empty())
        pieces.emplace_back();
    return pieces;
}

} // namespace dormica::publish
