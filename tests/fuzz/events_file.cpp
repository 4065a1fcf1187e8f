// A whole events file: the event list is built, and every record is opened as
// the event list opens it. Reading never changes the file, and a record that is
// refused changes nothing in memory.

#include "fuzz_target.h"

#include "shell/event_list.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

using namespace dormica;

DORMICA_FUZZ_TARGET(events_file)
{
    const auto file = fuzz::freshFolder() / "KXEvents.dat";
    fuzz::writeBytes(file, input);
    shell::EventStore store(file);
    shell::SilentInteraction ui;
    auto index = shell::EventIndex::build(store, &ui);
    if (index)
        (void)shell::eventListRows(*index);
    for (int slot = 1; slot <= shell::kMaxEvents; ++slot) {
        const int current = store.current();
        const auto before = store.record(slot);
        if (auto loaded = store.loadNewEvent(slot); !loaded) {
            FUZZ_CHECK(store.current() == current);
            FUZZ_CHECK(store.record(slot) == before);
        }
        (void)store.multiPart(slot);
    }
    FUZZ_CHECK(fuzz::readBytes(file) == input);
}
