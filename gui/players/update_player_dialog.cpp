/*
 * Shows the candidate matches of a players::PlayerUpdate as rows of a list, with the first row
 * selected. It turns the scorer's button press into an UpdateOutcome, which the caller reads
 * through outcome() once the dialog has ended. Each row remembers its index into update.matches(),
 * so Save hands that index back to the update rather than the row's text.
 */
#include "gui/players/update_player_dialog.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dormica::gui {

// m_outcome is seeded from update.cancelThis(), so outcome() holds the cancel-this result until a
// button replaces it; this calls cancelThis on the update while the dialog is being built.
UpdatePlayerDialog::UpdatePlayerDialog(players::PlayerUpdate& update, QWidget* parent)
    : QDialog(parent), m_update(update), m_outcome(update.cancelThis())
{
    setObjectName(QStringLiteral("frmUpdatePlayer"));
    setWindowTitle(QStringLiteral("Update Player Details"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Select Matching Player"), this);
    frame->setObjectName(QStringLiteral("fraSelect"));
    auto* inner = new QVBoxLayout(frame);
    auto* label = new QLabel(fromCore(update.label()), frame);
    label->setObjectName(QStringLiteral("lblPlayer"));
    inner->addWidget(label);

    m_members = new QTreeWidget(frame);
    m_members->setObjectName(QStringLiteral("lvwMembers"));
    m_members->setRootIsDecorated(false);
    m_members->setAllColumnsShowFocus(true);
    QStringList headings;
    for (const auto& h : update.headings())
        headings << fromCore(h);
    m_members->setHeaderLabels(headings);
    const auto& matches = update.matches();
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const auto& m = matches[i];
        auto* item = new QTreeWidgetItem(m_members, {fromCore(m.firstName), fromCore(m.surname), fromCore(m.number),
                                                     fromCore(m.county), fromCore(m.postCode), fromCore(m.rankName),
                                                     QString::number(m.fType), fromCore(m.gradeColumn())});
        // Column 0's UserRole data holds the match's index in update.matches(); the Save handler
        // reads it back, so the row order on screen does not decide which match is saved.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    // With no matches nothing is current, and Save then does nothing.
    if (m_members->topLevelItemCount() > 0)
        m_members->setCurrentItem(m_members->topLevelItem(0));
    // Widths are fitted after all rows exist, so they follow the longest entry in each column.
    for (int c = 0; c < m_members->columnCount(); ++c)
        m_members->resizeColumnToContents(c);
    inner->addWidget(m_members, 1);
    layout->addWidget(frame, 1);

    auto* buttons = new QHBoxLayout;
    auto* save = namedButton(this, "cmdSave", fromCore(update.saveCaption()));
    auto* cancelThis = namedButton(this, "cmdCancelThis", QStringLiteral("Cancel This Update"));
    auto* cancelAll = namedButton(this, "cmdCancelAll", QStringLiteral("Cancel All Updates"));
    save->setMinimumHeight(44);
    buttons->addWidget(save, 2);
    buttons->addStretch(1);
    buttons->addWidget(cancelThis);
    buttons->addWidget(cancelAll);
    layout->addLayout(buttons);

    // With no current row the click is ignored and the dialog stays open; otherwise the stored
    // index goes to m_update.save and the dialog is accepted.
    connect(save, &QPushButton::clicked, this, [this] {
        const auto* item = m_members->currentItem();
        if (!item)
            return;
        m_outcome = m_update.save(static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt()));
        QDialog::accept();
    });
    connect(cancelThis, &QPushButton::clicked, this, [this] {
        m_outcome = m_update.cancelThis();
        // This calls the base QDialog::reject, not the override, so cancelThis is not called a
        // second time.
        QDialog::reject();
    });
    connect(cancelAll, &QPushButton::clicked, this, [this] {
        m_outcome = m_update.cancelAll();
        // The base reject is used so that the override's cancelThis cannot overwrite the
        // cancel-all outcome.
        QDialog::reject();
    });
    resize(760, 360);
}

// Closing the window or pressing Escape lands here and records the cancel-this outcome.
void UpdatePlayerDialog::reject()
{
    m_outcome = m_update.cancelThis();
    QDialog::reject();
}

} // namespace dormica::gui
