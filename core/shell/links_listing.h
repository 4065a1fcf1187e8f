#pragma once
// The links listing of a multi-session event, as the text report writes it: the
// saved line movements of each session step, then the session pair every
// competitor plays as in each session. Windows-1252 text with CR LF line ends.

#include "platform/result.h"
#include "shell/event_store.h"
#include "shell/pair_map.h"

#include <string>

namespace dormica::shell {

std::string linksListing(const EventStore& store);

// "Add Line Move" on the links screen: whether the link may be added to the
// `listed` ones. Positions of 0 are ranges not given.
Result<void> checkNewLink(const LinkEntry& link, int listed);

} // namespace dormica::shell
