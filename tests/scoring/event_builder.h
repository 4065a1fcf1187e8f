#pragma once
// Small event records for scoring tests: a section whose boards hold given
// scores, and merged or multi-session control records over such sections.

#include "scoring/event_view.h"
#include "shell/event_record.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace dormica::test {

// A section record in `slot`; each board's lines get pairs 1.. and 11.. in line order.
struct Section {
    shell::EventRecord rec;

    explicit Section(int slot = 1, int session = 1)
    {
        rec = shell::newEventRecord(slot, shell::NewEventDefaults{});
        rec.recordNo = static_cast<std::int16_t>(slot);
        rec.eventType = 0;
        rec.sessionNo = static_cast<std::int16_t>(session);
        rec.highBoard = 60;
    }

    Section& method(scoring::Method m, bool simple = false)
    {
        rec.scoringMethod = static_cast<std::uint8_t>(m);
        rec.simpleMPs = simple ? shell::kTrue : shell::kFalse;
        return *this;
    }

    // The board's traveller: one line per score (score codes as stored).
    Section& board(int b, std::initializer_list<int> scores)
    {
        int l = 0;
        for (int s : scores) {
            ++l;
            auto& line = rec.line(b, l);
            line.nsPair = static_cast<std::uint8_t>(l);
            line.ewPair = static_cast<std::uint8_t>(l + 10);
            line.score = static_cast<std::int16_t>(s);
        }
        rec.boardPlays[b] = static_cast<std::int16_t>(l);
        return *this;
    }

    // Weighted set k: parts of (percent, score, side "NS  ", "EW  " or "Both").
    Section& split(int k, int b, int line, std::initializer_list<std::tuple<int, int, const char*>> parts)
    {
        auto& set = rec.splitScores[k];
        set.inUse = shell::kTrue;
        set.board = static_cast<std::uint8_t>(b);
        set.line = static_cast<std::uint8_t>(line);
        int i = 0;
        for (const auto& [pct, score, side] : parts) {
            auto& p = set.parts[++i];
            p.pct = static_cast<std::uint8_t>(pct);
            p.score = static_cast<std::int16_t>(score);
            p.side.set(side);
        }
        return *this;
    }

    scoring::EventView view() const { return scoring::EventView::single(rec, rec.recordNo); }
};

// A control record over sections, with the lookup the view needs.
struct Combined {
    shell::EventRecord control;
    std::map<int, const shell::EventRecord*> records;

    Combined(shell::EventKind kind, const std::vector<const Section*>& sections, int slot = 100)
    {
        control = shell::newEventRecord(slot, shell::NewEventDefaults{});
        control.recordNo = static_cast<std::int16_t>(slot);
        control.eventType = static_cast<std::uint8_t>(kind);
        control.numComponents = static_cast<std::uint8_t>(sections.size());
        int i = 0;
        for (const Section* s : sections) {
            control.components[++i] = s->rec.recordNo;
            records[s->rec.recordNo] = &s->rec;
        }
    }

    scoring::EventView view() const
    {
        auto v = scoring::EventView::open(control, [this](int slot) -> const shell::EventRecord* {
            auto it = records.find(slot);
            return it == records.end() ? nullptr : it->second;
        });
        return v.value();
    }
};

} // namespace dormica::test
