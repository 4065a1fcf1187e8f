/*
 * Sends one outgoing message by the route the stored e-mail settings choose. When the desktop mail
 * client is selected, the message is handed to it and the function stops there. Otherwise it goes
 * to the configured SMTP server with the settings' sender address and transfer options. Every
 * failure is passed to fail() with a readable reason and returns MailOutcome::Failed, so callers
 * only need to act on the outcome.
 */
#include "mail_route.h"

#include "platform/smtp_mail.h"
#include "shell/cp1252.h"

#include <iostream>

namespace dormica::cli {

MailOutcome sendOutgoing(Context& ctx, GlobalOptions& options, const publish::OutgoingMail& message)
{
    const auto settings = publish::readMailSettings(*ctx.settings);
    // The mail-client route does not check recipients; the client is left to deal with them.
    if (settings.mailClient) {
        if (auto r = publish::openMailClient(message); !r) {
            fail(options, shell::toUtf8(r.error().message));
            return MailOutcome::Failed;
        }
        return MailOutcome::InMailClient;
    }
    if (message.recipients.empty()) {
        fail(options, "No recipient: give one with --to");
        return MailOutcome::Failed;
    }
    auto sent = platform::sendMail(publish::mailServer(settings), publish::mailMessage(message, settings.from),
                                   publish::transferOptions(*ctx.settings));
    if (!sent) {
        fail(options, "Error sending Email: " + shell::toUtf8(sent.error().message));
        return MailOutcome::Failed;
    }
    std::cout << "Email sent successfully to " << message.recipients.size() << " recipient(s)\n";
    return MailOutcome::Sent;
}

} // namespace dormica::cli
