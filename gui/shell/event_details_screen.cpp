/*
 * Edits the club, event and scoring details of the current event record on three tabs. The
 * constructor takes the store's current slot, builds the widgets, loads a shell::EventDetailsForm
 * from that record and copies it into the widgets with showForm. form() reads the widgets back
 * over a copy of m_form, so fields with no widget survive. OK commits the form to the slot, stores
 * it as defaults and returns to the event menu; Cancel returns without writing. m_form also holds
 * the event-code list, which showEventCodes redraws and countryChanged rebuilds.
 */
#include "gui/shell/event_details_screen.h"
#include "gui/masterpoints/mp_scale_screen.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "gui/interchange/hand_records_dialog.h"
#include "gui/players/club_lookup_dialog.h"
#include "gui/scoring/datum_screen.h"
#include "gui/scoring/prizes_screen.h"

#include "shell/helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// Used both as this screen's objectName and as the form name given to reportCommit when a save
// fails.
constexpr const char* kForm = "frmEventDetails";

// maxLength caps how many characters can be typed or set into the box.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// Items the Ecats organisers insist on are marked with a red asterisk.
QLabel* compulsory(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #c00000;"));
    return l;
}

// Explanatory text that wraps to the form's width instead of widening it.
QLabel* note(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Every text box goes through fromCore and toCore, so the record's strings and the widgets convert
// in one place.
void setText(QLineEdit* e, const std::string& cp1252) { e->setText(fromCore(cp1252)); }
std::string text(const QLineEdit* e) { return toCore(e->text()); }

} // namespace

EventDetailsScreen::EventDetailsScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    // The slot is fixed when the screen opens; ok() commits to this slot even if the store's
    // current record changes while the screen is up.
    m_slot = navigator.store().current();
    setWindowTitle(fromCore(navigator.store().eventHeader()));
    // Held in a member so clubLookup goes through it rather than building the dialog itself; it
    // runs the lookup dialog modally and returns its choice, which clubLookup treats as "nothing
    // chosen" when empty.
    chooseClub = [this](const std::vector<players::Club>& clubs) {
        ClubLookupDialog dialog(clubs, m_ui, this);
        dialog.exec();
        return dialog.chosen();
    };
    build();
    // build() must run first, because showForm writes into the widgets it creates; m_form is set
    // before showForm, whose showEventCodes reads m_form.
    m_form = shell::loadEventDetails(navigator.store().record(m_slot), m_slot, context());
    showForm(m_form);
    m_tabs->setCurrentIndex(0);
    resize(760, 560);
}

void EventDetailsScreen::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    // Typing starts in the first field of the first page.
    m_clubName->setFocus(Qt::OtherFocusReason);
}

shell::DetailsContext EventDetailsScreen::context() const
{
    // Today's date is taken each time a context is made, not once per screen.
    return shell::DetailsContext{m_nav.settings(), m_nav.state().dataGroup, m_nav.state().eventCodes,
                                 shell::today()};
}

