#include "scoring/datum_grid.h"

#include "scoring/bridge_score.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>

namespace dormica::scoring {

std::vector<DatumRow> datumRows(const shell::EventStore& store, const std::vector<int>& sections)
{
    std::vector<DatumRow> rows;
    if (sections.empty())
        return rows;
    int low = shell::kMaxBoards, high = 1;
    for (int slot : sections) {
        const auto& rec = store.record(slot);
        low = std::min(low, std::clamp<int>(rec.lowBoard, 1, shell::kMaxBoards));
        high = std::max(high, std::clamp<int>(rec.highBoard, 1, shell::kMaxBoards));
    }
    const auto& first = store.record(sections.front());
    auto cell = [](int value) { return value == 0 ? std::string() : std::to_string(value); };
    for (int b = low; b <= high; ++b)
        rows.push_back({b, cell(first.datumNS[b]), cell(first.datumEW[b])});
    return rows;
}

Result<std::optional<int>> checkDatumCell(std::string_view text)
{
    const std::string t = shell::trimSpaces(text);
    if (t.empty())
        return std::optional<int>();
    const auto value = shell::parseNumber(t);
    if (!value)
        return makeError(t + " is a Non-Numeric Entry");
    // Datums are averages of bridge scores, kept to the nearest ten.
    if (std::fabs(*value) > kMaxBridgeScore || *value != std::floor(*value) ||
        static_cast<long long>(*value) % 10 != 0)
        return makeError("Invalid Datum");
    return std::optional<int>(static_cast<int>(*value));
}

void negateNSDatums(std::vector<DatumRow>& rows)
{
    for (auto& r : rows) {
        const auto ns = checkDatumCell(r.ns);
        const int value = ns && *ns ? **ns : 0;
        r.ew = std::to_string(-value);
    }
}

void clearDatumRows(std::vector<DatumRow>& rows)
{
    for (auto& r : rows)
        r.ns.clear(), r.ew.clear();
}

Result<void> storeDatums(shell::EventStore& store, const std::vector<int>& sections,
                         const std::vector<DatumRow>& rows)
{
    struct Value {
        int board, ns, ew;
    };
    std::vector<Value> values;
    for (const auto& r : rows) {
        if (r.board < 1 || r.board > shell::kMaxBoards)
            continue;
        auto ns = checkDatumCell(r.ns);
        if (!ns)
            return ns.error();
        auto ew = checkDatumCell(r.ew);
        if (!ew)
            return ew.error();
        values.push_back({r.board, ns->value_or(0), ew->value_or(0)});
    }
    for (int slot : sections) {
        auto& rec = store.record(slot);
        for (const auto& v : values) {
            rec.datumNS[v.board] = static_cast<std::int16_t>(v.ns);
            rec.datumEW[v.board] = static_cast<std::int16_t>(v.ew);
        }
    }
    return {};
}

} // namespace dormica::scoring
