#pragma once
// "Club Lookup": the clubs list of the country, a name typed with completion
// from the first club it begins, Enter to confirm. Event details puts the
// chosen club's name and number on its screen.

#include "players/national_lists.h"
#include "shell/user_interaction.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;

namespace dormica::gui {

class ClubLookupDialog : public QDialog {
    Q_OBJECT
public:
    // objectName "frmClubLookup", the name box "txtClub", the list "lstClubs",
    // "cmdOK" and "cmdCancel".
    ClubLookupDialog(std::vector<players::Club> clubs, shell::UserInteraction& ui, QWidget* parent = nullptr);

    // The club confirmed with OK or Enter.
    const std::optional<players::Club>& chosen() const { return m_chosen; }
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(const QString& text);

    std::vector<players::Club> m_clubs;
    shell::UserInteraction& m_ui;
    std::optional<players::Club> m_chosen;
    QLineEdit* m_name;
    QListWidget* m_list;
    bool m_suspendCompletion = false;
};

} // namespace dormica::gui