void EventDetailsScreen::build()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabDetails"));

    // Club.
    auto* club = new QWidget;
    // The page widget has no parent until addTab takes it into the tab widget.
    auto* clubForm = new QFormLayout(club);
    m_clubName = lineEdit(club, "txtClubName", 30);
    m_clubNumber = lineEdit(club, "txtClubNumber", 8);
    m_country = namedComboBox(club, "cboCountry");
    for (const auto& c : shell::countryList())
        m_country->addItem(fromCore(c));
    m_contactName = lineEdit(club, "txtContactName", 30);
    m_contactPhone = lineEdit(club, "txtContactPhone", 30);
    m_contactEmail = lineEdit(club, "txtContactEmail", 60);
    m_webSite = lineEdit(club, "txtWebSite", 100);
    m_bwClub = lineEdit(club, "txtBridgeWebsClub", 30);
    m_bwCode = lineEdit(club, "txtBridgeWebsCode", 20);
    // Echo mode hides the stored password while it is shown or typed.
    m_bwCode->setEchoMode(QLineEdit::Password);
    clubForm->addRow(compulsory(club, QStringLiteral("Club Name*")), m_clubName);
    clubForm->addRow(QStringLiteral("Club Number"), m_clubNumber);
    clubForm->addRow(compulsory(club, QStringLiteral("Country (NBO)*")), m_country);
    clubForm->addRow(QStringLiteral("Contact Name"), m_contactName);
    clubForm->addRow(compulsory(club, QStringLiteral("Contact Phone*")), m_contactPhone);
    clubForm->addRow(QStringLiteral("Contact Email"), m_contactEmail);
    clubForm->addRow(QStringLiteral("Club Web Site"), m_webSite);
    clubForm->addRow(QStringLiteral("BridgeWebs Club Id"), m_bwClub);
    clubForm->addRow(QStringLiteral("BridgeWebs Password"), m_bwCode);
    auto* clubButtons = new QHBoxLayout;
    auto* store = namedButton(club, "cmdStoreDefaults", QStringLiteral("Store as Club Defaults"));
    auto* restore = namedButton(club, "cmdRestoreDefaults", QStringLiteral("Restore Club Defaults"));
    auto* lookup = namedButton(club, "cmdClubLookup", QStringLiteral("Club Lookup"));
    clubButtons->addWidget(store);
    clubButtons->addWidget(restore);
    clubButtons->addWidget(lookup);
    clubForm->addRow(clubButtons);
    clubForm->addRow(compulsory(club, QStringLiteral("Asterisked Red Items compulsory for Ecats Sims")));
    m_tabs->addTab(club, QStringLiteral("Club"));

    // Event.
    auto* event = new QWidget;
    auto* eventForm = new QFormLayout(event);
    m_eventName = lineEdit(event, "txtEventName", 30);
    m_day = namedComboBox(event, "cboDay");
    // Items are "01" to "31", so item index = day - 1; showForm and form() convert with -1 and +1
    // (day 7 is index 6, shown as "07").
    for (int d = 1; d <= 31; ++d)
        m_day->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    m_month = namedComboBox(event, "cboMonth");
    // Month names come from shell::shMonth; as with days, the index is month - 1.
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(fromCore(shell::shMonth(m)));
    // Left empty here; showForm fills it from the form's own list of years each time.
    m_year = namedComboBox(event, "cboYear");
    auto* date = new QHBoxLayout;
    date->addWidget(m_day);
    date->addWidget(m_month);
    date->addWidget(m_year);
    date->addStretch();
    m_session = namedComboBox(event, "cboSession");
    // Item 0 is the multi-session entry and item s is session s, so form() stores the list
    // position, not a session number.
    m_session->addItem(QString::fromLatin1(shell::kSessionMulti));
    for (int s = 1; s <= shell::kMaxSessions; ++s)
        m_session->addItem(QString::number(s));
    m_session->setMaximumWidth(100);
    m_section = lineEdit(event, "txtSection", 30);
    m_director = lineEdit(event, "txtDirector", 30);
    m_scorer = lineEdit(event, "txtScorer", 30);
    m_eventCodeLabel = new QLabel(event);
    m_eventCodeLabel->setObjectName(QStringLiteral("lblEventCode"));
    // Filled only by showEventCodes, from m_form's list and position.
    m_eventCode = namedComboBox(event, "cboEventCode");
    m_ecats = lineEdit(event, "txtEcatsSession", 4);
    m_ecats->setMaximumWidth(80);
    eventForm->addRow(QStringLiteral("Event Name"), m_eventName);
    eventForm->addRow(QStringLiteral("Date of Event"), date);
    eventForm->addRow(QStringLiteral("Session"), m_session);
    eventForm->addRow(QStringLiteral("Section"), m_section);
    eventForm->addRow(QStringLiteral("Director"), m_director);
    eventForm->addRow(QStringLiteral("Scorer"), m_scorer);
    eventForm->addRow(m_eventCodeLabel, m_eventCode);
    eventForm->addRow(compulsory(event, QStringLiteral("ECATS 4-Digit Session Number*")), m_ecats);
    m_tabs->addTab(event, QStringLiteral("Event"));

    // Scoring.
    auto* scoring = new QWidget;
    auto* scoringForm = new QFormLayout(scoring);
    m_scoring = namedComboBox(scoring, "cboScoring");
    m_drops = namedComboBox(scoring, "cboButlerDrops");
    for (const auto& d : shell::butlerDropsList())
        m_drops->addItem(fromCore(d));
    m_maxCap = lineEdit(scoring, "txtMaxCap", 3);
    m_minCap = lineEdit(scoring, "txtMinCap", 4);
    m_maxCap->setMaximumWidth(80);
    m_minCap->setMaximumWidth(80);
    m_simpleMPs = new QCheckBox(QStringLiteral("Simple Matchpoints (NOT Neuberg)"), scoring);
    m_simpleMPs->setObjectName(QStringLiteral("chkSimpleMPs"));
    m_fixedDatum = new QCheckBox(QStringLiteral("Preset Butler Datums"), scoring);
    m_fixedDatum->setObjectName(QStringLiteral("chkFixedDatum"));
    m_twoWinners = new QCheckBox(QStringLiteral("MultiSection Mitchell"), scoring);
    m_twoWinners->setObjectName(QStringLiteral("chkTwoWinners"));
    m_inSection = new QCheckBox(QStringLiteral("\"In Section\" Scoring"), scoring);
    m_inSection->setObjectName(QStringLiteral("chkInSection"));
    auto* datums = namedButton(scoring, "cmdFixedDatums", QStringLiteral("Set Fixed Butler Datums"));
    scoringForm->addRow(QStringLiteral("Scoring"), m_scoring);
    scoringForm->addRow(note(scoring, QStringLiteral("Butler/Cross-Imps factored for number of boards played")));
    scoringForm->addRow(QStringLiteral("Butler Drops"), m_drops);
    scoringForm->addRow(note(scoring, QStringLiteral("It is recommended you drop 1 score at each end for boards with "
                                                     "up to 10 results, 2 up to 25 results and 3 from each end for "
                                                     "more")));
    auto* caps = new QHBoxLayout;
    caps->addWidget(new QLabel(QStringLiteral("Max Cap"), scoring));
    caps->addWidget(m_maxCap);
    caps->addSpacing(16);
    caps->addWidget(new QLabel(QStringLiteral("Min Cap"), scoring));
    caps->addWidget(m_minCap);
    caps->addStretch();
    scoringForm->addRow(caps);
    scoringForm->addRow(note(scoring, QStringLiteral("0=Unused. Capping applies to Butler/XImps Scoring. The Caps are "
                                                     "the Max and Min Imps values attainable in a single match.")));
    scoringForm->addRow(m_simpleMPs);
    auto* datumRow = new QHBoxLayout;
    datumRow->addWidget(m_fixedDatum);
    datumRow->addWidget(datums);
    datumRow->addStretch();
    scoringForm->addRow(datumRow);
    scoringForm->addRow(m_twoWinners);
    scoringForm->addRow(note(scoring, QStringLiteral("MultiSections are normally one winner events. Set this to "
                                                     "combine two Mitchells (playing the same boards) to produce "
                                                     "separate NS and EW winners")));
    scoringForm->addRow(m_inSection);
    m_tabs->addTab(scoring, QStringLiteral("Scoring"));

    auto* bottom = new QHBoxLayout;
    auto* masterpoints = namedButton(this, "cmdMasterpoints", QStringLiteral("Masterpoints"));
    auto* prizes = namedButton(this, "cmdPrizes", QStringLiteral("Set Prizes"));
    auto* deal = namedButton(this, "cmdImportDeal", QStringLiteral("Import Deal"));
    auto* okButton = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancelButton = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    bottom->addWidget(masterpoints);
    bottom->addWidget(prizes);
    bottom->addWidget(deal);
    bottom->addStretch();
    bottom->addWidget(okButton);
    bottom->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);

    connect(m_country, &QComboBox::currentIndexChanged, this, &EventDetailsScreen::countryChanged);
    connect(okButton, &QPushButton::clicked, this, &EventDetailsScreen::ok);
    connect(cancelButton, &QPushButton::clicked, this, &EventDetailsScreen::cancel);
    connect(store, &QPushButton::clicked, this, &EventDetailsScreen::storeClubDefaults);
    connect(restore, &QPushButton::clicked, this, &EventDetailsScreen::restoreClubDefaults);
    connect(lookup, &QPushButton::clicked, this, &EventDetailsScreen::clubLookup);
    // Opened without blocking, parented to this screen.
    connect(masterpoints, &QPushButton::clicked, this, [this] { (new MpScaleScreen(m_nav, this))->show(); });
    connect(deal, &QPushButton::clicked, this, &EventDetailsScreen::openDeals);
    // Accepting the datum screen also ticks the preset-datum option, so setting datums there
    // switches them on here.
    connect(datums, &QPushButton::clicked, this, [this] {
        auto* screen = new DatumScreen(m_nav, this);
        connect(screen, &QDialog::accepted, this, [this] { m_fixedDatum->setChecked(true); });
        screen->open();
    });
    connect(prizes, &QPushButton::clicked, this, [this] { (new PrizesScreen(m_nav, this))->show(); });
    // Enter in a text box moves on to the next field.
    for (auto* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
}

