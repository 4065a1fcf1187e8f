#include "core_init.h"

#include "scoring/score_tables.h"

namespace dormica {

void initialiseTables()
{
    // Each subsystem's tables are added here as the subsystem is written.
    scoring::initialiseScores();
}

} // namespace dormica
