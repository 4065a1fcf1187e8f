#pragma once
// The pair properties in print: the summary behind "Print Properties" on the
// properties screen, and the adjustments listing of a multi-session event's
// history report. Both read the event store and change nothing.

#include "reports/report_writer.h"
#include "shell/event_store.h"
#include "shell/pair_properties.h"

#include <string>

namespace dormica::players {
class NameResolver;
}

namespace dormica::reports {

struct PropertiesListingOptions {
    bool masterpointRank = true;  // "+ Masterpoint Rank": " (rank name)" after a found player
    bool playerStrat = true;      // "+ Player Strat Levels": " [letter]" after a found player
};

// The summary in text: every pair of the event's sections (session 1 only of a
// multi-session event) with names, strat level, category and carry-forward;
// then every pair of every section with an adjustment; then every missing pair.
// A player found in the player database prints as first name and surname with
// the options' additions; any other entry as the names screen shows it.
std::string propertiesListing(const shell::EventStore& store, players::NameResolver& resolver,
                              const PropertiesListingOptions& options);

// The "ADJUSTMENTS" table, written into an open report: one row for every pair
// of every section of every session with a non-zero adjustment.
void displayAdjusts(ReportWriter& w, const shell::EventStore& store, const shell::NameOf& nameOf);

} // namespace dormica::reports
