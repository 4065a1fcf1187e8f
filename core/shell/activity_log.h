#pragma once
// The day's activity log: the screens note what the scorer did ("Created Event 3")
// in the table-terminal log file, so that one file tells the story of an evening.

#include "platform/clock.h"
#include "platform/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace dormica::shell {

// One log line: "dd/mm/yyyy hh:mm:ss:  " + text, ended by CR LF.
std::string activityLogLine(std::string_view text, const platform::LocalTime& when);

// Appends one line stamped with the local time now; the file is created when missing.
Result<void> appendActivityLog(const std::filesystem::path& logFile, std::string_view text);

} // namespace dormica::shell
