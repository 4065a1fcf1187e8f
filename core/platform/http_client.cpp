/*
 * Implements HttpClient on libcurl. Each request builds a fresh curl::Transfer, applies
 * TransferOptions, limits protocols with webOnly and reports failures through Transfer::perform,
 * naming only the server that serverOf extracts. Replies are collected into a string by append or
 * streamed to a file by toFile. A download lands in a temporary file beside its target and
 * replaces it only after the status, the write and the caller's check have passed. The base
 * class's post and download return errors, so a test client needs only get.
 */
#include "platform/http_client.h"

#include "platform/curl_transfer.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace dormica::platform {

namespace {

// This libcurl write callback keeps every byte received and returns the full count, because any
// other count aborts the transfer.
std::size_t append(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Returns 0 when the stream has failed, which libcurl treats as a write error that stops the
// download.
std::size_t toFile(char* data, std::size_t size, std::size_t count, void* target)
{
    auto* out = static_cast<std::ofstream*>(target);
    out->write(data, static_cast<std::streamsize>(size * count));
    return *out ? size * count : 0;
}

// Web services only: never a local file or another protocol, even by redirect.
void webOnly(CURL* curl)
{
    // Up to 5 redirects are followed, and the protocol limits below apply to each redirect target
    // too.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
}

// The server part of a web address, for messages (never the query, which may
// carry a club's identifier, nor a user part).
std::string serverOf(const std::string& url)
{
    std::size_t from = url.find("://");
    from = from == std::string::npos ? 0 : from + 3;
    std::size_t to = url.find_first_of("/?#", from);
    std::string host = url.substr(from, to == std::string::npos ? std::string::npos : to - from);
    const auto at = host.rfind('@');
    return at == std::string::npos ? host : host.substr(at + 1);
}

class CurlHttpClient : public HttpClient {
public:
    // The library is started before this client makes any Transfer.
    explicit CurlHttpClient(long timeoutSeconds) : m_timeout(timeoutSeconds) { curl::startLibrary(); }

    Result<HttpResponse> get(const std::string& url) override
    {
        curl::Transfer t;
        if (!t)
            return makeError("The HTTP library could not be started");
        HttpResponse response;
        TransferOptions options;
        // The one timeout bounds the connection, a stall and, through CURLOPT_TIMEOUT, the whole
        // request.
        options.connectSeconds = m_timeout;
        options.stallSeconds = m_timeout;
        t.apply(options);
        curl_easy_setopt(t.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(t.get(), CURLOPT_WRITEFUNCTION, append);
        curl_easy_setopt(t.get(), CURLOPT_WRITEDATA, &response.body);
        curl_easy_setopt(t.get(), CURLOPT_TIMEOUT, m_timeout);
        webOnly(t.get());
        if (auto done = t.perform(serverOf(url)); !done)
            return done.error();
        curl_easy_getinfo(t.get(), CURLINFO_RESPONSE_CODE, &response.status);
        return response;
    }

    Result<HttpResponse> post(const std::string& url, const FormFields& fields, const TransferOptions& options) override
    {
        curl::Transfer t;
        if (!t)
            return makeError("The HTTP library could not be started");
        HttpResponse response;
        // body must stay alive until perform returns, because CURLOPT_POSTFIELDS points at its
        // bytes without copying them.
        const std::string body = formBody(fields);
        t.apply(options);
        curl_easy_setopt(t.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(t.get(), CURLOPT_POST, 1L);
        curl_easy_setopt(t.get(), CURLOPT_POSTFIELDS, body.data());
        // The size is given explicitly, so libcurl does not measure the body up to a zero byte.
        curl_easy_setopt(t.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        curl_easy_setopt(t.get(), CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(t.get(), CURLOPT_WRITEFUNCTION, append);
        curl_easy_setopt(t.get(), CURLOPT_WRITEDATA, &response.body);
        webOnly(t.get());
        // A redirect answering a POST must not repeat the body elsewhere.
        curl_easy_setopt(t.get(), CURLOPT_POSTREDIR, 0L);
        auto done = t.perform(serverOf(url));
        // The header list must outlive perform; it is freed after perform on success and on
        // failure.
        curl_slist_free_all(headers);
        if (!done)
            return done.error();
        curl_easy_getinfo(t.get(), CURLINFO_RESPONSE_CODE, &response.status);
        return response;
    }

    Result<void> download(const std::string& url, const std::filesystem::path& target, const DownloadCheck& check,
                          const TransferOptions& options) override
    {
        return downloadWith(url, target, check, options);
    }

private:
    Result<void> downloadWith(const std::string& url, const std::filesystem::path& target,
                              const DownloadCheck& check, const TransferOptions& options)
    {
        namespace fs = std::filesystem;
        // A target "prices.csv" is fetched into "prices.csv.download".
        fs::path temp = target;
        temp += ".download";
        std::error_code ec;
        auto discard = [&] { fs::remove(temp, ec); };
        Result<void> outcome;
        {
            // The enclosing block destroys the stream and the Transfer before the check and the
            // rename touch the temporary; trunc discards what an earlier interrupted download
            // left.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out)
                return makeError("Cannot write " + temp.string(), ErrorNumber::PathFileAccess);
            curl::Transfer t;
            if (!t) {
                discard();
                return makeError("The HTTP library could not be started");
            }
            t.apply(options);
            curl_easy_setopt(t.get(), CURLOPT_URL, url.c_str());
            curl_easy_setopt(t.get(), CURLOPT_WRITEFUNCTION, toFile);
            curl_easy_setopt(t.get(), CURLOPT_WRITEDATA, &out);
            webOnly(t.get());
            outcome = t.perform(serverOf(url));
            long status = 0;
            curl_easy_getinfo(t.get(), CURLINFO_RESPONSE_CODE, &status);
            // Closing flushes the stream, so a late write error shows in !out and the file is
            // complete before check reads it.
            out.close();
            // Unlike get, any finished transfer whose status is not 200, such as 404 or 500,
            // counts as a failure here.
            if (outcome && status != 200)
                outcome = makeError("The server " + serverOf(url) + " answered " + std::to_string(status));
            if (outcome && !out)
                outcome = makeError("Cannot write " + temp.string(), ErrorNumber::PathFileAccess);
        }
        // check runs only on a file that arrived whole with status 200.
        if (outcome && check)
            outcome = check(temp);
        if (!outcome) {
            discard();
            return outcome;
        }
        // rename replaces the target in one step; when it fails, the temporary is removed and the
        // target stays as it was.
        fs::rename(temp, target, ec);
        if (ec) {
            discard();
            return makeError("Cannot replace " + target.string() + ": " + ec.message(), ec.value());
        }
        return {};
    }

    long m_timeout;
};

} // namespace

std::string urlEncode(std::string_view bytes)
{
    // Each other byte becomes '%' and two hex digits, high half first: a space (0x20) gives "%20"
    // and the byte 0xE9 gives "%E9".
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Three times the input length is the most this can produce.
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string formBody(const FormFields& fields)
{
    std::string out;
    for (const auto& f : fields) {
        // Fields are joined by '&' in the order given; an empty list gives an empty body.
        if (!out.empty())
            out += '&';
        out += urlEncode(f.name) + "=" + urlEncode(f.value);
    }
    return out;
}

Result<HttpResponse> HttpClient::post(const std::string&, const FormFields&, const TransferOptions&)
{
    return makeError("This client cannot send forms");
}

Result<void> HttpClient::download(const std::string&, const std::filesystem::path&, const DownloadCheck&,
                                  const TransferOptions&)
{
    return makeError("This client cannot download files");
}

std::unique_ptr<HttpClient> makeHttpClient(long timeoutSeconds)
{
    // The timeout applies to get only; post and download take their limits from TransferOptions.
    return std::make_unique<CurlHttpClient>(timeoutSeconds);
}

} // namespace dormica::platform
