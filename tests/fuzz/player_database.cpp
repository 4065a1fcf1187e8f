// A whole player database: every record is read, the look-up index is built and
// each live record is fetched by its PID. Reading never changes the file.

#include "fuzz_target.h"

#include "players/player_database.h"

using namespace dormica;

DORMICA_FUZZ_TARGET(player_database)
{
    const auto file = fuzz::freshFolder() / "KXMembers.dat";
    fuzz::writeBytes(file, input);
    players::PlayerDatabase db(file);
    auto all = db.readAll();
    if (all) {
        for (std::size_t i = 0; i < all->size(); ++i)
            if ((*all)[i].live())
                (void)db.getMember(static_cast<long>(i + 1));
    }
    (void)db.index();
    (void)db.duplicatedName("Ann", "Smith", 0);
    FUZZ_CHECK(fuzz::readBytes(file) == input);
}