bool EventDetailsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in a line edit moves focus onward and is consumed, so it reaches neither the box
        // nor a button; other events go on to Screen::eventFilter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void EventDetailsScreen::showForm(const shell::EventDetailsForm& f)
{
    // setCurrentText on the country box emits currentIndexChanged; the flag keeps countryChanged
    // from rebuilding m_form's codes in the middle of a fill.
    m_filling = true;
    setText(m_clubName, f.clubName);
    setText(m_clubNumber, f.clubNumber);
    m_country->setCurrentText(fromCore(f.country));
    setText(m_contactName, f.contactName);
    setText(m_contactPhone, f.contactPhone);
    setText(m_contactEmail, f.contactEmail);
    setText(m_webSite, f.webSite);
    setText(m_bwClub, f.bridgeWebsClub);
    setText(m_bwCode, f.bridgeWebsCode);

    setText(m_eventName, f.eventName);
    // The stored day and month are 1-based; a 0 would give index -1 and leave the box blank.
    m_day->setCurrentIndex(f.day - 1);
    m_month->setCurrentIndex(f.month - 1);
    // The year list belongs to the form, so it is rebuilt on every fill before the stored year is
    // selected by its text.
    m_year->clear();
    for (int y : f.years)
        m_year->addItem(QString::number(y));
    m_year->setCurrentText(QString::number(f.year));
    m_session->setCurrentIndex(f.sessionPosition);
    m_session->setEnabled(f.sessionEnabled);
    setText(m_section, f.sectionName);
    setText(m_director, f.director);
    setText(m_scorer, f.scorer);
    // Reads m_form, not f, so callers that pass another form (restoreClubDefaults) must copy the
    // code fields into m_form first.
    showEventCodes();
    setText(m_ecats, f.ecatsSession);

    m_scoring->clear();
    for (const auto& s : f.scoringMethods)
        m_scoring->addItem(fromCore(s));
    m_scoring->setCurrentIndex(f.scoringPosition);
    m_drops->setCurrentIndex(f.butlerDrops);
    setText(m_maxCap, f.maxCap);
    setText(m_minCap, f.minCap);
    m_simpleMPs->setChecked(f.simpleMPs);
    m_fixedDatum->setChecked(f.fixedDatum);
    m_twoWinners->setChecked(f.twoWinners);
    m_inSection->setChecked(f.inSection);
    m_filling = false;
}

