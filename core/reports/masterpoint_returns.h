#pragma once
// What the "Electronic Masterpoints" screen makes of an event's awards: the
// direct-credit block for the members, certificates for the players without a
// membership number, and the holiday-club vouchers of the tickets report.
//
// The awards are gathered once per event: the totals of all sessions, the
// awards of each field (North-South and East-West apart in a two-winner event,
// each component's first NumTables pairs being its North-South pairs) and,
// for every awarded pair in ranking order, both players as the player database
// knows them.

#include "masterpoints/mp_returns.h"
#include "platform/result.h"
#include "reports/report_writer.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <array>
#include <string>
#include <vector>

namespace dormica::players {
class NameResolver;
}

namespace dormica::reports {

struct AwardedPlayer {
    std::string display;     // the name as the reports print it
    long pid = 0;
    std::string nationalNo;  // trimmed; empty for a player without one
    std::string firstName, surname;
};

struct AwardedPair {
    int pair = 0;    // overall pair
    float green = 0; // two decimals
    int local = 0;   // LocalPoints as stored
    float gold = 0;  // hundredths of gold points
    std::array<AwardedPlayer, 2> players;
};

struct EventAwards {
    bool qualified = false;
    // One list per field in ranking order, only pairs with a local or a green award;
    // empty for a field whose country has rules of its own.
    std::vector<std::vector<AwardedPair>> fields;
};

// Event `slot` loaded as the store's current event, then players 1 and 2 of
// every pair as the player database knows them (the screen's member and
// non-member lists).
Result<std::vector<AwardedPlayer>> eventPlayers(shell::EventStore& store, int slot, players::NameResolver& resolver);

// Event `slot` loaded as the store's current event, then its awards. Messages (an event that does not
// qualify, a bad scale) go to `ui`; an event without a masterpoint scale, a
// multi-session event without its line movements, or totals that cannot be
// made are refused.
Result<EventAwards> gatherAwards(shell::EventStore& store, int slot, players::NameResolver& resolver,
                                 shell::UserInteraction& ui);

// The direct-credit block of an event: an "A" line per member, the rest counted
// to be printed when they have a name.
masterpoints::EventCredits dcCredits(const shell::EventRecord& event, const EventAwards& awards);

// "Add to DC File" for the event in `slot`: the checks, the question, the
// awards and the block in one atomic append. False when nothing was written
// (refused, declined or failed; the reason has been shown through `ui`).
struct DcAddOutcome {
    bool written = false;
    int sent = 0, toPrint = 0;
};
DcAddOutcome addEventToDcFile(shell::EventStore& store, int slot, players::NameResolver& resolver,
                              const std::filesystem::path& dcFile, shell::UserInteraction& ui);

// Certificates.
struct CertificateOptions {
    bool nonZra = true;    // "Non ZRA ": members (with a number) get none
    bool printer = false;  // Output "Printer": the five notice lines
    int firstNumber = 0;   // the next certificate number
    std::string prefix = "KX";
};
struct Certificate {
    int field = 0, pair = 0;  // whose: the two players of a pair stand side by side
    int number = 0;
    std::string name, club, date;  // club: ClubName as stored (30 characters)
    float green = 0;
    int local = 0;
};
struct CertificateSet {
    std::vector<Certificate> certificates;  // left and right alternate as printed
    std::string title, organisation, office;
    int nextNumber = 0;                     // the first number not used
};
CertificateSet certificates(const shell::EventRecord& event, const EventAwards& awards, const CertificateOptions& o);
// The certificate report in any mode: text lays the two players' certificates
// side by side; CSV and HTML give one row a certificate.
std::string certificateReport(const CertificateSet& set, const CertificateOptions& o, Mode mode,
                              const HtmlStyle& style = {});

// PrintVouchers: one voucher a player of each pair with a local award, the
// award capped at 30, numbered on from `firstNumber`. With `linePrint` a soft
// page break after every five. Refuses an event not on scale "A".
Result<int> writeVouchers(ReportWriter& w, const shell::EventRecord& event, const EventAwards& awards, int firstNumber,
                          const std::string& prefix, bool linePrint);

inline constexpr const char* kNoScale = "Please set Masterpoint Scale on the Event Details screen";
inline constexpr const char* kSetLineMovement = "Please set Line Movement for this Multisession Event";
inline constexpr const char* kVouchersScaleA =
    "Travenor Holiday Vouchers awarded only in Club Pairs events (Masterpoint Scale A)";
inline constexpr const char* kNoMasterpointAwards = "No Masterpoint awards";
inline constexpr int kVoucherCap = 30;

} // namespace dormica::reports
