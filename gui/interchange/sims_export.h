#pragma once
// "Create Ecats File" of the Internet Functions screen: the simultaneous-pairs
// files of the current event (one session of a multi-session event) written by
// interchange::exportSimsFiles, then, when the scorer says so, e-mailed to the
// organiser. The event is marked sent only when the message has really left:
// the send-mail window sent it, or the scorer says the mail client did.

#include "publish/mail.h"

#include <QObject>

#include <filesystem>
#include <functional>

namespace dormica::gui {

class Navigator;

class SimsExportAction : public QObject {
    Q_OBJECT
public:
    enum class MailLeft { Sent, InMailClient, NotSent };
    using Mailer = std::function<MailLeft(const publish::OutgoingMail&)>;

    // A child of `parent` named "simsExport", so that a screen test can find it.
    SimsExportAction(Navigator& navigator, QWidget* parent);

    // Replaceable for tests: how the message leaves, the connection check and
    // the folder written to (default: the documents folder, else the data folder).
    void setMailer(Mailer mailer) { m_mailer = std::move(mailer); }
    void setConnected(std::function<bool()> connected) { m_connected = std::move(connected); }
    void setFolder(std::filesystem::path folder) { m_folder = std::move(folder); }

    // `session`: the session of a multi-session event (0 for any other event).
    void run(int session);

private:
    MailLeft sendThroughSettings(const publish::OutgoingMail& mail);

    Navigator& m_nav;
    QWidget* m_parent;
    Mailer m_mailer;
    std::function<bool()> m_connected;
    std::filesystem::path m_folder;
};

} // namespace dormica::gui
