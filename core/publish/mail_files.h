#pragma once
// The other e-mails of the Internet Functions and administration screens: the
// event-data copy, the masterpoint (MEMPAD) file and the fault report. Each
// builds the message (recipients, subject, attachments) for the mail route the
// user chose; nothing is sent here.

#include "platform/result.h"
#include "platform/settings_store.h"
#include "publish/mail.h"
#include "publish/xml_export.h"
#include "shell/event_store.h"
#include "shell/shell_state.h"

#include <filesystem>
#include <string>

namespace dormica::publish {

// "Email ... Event Data File": the event's record copied, as record 1, into a
// new events file in the reports folder ("KXEvents" + number + ".dat"), without
// the results site's password. A combination is refused: its sections are
// records of their own that the copy would not carry.
Result<OutgoingMail> eventDataMail(const shell::EventStore& store, int slot,
                                   const std::filesystem::path& reportsFolder);

// "Email MEMPAD File": the XML results file of the event (its Scottish name) to
// the organisation's masterpoint address ("RWT"/"Email"/"MasterpointAddress").
Result<OutgoingMail> mempadMail(const shell::EventRecord& event, int eventNumber, const XmlOptions& options,
                                const std::filesystem::path& xmlFolder, const platform::SettingsStore& settings);

// The fault report to the club's contact address: the player database, the
// events file (a copy without the results site's passwords), the day's
// table-terminal log, the scoring database and the control software's log,
// each only when it exists.
Result<OutgoingMail> faultReportMail(const shell::ShellState& state, const platform::SettingsStore& settings,
                                     const std::string& contactAddress,
                                     const std::filesystem::path& scoringDatabase);

// The events file copied with every results-site password blanked.
Result<void> writeEventsWithoutPasswords(const std::filesystem::path& eventsFile,
                                         const std::filesystem::path& copy);

inline constexpr const char* kNoMempadFile = "Masterpoint File does not exist?";
inline constexpr const char* kNoContactAddress = "Pls set valid Club Contact Email Address";

} // namespace dormica::publish
