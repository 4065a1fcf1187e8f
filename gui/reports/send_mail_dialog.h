#pragma once
// The send-mail window: sender, recipients, subject, text and attachments, the
// SMTP server with its port, authentication and "Use SSL", a status list, and
// "Send Email". "Return" keeps the eight e-mail settings. The window gathers its
// boxes; publish::windowMessage checks the addresses and platform::sendMail sends.

#include "platform/smtp_mail.h"
#include "publish/mail.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

namespace dormica::platform {
class SettingsStore;
}

namespace dormica::gui {

class SendMailDialog : public QDialog {
    Q_OBJECT
public:
    using Sender = std::function<Result<void>(const platform::MailServer&, const platform::MailMessage&)>;

    SendMailDialog(platform::SettingsStore& settings, shell::UserInteraction& ui, const QString& caption,
                   const publish::OutgoingMail& mail, QWidget* parent = nullptr);

    // Replaceable for tests; by default platform::sendMail with the settings' transfer options.
    void setSender(Sender sender) { m_sender = std::move(sender); }
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }
    QStringList statusLines() const;

private:
    void send();
    void returnToCaller();
    std::vector<std::filesystem::path> attachments() const;
    void showServerBoxes();

    platform::SettingsStore& m_settings;
    shell::UserInteraction& m_ui;
    Sender m_sender;
    std::function<QString()> m_chooseFile;
    QLineEdit *m_from, *m_to, *m_bcc, *m_subject, *m_server, *m_port, *m_user, *m_password;
    QPlainTextEdit* m_text;
    QCheckBox *m_remote, *m_auth, *m_ssl;
    QTreeWidget* m_attachments;
    QListWidget* m_status;
};

// EmailSend: through the desktop mail client when "chkMAPI" is 1, otherwise the
// send-mail window filled with the message (it reports its own outcome).
Result<void> deliverMail(platform::SettingsStore& settings, shell::UserInteraction& ui, const QString& caption,
                         const publish::OutgoingMail& mail, QWidget* parent);

} // namespace dormica::gui
