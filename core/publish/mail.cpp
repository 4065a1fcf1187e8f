/*
 * Turns the stored e-mail settings into what the platform's SMTP sender needs, and shapes each
 * outgoing message for one of two routes: a platform::MailMessage for direct sending, or an
 * xdg-email argument list for the desktop mail client. The recipients of a results e-mail come
 * from the player database, matched against the names and member numbers of the event's players.
 * windowMessage, mailClientArguments and resultsRecipients check each address with
 * platform::validMailAddress before using it. windowMessage and mailClientArguments replace
 * control characters in the subject with blanks. Errors come back as Result values, and no
 * function here sends mail itself.
 */
#include "publish/mail.h"

#include "platform/processes.h"
#include "players/player_database.h"
#include "players/player_names.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"

#include <set>

namespace dormica::publish {

// Every value comes from group "RWT". A flag counts as set only when it is stored as exactly 1, so
// any other number, 2 included, reads as false. The port is read with getIntInRange between 1 and
// 65535, with 25 as the default.
MailSettings readMailSettings(const platform::SettingsStore& s)
{
    MailSettings m;
    m.mailClient = s.getInt("RWT", "Admin", "chkMAPI", 0) == 1;
    m.from = s.get("RWT", "Email", "FromAddress", "");
    m.server = s.get("RWT", "Email", "SMTP", "");
    m.port = s.getIntInRange("RWT", "Email", "Port", 25, 1, 65535);
    m.user = s.get("RWT", "Email", "UserName", "");
    m.password = s.get("RWT", "Email", "Password", "");
    m.remoteServer = s.getInt("RWT", "Email", "chkRemoteServer", 0) == 1;
    m.authorisation = s.getInt("RWT", "Email", "chkAuthorisation", 0) == 1;
    m.ssl = s.getInt("RWT", "Email", "chkSSL", 0) == 1;
    m.allowPlainAuth = s.getInt("RWT", "Email", "AllowPlainAuth", 0) == 1;
    return m;
}

// Only the "Email" section is written. mailClient ("Admin"/"chkMAPI") and allowPlainAuth are not
// written here, so they keep whatever the store already holds. Flags are stored as 1 or 0, which
// is the form readMailSettings tests for.
void saveMailSettings(platform::SettingsStore& s, const MailSettings& m)
{
    s.write("RWT", "Email", "FromAddress", m.from);
    s.write("RWT", "Email", "SMTP", m.server);
    s.writeInt("RWT", "Email", "Port", m.port);
    s.write("RWT", "Email", "UserName", m.user);
    s.write("RWT", "Email", "Password", m.password);
    s.writeInt("RWT", "Email", "chkRemoteServer", m.remoteServer ? 1 : 0);
    s.writeInt("RWT", "Email", "chkAuthorisation", m.authorisation ? 1 : 0);
    s.writeInt("RWT", "Email", "chkSSL", m.ssl ? 1 : 0);
}

// The fields are copied one for one. Only the host is trimmed, so blanks typed round the server
// name do not reach the connection.
platform::MailServer mailServer(const MailSettings& m)
{
    platform::MailServer s;
    s.host = shell::trimSpaces(m.server);
    s.port = m.port;
    s.authenticate = m.authorisation;
    s.user = m.user;
    s.password = m.password;
    s.useTls = m.ssl;
    s.allowPlainAuth = m.allowPlainAuth;
    return s;
}

// The stall limit defaults to 60 seconds and is kept within 1..3600. The connect limit takes the
// same value, so connecting may take as long as a transfer may stall.
platform::TransferOptions transferOptions(const platform::SettingsStore& s)
{
    platform::TransferOptions o;
    o.extraCaFile = s.get("RWT", "Internet", "ExtraCAFile", "");
    o.stallSeconds = s.getIntInRange("RWT", "Internet", "TimeoutSeconds", 60, 1, 3600);
    o.connectSeconds = o.stallSeconds;
    return o;
}

// Exactly one recipient goes in To:. With none or several, every address goes to Bcc, so the
// recipients do not see each other. The addresses are not checked here.
platform::MailMessage mailMessage(const OutgoingMail& mail, const std::string& from)
{
    platform::MailMessage m;
    m.from = shell::trimSpaces(from);
    if (mail.recipients.size() == 1)
        m.to = mail.recipients;
    else
        m.bcc = mail.recipients;
    m.subject = mail.subject;
    m.body = mail.body;
    m.attachments = mail.attachments;
    return m;
}

// Returns an error naming the first address that fails the check, looking at the sender first,
// then To, then Bcc.
Result<platform::MailMessage> windowMessage(const std::string& from, const std::string& to, const std::string& bcc,
                                            const std::string& subject, const std::string& body,
                                            const std::vector<std::filesystem::path>& attachments)
{
    platform::MailMessage m;
    m.from = shell::trimSpaces(from);
    if (!platform::validMailAddress(m.from))
        return makeError("Not a valid sender address: '" + m.from + "'");
    auto split = [](const std::string& text, std::vector<std::string>& out) -> Result<void> {
        std::size_t from = 0;
        while (from <= text.size()) {
            const auto semi = text.find(';', from);
            const std::string a =
                shell::trimSpaces(text.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
            from = semi == std::string::npos ? text.size() + 1 : semi + 1;
            if (a.empty())
                continue;
            if (!platform::validMailAddress(a))
                return makeError("Not a valid e-mail address: '" + a + "'");
            out.push_back(a);
        }
        return {};
    };
    if (auto r = split(to, m.to); !r)
        return r.error();
    if (auto r = split(bcc, m.bcc); !r)
        return r.error();
    // Each box may be empty on its own, but both empty, or holding only blanks and separators, is
    // an error.
    if (m.to.empty() && m.bcc.empty())
        return makeError("No valid Recipient Email Address found?");
    // Any byte below 0x20, line breaks included, becomes a blank, so the subject stays a single
    // header line. Bytes 0x80 and above pass through unchanged.
    for (const char c : subject)
        m.subject += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    m.body = body;
    m.attachments = attachments;
    return m;
}

// Reverses the split for the window's boxes. One recipient goes to To. Any other count goes to Bcc
// joined with ';', so ["a","b"] gives "" and "a;b", and an empty list gives two empty strings.
std::pair<std::string, std::string> windowAddresses(const std::vector<std::string>& recipients)
{
    if (recipients.size() == 1)
        return {recipients.front(), ""};
    std::string bcc;
    for (const auto& a : recipients)
        bcc += (bcc.empty() ? "" : ";") + a;
    return {"", bcc};
}

// The arguments come in this order: "--utf8", the "--bcc" pairs, the subject, the attachments, and
// last the single recipient when there is one. Every address is checked before any argument is
// built. With no recipients the command carries no address at all.
Result<std::vector<std::string>> mailClientArguments(const OutgoingMail& mail)
{
    std::vector<std::string> args{"--utf8"};
    for (const auto& a : mail.recipients)
        if (!platform::validMailAddress(a))
            return makeError("Not a valid e-mail address: '" + a + "'");
    // Several recipients go as blind copies, as the send-mail window sends them.
    if (mail.recipients.size() > 1)
        for (const auto& a : mail.recipients) {
            args.push_back("--bcc");
            args.push_back(a);
        }
    std::string subject;
    for (const char c : mail.subject)
        subject += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    args.push_back("--subject");
    // The cleaned subject is converted with shell::toUtf8 to match the "--utf8" flag given first.
    args.push_back(shell::toUtf8(subject));
    for (const auto& p : mail.attachments) {
        args.push_back("--attach");
        args.push_back(p.string());
    }
    // A lone recipient is the only positional argument, which xdg-email takes as the To address.
    if (mail.recipients.size() == 1)
        args.push_back(mail.recipients.front());
    return args;
}

// An invalid address fails before any program lookup. After that, xdg-email must be found by
// platform::findProgram. Success means only that startProgram reported the program started.
Result<void> openMailClient(const OutgoingMail& mail)
{
    auto args = mailClientArguments(mail);
    if (!args)
        return args.error();
    const auto program = platform::findProgram("xdg-email");
    if (!program)
        return makeError("No desktop mail client: xdg-email was not found");
    auto started = platform::startProgram(*program, *args);
    if (!started)
        return started.error();
    return {};
}

// Uses the first 10 characters of the trimmed date; a shorter date is used whole.
std::string resultsSubject(const shell::EventRecord& e) { return "Results " + e.eventDate.trimmed().substr(0, 10); }

Result<std::vector<std::string>> resultsRecipients(const reports::ReportEvent& ev, const players::PlayerDatabase& db,
                                                   shell::UserInteraction& ui)
{
    // The players of the event, by name and by member number as the names resolve.
    std::set<std::string> playing;
    // A single-session event is read as session 0. Pair numbers are capped at shell::kMaxPairs,
    // and both players (k = 1 and 2) of each pair are taken.
    for (int s : ev.multiSession() ? ev.sessions() : std::vector<int>{0})
        for (const auto& sec : ev.sections(s))
            for (int p = 1; p <= std::min<int>(sec.rec->numPairs, shell::kMaxPairs); ++p)
                for (int k = 1; k <= 2; ++k) {
                    const std::string name = players::foldKey(reports::playerName(sec, p, k));
                    // The "N:" and "#:" prefixes keep names and member numbers apart in one set,
                    // so a name that happens to equal someone's number cannot match it.
                    if (!name.empty())
                        playing.insert("N:" + name);
                    const std::string number = reports::memberNumber(sec, p, k);
                    if (!number.empty())
                        playing.insert("#:" + players::foldKey(number));
                }
    auto all = db.readAll();
    if (!all)
        return all.error();
    std::vector<std::string> out;
    for (const auto& r : *all) {
        const std::string email = shell::trimSpaces(r.email);
        if (!r.live() || email.empty())
            continue;
        // A record counts as playing when its folded display name matches, or when its member
        // number matches. A blank number is never compared, so it cannot match.
        const bool plays = playing.count("N:" + players::foldKey(r.displayName())) > 0 ||
                           (!shell::trimSpaces(r.nboNo).empty() && playing.count("#:" + players::foldKey(r.nboNo)) > 0);
        // An emailResults of 2 always sends, and 0 sends only to someone playing in the event. Any
        // other value is skipped.
        if (!(r.emailResults == 2 || (r.emailResults == 0 && plays)))
            continue;
        if (platform::validMailAddress(email)) {
            out.push_back(email);
            continue;
        }
        // Answering Yes drops only this address and goes on. Any other answer ends the whole call
        // with an error whose message is empty.
        shell::Question q;
        q.text = "Invalid Email Address '" + email + "' for " + shell::trimSpaces(r.firstName) + " " +
                 shell::trimSpaces(r.surname) + ". Continue?";
        if (ui.ask(q) != shell::Answer::Yes)
            return makeError("");
    }
    // Reached when every record was skipped or dropped, including the case where the database
    // holds no live records.
    if (out.empty())
        return makeError("No valid Recipient Email Address found?");
    return out;
}

} // namespace dormica::publish
