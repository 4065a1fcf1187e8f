#pragma once
// E-mail: the settings of the send-mail window, the results e-mail's
// recipients, the desktop mail client and the SMTP route.
//
// Every address is checked (platform::validMailAddress) before it is used: an
// address from the player database with a line break, a blank or a separator
// could otherwise add recipients or headers.

#include "platform/smtp_mail.h"
#include "platform/settings_store.h"
#include "reports/report_event.h"
#include "shell/user_interaction.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dormica::players {
class PlayerDatabase;
}

namespace dormica::publish {

// Group "RWT": section "Email" (and "Admin"/"chkMAPI"). The password is kept in
// the group's settings file, which is readable by its owner only, and is never
// shown or logged.
struct MailSettings {
    bool mailClient = false;  // "Admin"/"chkMAPI": 1 = the desktop mail client
    std::string from;
    std::string server;
    int port = 25;
    std::string user;
    std::string password;
    bool remoteServer = false;
    bool authorisation = false;
    bool ssl = false;
    bool allowPlainAuth = false;  // "AllowPlainAuth": authenticate without TLS only when set
};

MailSettings readMailSettings(const platform::SettingsStore& settings);
void saveMailSettings(platform::SettingsStore& settings, const MailSettings& mail);
platform::MailServer mailServer(const MailSettings& mail);

// Every transfer's settings (group "RWT", section "Internet"): "ExtraCAFile", a
// club server's own certificate authority (PEM; certificates are always checked),
// and "TimeoutSeconds" (60), how long a transfer may wait with nothing moving.
platform::TransferOptions transferOptions(const platform::SettingsStore& settings);

// What EmailSend hands on: one recipient goes in "To:", several only as blind copies.
struct OutgoingMail {
    std::vector<std::string> recipients;
    std::string subject;
    std::vector<std::filesystem::path> attachments;
    std::string body;
};
platform::MailMessage mailMessage(const OutgoingMail& mail, const std::string& from);

// The send-mail window's message: "To:" and "Bcc:" as typed, addresses separated
// by ";" (blanks round them ignored), each one checked.
Result<platform::MailMessage> windowMessage(const std::string& from, const std::string& to, const std::string& bcc,
                                            const std::string& subject, const std::string& body,
                                            const std::vector<std::filesystem::path>& attachments);
// The window's boxes as EmailSend fills them: one recipient in "To:", several in "Bcc:".
std::pair<std::string, std::string> windowAddresses(const std::vector<std::string>& recipients);

// The desktop mail client's command: "xdg-email" with its arguments, each one
// argument of its own (no shell). Refuses an address that is not valid.
Result<std::vector<std::string>> mailClientArguments(const OutgoingMail& mail);
// Starts the desktop mail client with the message ready to send.
Result<void> openMailClient(const OutgoingMail& mail);

// EmailSetRecips: players marked "Always", and those marked "Only if Player"
// who play in the event. An invalid address asks whether to go on; No stops
// everything. Refuses with "No valid Recipient Email Address found?".
Result<std::vector<std::string>> resultsRecipients(const reports::ReportEvent& ev, const players::PlayerDatabase& db,
                                                   shell::UserInteraction& ui);

// "Results " + the event date.
std::string resultsSubject(const shell::EventRecord& event);

} // namespace dormica::publish
