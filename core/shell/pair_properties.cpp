/*
 * Moves per-pair properties between an event's component records and editable property rows, and
 * reads carry-forward totals from an XML results file. propertySections lists the components to
 * edit for each session, retrieveProperties builds one row per pair, and saveProperties checks
 * every adjust (and carry, with full columns) before writing, so one bad cell leaves the record
 * unchanged. combinedStratLevel and categoryForStrat turn stratification letters into a level and
 * a category string.
 */
#include "shell/pair_properties.h"

#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace dormica::shell {

std::vector<PropertySection> propertySections(const EventStore& store)
{
    std::vector<PropertySection> out;
    const auto& rec = store.record(store.current());
    // A single-session event shows the record's own sessionNo rather than 1.
    const int sessions = rec.isMultiSession() ? std::clamp<int>(rec.highSessNo, 1, kMaxSessions) : 1;
    for (int s = 1; s <= sessions; ++s)
        for (int c : sessionComponentsOf(store, s))
            out.push_back({rec.isMultiSession() ? s : rec.sessionNo, store.record(c).sectionName.trimmed(), c});
    return out;
}

// Only a single-session event, or session 1 of a multi-session one, edits category, strat, NGS
// exempt and carry; later sessions edit adjust and missing only.
bool fullPropertyColumns(const EventRecord& control, int session) { return !control.isMultiSession() || session == 1; }

std::vector<PropertyRow> retrieveProperties(const EventRecord& r, const NameOf& nameOf)
{
    std::vector<PropertyRow> rows;
    const int pairs = std::clamp<int>(r.numPairs, 0, kMaxPairs);
    // A zero amount shows as an empty cell, and an empty cell saves back as 0.
    auto amount = [](float v) { return v == 0 ? std::string() : singleText(v); };
    for (int p = 1; p <= pairs; ++p) {
        PropertyRow row;
        row.pair = std::to_string(pairLabelOf(r, p));
        if (r.kind() == EventKind::TwoWinnerMitchell)
            row.pair += " " + std::string(pairLineOf(r, p));
        // Without a callback the stored entry is shown as it stands, trimmed.
        row.name1 = nameOf ? nameOf(r, p, 1) : r.pairNames.at(p, 1).trimmed();
        row.name2 = nameOf ? nameOf(r, p, 2) : r.pairNames.at(p, 2).trimmed();
        row.missing = r.pairStatus[p] != 0;
        row.adjust = amount(r.adjust[p]);
        row.category = r.category[p].trimmed();
        row.strat = r.stratLevel[p].trimmed();
        row.ngsExempt = r.ngsExempt[p] != 0;
        row.carry = amount(r.carry[p]);
        rows.push_back(std::move(row));
    }
    return rows;
}

Result<void> validEntry(const std::string& entry)
{
    // A blank cell is valid and means 0; any other text must parse to a finite number no larger in
    // size than kMaxAdjustment.
    if (trimSpaces(entry).empty())
        return {};
    auto v = parseNumber(entry);
    if (!v)
        return makeError(entry + " is a Non-Numeric Entry");
    if (!std::isfinite(*v) || std::fabs(*v) > kMaxAdjustment)
        return makeError(entry + " is an Invalid Adjust");
    return {};
}

