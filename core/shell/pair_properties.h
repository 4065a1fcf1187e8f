#pragma once
// Per-pair properties of a section: adjustment, missing flag, category, strat
// level, grading exemption and carry-forward score, as the properties grid edits
// them, and the carry-forward values read back from an XML results file.

#include "platform/result.h"
#include "shell/event_store.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dormica::shell {

struct PropertyRow {
    std::string pair;    // "3", "3 NS", "13 EW"
    std::string name1, name2;
    bool missing = false;
    std::string adjust;  // empty = 0
    std::string category;
    std::string strat;
    bool ngsExempt = false;
    std::string carry;   // empty = 0
};

// One section of one session: the record shown on the grid.
struct PropertySection {
    int session = 1;
    std::string name;
    int slot = 0;
};

// The section x session -> record table of the current event.
std::vector<PropertySection> propertySections(const EventStore& store);

// Categories, strat levels, exemption and carry-forward belong to session 1 of a
// multi-session event; later sessions show only the pair, names, missing and adjustment.
bool fullPropertyColumns(const EventRecord& control, int session);

// How a pair's player is shown on the grid (the names screen's display form).
using NameOf = std::function<std::string(const EventRecord&, int pair, int player)>;

std::vector<PropertyRow> retrieveProperties(const EventRecord& record, const NameOf& nameOf);

// The check of an "Adj" or "C/F" entry: refused with entry + " is a Non-Numeric
// Entry" or entry + " is an Invalid Adjust".
Result<void> validEntry(const std::string& entry);

// Writes the grid into the record. Every entry is checked first; a refusal
// changes nothing. Entries are rounded to 2 decimals, halves away from zero.
Result<void> saveProperties(const std::vector<PropertyRow>& rows, EventRecord& record, bool fullColumns);

// Total scores of an XML results file by pair number (the grid row), summed over
// each PAIR's TOTAL_SCORE children. The file is read without entity expansion and
// every number is checked; `rows` is the number of grid rows.
Result<std::map<int, double>> readCarryForward(const std::filesystem::path& xml, int rows);

// The combined strat level of two players' letters ("A" best .. "D"); a player not
// found or without a letter gives "A".
std::string combinedStratLevel(std::optional<char> player1, std::optional<char> player2);
// The category flags that follow from a strat level: "" for A, "B", "BC", "BCD".
std::string categoryForStrat(const std::string& level);

} // namespace dormica::shell
