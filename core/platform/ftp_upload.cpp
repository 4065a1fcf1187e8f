#include "platform/ftp_upload.h"

#include "platform/curl_transfer.h"

#include <cctype>
#include <cstdio>

namespace dormica::platform {

namespace {

std::size_t readFileBlock(char* buffer, std::size_t size, std::size_t count, void* source)
{
    // libcurl's read callback returns the bytes fread supplied, and 0 at the end of the file,
    // which tells libcurl the upload is complete.
    return std::fread(buffer, 1, size * count, static_cast<std::FILE*>(source));
}

std::string trimmed(const std::string& s)
{
    // Strips spaces and tabs at both ends: "  host\t" gives "host", and a string of blanks gives
    // "".
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

} // namespace

Result<void> ftpUpload(const FtpServer& server, const std::filesystem::path& local, const std::string& remotePath,
                       const TransferOptions& options)
{
    const std::string host = trimmed(server.host);
    std::string remote = trimmed(remotePath);
    if (host.empty() || remote.empty() || trimmed(local.string()).empty())
        return makeError("No server, local file or remote file named for the upload");
    // A '/', '@' or blank in the host would change what the URL means, adding a path or a user
    // part, so such names are refused.
    if (host.find_first_of("/@ \r\n") != std::string::npos)
        return makeError("Not a server name: " + host);
    // A line break in the remote name could end the FTP command early.
    if (remote.find_first_of("\r\n") != std::string::npos)
        return makeError("Not a remote file name: " + remote);
    std::FILE* file = std::fopen(local.c_str(), "rb");
    if (!file)
        return makeError("Cannot read " + local.string(), ErrorNumber::FileNotFound);
    // The size is measured up front so libcurl can announce it through CURLOPT_INFILESIZE_LARGE;
    // the file is then rewound for reading.
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);

    curl::Transfer t;
    if (!t) {
        std::fclose(file);
        return makeError("The FTP library could not be started");
    }
    if (remote.front() != '/')
        remote = "/" + remote;
    // Each path segment is sent as typed except for the bytes a URL cannot hold.
    std::string path;
    // urlEncode would also encode '.', '-' and '_', so these are kept here along with '/', letters
    // and digits: "/live results.htm" becomes "/live%20results.htm".
    for (const char ch : remote) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '.' || c == '-' || c == '_' || std::isalnum(c))
            path += ch;
        else
            path += urlEncode(std::string_view(&ch, 1));
    }
    const std::string url = "ftp://" + host + ":" + std::to_string(server.port) + path;
    t.apply(options);
    curl_easy_setopt(t.get(), CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(t.get(), CURLOPT_PROTOCOLS_STR, "ftp");
#else
    curl_easy_setopt(t.get(), CURLOPT_PROTOCOLS, CURLPROTO_FTP);
#endif
    curl_easy_setopt(t.get(), CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(t.get(), CURLOPT_PASSWORD, server.password.c_str());
    curl_easy_setopt(t.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(t.get(), CURLOPT_READFUNCTION, readFileBlock);
    curl_easy_setopt(t.get(), CURLOPT_READDATA, file);
    curl_easy_setopt(t.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(length));
    // With binary false, libcurl asks the server for an ASCII transfer.
    curl_easy_setopt(t.get(), CURLOPT_TRANSFERTEXT, server.binary ? 0L : 1L);
    if (server.passive) {
        // A null port setting makes libcurl use passive mode; "-" makes it use active mode on the
        // default address.
        curl_easy_setopt(t.get(), CURLOPT_FTPPORT, nullptr);
    } else {
        curl_easy_setopt(t.get(), CURLOPT_FTPPORT, "-");
    }
    switch (server.security) {
    case FtpSecurity::Plain:
        curl_easy_setopt(t.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
        break;
    case FtpSecurity::TlsIfOffered:
        curl_easy_setopt(t.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        break;
    case FtpSecurity::TlsRequired:
        curl_easy_setopt(t.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        break;
    }
    // libcurl reads the server's reply after the data connection closes and
    // fails unless it is a positive completion: the upload counts only then.
    auto done = t.perform(host + " (" + remote + ")");
    // The file is closed only after perform, which reads it through readFileBlock.
    std::fclose(file);
    return done;
}

} // namespace dormica::platform
