#pragma once

namespace dormica {

// Fills every pure table the subsystems need before a screen opens, in the
// order start-up calls them: the score tables, then the masterpoint rank tables.
// The event-code tables are filled by the shell itself.
void initialiseTables();

} // namespace dormica
