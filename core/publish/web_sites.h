#pragma once
// The web sites the Internet Functions screen opens, and its connection check.
// Only an http or https address is ever handed to the desktop's browser: an
// address typed into a setting could otherwise start a local program.

#include "platform/http_client.h"
#include "platform/result.h"
#include "platform/settings_store.h"

#include <string>

namespace dormica::publish {

// A trimmed address that starts "http://" or "https://"; an error naming it otherwise.
Result<std::string> webAddress(const std::string& typed);

// "Go to Private Club WebSite": "RWT"/"Event Details"/"WebSite".
Result<std::string> clubWebSite(const platform::SettingsStore& settings);
// "Go to ... Website": "RWT"/"Internet"/"NBOWebSite" (the organisation's site).
Result<std::string> organisationWebSite(const platform::SettingsStore& settings);

// InternetConnected with the probe: a GET of "RWT"/"Internet"/"ProbeURL"
// (default https://www.wikipedia.org) answered at all.
bool internetConnected(platform::HttpClient& http, const platform::SettingsStore& settings);

inline constexpr const char* kNoClubWebSite = "Please put your Web Upload Address in the Event Details";

} // namespace dormica::publish
