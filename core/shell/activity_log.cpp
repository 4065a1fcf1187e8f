#include "shell/activity_log.h"

#include "platform/files.h"

#include <cstdio>

namespace dormica::shell {

std::string activityLogLine(std::string_view text, const std::tm& when)
{
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d:%02d", when.tm_mday, when.tm_mon + 1,
                  when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec);
    return std::string(stamp) + ":  " + std::string(text) + "\r\n";
}

Result<void> appendActivityLog(const std::filesystem::path& logFile, std::string_view text)
{
    if (logFile.empty())
        return makeError("No log file is set");
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    auto r = platform::appendFile(logFile, activityLogLine(text, tm));
    if (!r)
        return r.error();
    return {};
}

} // namespace dormica::shell
