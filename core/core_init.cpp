#include "core_init.h"

namespace dormica {

void initialiseTables()
{
    // Each subsystem's tables are added here as the subsystem is written.
}

} // namespace dormica
