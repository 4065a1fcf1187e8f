// A direct-credit file as found in the masterpoints folder: reading it never
// fails, adding an event either refuses and leaves the file as it was or adds
// exactly that event, and deleting it again gives back the events there were.

#include "fuzz_target.h"

#include "masterpoints/mp_returns.h"

using namespace dormica;

DORMICA_FUZZ_TARGET(dc_file)
{
    const auto folder = fuzz::freshFolder();
    const auto file = folder / "KX000001-0001AClub.csv";
    fuzz::writeBytes(file, input);
    const auto before = masterpoints::readDcText(input);

    masterpoints::EventCredits credits;
    credits.date = "08/12/2026";
    credits.description = "Fuzz, \"Pairs\"";
    credits.lines.push_back({1, "123", "Ann", "Smith", 12, 0, 150, 0});
    if (!masterpoints::addToDcFile(file, credits).ok()) {
        FUZZ_CHECK(fuzz::readBytes(file) == input);
        return;
    }
    const auto added = masterpoints::readDcText(fuzz::readBytes(file));
    FUZZ_CHECK(!before.finalised);
    FUZZ_CHECK(added.events.size() == before.events.size() + 1);
    FUZZ_CHECK(added.events.back().description == masterpoints::dcText(credits.description));

    FUZZ_CHECK(masterpoints::deleteFromDcFile(file, credits.date, credits.description).ok());
    FUZZ_CHECK(masterpoints::readDcText(fuzz::readBytes(file)).events.size() == before.events.size());

    const masterpoints::ReturnsFolder returns(folder);
    if (returns.finalise(file).ok()) {
        FUZZ_CHECK(masterpoints::readDcText(fuzz::readBytes(file)).finalised);
        FUZZ_CHECK(returns.serial().value() == 2);
    }
}
