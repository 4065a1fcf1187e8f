// Writes the standard movement library and its description file:
//   dormica-generate-movements <folder>
// Every movement is checked before anything is written; a faulty one stops the
// run, so a shipped library always passes the validator.

#include "standard_movements.h"

#include "movements/movement_library.h"
#include "platform/files.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace dormica;
    if (argc != 2) {
        std::cerr << "usage: dormica-generate-movements <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    auto entries = tools::standardMovements();
    bool sound = true;
    for (const auto& e : entries)
        for (const auto& fault : movements::validateMovement(e.card, e.checks)) {
            std::cerr << e.title << ": " << fault << "\n";
            sound = false;
        }
    if (!sound)
        return 1;
    for (auto [name, text] : {std::pair{"KXMovements.txt", tools::libraryText(entries)},
                              std::pair{"KXMoveManual.txt", tools::manualText(entries)}}) {
        if (auto written = platform::writeFileAtomic(folder / name, text); !written) {
            std::cerr << written.error().message << "\n";
            return 1;
        }
    }
    std::cout << entries.size() << " movements written to " << (folder / "KXMovements.txt").string() << "\n";
    return 0;
}
