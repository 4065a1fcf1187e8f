#pragma once
// The ranking list: one table per ranking group (overall, or North/South and
// East/West) with rank, pair, names, score and the optional columns.

#include "reports/report_event.h"
#include "reports/report_writer.h"

#include <functional>
#include <string>
#include <vector>

namespace dormica::reports {

struct RanksOptions {
    bool header = true;
    int session = 0;   // 0 = all sessions of a multi-session event
    int section = 0;   // 0 = all sections
    bool sessionTotals = false;
    bool excAdjust = false;
    bool firstNames = false;
    bool handicaps = false;
    bool incSection = false;
    bool masterPoints = false;
    bool nboNumbers = false;
    bool pairMatchScores = false;
    bool pairOrder = false;
    bool prizes = false;
    bool roundMatchScores = false;
    bool stratDetail = false;
    bool winDraw = false;
    std::string filter;  // category letters
    std::string note;    // the ranks note printed in the heading
    bool clubPrint = false;
    bool clubMatchpoints = false;  // club print: the matchpoint part follows
    bool clubTravellers = false;   // club print: the travellers follow
    bool htmRefresh = false;
    bool linePrint = false;
};

// Warnings met while writing (shown by the caller; the report is still written).
struct ReportNotes {
    std::vector<std::string> warnings;
};

// The ranking list's fields: North/South and East/West
// are ranked apart in a two-winner Mitchell, under the Aggregate method and in a
// combination set to two winners; everyone is one field otherwise. A score card
// ranks its pair in the same field, so the two reports always agree.
bool ranksByDirection(const ReportEvent& ev);
// The groups listed: {1, 2} (North/South, East/West) or {3} (overall).
std::vector<int> rankingGroups(const ReportEvent& ev);
// A pair of a section belongs to a group's list: present (not PairStatus 99)
// and, for groups 1 and 2, of that direction (North/South up to NumTables).
bool inRankingGroup(const ReportSection& section, int pair, int group);
// The overall pairs of a group's list over these sections, as the inField of
// scoring::getRanks.
std::function<bool(int)> rankingField(const ReportEvent& ev, const std::vector<ReportSection>& sections, int group,
                                      int pairs);

// The ranking list's fields for a session (0: the whole event, whose entrants
// are the first session's pairs), in the order the list prints them: each
// group with the overall pairs it ranks.
struct RankingField {
    int group = 3;  // 1 North/South, 2 East/West, 3 everyone
    std::function<bool(int)> inField;
};
std::vector<RankingField> rankingFields(const ReportEvent& ev, int session, int pairs);

// Who each overall pair 1..pairs is among the entrants (the first session's
// pairs): its section and pair there, its direction, and the label the lists
// print (the pair's number, after the section's name in merged sections).
// Entry 0 and pairs no section reaches stay empty (slot 0).
struct EntrantLabel {
    int slot = 0;   // the section's record
    int pair = 0;   // the pair within it
    bool ns = false;
    int label = 0;  // the number printed (East-West pairs with the section's offset)
    std::string text;
};
std::vector<EntrantLabel> entrantLabels(const ReportEvent& ev, int pairs);

// The caption of the "Ranks + Masterpoints" box: the event's scale code (for an
// Australian event the code of its event code), "-St" when stratified, "-Blue"
// when it awards blue points.
std::string masterpointsCaption(const shell::EventRecord& event);

// The ranking part written on `w` (club print writes the other parts after it).
void writeRanks(ReportWriter& w, const ReportEvent& ev, const RanksOptions& options, ReportNotes& notes);

// The whole ranking file's bytes.
std::string reportRanks(const ReportEvent& ev, const RanksOptions& options, Mode mode, const HtmlStyle& style,
                        const Stamp& stamp, ReportNotes& notes);

// "Print Ranks" on the score-entry screen: the event's ranking list
// as text, as the Reports screen writes it with its options clear and the
// event's stored ranks note.
std::string scoreEntryRanks(const ReportEvent& ev, const Stamp& stamp, ReportNotes& notes);

} // namespace dormica::reports
