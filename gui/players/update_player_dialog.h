#pragma once
// "Update Player Details": the members of the national list that may be the
// player, the best match selected, and the three ways out. The dialog only
// draws players::PlayerUpdate and hands it the scorer's choice.

#include "players/player_update.h"

#include <QDialog>

class QTreeWidget;

namespace dormica::gui {

class UpdatePlayerDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdatePlayerDialog(players::PlayerUpdate& update, QWidget* parent = nullptr);

    // How the dialog ended; "Cancel This Update" when it was closed.
    players::UpdateOutcome outcome() const { return m_outcome; }

protected:
    void reject() override;

private:
    players::PlayerUpdate& m_update;
    players::UpdateOutcome m_outcome;
    QTreeWidget* m_members = nullptr;
};

} // namespace dormica::gui
