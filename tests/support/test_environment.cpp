// The core tests' time zone and locale, pinned before any test runs, so dates
// and numbers never depend on the machine; the command-line programs the tests
// start inherit them. (CTest's ENVIRONMENT property cannot carry the second
// variable through test discovery: the ";" between them is lost on the way.)

#include <cstdlib>
#include <ctime>

namespace {

struct PinnedEnvironment {
    PinnedEnvironment()
    {
        ::setenv("TZ", "UTC", 1);
        ::setenv("LC_ALL", "C", 1);
        ::tzset();
    }
};

const PinnedEnvironment pinned;

} // namespace
