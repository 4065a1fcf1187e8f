#pragma once
// How a message leaves from the command line: through the desktop mail client
// or the SMTP server, as the e-mail settings choose.

#include "cli_context.h"

#include "publish/mail.h"

namespace dormica::cli {

enum class MailOutcome {
    Sent,          // the SMTP server took it
    InMailClient,  // handed to the desktop mail client, which may or may not send it
    Failed,        // the reason has been printed and the run marked failed
};

// The SMTP route needs at least one recipient.
MailOutcome sendOutgoing(Context& ctx, GlobalOptions& options, const publish::OutgoingMail& message);

} // namespace dormica::cli
