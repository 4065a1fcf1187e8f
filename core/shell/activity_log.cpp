/*
 * Formats a line stamped with the local date and time and appends it to the activity log file
 * through the platform file layer.
 */
#include "shell/activity_log.h"

#include "platform/clock.h"
#include "platform/files.h"

#include <cstdio>

namespace dormica::shell {

std::string activityLogLine(std::string_view text, const platform::LocalTime& when)
{
    char stamp[64];
    // Day first, with each field zero-padded to a fixed width, e.g. "05/03/...", so every stamp
    // has the same length.
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d:%02d", when.day, when.month, when.year, when.hour,
                  when.minute, when.second);
    return std::string(stamp) + ":  " + std::string(text) + "\r\n";
}

Result<void> appendActivityLog(const std::filesystem::path& logFile, std::string_view text)
{
    // An empty path is refused before the file system is touched.
    if (logFile.empty())
        return makeError("No log file is set");
    auto r = platform::appendFile(logFile, activityLogLine(text, platform::now()));
    // A failed append is passed on to the caller unchanged.
    if (!r)
        return r.error();
    return {};
}

} // namespace dormica::shell
