#pragma once
// Saves under fire: a child process saves a multi-session event (its control
// record and two components, one unit) over and over, and is killed with SIGKILL
// at a random moment. After each kill the events file is opened again and must
// hold every record undamaged, all three from the same save, and that save no
// older than the last one the child was told had finished.

#include <filesystem>
#include <string>

namespace dormica::tools {

struct SaveKillOutcome {
    int iterations = 0;
    int savesFinished = 0;    // saves the children reported done, over all iterations
    int replays = 0;          // openings that applied a journal left by a kill
    int faults = 0;           // lost saves, damaged or mixed records
    std::string firstFault;
};

// Runs `iterations` kills on an events file in `folder`; `maxDelayMs` bounds the
// random time each child runs before it is killed.
SaveKillOutcome runSaveKills(const std::filesystem::path& folder, int iterations, unsigned seed,
                             int maxDelayMs = 250);

} // namespace dormica::tools
