/*
 * Builds the program's start screen: a large title and a column of buttons, each handing control
 * to one navigator method. Exit goes through exitFromMainMenu. The window title carries the
 * product name, the version text from the shared state and the support address.
 */
#include "gui/shell/main_menu.h"
#include "gui/shell/controls.h"

#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "platform/files.h"
#include "version.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace dormica::gui {

MainMenu::MainMenu(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("%1 %2. For support, please Email %3")
                       .arg(QString::fromUtf8(kProductName), fromCore(navigator.state().versionText),
                            QString::fromUtf8(kSupportAddress)));
    // The icon is optional and is set only when the file exists in the data folder.
    const auto icon = navigator.state().dataFolder / "ZRA.ico";
    if (platform::fileExists(icon))
        setWindowIcon(QIcon(QString::fromStdString(icon.string())));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 30, 60, 30);
    layout->setSpacing(12);
    auto* title = new QLabel(QString::fromUtf8(kProductName), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    // Twice the default size: 9 points becomes 18.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // Adds each button below the previous one, so the order of the calls below is the order on
    // screen. It returns the button so each call can sit inside connect.
    auto add = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(36);
        layout->addWidget(b);
        return b;
    };
    connect(add("cmdPairsEvents", QStringLiteral("Pairs Events")), &QPushButton::clicked, this,
            [this] { m_nav.showEventList(); });
    connect(add("cmdPlayerDatabase", QStringLiteral("Player Database")), &QPushButton::clicked, this,
            [this] { m_nav.showPlayerDatabase(); });
    connect(add("cmdMovementLibrary", QStringLiteral("Movement Library")), &QPushButton::clicked, this,
            [this] { m_nav.showMovementEditor(); });
    connect(add("cmdImportExport", QStringLiteral("Import/Export Event")), &QPushButton::clicked, this,
            [this] { m_nav.showImportEvent(); });
    connect(add("cmdMasterpoints", QStringLiteral("Masterpoints")), &QPushButton::clicked, this,
            [this] { m_nav.showMasterpoints(); });
    connect(add("cmdAdministration", QStringLiteral("Administration")), &QPushButton::clicked, this,
            [this] { m_nav.showAdministration(); });
    // Exit does more than close: the navigator saves the window position, runs the due backup and
    // finishes.
    connect(add("cmdExit", QStringLiteral("Exit")), &QPushButton::clicked, this, [this] { m_nav.exitFromMainMenu(); });
    // Keeps the buttons packed at the top when the window is taller than they need.
    layout->addStretch();
    resize(520, 480);
}

} // namespace dormica::gui
