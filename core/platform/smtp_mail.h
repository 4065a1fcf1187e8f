#pragma once
// Sending one plain-text message with attachments through an SMTP server.
//
// The password never crosses the network in clear: with authentication the
// connection must be encrypted (STARTTLS, or SMTPS on port 465) unless the user
// has explicitly allowed authentication without encryption. Every address is
// checked before anything is sent, and each recipient is its own envelope
// recipient, so no stored address can add a recipient or a header.

#include "platform/http_client.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::platform {

struct MailServer {
    std::string host;
    int port = 25;
    bool authenticate = false;
    std::string user;
    std::string password;       // never written to a message or log
    bool useTls = false;        // STARTTLS (SMTPS on port 465)
    bool allowPlainAuth = false;  // the user's explicit consent to authenticate without TLS
};

struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::vector<std::string> bcc;  // envelope only: never written into the headers
    std::string subject;           // Windows-1252
    std::string body;              // Windows-1252 plain text
    std::vector<std::filesystem::path> attachments;
};

// An address the program will use: local part "@" domain with a "." in the
// domain, no control character, space or any of < > , ; " and one "@" only.
bool validMailAddress(std::string_view address);

// The message as sent (headers, text part, attachments in base64), CR LF line ends.
// `boundary` separates the parts; the caller checks it occurs in no attachment.
Result<std::string> composeMail(const MailMessage& message, const std::string& boundary);

// Sends the message; an error says why (the server, its refusal, a time-out).
Result<void> sendMail(const MailServer& server, const MailMessage& message, const TransferOptions& options = {});

} // namespace dormica::platform
