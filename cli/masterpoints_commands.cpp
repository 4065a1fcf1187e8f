// dormica masterpoints: the masterpoints each pair of an event has won, as every
// player of the pair receives them.

#include "cli_context.h"

#include "masterpoints/mp_awards.h"
#include "scoring/ranking.h"
#include "shell/cp1252.h"
#include "shell/pair_map.h"

#include <cstdio>
#include <functional>
#include <iostream>

namespace dormica::cli {

namespace {

struct PairInfo {
    bool ns = false;
    std::string label;
};

std::string fixed2(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

bool twoWinnerEvent(const shell::EventRecord& e)
{
    return e.kind() == shell::EventKind::TwoWinnerMitchell ||
           (e.kind() == shell::EventKind::MergedSections && e.twoWinners != 0);
}

} // namespace

void registerMasterpointsCommands(CLI::App& app, GlobalOptions& options)
{
    auto* cmd = app.add_subcommand("masterpoints", "Print the masterpoints each player of an event has won");
    static int number = 0;
    static bool csv = false;
    cmd->add_option("N", number, "Event number")->required();
    cmd->add_flag("--csv", csv, "Comma-separated: place,pair,direction,green,local,gold");
    cmd->callback([&options] {
        auto opened = openEvent(options, number);
        if (!opened.store)
            return;
        auto& store = *opened.store;
        const auto& event = store.record(number);
        if (event.kind() == shell::EventKind::New) {
            fail(options, "Event " + std::to_string(number) + " has no movement yet");
            return;
        }
        auto totals = scoring::getTotals(store);
        if (!totals) {
            fail(options, totals.error().message);
            return;
        }
        const auto facts = masterpoints::fieldFacts(store, totals->pairs);
        const auto map = shell::buildPairMap(store);
        std::vector<PairInfo> info(static_cast<std::size_t>(totals->pairs) + 1);
        for (int c : shell::sessionComponentsOf(store, 1)) {
            const auto& r = store.record(c);
            for (int p = 1; p <= std::min<int>(r.numPairs, shell::kMaxPairs); ++p) {
                const int o = map.sessionPairNumber(c, p);
                if (o < 1 || o > totals->pairs)
                    continue;
                auto& i = info[static_cast<std::size_t>(o)];
                i.ns = p <= r.numTables;
                const bool sections = event.kind() == shell::EventKind::MergedSections;
                i.label = shell::toUtf8((sections ? r.sectionName.trimmed() : std::string()) +
                                        std::to_string(shell::pairLabelOf(r, p)));
            }
        }

        if (csv)
            std::cout << "place,pair,direction,green,local,gold\n";
        else
            std::cout << "Place Pair   Green  Local   Gold  (each player)\n";
        auto print = [&](const std::function<bool(int)>& field, int direction, const char* name) {
            const auto awards =
                masterpoints::getMasterpoints(event, facts, *totals, 1, totals->pairs, direction, *opened.ctx->ui);
            const auto ranks = scoring::getRanks(*totals, 1, totals->pairs, field);
            for (std::size_t pos = 1; pos < ranks.compRanked.size(); ++pos) {
                const int p = ranks.compRanked[pos];
                if (p < 1 || (field && !field(p)))
                    continue;
                const auto i = static_cast<std::size_t>(p);
                const std::string place = scoring::placeText(ranks, p);
                const std::string green = fixed2(awards.green[i]);
                const std::string local = std::to_string(awards.local[i]);
                const std::string gold = fixed2(awards.gold[i] / 100.0);
                if (csv) {
                    std::cout << place << "," << info[i].label << "," << name << "," << green << "," << local << ","
                              << gold << "\n";
                } else {
                    char row[128];
                    std::snprintf(row, sizeof row, "%-5s %4s %7s %6s %6s\n", place.c_str(), info[i].label.c_str(),
                                  green.c_str(), local.c_str(), gold.c_str());
                    std::cout << row;
                }
            }
        };
        if (twoWinnerEvent(event)) {
            if (!csv)
                std::cout << "North-South\n";
            print([&info](int p) { return info[static_cast<std::size_t>(p)].ns; }, 1, "NS");
            if (!csv)
                std::cout << "East-West\n";
            print([&info](int p) { return !info[static_cast<std::size_t>(p)].ns; }, 2, "EW");
        } else {
            print({}, 0, "");
        }
    });
}

} // namespace dormica::cli
