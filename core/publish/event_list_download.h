#pragma once
// The Scottish organisation's event list, fetched at start-up into the shared
// data folder ("EventsSBU.csv"). Its address is a setting ("RWT"/"Internet"/
// "SBUEventListURL", empty by default: no download). Only a complete reply
// whose first line begins with "MEMPAD" replaces the list in hand, so a failed
// or strange download never costs the club the last good list.

#include "platform/http_client.h"
#include "platform/result.h"
#include "platform/settings_store.h"

#include <filesystem>
#include <string>

namespace dormica::publish {

inline constexpr const char* kSbuEventsFile = "EventsSBU.csv";

std::string sbuEventListUrl(const platform::SettingsStore& settings);

// Downloads the list over HTTP(S) into `sharedDataFolder`; the caller reads it
// again (shell::readSbuEvents) when this succeeds.
Result<void> downloadSbuEventList(platform::HttpClient& http, const std::string& url,
                                  const std::filesystem::path& sharedDataFolder,
                                  const platform::TransferOptions& options);

} // namespace dormica::publish
