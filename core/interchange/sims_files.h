#pragma once
// Simultaneous-pairs files: the four tab-separated files a club sends to the
// organiser of a simultaneous pairs event, written for one section of one
// session and read back into a new event.
//
//   c.txt  one line: club, event, contact and session
//   p.txt  one line per playing pair: number, players, direction, membership numbers
//   r.txt  one line per traveller line holding a result
//   e.txt  the single line "End"
//
// Every line is a sequence of fields, each preceded by one TAB (so a line
// begins with a TAB and has none at its end), ended by CR LF. Text fields are
// in double quotes with nothing escaped, so TAB, CR, LF and '"' are dropped
// from every text written. The files are Windows-1252.
//
// Pair numbers are the section's own numbers (pair indexes, an EW pair of a
// Mitchell being NumTables + n) in p.txt and r.txt alike: the file describes one
// section of one session, so a multi-session event's pair map plays no part.
//
// Reading checks every number before it indexes anything (boards 1..60, pairs
// 1..the pairs of p.txt, at most 30 lines a board, the session within an
// Integer) and stops at the first fault with nothing saved and no player added.
// Players are matched against the whole player database before any is added.

#include "platform/result.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dormica::players {
class NameResolver;
class PlayerDatabase;
} // namespace dormica::players

namespace dormica::interchange {

inline constexpr const char* kSimsFileNames[] = {"c.txt", "p.txt", "r.txt", "e.txt"};
// Where the organiser takes submissions.
inline constexpr const char* kSimsResultsAddress = "results@ecats.example.org";

// The four files' bytes.
struct SimsFiles {
    std::string c, p, r, e;
};

// The texts of one section's files. `component` is the section's slot in the
// store (its own record for a simple event); `event` is the event scored (the
// section itself, or the multi-session control record) and `session` the
// session scored (0 for a simple event). Names come through the resolver when
// there is one, else as stored.
Result<SimsFiles> buildSimsFiles(const shell::EventStore& store, int event, int session, int component,
                                 players::NameResolver* resolver, const std::string& versionText);

// "Create Ecats File" for the store's current event: the received-scores
// question, the one section of `session` (a multi-session event) or of the
// event, its club, phone, country and Ecats session, the confirmation, then the
// four files written into `folder` as one set.
struct SimsExport {
    std::filesystem::path folder;
    int component = 0;
    std::string ecatsSession;
};
Result<SimsExport> exportSimsFiles(shell::EventStore& store, int session, players::NameResolver* resolver,
                                   const std::string& versionText, const std::filesystem::path& folder,
                                   shell::UserInteraction& ui);

// The message after writing, up to the e-mail question.
std::string simsCreatedText(const SimsExport& done);

// The e-mail of the four files: one recipient, the organiser's address.
// Refused when the section's ContactEmail lacks "@" or ".".
struct SimsMail {
    std::vector<std::string> recipients;
    std::string subject;
    std::vector<std::filesystem::path> attachments;
};
Result<SimsMail> simsMail(const shell::EventRecord& component, const std::filesystem::path& folder);
// Shown once the e-mail has gone.
std::string simsSentText(const shell::EventRecord& component);
// Asked when the message went to the desktop mail client, which does not say
// whether it was sent.
inline constexpr const char* kSimsSentQuestion = "Has the e-mail with the Sims files been sent?";
// Marks the current event (the record the event list shows) as sent and saves
// it. Call only when the message has really left.
Result<void> markSimsSent(shell::EventStore& store);

// The folder the files go to: the documents folder when there is one, else the data folder.
std::filesystem::path simsFolder(const std::filesystem::path& dataFolder);

// "Import Ecats Event": reads c.txt, p.txt and r.txt of `folder` into a new
// event (slot `slot` when it is free, else the first free slot when 0), saves
// it and makes it current, then adds the players not yet in `db` (when given).
struct SimsImport {
    int slot = 0;
    int playersAdded = 0;
    int playersSkipped = 0;  // one-word names and adds the database refused
};
Result<SimsImport> importSimsFiles(shell::EventStore& store, const std::filesystem::path& folder,
                                   const shell::NewEventDefaults& defaults, players::PlayerDatabase* db,
                                   const std::string& organisationCode, shell::UserInteraction& ui, int slot = 0);
// "Ecats Files have been imported into Event n" and the players added.
std::string simsImportedText(const SimsImport& done);

// The same from the files' texts, for the tests and for files found elsewhere.
Result<SimsImport> importSimsTexts(shell::EventStore& store, const SimsFiles& files,
                                   const shell::NewEventDefaults& defaults, players::PlayerDatabase* db,
                                   const std::string& organisationCode, shell::UserInteraction& ui, int slot = 0);

inline constexpr const char* kSimsFolderIncomplete = "Error - Selected Folder must contain files c.txt,p.txt & r.txt";
inline constexpr const char* kSingleSectionOnly = "Ecats only handles Single Section Events";

} // namespace dormica::interchange
