#include "platform/http_client.h"

#include <curl/curl.h>

#include <mutex>

namespace dormica::platform {

namespace {

std::size_t append(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(long timeoutSeconds) : m_timeout(timeoutSeconds)
    {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    Result<HttpResponse> get(const std::string& url) override
    {
        CURL* curl = curl_easy_init();
        if (!curl)
            return makeError("The HTTP library could not be started");
        HttpResponse response;
        char message[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // Web services only: never a local file or another protocol, even by redirect.
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, m_timeout);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        const CURLcode code = curl_easy_perform(curl);
        if (code == CURLE_OK)
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        curl_easy_cleanup(curl);
        if (code != CURLE_OK)
            return makeError(message[0] ? std::string(message) : std::string(curl_easy_strerror(code)));
        return response;
    }

private:
    long m_timeout;
};

} // namespace

std::unique_ptr<HttpClient> makeHttpClient(long timeoutSeconds)
{
    return std::make_unique<CurlHttpClient>(timeoutSeconds);
}

} // namespace dormica::platform
