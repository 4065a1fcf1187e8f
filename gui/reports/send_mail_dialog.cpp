/*
 * Shows an outgoing mail in a modal dialog for editing and sends it over SMTP. The constructor
 * fills the address, subject and text boxes from the mail and the stored mail settings, and lists
 * attachments as file name plus folder. `send` rebuilds the message from the boxes, picks a remote
 * server or localhost from the check boxes, and logs each step in the status list.
 * `returnToCaller` writes the edited sender and server boxes back to the settings before closing.
 * `deliverMail` is the entry point: it uses the desktop mail client when the settings ask for one,
 * and only otherwise runs this dialog.
 */
#include "gui/reports/send_mail_dialog.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"

#include "platform/settings_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// Line edit showing `text` converted by fromCore, with `name` as its objectName.
QLineEdit* namedEdit(QWidget* parent, const char* name, const std::string& text)
{
    auto* e = new QLineEdit(fromCore(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QCheckBox* namedCheck(QWidget* parent, const char* name, const QString& caption, bool on)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
}

} // namespace

SendMailDialog::SendMailDialog(platform::SettingsStore& settings, shell::UserInteraction& ui, const QString& caption,
                               const publish::OutgoingMail& mail, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_ui(ui)
{
    setObjectName(QStringLiteral("frmSendMailCDO"));
    setWindowTitle(caption + QStringLiteral(" Send Mail"));
    const auto s = publish::readMailSettings(settings);
    // `windowAddresses` splits the recipient list into the strings shown in the To and Bcc boxes.
    const auto [to, bcc] = publish::windowAddresses(mail.recipients);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_from = namedEdit(this, "txtFrom", s.from);
    m_to = namedEdit(this, "txtTo", to);
    m_bcc = namedEdit(this, "txtBcc", bcc);
    m_subject = namedEdit(this, "txtSubject", mail.subject);
    m_text = new QPlainTextEdit(fromCore(mail.body), this);
    m_text->setObjectName(QStringLiteral("txtText"));
    form->addRow(QStringLiteral("From:"), m_from);
    form->addRow(QStringLiteral("To:"), m_to);
    form->addRow(QStringLiteral("Bcc:"), m_bcc);
    form->addRow(QStringLiteral("Subject:"), m_subject);
    form->addRow(QStringLiteral("Text:"), m_text);
    layout->addLayout(form);

    m_attachments = new QTreeWidget(this);
    m_attachments->setObjectName(QStringLiteral("lvwAttachments"));
    m_attachments->setHeaderLabels({QStringLiteral("Attachment"), QStringLiteral("Folder")});
    m_attachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_attachments->setRootIsDecorated(false);
    // Each attachment becomes two columns, name and folder with a trailing "/". For example,
    // "/tmp/r/Ranks.pdf" shows as "Ranks.pdf" and "/tmp/r/", so `attachments()` can rebuild the
    // path by joining the folder and then the name.
    for (const auto& p : mail.attachments)
        new QTreeWidgetItem(m_attachments, {fromCore(p.filename().string()), fromCore(p.parent_path().string() + "/")});
    auto* attachRow = new QHBoxLayout;
    attachRow->addWidget(m_attachments, 1);
    auto* plus = namedButton(this, "cmdAdd", QStringLiteral("+"));
    auto* minus = namedButton(this, "cmdRemove", QStringLiteral("-"));
    auto* attachButtons = new QVBoxLayout;
    attachButtons->addWidget(plus);
    attachButtons->addWidget(minus);
    attachButtons->addStretch(1);
    attachRow->addLayout(attachButtons);
    layout->addLayout(attachRow);

    m_remote = namedCheck(this, "chkRemoteServer", QStringLiteral("Remote Server"), s.remoteServer);
    m_server = namedEdit(this, "txtServer", s.server);
    m_port = namedEdit(this, "txtPort", std::to_string(s.port));
    // The port box accepts only whole numbers from 1 to 65535 as final input.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_auth = namedCheck(this, "chkAuthorisation", QStringLiteral("Authorisation against a Remote Server"), s.authorisation);
    m_user = namedEdit(this, "txtUserName", s.user);
    m_password = namedEdit(this, "txtPassword", s.password);
    m_password->setEchoMode(QLineEdit::Password);
    m_ssl = namedCheck(this, "chkSSL", QStringLiteral("Use SSL"), s.ssl);
    auto* server = new QFormLayout;
    server->addRow(m_remote);
    server->addRow(QStringLiteral("SMTP Server:"), m_server);
    server->addRow(QStringLiteral("Port:"), m_port);
    server->addRow(m_auth);
    server->addRow(QStringLiteral("User Name:"), m_user);
    server->addRow(QStringLiteral("Password:"), m_password);
    server->addRow(m_ssl);
    layout->addLayout(server);

    m_status = new QListWidget(this);
    m_status->setObjectName(QStringLiteral("lstStatus"));
    m_status->setMaximumHeight(90);
    layout->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    auto* sendButton = namedButton(this, "cmdSend", QStringLiteral("Send Email"));
    auto* back = namedButton(this, "cmdReturn", QStringLiteral("Return"));
    buttons->addWidget(sendButton);
    buttons->addStretch(1);
    buttons->addWidget(back);
    layout->addLayout(buttons);

    // The sender reads transfer options from the settings at each send, not once at construction.
    // Both it and `m_chooseFile` are members, so they can be replaced without touching the button
    // handlers.
    m_sender = [this](const platform::MailServer& srv, const platform::MailMessage& msg) {
        return platform::sendMail(srv, msg, publish::transferOptions(m_settings));
    };
    m_chooseFile = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Add Attachment")); };
    connect(m_remote, &QCheckBox::toggled, this, &SendMailDialog::showServerBoxes);
    connect(m_auth, &QCheckBox::toggled, this, &SendMailDialog::showServerBoxes);
    // An empty string from the file dialog means it was cancelled, so nothing is added.
    connect(plus, &QPushButton::clicked, this, [this] {
        const QString file = m_chooseFile();
        if (file.isEmpty())
            return;
        const std::filesystem::path p = toCore(file);
        new QTreeWidgetItem(m_attachments, {fromCore(p.filename().string()), fromCore(p.parent_path().string() + "/")});
    });
    // Deleting a QTreeWidgetItem also removes it from its tree, so this drops every selected
    // attachment row.
    connect(minus, &QPushButton::clicked, this, [this] { qDeleteAll(m_attachments->selectedItems()); });
    connect(sendButton, &QPushButton::clicked, this, &SendMailDialog::send);
    connect(back, &QPushButton::clicked, this, &SendMailDialog::returnToCaller);
    // Runs once here so the enabled state matches the initial check boxes before any toggle fires.
    showServerBoxes();
    resize(620, 640);
}

// Server, port, authorisation and SSL follow Remote Server alone. User and password need both
// boxes ticked: with remote on and auth off they stay disabled.
void SendMailDialog::showServerBoxes()
{
    const bool remote = m_remote->isChecked();
    const bool auth = remote && m_auth->isChecked();
    m_server->setEnabled(remote);
    m_port->setEnabled(remote);
    m_auth->setEnabled(remote);
    m_user->setEnabled(auth);
    m_password->setEnabled(auth);
    m_ssl->setEnabled(remote);
}

std::vector<std::filesystem::path> SendMailDialog::attachments() const
{
    std::vector<std::filesystem::path> out;
    for (int i = 0; i < m_attachments->topLevelItemCount(); ++i) {
        const auto* item = m_attachments->topLevelItem(i);
        // The folder text already ends in "/", so plain concatenation gives the full path.
        out.emplace_back(toCore(item->text(1) + item->text(0)));
    }
    return out;
}

QStringList SendMailDialog::statusLines() const
{
    QStringList out;
    for (int i = 0; i < m_status->count(); ++i)
        out << m_status->item(i)->text();
    return out;
}

void SendMailDialog::send()
{
    // Cleared on every send, so the list shows only the current attempt's steps.
    m_status->clear();
    m_status->addItem(QStringLiteral("Setting Message Configuration..."));
    auto message = publish::windowMessage(toCore(m_from->text()), toCore(m_to->text()), toCore(m_bcc->text()),
                                          toCore(m_subject->text()), toCore(m_text->toPlainText()), attachments());
    Result<void> sent;
    // If `windowMessage` rejects the boxes, its error goes straight to the failure report and no
    // server is contacted.
    if (!message) {
        sent = message.error();
    } else {
        publish::MailSettings s;
        // Without Remote Server the mail goes to localhost port 25 with no authorisation and no
        // SSL, whatever the disabled boxes hold. `allowPlainAuth` always comes from the stored
        // settings, since the dialog has no box for it.
        s.server = m_remote->isChecked() ? toCore(m_server->text()) : std::string("localhost");
        s.port = m_remote->isChecked() ? m_port->text().toInt() : 25;
        s.authorisation = m_remote->isChecked() && m_auth->isChecked();
        s.user = toCore(m_user->text());
        s.password = toCore(m_password->text());
        s.ssl = m_remote->isChecked() && m_ssl->isChecked();
        s.allowPlainAuth = publish::readMailSettings(m_settings).allowPlainAuth;
        m_status->addItem(QStringLiteral("Adding Attachments..."));
        m_status->addItem(QStringLiteral("Sending Email..."));
        // The wait cursor covers the blocking send and is restored as soon as `m_sender` returns.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sent = m_sender(publish::mailServer(s), *message);
        QApplication::restoreOverrideCursor();
    }
    if (sent) {
        m_ui.inform("Email Sent Successfully!");
        m_status->addItem(QStringLiteral("Email sent successfully"));
    } else {
        // `numberOf` gives the error's number, with `ErrorNumber::General` as the fallback.
        m_ui.error("Error " + std::to_string(numberOf(sent.error(), ErrorNumber::General)) + "\n" +
                   sent.error().message + "\n\n");
        m_status->addItem(QStringLiteral("Error sending Email"));
    }
}

void SendMailDialog::returnToCaller()
{
    // Starts from the stored settings, so fields the dialog does not show, such as the mail-client
    // choice, keep their stored values. A port that is empty or not positive is saved as 25. The
    // check boxes are saved as ticked even when they are disabled.
    auto s = publish::readMailSettings(m_settings);
    s.from = toCore(m_from->text());
    s.server = toCore(m_server->text());
    s.port = m_port->text().toInt() > 0 ? m_port->text().toInt() : 25;
    s.user = toCore(m_user->text());
    s.password = toCore(m_password->text());
    s.remoteServer = m_remote->isChecked();
    s.authorisation = m_auth->isChecked();
    s.ssl = m_ssl->isChecked();
    publish::saveMailSettings(m_settings, s);
    accept();
}

// When the settings choose the mail client, the result is whatever `openMailClient` returns.
// Otherwise the dialog runs modally and success is returned whether or not a mail was sent; errors
// are shown inside the dialog instead.
Result<void> deliverMail(platform::SettingsStore& settings, shell::UserInteraction& ui, const QString& caption,
                         const publish::OutgoingMail& mail, QWidget* parent)
{
    if (publish::readMailSettings(settings).mailClient)
        return publish::openMailClient(mail);
    SendMailDialog dialog(settings, ui, caption, mail, parent);
    dialog.exec();
    return {};
}

} // namespace dormica::gui
