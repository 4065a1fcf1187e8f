/*
 * Builds the menu for the open event: a bold heading with the event header, eight buttons in two
 * columns, and a full-width exit button, each handing control to one navigator method. Which
 * buttons are enabled is decided once, from the current record at construction. The navigator
 * builds a new menu on each showEventMenu call, so the menu reflects the event as it stood when it
 * was opened.
 */
#include "gui/shell/event_menu.h"
#include "gui/shell/controls.h"

#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace dormica::gui {

EventMenu::EventMenu(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmEventMenu"));
    setWindowTitle(fromCore(navigator.store().eventHeader()));
    const auto& rec = navigator.store().currentRecord();
    // Computed once; five of the eight entries depend on it.
    const bool hasMovement = rec.hasMovement();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->setHorizontalSpacing(24);
    layout->setVerticalSpacing(12);
    auto* caption = new QLabel(fromCore(navigator.store().eventHeader()), this);
    caption->setObjectName(QStringLiteral("lblEventHeader"));
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption, 0, 0, 1, 2);

    // One row per button: its object name, its caption and whether it starts enabled. The object
    // name also picks the click handler in the loop below, so a new entry needs a matching branch
    // there or its button gets no handler.
    struct Entry {
        const char* name;
        QString caption;
        bool enabled;
    };
    // The scoring button's caption comes from the bridgeUnit value in the shared state; a unit of
    // "X" gives "X Scoring".
    const QString unit = fromCore(navigator.state().bridgeUnit);
    const Entry entries[] = {
        {"cmdEventDetails", QStringLiteral("Event Details"), true},
        {"cmdPlayerNames", QStringLiteral("Player Names"), hasMovement},
        {"cmdSelectMovement", QStringLiteral("Select Movement"), !rec.isControl()},
        {"cmdMultiSessionLinks", QStringLiteral("MultiSession Links"), rec.isMultiSession()},
        {"cmdEnterScores", QStringLiteral("Enter Scores"), hasMovement},
        {"cmdBridgemate", unit + QStringLiteral(" Scoring"), hasMovement},
        {"cmdProperties", QStringLiteral("Properties"), hasMovement},
        {"cmdReports", QStringLiteral("Reports"), hasMovement},
    };
    int n = 0;
    for (const auto& e : entries) {
        auto* b = new QPushButton(e.caption, this);
        b->setObjectName(QString::fromLatin1(e.name));
        b->setEnabled(e.enabled);
        b->setMinimumHeight(36);
        // Fills two columns row by row below the heading on row 0: n = 0 and 1 go on row 1, n = 2
        // and 3 on row 2, and so on.
        layout->addWidget(b, 1 + n / 2, n % 2);
        ++n;
        // Disabled buttons never fire, and each navigator target repeats its own check on the
        // current event and falls back to another screen if the check fails.
        if (QLatin1String(e.name) == QLatin1String("cmdEventDetails"))
            connect(b, &QPushButton::clicked, this, [this] { m_nav.showEventDetails(); });
        else if (QLatin1String(e.name) == QLatin1String("cmdPlayerNames"))
            connect(b, &QPushButton::clicked, this, [this] { m_nav.showPlayerNames(); });
        else if (QLatin1String(e.name) == QLatin1String("cmdEnterScores"))
            connect(b, &QPushButton::clicked, this, [this] { m_nav.showScoreEntry(); });
        else if (QLatin1String(e.name) == QLatin1String("cmdSelectMovement"))
            connect(b, &QPushButton::clicked, this, [this] { m_nav.showMovementScreen(); });
        else if (QLatin1String(e.name) == QLatin1String("cmdProperties"))
            connect(b, &QPushButton::clicked, this, [this] { m_nav.showProperties(); });
        else if (QLatin1String(e.name) == QLatin1String("cmdReports"))
            connect(b, &QPushButton::clicked, this, [this] { m_nav.showReports(); });
        else if (QLatin1String(e.name) == QLatin1String("cmdMultiSessionLinks"))
            connect(b, &QPushButton::clicked, this, [this] { m_nav.showLinks(); });
        else if (QLatin1String(e.name) == QLatin1String("cmdBridgemate"))
            connect(b, &QPushButton::clicked, this, [this] { m_nav.showTerminals(); });
    }
    auto* exit = new QPushButton(QStringLiteral("Exit Event"), this);
    exit->setObjectName(QStringLiteral("cmdExitEvent"));
    exit->setMinimumHeight(36);
    // With all eight entries n ends at 8, so Exit lands on row 6 spanning both columns. The
    // stretch on row 7 gathers spare height below the buttons rather than between them.
    layout->addWidget(exit, 2 + n / 2, 0, 1, 2);
    connect(exit, &QPushButton::clicked, this, [this] { m_nav.showEventList(); });
    layout->setRowStretch(3 + n / 2, 1);
    resize(640, 420);
}

} // namespace dormica::gui
