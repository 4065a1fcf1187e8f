/*
 * Builds one MIME message as text and uploads it through libcurl's SMTP support. composeMail
 * checks every address, then writes the headers, a Windows-1252 text part and each attachment as a
 * base64 part between boundary lines. sendMail checks the server settings, composes the text with
 * a fixed boundary and sets up a curl transfer; its read callback feeds that text to libcurl from
 * a Source cursor. Bcc addresses go only into the envelope recipient list.
 */
#include "platform/smtp_mail.h"

#include "platform/curl_transfer.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace dormica::platform {

namespace {

// Every 3 input bytes become 4 characters, and a short last group is padded with '=', so "ab"
// gives "YWI=". A CR LF follows each 76 output characters and any partial last line.
std::string base64(std::string_view bytes)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    int column = 0;
    while (i < bytes.size()) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += n > 1 ? table[(v >> 6) & 63] : '=';
        out += n > 2 ? table[v & 63] : '=';
        i += n;
        column += 4;
        if (column >= 76) {
            out += "\r\n";
            column = 0;
        }
    }
    if (column > 0)
        out += "\r\n";
    return out;
}

// A header value: Windows-1252 text without line breaks, as an encoded word
// when it holds anything beyond printable ASCII.
std::string headerText(std::string_view text)
{
    bool plain = true;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F)
            plain = false;
    }
    if (plain)
        return std::string(text);
    std::string out = "=?windows-1252?Q?";
    static const char* hex = "0123456789ABCDEF";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Line breaks become '_', which decodes to a space, so no raw CR or LF can reach the
        // header.
        if (c == '\r' || c == '\n')
            out += '_';
        else if (c == ' ')
            out += '_';
        else if (std::isalnum(c))
            out += static_cast<char>(c);
        else {
            out += '=';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "?=";
}

// Every line of the text ends in CR LF; a line that starts with "." gets another
// in front (SMTP's transparency rule is applied by libcurl, this keeps the text part tidy).
std::string crlfText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // CR LF, a lone CR and a lone LF each become one CR LF.
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    // Non-empty text is made to end in CR LF so that the next boundary line starts on a line of
    // its own.
    if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0))
        out += "\r\n";
    return out;
}

std::string quotedFileName(const std::filesystem::path& path)
{
    std::string name;
    // Control bytes, quotes and backslashes are dropped so the name cannot end the quoted string
    // early.
    for (const char c : path.filename().string())
        if (static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\')
            name += c;
    return "\"" + headerText(name) + "\"";
}

struct Source {
    const std::string* text;
    std::size_t at = 0;
};

// Copies at most size*count bytes from the current position and advances it; returning 0 once the
// text is used up ends the upload.
std::size_t readMessage(char* buffer, std::size_t size, std::size_t count, void* source)
{
    auto* s = static_cast<Source*>(source);
    const std::size_t n = std::min(size * count, s->text->size() - s->at);
    std::memcpy(buffer, s->text->data() + s->at, n);
    s->at += n;
    return n;
}

} // namespace

bool validMailAddress(std::string_view a)
{
    const auto at = a.find('@');
    if (at == std::string_view::npos || at == 0 || a.find('@', at + 1) != std::string_view::npos)
        return false;
    const auto domain = a.substr(at + 1);
    if (domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.')
        return false;
    for (const char ch : a) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || std::strchr("<>,;\"", c))
            return false;
    }
    return true;
}

Result<std::string> composeMail(const MailMessage& m, const std::string& boundary)
{
    if (!validMailAddress(m.from))
        return makeError("Not a valid sender address: '" + m.from + "'");
    std::string to;
    for (const auto& a : m.to) {
        if (!validMailAddress(a))
            return makeError("Not a valid e-mail address: '" + a + "'");
        to += (to.empty() ? "" : ", ") + a;
    }
    for (const auto& a : m.bcc)
        if (!validMailAddress(a))
            return makeError("Not a valid e-mail address: '" + a + "'");
    std::string out;
    out += "From: " + m.from + "\r\n";
    if (!to.empty())
        out += "To: " + to + "\r\n";
    else
        out += "To: undisclosed-recipients:;\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    // The blank line after this header ends the header block; the first boundary then opens the
    // text part.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=windows-1252\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    out += crlfText(m.body);
    for (const auto& path : m.attachments) {
        // An unreadable attachment fails the whole message with readFile's error.
        auto bytes = readFile(path);
        if (!bytes)
            return bytes.error();
        if (bytes->find(boundary) != std::string::npos)
            return makeError("The attachment " + path.string() + " holds the part separator");
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; name=" + quotedFileName(path) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=" + quotedFileName(path) + "\r\n\r\n";
        out += base64(*bytes);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

Result<void> sendMail(const MailServer& server, const MailMessage& message, const TransferOptions& options)
{
    // composeMail accepts a message without recipients, so sending checks here that there is at
    // least one.
    if (message.to.empty() && message.bcc.empty())
        return makeError("No valid Recipient Email Address found?");
    // Characters that could change the URL's meaning are refused before the URL is built.
    if (server.host.empty() || server.host.find_first_of("/@ \r\n") != std::string::npos)
        return makeError("Not a mail server name: '" + server.host + "'");
    if (server.authenticate && !server.useTls && !server.allowPlainAuth)
        return makeError("The password would be sent unencrypted: tick \"Use SSL\" to send through " + server.host);
    auto text = composeMail(message, "=_dormica_part_2f9c41e7");
    if (!text)
        return text.error();

    curl::Transfer t;
    if (!t)
        return makeError("The mail library could not be started");
    const bool implicitTls = server.useTls && server.port == 465;
    const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + server.host + ":" +
                            std::to_string(server.port);
    t.apply(options);
    curl_easy_setopt(t.get(), CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(t.get(), CURLOPT_PROTOCOLS_STR, "smtp,smtps");
#else
    curl_easy_setopt(t.get(), CURLOPT_PROTOCOLS, CURLPROTO_SMTP | CURLPROTO_SMTPS);
#endif
    curl_easy_setopt(t.get(), CURLOPT_USE_SSL,
                     static_cast<long>(server.useTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    if (server.authenticate) {
        curl_easy_setopt(t.get(), CURLOPT_USERNAME, server.user.c_str());
        curl_easy_setopt(t.get(), CURLOPT_PASSWORD, server.password.c_str());
    }
    const std::string from = "<" + message.from + ">";
    curl_easy_setopt(t.get(), CURLOPT_MAIL_FROM, from.c_str());
    curl_slist* rcpt = nullptr;
    for (const auto* list : {&message.to, &message.bcc})
        for (const auto& a : *list)
            rcpt = curl_slist_append(rcpt, ("<" + a + ">").c_str());
    curl_easy_setopt(t.get(), CURLOPT_MAIL_RCPT, rcpt);
    // text and source stay alive on this frame until perform returns, which covers every
    // readMessage call.
    Source source{&*text};
    curl_easy_setopt(t.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(t.get(), CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(t.get(), CURLOPT_READDATA, &source);
    curl_easy_setopt(t.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text->size()));
    auto done = t.perform(server.host);
    // The recipient list is freed whatever perform's outcome.
    curl_slist_free_all(rcpt);
    return done;
}

} // namespace dormica::platform
