// A names CSV imported into a two-table Mitchell on the names screen: the grid
// keeps its shape, and the names stored leave a record that passes every check.

#include "fuzz_target.h"

#include "platform/settings_store.h"
#include "players/name_resolver.h"
#include "players/names_entry.h"
#include "players/player_index.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

using namespace dormica;

DORMICA_FUZZ_TARGET(names_csv)
{
    const auto folder = fuzz::freshFolder();
    players::PlayerDatabase db(folder / "KXMembers.dat");
    platform::MemorySettingsStore settings;
    players::NameResolver resolver(db, settings, folder, "ZRA");
    shell::EventStore store(folder / "KXEvents.dat");
    shell::SilentInteraction ui;
    const int slot = *store.createEvent(shell::NewEventDefaults{});
    auto& r = store.record(slot);
    r.eventType = 1;
    r.sectionName.set("A");
    r.numTables = 2;
    r.numPairs = 4;
    r.ewAdd = 10;
    FUZZ_CHECK(store.backupEvent(slot).ok());
    FUZZ_CHECK(store.loadNewEvent(slot).ok());

    players::NamesEntry entry(store, resolver, settings, ui);
    FUZZ_CHECK(entry.open().ok());
    const auto rows = entry.rows().size();
    const auto outcome = entry.importNames(players::textAs1252(input));
    FUZZ_CHECK(outcome.placed <= outcome.total);
    FUZZ_CHECK(entry.rows().size() == rows);
    entry.storeNames();
    FUZZ_CHECK(store.record(slot).validate(slot).ok());
}
