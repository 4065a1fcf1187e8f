#pragma once
// The member's grade from the organisation's online grading service: one GET of
// an XML document keyed by the membership number.
//
// Failures never interrupt the caller: they come back as the error, the
// unexpected document included, so a loop over many players shows what went
// wrong once rather than stopping at every player.

#include "platform/http_client.h"
#include "platform/result.h"
#include "platform/settings_store.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dormica::players {

// The grade text (e.g. "Queen"; empty when the service gave none), or the error:
// the service's own error text or what kept the grade from being read.
using GradeReply = Result<std::string>;

// The organisation's members web service: setting GradeServiceHost (section
// Members, group KX), the host only. Whatever scheme the setting carries,
// requests go over HTTPS.
std::string membersServiceHost(const platform::SettingsStore& settings);
std::string gradeServiceUrl(const platform::SettingsStore& settings, std::string_view number);

// Asks the service for `number`'s grade. Only a number of ASCII digits is sent;
// anything else is an error before any request is made.
GradeReply readGrade(platform::HttpClient& http, const platform::SettingsStore& settings, std::string_view number);

// The reply document's grade or error: the first "error" or "GradeBand" child of
// the "response" element, whichever comes first.
GradeReply gradeFromDocument(std::string_view xml);

inline constexpr const char* kGradeLoadFailed = "NGS.Load API failed - Unable to access ZRA NGS Database";
inline constexpr const char* kUnexpectedXml = "Unexpected XML Format";

} // namespace dormica::players
