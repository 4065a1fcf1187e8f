#pragma once
// The Internet Functions screen, opened from the Reports screen: the XML results
// file for the national organisation, the results-service file with its upload
// and the club's page, and the results e-mail to the players. Every button is
// one core call (publish::...); the screen only gathers its boxes and shows
// what the call reports.

#include "gui/shell/screen.h"

#include "publish/mail.h"
#include "publish/results_service.h"
#include "publish/xml_export.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace dormica::platform {
class HttpClient;
}

namespace dormica::gui {

class Navigator;

class InternetScreen : public Screen {
    Q_OBJECT
public:
    explicit InternetScreen(Navigator& navigator);
    ~InternetScreen() override;

    // Replaceable for tests: the web client, how a page is opened in the browser,
    // and how a message leaves (the desktop mail client or the SMTP server).
    void setHttpClient(std::unique_ptr<platform::HttpClient> http);
    void setUrlOpener(std::function<bool(const QString& url)> opener) { m_openUrl = std::move(opener); }
    void setMailer(std::function<Result<void>(const publish::OutgoingMail&)> mailer) { m_mailer = std::move(mailer); }
    // The folder chooser of "Change XML Folder"; an empty text when cancelled.
    void setFolderChooser(std::function<QString()> chooser) { m_folderChooser = std::move(chooser); }

    // The file the last button wrote (empty when it wrote none).
    const std::filesystem::path& lastFile() const { return m_lastFile; }

private:
    QCheckBox* box(const char* name, const QString& caption, bool checked);
    void createXml();
    void createResultsFile();
    void openClubSite();
    void emailResults();
    void emailEventData();
    void openPrivateClubSite();
    void createWebPages();
    // The default results page of the event, written to the reports folder.
    Result<std::filesystem::path> writeDefaultResults(const reports::ReportEvent& ev);
    void emailMempad();
    void uploadPlayers();
    void downloadPlayers();
    void send(const publish::OutgoingMail& message);
    publish::ServiceAccess serviceAccess() const;
    publish::PlayerListTransfer transferWho() const;
    void status(const QString& text);
    // Shows a failure; an empty message (a question answered No) shows nothing.
    void report(const Error& error);

    Navigator& m_nav;
    std::map<std::string, QCheckBox*> m_boxes;
    QComboBox* m_session = nullptr;
    QLabel* m_status = nullptr;
    std::unique_ptr<platform::HttpClient> m_http;
    std::function<bool(const QString&)> m_openUrl;
    std::function<Result<void>(const publish::OutgoingMail&)> m_mailer;
    std::function<QString()> m_folderChooser;
    std::filesystem::path m_lastFile;
};

} // namespace dormica::gui
