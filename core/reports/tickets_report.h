#pragma once
// Free tickets: two for every winning pair (one a player), or in their place
// the holiday vouchers of the masterpoint awards.

#include "platform/result.h"
#include "reports/report_event.h"
#include "reports/report_writer.h"

#include <filesystem>
#include <functional>

namespace dormica::players {
class NameResolver;
}
namespace dormica::shell {
class EventStore;
class UserInteraction;
}

namespace dormica::reports {

struct TicketsOptions {
    int session = 0;        // the session of a multi-session event (0: the first)
    bool handicaps = false; // "Ranks + Handicaps": winners on handicapped scores
    bool vouchers = false;  // "Travenor Vouchers"
    bool linePrint = false;
    bool preview = false;
    // Writes the vouchers (which need the player database and the awards).
    std::function<Result<void>(ReportWriter&, bool linePrint, bool preview)> writeVouchers;  // a VoucherWriter
};

using VoucherWriter = std::function<Result<void>(ReportWriter&, bool linePrint, bool preview)>;
// The vouchers of the event in `slot`: its awards gathered through the player
// database, numbered from the masterpoints folder's current certificate number
// (read, never written back), each number after `prefix`.
VoucherWriter eventVouchers(shell::EventStore& store, int slot, players::NameResolver& resolver,
                            shell::UserInteraction& ui, std::filesystem::path masterpointsFolder, std::string prefix);

Result<void> writeTickets(ReportWriter& w, const ReportEvent& ev, const TicketsOptions& options);
Result<std::string> reportTickets(const ReportEvent& ev, const TicketsOptions& options, Mode mode,
                                  const HtmlStyle& style, const Stamp& stamp);

} // namespace dormica::reports
