#pragma once
// The report tests' two-winner Mitchell with the names every results file must
// survive: markup characters, a Windows-1252 letter (ë, byte 0xEB), a double
// quote, the results file's separator ";", and a comma with a line break typed
// into a name. One line is passed out with the pass contract recorded, one is
// not played.

#include "../reports/report_fixture.h"

#include "reports/report_event.h"
#include "support/temp_folder.h"

#include <optional>
#include <stdexcept>

namespace dormica::test {

inline const char* const kHardNames[3] = {"O'Brien & <Co>", "Zo\xEB \"Zed\" Smith; Jr", "Smith, John\r\nJr"};

inline shell::EventRecord publishFixture(int slot)
{
    auto r = mitchellFixture(slot);
    r.clubNumber.set("12/34");
    r.contactName.set("J Bloggs");
    r.pairNames.at(1, 1).set(kHardNames[0]);
    r.pairNames.at(1, 2).set(kHardNames[1]);
    r.pairNames.at(4, 1).set(kHardNames[2]);
    // Board 5, line 1 holds a pass (score 0): record the pass contract.
    for (int l = 1; l <= r.boardPlays[5]; ++l)
        if (r.line(5, l).score == 0)
            r.line(5, l).contract = 1;
    // Board 6, line 1 is not played.
    r.line(6, 1).score = 1;
    return r;
}

// An events file in a fresh folder holding `record` in slot 2, loaded as the
// current event, and the report view of it that the exports read.
struct OpenedEvent {
    TempFolder dir;
    shell::EventStore store{dir / "KXEvents.dat"};
    std::optional<reports::ReportEvent> ev;

    explicit OpenedEvent(const shell::EventRecord& record)
    {
        if (!store.writeRecord(2, record) || !store.loadEvent(2))
            throw std::runtime_error("the event could not be stored and loaded");
        auto opened = reports::ReportEvent::open(store);
        if (!opened)
            throw std::runtime_error(opened.error().message);
        ev.emplace(std::move(*opened));
    }
};

} // namespace dormica::test
