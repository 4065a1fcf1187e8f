#pragma once
// Plain HTTP(S) requests, behind an interface so that the code asking a web
// service can be tried against canned replies. Requests are synchronous: the
// program waits for the answer, as it does for every download.
//
// Every transfer checks the server's certificate against the system's
// authorities and, when one is named, a club's own authority file
// (`TransferOptions::extraCaFile`). Nothing here logs a request body or a
// password: the messages of the errors name the server and the failure only.

#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::platform {

struct HttpResponse {
    long status = 0;    // the HTTP status code
    std::string body;   // the reply's bytes as received
};

// What every network transfer (HTTP, FTP, SMTP) may be told.
struct TransferOptions {
    long connectSeconds = 30;  // the connection must be made within this time
    long stallSeconds = 60;    // no byte moving for this long: time-out
    std::string extraCaFile;   // PEM file of a further certificate authority; "" = the system's only
    // Called as bytes move (done and total of the larger direction; total 0 when
    // unknown). Returning false cancels the transfer.
    std::function<bool(std::uint64_t done, std::uint64_t total)> progress;
};

// A form field: name and value, bytes as they are (Windows-1252 for typed text).
struct FormField {
    std::string name;
    std::string value;
};
using FormFields = std::vector<FormField>;

// Percent-encodes every byte but 0-9, a-z and A-Z ("%" and two capital hex
// digits), so a Windows-1252 byte such as 0x80 (the euro sign) goes as "%80".
std::string urlEncode(std::string_view bytes);
// "name=value&name=value", each part encoded, in the order given.
std::string formBody(const FormFields& fields);

// Checks a downloaded file before it replaces its target; an error keeps the target.
using DownloadCheck = std::function<Result<void>(const std::filesystem::path& downloaded)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // The reply to a GET of `url`; an error when no reply came (no connection,
    // a refused certificate, a timeout). A reply with a failing status is a
    // response, not an error: the caller judges it.
    virtual Result<HttpResponse> get(const std::string& url) = 0;
    // A POST of the fields as an application/x-www-form-urlencoded body,
    // bypassing caches. Errors as for get.
    virtual Result<HttpResponse> post(const std::string& url, const FormFields& fields,
                                      const TransferOptions& options = {});
    // Fetches `url` into a temporary file beside `target`; only a complete reply
    // with status 200 that passes `check` replaces `target` (by rename). Any
    // failure removes the temporary file and leaves `target` as it was.
    virtual Result<void> download(const std::string& url, const std::filesystem::path& target,
                                  const DownloadCheck& check, const TransferOptions& options = {});
};

// The system's HTTP library: HTTP and HTTPS only, certificates checked,
// redirects followed.
std::unique_ptr<HttpClient> makeHttpClient(long timeoutSeconds = 30);

} // namespace dormica::platform
