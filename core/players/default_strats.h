#pragma once
// Strat levels of a pair from its players' own levels in the player database,
// and, when asked, the category flags that follow from them.

#include "players/name_resolver.h"
#include "shell/event_store.h"

namespace dormica::players {

// Over the components of the current event (session 1 of a multi-session event)
// and their pairs: StratLevel = the better of the two players' levels ("A" when a
// player is not found or has no level); with `copyFlags`, Category = "", "B",
// "BC" or "BCD" for levels A..D. Changes the store's memory copies only.
void setDefaultStrats(shell::EventStore& store, NameResolver& resolver, bool copyFlags);

} // namespace dormica::players
