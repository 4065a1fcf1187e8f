#pragma once

#include "gui/shell/screen.h"

#include "players/national_lists.h"
#include "shell/event_details.h"

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace dormica::gui {

class Navigator;

// The event details screen: club, event and scoring details of the current
// event. The checks and the copying into the record are core's; this screen
// shows an EventDetailsForm and reads it back.
class EventDetailsScreen : public Screen {
    Q_OBJECT
public:
    explicit EventDetailsScreen(Navigator& navigator);

    // What the screen shows now, as core reads it.
    shell::EventDetailsForm form() const;

    // The "Club Lookup" dialog over the country's clubs: the confirmed club, or
    // nullopt when cancelled. Tests replace it.
    std::function<std::optional<players::Club>(const std::vector<players::Club>& clubs)> chooseClub;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void showForm(const shell::EventDetailsForm& form);
    void showEventCodes();
    void countryChanged();
    void clubLookup();

    void ok();
    void cancel();
    void storeClubDefaults();
    void restoreClubDefaults();
    void openDeals();

    shell::DetailsContext context() const;

    Navigator& m_nav;
    int m_slot = 0;
    shell::EventDetailsForm m_form;  // what the screen opened with, and the lists it offers
    bool m_filling = false;

    QTabWidget* m_tabs = nullptr;
    // Club tab.
    QLineEdit *m_clubName = nullptr, *m_clubNumber = nullptr, *m_contactName = nullptr, *m_contactPhone = nullptr,
              *m_contactEmail = nullptr, *m_webSite = nullptr, *m_bwClub = nullptr, *m_bwCode = nullptr;
    QComboBox* m_country = nullptr;
    // Event tab.
    QComboBox *m_day = nullptr, *m_month = nullptr, *m_year = nullptr, *m_session = nullptr, *m_eventCode = nullptr;
    QLabel* m_eventCodeLabel = nullptr;
    QLineEdit *m_eventName = nullptr, *m_section = nullptr, *m_director = nullptr, *m_scorer = nullptr,
              *m_ecats = nullptr;
    // Scoring tab.
    QComboBox *m_scoring = nullptr, *m_drops = nullptr;
    QLineEdit *m_maxCap = nullptr, *m_minCap = nullptr;
    QCheckBox *m_simpleMPs = nullptr, *m_fixedDatum = nullptr, *m_twoWinners = nullptr, *m_inSection = nullptr;
};

} // namespace dormica::gui
