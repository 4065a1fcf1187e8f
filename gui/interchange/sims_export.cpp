/*
 * Runs the export-and-mail sequence for simultaneous-pairs files. run writes the files, asks the
 * scorer whether to mail them, builds the message, checks the connection, hands the message to the
 * mailer and then marks the event sent. The constructor fills the mailer, the connection check and
 * the folder with defaults, which the setters can replace before run is called. The default mailer
 * is sendThroughSettings.
 */
#include "gui/interchange/sims_export.h"

#include "gui/reports/send_mail_dialog.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "interchange/sims_files.h"
#include "platform/http_client.h"
#include "platform/smtp_mail.h"
#include "players/name_resolver.h"
#include "publish/web_sites.h"
#include "shell/shell_state.h"

#include <QWidget>

namespace dormica::gui {

SimsExportAction::SimsExportAction(Navigator& navigator, QWidget* parent)
    : QObject(parent), m_nav(navigator), m_parent(parent)
{
    setObjectName(QStringLiteral("simsExport"));
    m_mailer = [this](const publish::OutgoingMail& mail) { return sendThroughSettings(mail); };
    m_connected = [this] {
        auto http = platform::makeHttpClient();
        return publish::internetConnected(*http, m_nav.settings());
    };
    m_folder = interchange::simsFolder(m_nav.state().dataFolder);
}

SimsExportAction::MailLeft SimsExportAction::sendThroughSettings(const publish::OutgoingMail& mail)
{
    auto& settings = m_nav.settings();
    // When the mail settings choose the mail client, the message is only opened there. The result
    // is therefore InMailClient rather than Sent, and run then asks the scorer whether it really
    // left.
    if (publish::readMailSettings(settings).mailClient) {
        if (auto opened = publish::openMailClient(mail); !opened) {
            m_nav.ui().error(opened.error().message);
            return MailLeft::NotSent;
        }
        return MailLeft::InMailClient;
    }
    SendMailDialog dialog(settings, m_nav.ui(), fromCore(m_nav.store().eventHeader()), mail, m_parent);
    bool sent = false;
    dialog.setSender([&settings, &sent](const platform::MailServer& server, const platform::MailMessage& message) {
        auto r = platform::sendMail(server, message, publish::transferOptions(settings));
        // sent is only ever raised, so one successful attempt still counts if a later call from
        // the dialog fails.
        sent = sent || static_cast<bool>(r);
        return r;
    });
    dialog.exec();
    return sent ? MailLeft::Sent : MailLeft::NotSent;
}

void SimsExportAction::run(int session)
{
    auto& ui = m_nav.ui();
    auto& store = m_nav.store();
    // An error with an empty message shows nothing.
    auto report = [&ui](const Error& e) {
        if (!e.message.empty())
            ui.error(e.message);
    };
    auto done = interchange::exportSimsFiles(store, session, &m_nav.nameResolver(), m_nav.state().versionText,
                                             m_folder, ui);
    if (!done)
        return report(done.error());
    if (!ui.confirm(interchange::simsCreatedText(*done), shell::Answer::Yes))
        return;
    const auto& section = store.record(done->component);
    auto mail = interchange::simsMail(section, done->folder);
    if (!mail)
        return report(mail.error());
    if (!m_connected())
        return report(makeError("Sorry - You need an Internet Connection to send the Sims Files"));
    // The body is empty; only the recipients, subject and attachments are filled.
    const MailLeft left = m_mailer({mail->recipients, mail->subject, mail->attachments, ""});
    if (left == MailLeft::NotSent)
        return;
    if (left == MailLeft::InMailClient && !ui.confirm(interchange::kSimsSentQuestion))
        return;
    // Reached only after Sent, or after InMailClient that the scorer has confirmed.
    if (auto marked = interchange::markSimsSent(store); !marked)
        return report(marked.error());
    ui.inform(interchange::simsSentText(section));
}

} // namespace dormica::gui
