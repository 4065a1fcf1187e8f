// A results CSV for a three-table Mitchell: a refused file changes nothing, and
// what is accepted leaves a record that passes every check.

#include "fuzz_target.h"

#include "scoring/results_import.h"
#include "scoring/import_section.h"
#include "shell/event_record.h"

using namespace dormica;

DORMICA_FUZZ_TARGET(results_csv)
{
    static const auto original = test::mitchell();
    auto rec = original;
    const auto lines = scoring::readResultsCsv(input, rec);
    FUZZ_CHECK(rec == original);
    if (!lines)
        return;
    scoring::applyResults(rec, *lines);
    FUZZ_CHECK(rec.validate(1).ok());
}
