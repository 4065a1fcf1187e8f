/*
 * Builds the outgoing mail for three administration e-mails and writes the files they attach.
 * These are a one-record events file for a single event, and a copy of the events file with the
 * results-site codes blanked for the fault report. Each function returns an OutgoingMail, or the
 * first error it meets. The event-data mail leaves the recipients empty, and the other two hold
 * one checked address, except that the MEMPAD mail may hold none.
 */
#include "publish/mail_files.h"

#include "platform/files.h"
#include "platform/smtp_mail.h"
#include "shell/text_format.h"
#include "version.h"

#include <array>
#include <cstring>
#include <system_error>

namespace dormica::publish {

namespace fs = std::filesystem;

Result<OutgoingMail> eventDataMail(const shell::EventStore& store, int slot, const fs::path& reportsFolder)
{
    // Slots run from 1 to shell::kMaxEvents; 0 or anything outside that range means no event is
    // open.
    if (slot < 1 || slot > shell::kMaxEvents)
        return makeError("No event is open");
    shell::EventRecord copy = store.record(slot);
    if (copy.isControl())
        return makeError("Only a single event can be sent as an Event Data File");
    // Record 1 of its own file, as the importer reads it.
    copy.recordNo = 1;
    copy.bridgeWebsCode.set("");
    const fs::path file = reportsFolder / ("KXEvents" + std::to_string(slot) + ".dat");
    std::error_code ec;
    // The error code is ignored, so a missing file is not a failure. The earlier copy is deleted
    // before the new store writes record 1.
    fs::remove(file, ec);
    shell::EventStore target(file);
    if (auto w = target.writeRecord(1, copy); !w)
        return w.error();
    OutgoingMail mail;
    // The subject starts with the trimmed club name: a club "Hill" gives "Hill Single Pairs
    // Event".
    mail.subject = copy.clubName.trimmed() + " Single " + "Pairs" + " Event";
    mail.attachments.push_back(file);
    return mail;
}

Result<OutgoingMail> mempadMail(const shell::EventRecord& event, int eventNumber, const XmlOptions& options,
                                const fs::path& xmlFolder, const platform::SettingsStore& settings)
{
    // The name is built from the same event, number and options as the XML export. The file is
    // found only if it was exported earlier with matching options.
    const fs::path file = xmlFolder / xmlFileName(event, eventNumber, options,
                                                  eventCodeDescription(options, event, false));
    if (!fs::exists(file))
        return makeError(kNoMempadFile);
    OutgoingMail mail;
    // A blank masterpoint address leaves the mail without a recipient and still builds it. A
    // non-blank address must pass the check, or the whole mail is refused.
    const std::string to = shell::trimSpaces(settings.get("RWT", "Email", "MasterpointAddress", ""));
    if (!to.empty()) {
        if (!platform::validMailAddress(to))
            return makeError("Invalid Email Address '" + to + "'");
        mail.recipients.push_back(to);
    }
    mail.subject = std::string("KX") + kVersionText + " MEMPAD File";
    mail.attachments.push_back(file);
    return mail;
}

Result<void> writeEventsWithoutPasswords(const fs::path& eventsFile, const fs::path& copy)
{
    auto bytes = platform::readFile(eventsFile);
    if (!bytes)
        return bytes.error();
    std::string out = *bytes;
    // Walks whole fixed-size records. Trailing bytes shorter than a record are copied unchanged.
    // Only records in use with a non-blank code are decoded again and rewritten; every other
    // record keeps its exact bytes.
    for (std::size_t at = 0; at + shell::kEventRecordSize <= out.size(); at += shell::kEventRecordSize) {
        std::array<std::uint8_t, shell::kEventRecordSize> record;
        std::memcpy(record.data(), out.data() + at, record.size());
        auto r = shell::EventRecord::fromBytes(record);
        if (!r.inUse() || r.bridgeWebsCode.trimmed().empty())
            continue;
        r.bridgeWebsCode.set("");
        const auto clean = r.toBytes();
        std::memcpy(out.data() + at, clean.data(), clean.size());
    }
    return platform::writeFileAtomic(copy, out, true);
}

Result<OutgoingMail> faultReportMail(const shell::ShellState& state, const platform::SettingsStore& settings,
                                     const std::string& contactAddress, const fs::path& scoringDatabase)
{
    const std::string to = shell::trimSpaces(contactAddress);
    // Besides validMailAddress, the address must contain both '@' and '.'.
    if (to.find('@') == std::string::npos || to.find('.') == std::string::npos || !platform::validMailAddress(to))
        return makeError(kNoContactAddress);
    OutgoingMail mail;
    mail.recipients.push_back(to);
    mail.subject = std::string("KX") + kVersionText + " Fault Report";
    // Skips an empty path and any file that is missing or not a regular file. The error_code
    // overload means a failing check only skips that file.
    auto attach = [&](const fs::path& file) {
        std::error_code ec;
        if (!file.empty() && fs::is_regular_file(file, ec))
            mail.attachments.push_back(file);
    };
    attach(state.playerDatabase);
    if (fs::exists(state.eventsFile)) {
        const fs::path copy = state.reportsFolder / "KXEventsFaultReport.dat";
        // If the password-free copy cannot be written, the whole report fails with that error and
        // no mail is returned.
        if (auto w = writeEventsWithoutPasswords(state.eventsFile, copy); !w)
            return w.error();
        attach(copy);
    }
    attach(state.terminalLog);
    attach(scoringDatabase);
    // The log folder comes from the "RFCM" group; when it is blank, that log is not attached.
    const std::string logFolder = shell::trimSpaces(settings.get("RFCM", "Settings", "LogFileLocation", ""));
    if (!logFolder.empty())
        attach(fs::path(logFolder) / "bmprolog.log");
    return mail;
}

} // namespace dormica::publish
