#pragma once
// The national membership list handed to the table terminals: the control
// software's player file (BMPlayerDB.mdb) emptied and filled from the list, so
// a player keying a membership number sees a name at the table.

#include "platform/result.h"

#include <filesystem>
#include <string>

namespace dormica::bridgemate {

// PlayerNameDatabase emptied, then one row per list line whose first field is a
// number: ID the number (leading zeros dropped), Name first name and surname cut
// to 18 characters, StrId the number again when the table has that column. All
// in one transaction, so a failure leaves the file as it was; then "Updated
// BMPlayerDB.mdb" in the day's table-terminal log (`logFile`, empty = none).
// The rows written. `organisationCode` words the message for a missing list.
Result<int> fillTerminalPlayerList(const std::filesystem::path& listFile, const std::filesystem::path& playerFile,
                                   const std::string& organisationCode, const std::filesystem::path& logFile = {});

} // namespace dormica::bridgemate
