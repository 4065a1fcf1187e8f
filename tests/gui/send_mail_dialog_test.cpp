// The send-mail window: filled as EmailSend fills it, sent through the sender
// with the window's server settings, refusing a bad address before anything is
// sent, and keeping the settings on "Return".

#include "screen_fixture.h"

#include "gui/reports/send_mail_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace dormica;

class SendMailDialogTest : public QObject {
    Q_OBJECT
private slots:
    void sendsWithTheWindowsServerAndKeepsTheSettings()
    {
        test::ScreenFixture f;
        f.settings.write("RWT", "Email", "FromAddress", "scorer@club.example");
        const publish::OutgoingMail mail{{"ann@club.example", "bob@club.example"}, "Results 08/12/2026",
                                         {"/tmp/reports/Results2-Dec08-2026.htm"}, ""};
        // The dialog fills its boxes from the mail. The recipients go to Bcc joined by ';', and To
        // is left empty.
        gui::SendMailDialog dialog(f.settings, f.ui, QStringLiteral("Event 2"), mail);
        std::vector<std::pair<platform::MailServer, platform::MailMessage>> sent;
        // The stub records each call and reports success. The test can then read the server built
        // from the window's boxes and count the sends, and nothing goes out over the network.
        dialog.setSender([&sent](const platform::MailServer& s, const platform::MailMessage& m) -> Result<void> {
            sent.emplace_back(s, m);
            return {};
        });
        auto find = [&dialog](const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        QCOMPARE(find("txtTo")->text(), QString());
        QCOMPARE(find("txtBcc")->text(), QStringLiteral("ann@club.example;bob@club.example"));
        // Column 1 of an attachment row holds only the folder part of the file's path, with its
        // trailing slash.
        QCOMPARE(dialog.findChild<QTreeWidget*>(QStringLiteral("lvwAttachments"))->topLevelItem(0)->text(1),
                 QStringLiteral("/tmp/reports/"));
        // All three boxes are checked, so the server handed to the sender must carry both TLS and
        // authentication.
        dialog.findChild<QCheckBox*>(QStringLiteral("chkRemoteServer"))->setChecked(true);
        dialog.findChild<QCheckBox*>(QStringLiteral("chkAuthorisation"))->setChecked(true);
        dialog.findChild<QCheckBox*>(QStringLiteral("chkSSL"))->setChecked(true);
        find("txtServer")->setText(QStringLiteral("smtp.club.example"));
        find("txtPort")->setText(QStringLiteral("587"));
        find("txtUserName")->setText(QStringLiteral("scorer"));
        find("txtPassword")->setText(QStringLiteral("secret"));
        QCOMPARE(find("txtPassword")->echoMode(), QLineEdit::Password);
        dialog.show();
        // Writes an image only when DORMICA_SCREENSHOTS is set. The dialog is shown first so that
        // there is a window to grab.
        f.snapshot("send_mail", &dialog);

        dialog.findChild<QPushButton*>(QStringLiteral("cmdSend"))->click();
        QCOMPARE(sent.size(), std::size_t{1});
        QCOMPARE(sent[0].first.host, std::string("smtp.club.example"));
        QCOMPARE(sent[0].first.port, 587);
        QVERIFY(sent[0].first.useTls && sent[0].first.authenticate);
        QVERIFY(sent[0].second.to.empty());
        QCOMPARE(sent[0].second.bcc.size(), std::size_t{2});
        // Success is reported twice, in the window's status lines and as an information message,
        // each with its own wording.
        QCOMPARE(dialog.statusLines().back(), QStringLiteral("Email sent successfully"));
        QCOMPARE(f.ui.informed.back(), std::string("Email Sent Successfully!"));

        // An address list typed with a comma: refused, nothing sent.
        find("txtBcc")->setText(QStringLiteral("ann@club.example, evil@x.example"));
        // The count stays at one because the address list is checked before the sender is called.
        // The failure shows only in the status line.
        dialog.findChild<QPushButton*>(QStringLiteral("cmdSend"))->click();
        QCOMPARE(sent.size(), std::size_t{1});
        QCOMPARE(dialog.statusLines().back(), QStringLiteral("Error sending Email"));

        // Return writes the boxes under RWT/Email. The port is kept as text and the SSL box as
        // "1".
        dialog.findChild<QPushButton*>(QStringLiteral("cmdReturn"))->click();
        QCOMPARE(f.settings.get("RWT", "Email", "SMTP", ""), std::string("smtp.club.example"));
        QCOMPARE(f.settings.get("RWT", "Email", "Port", ""), std::string("587"));
        QCOMPARE(f.settings.get("RWT", "Email", "chkSSL", ""), std::string("1"));
    }
};

QTEST_MAIN(SendMailDialogTest)
#include "send_mail_dialog_test.moc"
