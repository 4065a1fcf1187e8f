// dormica-save-kill [ITERATIONS] [SEED] [MAX_DELAY_MS]: kills a saving process at random moments
// and checks the events file after each kill (see save_kill.h).

#include "save_kill.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

int main(int argc, char** argv)
{
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    const auto folder = std::filesystem::temp_directory_path() / ("dormica-save-kill-" + std::to_string(seed));
    std::filesystem::create_directories(folder);
    const int maxDelayMs = argc > 3 ? std::atoi(argv[3]) : 250;
    const auto r = dormica::tools::runSaveKills(folder, iterations, seed, maxDelayMs);
    std::filesystem::remove_all(folder);
    std::printf("seed %u: %d kills, %d saves finished, %d journals replayed, %d faults\n", seed, r.iterations,
                r.savesFinished, r.replays, r.faults);
    if (r.faults > 0)
        std::printf("first fault: %s\n", r.firstFault.c_str());
    return r.faults == 0 && r.iterations == iterations ? 0 : 1;
}
