// A movement library file: every block is either usable or refused with a
// message, and a usable block written as the editor writes it reads back usable
// and writes the same text again.

#include "fuzz_target.h"

#include "movements/movement_library.h"

using namespace dormica;

DORMICA_FUZZ_TARGET(movement_library)
{
    const auto library = movements::parseLibrary(input, "fuzz.txt");
    (void)library.faults();
    for (const auto& block : library.blocks) {
        if (!block.fault.empty())
            continue;
        const std::string text = movements::blockText(block.title, block.card);
        const auto again = movements::parseLibrary(text, "again.txt");
        FUZZ_CHECK(again.blocks.size() == 1);
        FUZZ_CHECK(again.blocks[0].fault.empty());
        FUZZ_CHECK(movements::blockText(again.blocks[0].title, again.blocks[0].card) == text);
    }
}
