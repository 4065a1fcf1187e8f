// A downloaded membership list archive: whatever the bytes, the reader either
// refuses them or gives a member no larger than the cap, and never reads past
// the buffer.

#include "fuzz_target.h"

#include "platform/zip_archive.h"

using namespace dormica;

DORMICA_FUZZ_TARGET(zip_archive)
{
    const auto csv = platform::unzipMember(input, ".csv");
    if (csv)
        FUZZ_CHECK(csv->size() <= platform::kMaxZipMember);
    (void)platform::unzipMember(input, "");
}
