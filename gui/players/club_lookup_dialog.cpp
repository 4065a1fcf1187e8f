/*
 * A club-lookup dialog: a name box that completes inline from the clubs list, a list whose single
 * click copies a name and whose double click confirms, and OK or Enter to confirm. The key filter
 * and the textEdited handler share m_suspendCompletion: a deleting key sets it, and the next edit
 * uses it up. Confirming accepts only a club whose folded name equals the folded text. Otherwise
 * it warns and the dialog stays open.
 */
#include "gui/players/club_lookup_dialog.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "players/player_names.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dormica::gui {

ClubLookupDialog::ClubLookupDialog(std::vector<players::Club> clubs, shell::UserInteraction& ui, QWidget* parent)
    : QDialog(parent), m_clubs(std::move(clubs)), m_ui(ui)
{
    setObjectName(QStringLiteral("frmClubLookup"));
    setWindowTitle(QStringLiteral("Club Lookup"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtClub"));
    // The name box's keys pass through eventFilter first, so Enter and the deleting keys are seen
    // before the line edit acts on them.
    m_name->installEventFilter(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstClubs"));
    for (const auto& c : m_clubs)
        m_list->addItem(fromCore(c.name));
    auto* ok = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancel = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(m_name, &QLineEdit::textEdited, this, &ClubLookupDialog::typed);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { m_name->setText(item->text()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { confirm(); });
    connect(ok, &QPushButton::clicked, this, &ClubLookupDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 480);
}

bool ClubLookupDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Backspace or Delete takes the completion away rather than completing again.
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
            m_suspendCompletion = true;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirm();
            // Consuming Enter keeps it from the line edit and confirms at once.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ClubLookupDialog::typed(const QString& text)
{
    if (m_suspendCompletion) {
        m_suspendCompletion = false;
        return;
    }
    const auto club = players::completeClub(m_clubs, toCore(text));
    // With no matching club, or after the box is emptied, the text is left as typed.
    if (!club || text.isEmpty())
        return;
    const QString full = fromCore(club->name);
    m_name->setText(full);
    // The completed tail is selected, so the next character typed replaces it. Typing "Ab" that
    // completes to "Abbey" selects 3 characters from position 2.
    m_name->setSelection(static_cast<int>(text.size()), static_cast<int>(full.size() - text.size()));
    const auto row = std::find_if(m_clubs.begin(), m_clubs.end(), [&](const auto& c) { return c.name == club->name; });
    m_list->setCurrentRow(static_cast<int>(row - m_clubs.begin()));
}

void ClubLookupDialog::confirm()
{
    // Names match after folding, and an empty box never matches any club.
    const std::string typed = players::foldKey(toCore(m_name->text()));
    for (const auto& c : m_clubs)
        if (players::foldKey(c.name) == typed && !typed.empty()) {
            m_chosen = c;
            accept();
            return;
        }
    // No club matched, so the dialog stays open for another try.
    m_ui.warn("Invalid Club Name");
}

} // namespace dormica::gui
