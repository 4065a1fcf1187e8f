#pragma once
// Events for the table-terminal tests.

#include "movements/mitchell_generator.h"
#include "movements/movement_options.h"
#include "movements/movement_selection.h"
#include "shell/event_record.h"

#include <stdexcept>

namespace dormica::test {

// A Mitchell of `tables` tables and as many rounds, three boards a round, dated
// 05/01/2024, stored in `slot`.
inline shell::EventRecord mitchellEvent(int slot, int tables, const char* section)
{
    auto rec = shell::newEventRecord(slot, shell::NewEventDefaults{});
    rec.recordNo = static_cast<std::int16_t>(slot);
    rec.eventDate.set("05/01/2024");
    rec.eventName.set("Monday Pairs");
    rec.sectionName.set(section);
    rec.sessionNo = 1;
    const auto w = movements::createMoveCards(movements::MitchellKind::Standard,
                                              movements::options(tables, tables * 3, tables));
    if (!w)
        throw std::runtime_error(w.error().message);
    movements::storeMovement(rec, *w, *movements::setScoreArray(*w), {});
    return rec;
}

} // namespace dormica::test
