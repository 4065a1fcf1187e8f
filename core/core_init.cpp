#include "core_init.h"

#include "masterpoints/mp_ranks.h"

namespace dormica {

void initialiseTables()
{
    // Each subsystem's tables are added here as the subsystem is written.
    masterpoints::initialiseMPRanks();
}

} // namespace dormica
