#pragma once
// The settings every libcurl transfer of this folder shares: time-outs,
// certificate checks, progress and cancel, and the wording of a failure.
// Included by the transfer files of this folder only.

#include "platform/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <string>

namespace dormica::platform::curl {

// One easy handle with its error buffer; cleaned up when it goes.
class Transfer {
public:
    Transfer();
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* get() const { return m_curl; }
    explicit operator bool() const { return m_curl != nullptr; }

    // Time-outs, the extra certificate authority, progress and cancel.
    void apply(const TransferOptions& options);
    // Runs the transfer; an error worded for the user, naming `what` (the
    // server or the file), never a password or a body.
    Result<void> perform(const std::string& what);

private:
    static int onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);

    CURL* m_curl = nullptr;
    std::string m_caBundle;     // the system's authorities and the extra one, kept for the transfer
    std::string m_setupError;   // an extra authority file that cannot be read
    char m_message[CURL_ERROR_SIZE] = {};
    const TransferOptions* m_options = nullptr;
    bool m_cancelled = false;
    bool m_stalled = false;
    // The last time a byte moved, for the stall time-out.
    std::chrono::steady_clock::time_point m_lastMoved;
    curl_off_t m_lastCount = -1;
};

// Starts the library once for the whole program.
void startLibrary();

} // namespace dormica::platform::curl