void EventDetailsScreen::showEventCodes()
{
    m_eventCodeLabel->setText(fromCore(m_form.eventCodeLabel));
    m_eventCode->clear();
    for (const auto& c : m_form.eventCodes)
        m_eventCode->addItem(fromCore(c));
    m_eventCode->setCurrentIndex(m_form.eventCodePosition);
}

void EventDetailsScreen::clubLookup()
{
    // An empty result means the chosen country has no club list, and the lookup stops before any
    // fetch.
    const auto country = players::clubsCountry(toCore(m_country->currentText()));
    if (!country) {
        m_ui.inform("Lookup only available if Country = England, Scotland or Wales!");
        return;
    }
    auto http = m_nav.makeHttp();
    // A failed load is reported with the club file's name and its error message, and the form is
    // left as it was.
    auto clubs = players::loadClubs(http.get(), m_nav.settings(), *country, m_nav.state().sharedDataFolder);
    if (!clubs) {
        m_ui.warn(players::clubsFileName(*country) + ": " + clubs.error().message);
        return;
    }
    const auto club = chooseClub(*clubs);
    if (!club)
        return;
    // Only the name and number are replaced; contacts and the other fields keep what was typed.
    m_clubName->setText(fromCore(club->name));
    m_clubNumber->setText(fromCore(club->number));
    // The Scottish code list is filtered by the club's name.
    if (*country == players::ClubsCountry::Scotland)
        countryChanged();
}

