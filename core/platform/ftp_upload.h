#pragma once
// Uploading one file to an FTP server (the live results page of the table
// terminals' screen). Success means the server confirmed the whole file: its
// final reply to the transfer (226 or 250), which is where a full disk (552) or
// an aborted write (451) is reported.

#include "platform/http_client.h"

#include <filesystem>
#include <string>

namespace dormica::platform {

enum class FtpSecurity {
    Plain,       // user name and password in clear (only when the user chose it)
    TlsIfOffered,  // explicit FTPS (AUTH TLS) when the server offers it, else plain
    TlsRequired,   // explicit FTPS or nothing
};

struct FtpServer {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;  // never written to a message or log
    bool passive = false;  // the table terminals' screen uses active mode
    bool binary = true;
    FtpSecurity security = FtpSecurity::TlsIfOffered;
};

// Uploads `local` to `remotePath` (a path on the server, "/" separated).
Result<void> ftpUpload(const FtpServer& server, const std::filesystem::path& local, const std::string& remotePath,
                       const TransferOptions& options = {});

} // namespace dormica::platform
