#pragma once
// Plain HTTP(S) requests, behind an interface so that the code asking a web
// service can be tried against canned replies. Requests are synchronous: the
// program waits for the answer, as it does for every download.

#include "platform/result.h"

#include <memory>
#include <string>

namespace dormica::platform {

struct HttpResponse {
    long status = 0;    // the HTTP status code
    std::string body;   // the reply's bytes as received
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // The reply to a GET of `url`; an error when no reply came (no connection,
    // a refused certificate, a timeout). A reply with a failing status is a
    // response, not an error: the caller judges it.
    virtual Result<HttpResponse> get(const std::string& url) = 0;
};

// The system's HTTP library: HTTP and HTTPS only, certificates checked,
// redirects followed.
std::unique_ptr<HttpClient> makeHttpClient(long timeoutSeconds = 30);

} // namespace dormica::platform