void EventDetailsScreen::countryChanged()
{
    // Ignored while showForm is filling the widgets, see m_filling.
    if (m_filling)
        return;
    // loadEventCode rebuilds the code list from the country and club name, so both are copied into
    // m_form from the widgets first; the other m_form fields may be stale, but form() overwrites
    // them.
    m_form.country = toCore(m_country->currentText());
    m_form.clubName = text(m_clubName);
    shell::loadEventCode(m_form, m_nav.state().eventCodes);
    showEventCodes();
}

shell::EventDetailsForm EventDetailsScreen::form() const
{
    // Starting from m_form keeps the fields that have no widget, such as the year, scoring-method
    // and event-code lists, the code label and sbuPositions.
    shell::EventDetailsForm f = m_form;
    f.clubName = text(m_clubName);
    f.clubNumber = text(m_clubNumber);
    f.country = toCore(m_country->currentText());
    f.contactName = text(m_contactName);
    f.contactPhone = text(m_contactPhone);
    f.contactEmail = text(m_contactEmail);
    f.webSite = text(m_webSite);
    f.bridgeWebsClub = text(m_bwClub);
    f.bridgeWebsCode = text(m_bwCode);
    f.day = m_day->currentIndex() + 1;
    f.month = m_month->currentIndex() + 1;
    // An empty or non-numeric year converts to 0.
    f.year = m_year->currentText().toInt();
    f.sessionPosition = m_session->currentIndex();
    f.eventName = text(m_eventName);
    f.sectionName = text(m_section);
    f.director = text(m_director);
    f.scorer = text(m_scorer);
    // An empty combo reports index -1, which is stored as 0; the drops box is treated the same
    // way.
    f.eventCodePosition = std::max(0, m_eventCode->currentIndex());
    f.ecatsSession = text(m_ecats);
    f.scoringPosition = m_scoring->currentIndex();
    f.butlerDrops = std::max(0, m_drops->currentIndex());
    f.maxCap = text(m_maxCap);
    f.minCap = text(m_minCap);
    f.simpleMPs = m_simpleMPs->isChecked();
    f.fixedDatum = m_fixedDatum->isChecked();
    f.twoWinners = m_twoWinners->isChecked();
    f.inSection = m_inSection->isChecked();
    return f;
}

void EventDetailsScreen::ok()
{
    auto& store = m_nav.store();
    auto& settings = m_nav.settings();
    const auto f = form();
    // On failure the error is reported and the screen stays open with everything typed still in
    // place; defaults are stored only after a successful commit.
    auto saved = shell::commitEventDetails(store, f, m_slot, settings, m_nav.state().eventCodes);
    if (!saved) {
        reportCommit(m_ui, saved.error(), "cmdOK_Click", kForm);
        return;
    }
    shell::storeDefaults(f, settings, m_nav.state().dataGroup, "Event Details");
    m_nav.showEventMenu();
}

void EventDetailsScreen::cancel()
{
    // Nothing was copied into the record: it stays as it was opened.
    m_nav.showEventMenu();
}

void EventDetailsScreen::storeClubDefaults()
{
    if (!m_ui.confirm("Confirm you wish to store these as the Normal default Club/Event Details?"))
        return;
    const auto f = form();
    // The same form is saved under two groups: the defaults for new event details and the club
    // defaults that restoreClubDefaults reads.
    shell::storeDefaults(f, m_nav.settings(), m_nav.state().dataGroup, "Event Details");
    shell::storeDefaults(f, m_nav.settings(), m_nav.state().dataGroup, "Club Defaults");
}

void EventDetailsScreen::restoreClubDefaults()
{
    if (!m_ui.confirm("Confirm you wish to restore Club Defaults?"))
        return;
    auto f = form();
    // restoreClubDefaults changes f, including its code list; those code fields go into m_form
    // because showEventCodes reads m_form, while the rest of m_form is only caught up by form()
    // later.
    shell::restoreClubDefaults(f, m_nav.settings(), m_nav.state().dataGroup, m_nav.state().eventCodes);
    m_form.eventCodes = f.eventCodes;
    m_form.eventCodeLabel = f.eventCodeLabel;
    m_form.sbuPositions = f.sbuPositions;
    m_form.eventCodePosition = f.eventCodePosition;
    showForm(f);
}

void EventDetailsScreen::openDeals()
{
    // Over this screen, which keeps what has been typed on it; the dialog saves
    // only the deal names.
    auto* dialog = new HandRecordsDialog(m_nav, this);
    // The dialog deletes itself when closed, and open() makes it window-modal without blocking
    // this call.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace dormica::gui
