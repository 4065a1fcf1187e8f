/*
 * Wraps one libcurl easy handle with the set-up and failure wording the transfer files share. The
 * constructor starts the library once and turns certificate checks on; apply sets time-outs, an
 * optional extra certificate authority and the progress callback; perform runs the transfer and
 * words libcurl's code for the user. apply must come before perform, and its options must outlive
 * perform, since onProgress reads them through a stored pointer.
 */
#include "platform/curl_transfer.h"

#include "platform/files.h"

#include <mutex>

namespace dormica::platform::curl {

void startLibrary()
{
    // call_once runs curl_global_init a single time even when several threads build transfers at
    // once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Transfer::Transfer()
{
    startLibrary();
    m_curl = curl_easy_init();
    if (m_curl) {
        // libcurl writes its messages into this buffer inside the object, one reason Transfer is
        // neither copied nor moved.
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_message);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        // Certificates are always checked; a club's own server is trusted only
        // through its authority file, never by switching the check off.
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
    }
}

Transfer::~Transfer()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

void Transfer::apply(const TransferOptions& options)
{
    m_options = &options;
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, options.connectSeconds);
    // A transfer may take long on a slow line; it fails when nothing moves for
    // stallSeconds (checked in onProgress) or a command gets no reply in that time.
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, options.stallSeconds);
    if (!options.extraCaFile.empty()) {
        // The system's authorities stay trusted beside the club's own: one bundle
        // of both, handed over in memory.
        auto extra = readFile(options.extraCaFile);
        // A failed read is kept and reported by perform, so apply needs no result.
        if (!extra) {
            m_setupError = "Cannot read the certificate authority file " + options.extraCaFile;
        } else {
            m_caBundle.clear();
            char* system = nullptr;
#if LIBCURL_VERSION_NUM >= 0x075400
            // Where the libcurl build reports it, the default bundle's file is read and put first;
            // otherwise the bundle holds only the extra file.
            curl_easy_getinfo(m_curl, CURLINFO_CAINFO, &system);
#endif
            if (system && *system)
                if (auto bundle = readFile(system))
                    m_caBundle = *bundle + "\n";
            m_caBundle += *extra;
            // With NOCOPY libcurl uses the bytes in place, so m_caBundle must stay unchanged while
            // the handle may use it.
            curl_blob blob{m_caBundle.data(), m_caBundle.size(), CURL_BLOB_NOCOPY};
            curl_easy_setopt(m_curl, CURLOPT_CAINFO_BLOB, &blob);
        }
    }
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
}

int Transfer::onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto* t = static_cast<Transfer*>(self);
    if (!t->m_options)
        return 0;
    const auto now = std::chrono::steady_clock::now();
    // Progress is the bytes moved both ways together; m_lastCount starts at -1, so the first call
    // always counts as movement and starts the stall timer. With stallSeconds 30, a count
    // unchanged for more than 30 seconds aborts.
    if (dlNow + ulNow != t->m_lastCount) {
        t->m_lastCount = dlNow + ulNow;
        t->m_lastMoved = now;
    } else if (t->m_options->stallSeconds > 0 && now - t->m_lastMoved > std::chrono::seconds(t->m_options->stallSeconds)) {
        t->m_stalled = true;
        // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK.
        return 1;
    }
    if (!t->m_options->progress)
        return 0;
    // Reported as an upload when an upload size is known or more has gone up than come down,
    // otherwise as a download.
    const bool up = ulTotal > 0 || ulNow > dlNow;
    const auto done = static_cast<std::uint64_t>(up ? ulNow : dlNow);
    const auto total = static_cast<std::uint64_t>(up ? ulTotal : dlTotal);
    if (t->m_options->progress(done, total))
        return 0;
    t->m_cancelled = true;
    return 1;
}

Result<void> Transfer::perform(const std::string& what)
{
    if (!m_setupError.empty())
        return makeError(m_setupError);
    m_message[0] = '\0';
    m_cancelled = false;
    m_stalled = false;
    m_lastCount = -1;
    m_lastMoved = std::chrono::steady_clock::now();
    const CURLcode code = curl_easy_perform(m_curl);
    if (code == CURLE_OK)
        return {};
    const long stall = m_options ? m_options->stallSeconds : 0;
    // Checked before the code, because a cancel and a stall both end with
    // CURLE_ABORTED_BY_CALLBACK; without a cancel that code is worded as a time-out.
    if (m_cancelled)
        return makeError("Cancelled: " + what);
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_OPERATION_TIMEDOUT:
        return makeError("Timed out: " + what + " did not answer within " + std::to_string(stall) + " seconds");
    case CURLE_LOGIN_DENIED:
        return makeError("The server refused the user name or password: " + what);
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return makeError("Cannot connect to " + what);
    case CURLE_PEER_FAILED_VERIFICATION:
        return makeError("The server's certificate was not accepted: " + what);
    case CURLE_USE_SSL_FAILED:
        return makeError("The server offers no encrypted connection: " + what);
    default:
        break;
    }
    // libcurl's own detail when it filled the buffer, else the generic text for the code.
    const std::string detail = m_message[0] ? std::string(m_message) : std::string(curl_easy_strerror(code));
    return makeError("Transfer failed: " + what + " (" + detail + ")");
}

} // namespace dormica::platform::curl