Result<void> saveProperties(const std::vector<PropertyRow>& rows, EventRecord& r, bool fullColumns)
{
    // Only as many pairs as both the rows and the record hold are written; extra rows are ignored.
    const int pairs = std::min<int>(static_cast<int>(rows.size()), std::clamp<int>(r.numPairs, 0, kMaxPairs));
    for (int p = 1; p <= pairs; ++p) {
        const auto& row = rows[static_cast<std::size_t>(p - 1)];
        if (auto valid = validEntry(row.adjust); !valid)
            return valid;
        if (fullColumns)
            if (auto valid = validEntry(row.carry); !valid)
                return valid;
    }
    auto value = [](const std::string& s) {
        auto v = parseNumber(s);
        // Values are rounded to two decimals; text that does not parse stores 0.
        return v ? static_cast<float>(roundDecimals(*v, 2)) : 0.0f;
    };
    for (int p = 1; p <= pairs; ++p) {
        const auto& row = rows[static_cast<std::size_t>(p - 1)];
        r.adjust[p] = value(row.adjust);
        r.pairStatus[p] = row.missing ? 99 : 0;
        if (!fullColumns)
            continue;
        r.category[p].set(row.category);
        // Only the first letter of the strat cell is kept, upper-cased: "bx" saves as "B".
        const std::string strat = upperAscii(trimSpaces(row.strat));
        // An empty cell means the default level, not a blank one.
        r.stratLevel[p].set(strat.empty() ? std::string("A") : strat.substr(0, 1));
        r.ngsExempt[p] = row.ngsExempt ? 255 : 0;
        r.carry[p] = value(row.carry);
    }
    return {};
}

Result<std::map<int, double>> readCarryForward(const std::filesystem::path& xml, int rows)
{
    pugi::xml_document doc;
    // Default parsing handles the five predefined entities only; a DTD is never read.
    const auto loaded = doc.load_file(xml.c_str(), pugi::parse_default & ~pugi::parse_doctype);
    if (!loaded)
        return makeError("XML File Load failed");
    const auto participants = doc.select_node("//PARTICIPANTS").node();
    if (!participants || !participants.first_child())
        return makeError("Unexpected XML format - PARTICIPANTS has no child nodes");
    std::map<int, double> out;
    // pair is kept across PAIR elements: a PAIR without PAIR_NUMBER reuses the previous number and
    // replaces that pair's total, and only one with no number before it is an error.
    long long pair = 0;
    for (const auto& child : participants.children("PAIR")) {
        if (const auto number = child.child("PAIR_NUMBER")) {
            auto n = parseInteger(number.text().get());
            if (!n || *n < 1)
                return makeError("Unexpected XML format - PAIR_NUMBER " + std::string(number.text().get()));
            pair = *n;
        }
        if (pair < 1)
            return makeError("Unexpected XML format - PAIR without PAIR_NUMBER");
        // rows bounds the pair numbers the caller can store.
        if (pair > rows)
            return makeError("Pair Number " + std::to_string(pair) + " too large");
        // Several TOTAL_SCORE children are summed, the running total checked after each one; a
        // PAIR with none stores 0.
        double sum = 0;
        for (const auto& total : child.children("TOTAL_SCORE")) {
            auto v = parseNumber(total.text().get());
            if (!v)
                return makeError("Unexpected XML format - TOTAL_SCORE " + std::string(total.text().get()));
            sum += *v;
            if (!std::isfinite(sum) || std::fabs(sum) > kMaxAdjustment)
                return makeError("Unexpected XML format - TOTAL_SCORE " + std::string(total.text().get()) +
                                 " is out of range");
        }
        out[static_cast<int>(pair)] = sum;
    }
    return out;
}

std::string combinedStratLevel(std::optional<char> a, std::optional<char> b)
{
    auto norm = [](char c) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return (c == 'A' || c == 'B' || c == 'C') ? c : 'D';
    };
    // A missing or blank letter on either side gives "A"; otherwise both are upper-cased, anything
    // outside A–C counts as D, and the earlier letter wins: 'b' with 'C' gives "B", 'x' with 'c'
    // gives "C".
    if (!a || !b || *a == ' ' || *b == ' ' || *a == '\0' || *b == '\0')
        return "A";
    return std::string(1, std::min(norm(*a), norm(*b)));
}

// B, C and D list the letters from B up to themselves; "A" and any other text give an empty
// category.
std::string categoryForStrat(const std::string& level)
{
    if (level == "B")
        return "B";
    if (level == "C")
        return "BC";
    if (level == "D")
        return "BCD";
    return "";
}

} // namespace dormica::shell
