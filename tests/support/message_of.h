#pragma once

#include "platform/result.h"

#include <string>

namespace dormica::test {

// The message of a refusal, or "" when the check passed, so that a table of
// cases compares one string per case.
inline std::string messageOf(const Result<void>& result) { return result ? std::string() : result.error().message; }

} // namespace dormica::test
