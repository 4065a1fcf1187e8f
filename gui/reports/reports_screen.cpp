/*
 * Builds the Print Menu screen: a report kind, an output with session, section, board range and
 * pair, and each kind's group of option boxes, of which `chooseKind` shows only the groups that
 * kind uses. `display` gathers these choices into a `RouteRequest` and passes `routeReport` a
 * callback to `writeReport`. That callback builds the chosen report from the opened `ReportEvent`
 * and writes it to the job's file. Option states live in two places: the boxes listed in `kSaved`
 * go to the settings, and the rest stay in a process-wide `RunChoices`. `saveOptions` runs before
 * each report and before leaving for another screen, and `restoreOptions` reads both back when the
 * screen is built. `leave` also stores the typed ranks note with the current event.
 */
#include "gui/reports/reports_screen.h"

#include "gui/reports/desktop_destination.h"
#include "gui/reports/report_browser.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "masterpoints/mp_ranks.h"
#include "players/name_resolver.h"
#include "platform/files.h"
#include "reports/frequency_report.h"
#include "reports/lineup_report.h"
#include "reports/movement_report.h"
#include "reports/ranks_report.h"
#include "reports/tickets_report.h"
#include "reports/report_files.h"
#include "reports/scorecards_report.h"
#include "reports/travellers_report.h"
#include "shell/pair_map.h"
#include "shell/helpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// Section of the KX settings group that holds the saved boxes' states.
constexpr const char* kResults = "Results";

// Check boxes whose state is kept in the settings ("KX"/"Results", key = the box's name).
struct Saved {
    const char* name;
    // Used when the settings hold no value for this box yet; every listed box starts unticked.
    int byDefault;
};
constexpr Saved kSaved[] = {
    {"chkRKHandicaps", 0},        {"chkRKMasterpoints", 0}, {"chkRKRoundMatchScores", 0}, {"chkRKNBONumbers", 0},
    {"chkRKPairMatchScores", 0},  {"chkRKPrizes", 0},       {"chkRKSection", 0},          {"chkRKWinDraw", 0},
    {"chkSCCondensed", 0},        {"chkSCExpanded", 0},     {"chkTRExpanded", 0},         {"chkTRGroupSections", 0},
    {"chkTRHandRecords", 0},      {"chkTROppNames", 0},     {"chkTRPlayOrder", 0},        {"chkTRSuitOrder", 0},
    {"chkCPTravellers", 0},       {"chkCPMatchpoints", 0},  {"chkFRHandRecords", 0},
};

// Choices that last only while the program runs.
struct RunChoices {
    // Looked up by its exact text in the Print To combo; if no caption matches, `restoreOptions`
    // falls back to the first entry.
    QString printTo = QStringLiteral("Notepad ");
    bool ranksExcAdjust = false;
    bool cardsExcAdjust = false;
    bool stratDetail = false;
    bool drawSlips = false;
    int section = 0;
};
RunChoices& runChoices()
{
    static RunChoices choices;
    return choices;
}

QStringList printToChoices()
{
    QStringList list;
    // `display` turns the chosen caption back into a destination with `printToFromCaption`, so
    // these captions are the combo's only entries.
    for (const auto& caption : reports::printToCaptions())
        list << QString::fromLatin1(caption);
    return list;
}

} // namespace

ReportsScreen::ReportsScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmReports"));
    setWindowTitle(fromCore(navigator.store().eventHeader()));
    // Names print as the player database resolves them, when the data folder has one (as on the command line).
    const bool players = std::filesystem::exists(navigator.state().playerDatabase);
    if (auto ev = reports::ReportEvent::open(navigator.store(), players ? &navigator.nameResolver() : nullptr))
        m_event.emplace(std::move(*ev));
    const auto& rec = navigator.store().currentRecord();

    auto* layout = new QGridLayout(this);
    auto* caption = new QLabel(QStringLiteral("Print Menu"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption, 0, 0, 1, 3);

    // Which report.
    auto* kinds = new QGroupBox(QStringLiteral("Report"), this);
    auto* kindLayout = new QVBoxLayout(kinds);
    m_ranks = new QRadioButton(QStringLiteral("Ranks"), kinds);
    m_ranks->setObjectName(QStringLiteral("optRanks"));
    m_travellers = new QRadioButton(QStringLiteral("Travellers"), kinds);
    m_travellers->setObjectName(QStringLiteral("optTravellers"));
    m_scorecards = new QRadioButton(QStringLiteral("Scorecards"), kinds);
    m_scorecards->setObjectName(QStringLiteral("optScorecards"));
    m_clubPrint = new QRadioButton(QStringLiteral("Club Print"), kinds);
    m_clubPrint->setObjectName(QStringLiteral("optClubPrint"));
    m_kindButtons = {{Kind::Ranks, m_ranks}, {Kind::Travellers, m_travellers}, {Kind::Scorecards, m_scorecards}};
    struct More {
        Kind kind;
        const char* name;
        const char* caption;
    };
    for (const More& k : {More{Kind::Matchpoints, "optMatchpoints", "Matchpoints"},
                          More{Kind::Frequencies, "optFrequencies", "Frequencies"},
                          More{Kind::StartLineup, "optStartLineup", "Start Lineup"},
                          More{Kind::Ticket, "optTicket", "Ticket"}, More{Kind::Movement, "optMovement", "Movement "},
                          More{Kind::History, "optHistory", "History"}}) {
        auto* b = new QRadioButton(QString::fromLatin1(k.caption), kinds);
        b->setObjectName(QString::fromLatin1(k.name));
        m_kindButtons[k.kind] = b;
    }
    m_kindButtons[Kind::ClubPrint] = m_clubPrint;
    for (const auto& [kind, b] : m_kindButtons)
        kindLayout->addWidget(b);
    kindLayout->addStretch(1);
    layout->addWidget(kinds, 1, 0);

    // Where it goes, and for which session and section.
    auto* where = new QGroupBox(QStringLiteral("Output"), this);
    auto* whereLayout = new QGridLayout(where);
    m_printTo = namedComboBox(where, "cboPrintTo");
    m_printTo->addItems(printToChoices());
    m_session = namedComboBox(where, "cboSession");
    m_section = namedComboBox(where, "cboSection");
    whereLayout->addWidget(new QLabel(QStringLiteral("Print To"), where), 0, 0);
    whereLayout->addWidget(m_printTo, 0, 1);
    whereLayout->addWidget(new QLabel(QStringLiteral("Session"), where), 1, 0);
    whereLayout->addWidget(m_session, 1, 1);
    whereLayout->addWidget(new QLabel(QStringLiteral("Section"), where), 2, 0);
    whereLayout->addWidget(m_section, 2, 1);
    m_boardsBox = new QWidget(where);
    auto* boards = new QHBoxLayout(m_boardsBox);
    boards->setContentsMargins(0, 0, 0, 0);
    m_fromBoard = namedComboBox(m_boardsBox, "cboFromBoard");
    m_toBoard = namedComboBox(m_boardsBox, "cboToBoard");
    m_fromBoard->addItem(QStringLiteral("All"));
    // "From Board" has "All" at index 0, so board b sits at index b. "To Board" starts at board 1,
    // so board b sits at index b − 1, and `boardRange` adds 1 back.
    for (int b = 1; b <= 60; ++b) {
        m_fromBoard->addItem(QString::number(b));
        m_toBoard->addItem(QString::number(b));
    }
    // Index 59 is board 60, the last one listed.
    m_toBoard->setCurrentIndex(59);
    boards->addWidget(new QLabel(QStringLiteral("From Board"), m_boardsBox));
    boards->addWidget(m_fromBoard);
    boards->addWidget(new QLabel(QStringLiteral("To Board"), m_boardsBox));
    boards->addWidget(m_toBoard);
    whereLayout->addWidget(m_boardsBox, 3, 0, 1, 2);
    m_pairBox = new QWidget(where);
    auto* pairRow = new QHBoxLayout(m_pairBox);
    pairRow->setContentsMargins(0, 0, 0, 0);
    m_pair = namedComboBox(m_pairBox, "cboPair");
    pairRow->addWidget(new QLabel(QStringLiteral("Pair"), m_pairBox));
    pairRow->addWidget(m_pair, 1);
    whereLayout->addWidget(m_pairBox, 4, 0, 1, 2);
    whereLayout->setRowStretch(5, 1);
    layout->addWidget(where, 1, 1);

    // The options of each kind; only the chosen kind's are shown.
    auto* options = new QWidget(this);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    const auto method = rec.method();
    const bool multi = rec.isMultiSession();

    m_ranksBox = optionBox(QStringLiteral("Ranks"), options,
                           {{"chkRKExcAdjust", "Ranks / Exclude Adjusts"},
                            {"chkRKFirstNames", "Ranks / First Names only"},
                            {"chkRKNBONumbers", "Ranks + NBO Numbers"},
                            {"chkRKPairOrder", "Ranks / Pair Order"},
                            {"chkRKPrizes", "Ranks + Prizes/Qualifiers"},
                            {"chkRKSection", "Ranks + Section"},
                            {"chkRKHandicaps", "Ranks + Handicaps"},
                            {"chkRKPairMatchScores", "Ranks + MatchScores by Pair "},
                            {"chkRKRoundMatchScores", "Ranks + MatchScores by Round (per Session)"},
                            {"chkRKWinDraw", "Ranks + Win/Draws"},
                            {"chkRKSessionTotals", "Ranks + Session Totals"},
                            {"chkRKStratDetail", "Ranks + Stratified Awards"},
                            {"chkRKMasterpoints", "Ranks + Masterpoints"}});
    // `optionBox` gives each group a QVBoxLayout, so the cast matches what it built.
    auto* rk = static_cast<QVBoxLayout*>(m_ranksBox->layout());
    auto* boxes = new QGridLayout;
    m_category = new QLineEdit(m_ranksBox);
    m_category->setObjectName(QStringLiteral("txtCategory"));
    m_category->setMaxLength(4);
    m_note = new QLineEdit(fromCore(rec.note.trimmed()), m_ranksBox);
    m_note->setObjectName(QStringLiteral("txtRanksNote"));
    m_note->setMaxLength(54);
    boxes->addWidget(new QLabel(QStringLiteral("Category"), m_ranksBox), 0, 0);
    boxes->addWidget(m_category, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Ranks Note"), m_ranksBox), 1, 0);
    boxes->addWidget(m_note, 1, 1);
    rk->addLayout(boxes);
    // Options that mean nothing for this event are not offered (and not used).
    // Ranking by handicap is not built yet: the box stays hidden until it is.
    m_options["chkRKHandicaps"]->setVisible(false);
    // Match scores and wins/draws exist only where boards are scored in IMPs.
    for (const char* name : {"chkRKPairMatchScores", "chkRKRoundMatchScores", "chkRKWinDraw"})
        m_options[name]->setVisible(shell::isImpMethod(method));
    m_options["chkRKSessionTotals"]->setVisible(multi);
    m_options["chkRKStratDetail"]->setVisible(rec.stratified != 0);
    // The caption names the scale the awards come from.
    m_options["chkRKMasterpoints"]->setText(fromCore(reports::masterpointsCaption(rec)));
    optionsLayout->addWidget(m_ranksBox);

    m_travellersBox = optionBox(QStringLiteral("Travellers"), options,
                                {{"chkTRExpanded", "Travellers + Contracts Info"},
                                 {"chkTROppNames", "Travellers + Opp Names"},
                                 {"chkTRSuitOrder", "Travellers / Suit-Declarer Order "},
                                 {"chkTRPlayOrder", "Travellers / Play Order "},
                                 {"chkTRHandRecords", "Travellers + Hand Records"},
                                 {"chkTRGroupSections", "Travellers / Group Sections"}});
    optionsLayout->addWidget(m_travellersBox);
    m_cardsBox = optionBox(QStringLiteral("Scorecards"), options,
                           {{"chkSCExpanded", "Scorecards Expanded"},
                            {"chkSCCondensed", "Scorecards Condensed"},
                            {"chkSCExcAdjust", "Scorecards / Exclude Adjusts"}});
    optionsLayout->addWidget(m_cardsBox);
    m_matchpointsBox = optionBox(QStringLiteral("Matchpoints"), options,
                                 {{"chkMPRounds", "Matchpoints Round by Round "},
                                  {"chkMPBoards", "Matchpoints Board by Board"},
                                  {"chkMPPairs", "Matchpoints Pair by Pair "}});
    optionsLayout->addWidget(m_matchpointsBox);
    m_frequenciesBox =
        optionBox(QStringLiteral("Frequencies"), options, {{"chkFRHandRecords", "Frequencies + Hand Records"}});
    optionsLayout->addWidget(m_frequenciesBox);
    m_lineupBox = optionBox(QStringLiteral("Start Lineup"), options, {{"chkDrawSlips", "Draw Slips"}});
    optionsLayout->addWidget(m_lineupBox);
    // Ranking by handicap is not built yet, so the tickets offer only the vouchers.
    m_ticketBox = optionBox(QStringLiteral("Ticket"), options, {{"chkTravenor", "Travenor Vouchers"}});
    optionsLayout->addWidget(m_ticketBox);
    m_historyBox = new QGroupBox(QStringLiteral("History"), options);
    auto* historyRow = new QHBoxLayout(m_historyBox);
    m_playerName = new QLineEdit(m_historyBox);
    m_playerName->setObjectName(QStringLiteral("txtFindPlayer"));
    m_findPlayer = namedButton(m_historyBox, "cmdFindPlayer", QStringLiteral("Find Player"));
    historyRow->addWidget(m_playerName, 1);
    historyRow->addWidget(m_findPlayer);
    optionsLayout->addWidget(m_historyBox);
    connect(m_findPlayer, &QPushButton::clicked, this, &ReportsScreen::findPlayer);
    // Club print: the ranks, the matchpoint tables and the travellers when
    // ticked, then the score cards.
    m_clubBox = optionBox(QStringLiteral("Club Print"), options,
                          {{"chkCPMatchpoints", "Club Print + Matchpoints"}, {"chkCPTravellers", "Club Print + Travellers"}});
    optionsLayout->addWidget(m_clubBox);
    connect(m_options["chkCPTravellers"], &QCheckBox::toggled, this, [this] { chooseKind(m_kind); });
    connect(m_options["chkCPMatchpoints"], &QCheckBox::toggled, this, [this] { chooseKind(m_kind); });
    optionsLayout->addStretch(1);
    layout->addWidget(options, 1, 2, 2, 1);

    auto* buttons = new QHBoxLayout;
    m_display = namedButton(this, "cmdDisplay", QStringLiteral("Display On Screen"));
    m_print = namedButton(this, "cmdPrint", QStringLiteral("Send To Printer"));
    m_preview = namedButton(this, "cmdPreview", QStringLiteral("Printer Preview"));
    m_scroll = namedButton(this, "cmdScroll", QStringLiteral("Scroll Report"));
    auto* back = namedButton(this, "cmdReturn", QStringLiteral("Return"));
    auto* internet = namedButton(this, "cmdInternet", QStringLiteral("Internet Functions"));
    auto* printerSettings = namedButton(this, "cmdPrinterSettings", QStringLiteral("Printer Settings"));
    for (auto* b : {m_display, m_print, m_preview, m_scroll})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(printerSettings);
    buttons->addWidget(internet);
    buttons->addWidget(back);
    layout->addLayout(buttons, 3, 0, 1, 3);
    layout->setRowStretch(2, 1);

    // Sessions: "All" and each session of a multi-session event, else the event's own.
    if (multi) {
        m_session->addItem(QStringLiteral("All"));
        for (int s = 1; s <= rec.highSessNo; ++s)
            m_session->addItem(QString::number(s));
    } else {
        m_session->addItem(QString::number(rec.sessionNo));
    }
    // Sections are filled before pairs because `fillPairs` reads the section combo. The change
    // signals are connected only afterwards, so the first fill does not fire them.
    restoreOptions();
    fillSections();
    fillPairs();
    connect(m_session, &QComboBox::currentIndexChanged, this, [this] {
        fillSections();
        fillPairs();
    });
    connect(m_section, &QComboBox::currentIndexChanged, this, [this] { fillPairs(); });
    for (const auto& [kind, b] : m_kindButtons)
        connect(b, &QRadioButton::toggled, this, [this, kind = kind](bool on) {
            if (on)
                chooseKind(kind);
        });
    connect(m_display, &QPushButton::clicked, this, [this] { display(reports::RouteFlag::Display); });
    connect(m_print, &QPushButton::clicked, this, [this] { display(reports::RouteFlag::LinePrint); });
    connect(m_preview, &QPushButton::clicked, this, [this] { display(reports::RouteFlag::Preview); });
    connect(m_scroll, &QPushButton::clicked, this, [this] { display(reports::RouteFlag::Scroll); });
    connect(back, &QPushButton::clicked, this, &ReportsScreen::leave);
    connect(internet, &QPushButton::clicked, this, [this] {
        // Saved first so the choices are back when this screen is built again.
        saveOptions();
        m_nav.showInternet();
    });
    connect(printerSettings, &QPushButton::clicked, this, [this] {
        saveOptions();
        m_nav.showPrinterSettings();
    });
    // `display` and `findPlayer` use this desktop destination unless `m_destination` is set.
    m_desktop = std::make_unique<DesktopDestination>(navigator);
    // Ticking Ranks fires its `toggled` handler; the direct call then sets the visible groups for
    // Ranks either way.
    m_ranks->setChecked(true);
    chooseKind(Kind::Ranks);
    resize(900, 620);
}

ReportsScreen::~ReportsScreen() = default;

void ReportsScreen::setOpener(std::function<bool(const std::filesystem::path&)> opener)
{
    m_desktop->opener = std::move(opener);
}

// The caption is read as Latin-1 text. The box's name is both its object name and its key in
// `m_options`, which `kSaved`, `checked` and the option builders all look up.
QWidget* ReportsScreen::optionBox(const QString& title, QWidget* parent, std::initializer_list<OptionSpec> options)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    for (const auto& o : options) {
        auto* box = new QCheckBox(QString::fromLatin1(o.caption), group);
        box->setObjectName(QString::fromLatin1(o.name));
        m_options[o.name] = box;
        layout->addWidget(box);
    }
    return group;
}

bool ReportsScreen::checked(const char* name) const
{
    const auto it = m_options.find(name);
    // False for a name not in `m_options`, and for a box that was itself hidden. The test is
    // visibility within its own group, so a ticked box in a hidden group still counts. Club Print
    // relies on this to read the Ranks and Scorecards options.
    return it != m_options.end() && it->second->isVisibleTo(it->second->parentWidget()) && it->second->isChecked();
}

void ReportsScreen::chooseKind(Kind kind)
{
    m_kind = kind;
    const bool club = kind == Kind::ClubPrint;
    m_ranksBox->setVisible(kind == Kind::Ranks || club);
    // In Club Print the Travellers and Matchpoints groups follow their "Club Print +" boxes, which
    // re-run this method when toggled.
    m_travellersBox->setVisible(kind == Kind::Travellers || (club && m_options["chkCPTravellers"]->isChecked()));
    m_cardsBox->setVisible(kind == Kind::Scorecards || club);
    m_clubBox->setVisible(club);
    m_matchpointsBox->setVisible(kind == Kind::Matchpoints || (club && m_options["chkCPMatchpoints"]->isChecked()));
    m_frequenciesBox->setVisible(kind == Kind::Frequencies);
    m_lineupBox->setVisible(kind == Kind::StartLineup);
    m_ticketBox->setVisible(kind == Kind::Ticket);
    m_historyBox->setVisible(kind == Kind::History);
    // The board range is shown only for the kinds whose options go through `boardRange`, plus Club
    // Print.
    m_boardsBox->setVisible(kind == Kind::Travellers || kind == Kind::Scorecards || kind == Kind::Matchpoints ||
                            kind == Kind::Frequencies || club);
    m_pairBox->setVisible(kind == Kind::Scorecards);
}

void ReportsScreen::fillSections()
{
    // On a refill the current position is kept. On the first fill the combo is empty, so the
    // section chosen earlier in this run is used; a position past the new list (3 when only "All"
    // and two sections exist) falls back to 0, "All".
    const int keep = m_section->count() ? m_section->currentIndex() : runChoices().section;
    // Blocked so that clearing and refilling does not call `fillPairs` against a half-built list.
    m_section->blockSignals(true);
    m_section->clear();
    m_section->addItem(QStringLiteral("All"));
    if (m_event) {
        const int session = m_event->multiSession() ? m_session->currentIndex() : 0;
        // "All" sessions (index 0) of a multi-session event lists the sections of session 1.
        for (const auto& s : m_event->sections(session == 0 && m_event->multiSession() ? 1 : session))
            m_section->addItem(fromCore(s.name));
    }
    m_section->setCurrentIndex(keep >= 0 && keep < m_section->count() ? keep : 0);
    m_section->blockSignals(false);
}

void ReportsScreen::fillPairs()
{
    m_pair->clear();
    // Each entry's data is the overall pair number, which `cardsOptions` sends; "All" carries 0.
    m_pair->addItem(QStringLiteral("All"), 0);
    if (!m_event)
        return;
    // "All" sessions again falls back to session 1.
    const int session = m_event->multiSession() ? std::max(1, m_session->currentIndex()) : 0;
    const int wanted = m_section->currentIndex();
    for (const auto& s : m_event->sections(session)) {
        // Section position k in the combo selects the section whose `index` is k; 0 ("All") keeps
        // every section.
        if (wanted > 0 && s.index != wanted)
            continue;
        const auto& rec = *s.rec;
        for (int p = 1; p <= rec.numPairs; ++p) {
            const int overall = m_event->overallPair(s, p);
            // A pair without an overall number gets no entry.
            if (overall == 0)
                continue;
            QString label = QString::number(shell::pairLabelOf(rec, p)) + fromCore(std::string(shell::pairLineOf(rec, p)));
            // The section name is put in front only when it is not empty and the session has more
            // than one section.
            if (s.name.size() && m_event->sections(session).size() > 1)
                label = fromCore(s.name) + QLatin1Char(' ') + label;
            m_pair->addItem(label + QLatin1Char(' ') + fromCore(reports::pairNames(s, p)), overall);
        }
    }
}

void ReportsScreen::restoreOptions()
{
    auto& settings = m_nav.settings();
    // Each box in `kSaved` takes its stored flag, or its default when none is stored.
    for (const auto& s : kSaved)
        m_options[s.name]->setChecked(settings.getFlag(shell::kGroupKX, kResults, s.name, s.byDefault != 0));
    const auto& run = runChoices();
    m_options["chkRKExcAdjust"]->setChecked(run.ranksExcAdjust);
    m_options["chkSCExcAdjust"]->setChecked(run.cardsExcAdjust);
    m_options["chkRKStratDetail"]->setChecked(run.stratDetail);
    m_options["chkDrawSlips"]->setChecked(run.drawSlips);
    // Unlike the other choices, the section is not set here but by the first `fillSections`.
    const int at = m_printTo->findText(run.printTo);
    m_printTo->setCurrentIndex(at < 0 ? 0 : at);
}

void ReportsScreen::saveOptions()
{
    auto& settings = m_nav.settings();
    // Stored with `isChecked`, so hidden boxes keep their state too.
    for (const auto& s : kSaved)
        settings.writeInt(shell::kGroupKX, kResults, s.name, m_options[s.name]->isChecked() ? 1 : 0);
    auto& run = runChoices();
    run.ranksExcAdjust = m_options["chkRKExcAdjust"]->isChecked();
    run.cardsExcAdjust = m_options["chkSCExcAdjust"]->isChecked();
    run.stratDetail = m_options["chkRKStratDetail"]->isChecked();
    run.drawSlips = m_options["chkDrawSlips"]->isChecked();
    run.printTo = m_printTo->currentText();
    // Read back by `fillSections` only while its combo is empty.
    run.section = m_section->currentIndex();
}

void ReportsScreen::display(reports::RouteFlag flag)
{
    auto& ui = m_nav.ui();
    if (!m_event) {
        ui.inform("The event cannot be reported");
        return;
    }
    const auto& rec = m_event->event();
    // Saved before routing, so even a report that fails keeps the choices made for it.
    saveOptions();
    reports::RouteRequest request;
    static const std::map<Kind, reports::ReportKind> kinds = {
        {Kind::Ranks, reports::ReportKind::Ranks},
        {Kind::Travellers, reports::ReportKind::Travellers},
        {Kind::Scorecards, reports::ReportKind::Scorecards},
        {Kind::Matchpoints, reports::ReportKind::Matchpoints},
        {Kind::Frequencies, reports::ReportKind::Frequencies},
        {Kind::StartLineup, reports::ReportKind::StartLineup},
        {Kind::Ticket, reports::ReportKind::Ticket},
        {Kind::Movement, reports::ReportKind::Movement},
        {Kind::History, reports::ReportKind::History},
        {Kind::ClubPrint, reports::ReportKind::ClubPrint},
    };
    // `at` throws for a kind that is missing from the map; all ten kinds are listed.
    request.kind = kinds.at(m_kind);
    request.vouchers = m_kind == Kind::Ticket && checked("chkTravenor");
    request.flag = flag;
    request.printTo = reports::printToFromCaption(toCore(m_printTo->currentText()));
    request.multiSession = m_event->multiSession();
    // In a multi-session event the combo's index is the session number, 0 meaning all.
    request.sessionIndex = request.multiSession ? m_session->currentIndex() : 0;
    request.sessionMovementsSet = rec.linesSet != 0;
    request.suitOrder = m_options["chkTRSuitOrder"]->isChecked();
    request.playOrder = m_options["chkTRPlayOrder"]->isChecked();
    request.eventNumber = m_event->eventNumber();
    request.eventDate = rec.eventDate.raw();
    request.reportsFolder = m_nav.state().reportsFolder;

    // No second report while one is on its way; the buttons come back whatever happens.
    const QList<QPushButton*> buttons = {m_display, m_print, m_preview, m_scroll};
    for (auto* b : buttons)
        b->setEnabled(false);
    // Its destructor turns the four buttons back on when `display` returns or throws. It holds a
    // reference to `buttons`, which is declared first and so is destroyed after it.
    struct Enable {
        const QList<QPushButton*>& buttons;
        ~Enable()
        {
            for (auto* b : buttons)
                b->setEnabled(true);
        }
    } enable{buttons};

    reports::ReportDestination& destination = m_destination ? *m_destination : *m_desktop;
    const auto outcome = reports::routeReport(
        request, [this](const reports::ReportJob& job) { return writeReport(job); }, destination, ui,
        m_nav.settings());
    // Cleared when nothing was written, so `m_lastFile` names only a file this screen produced.
    m_lastFile = outcome.written ? outcome.job.file : std::filesystem::path();
}

reports::RanksOptions ReportsScreen::ranksOptions(const reports::ReportJob& job) const
{
    reports::RanksOptions o;
    // This screen's positions are passed on as they are: 0 means all sessions or all sections.
    o.session = m_event->multiSession() ? m_session->currentIndex() : 0;
    o.section = m_section->currentIndex();
    o.sessionTotals = checked("chkRKSessionTotals");
    o.excAdjust = checked("chkRKExcAdjust");
    o.firstNames = checked("chkRKFirstNames");
    // Always false while the handicaps box is hidden.
    o.handicaps = checked("chkRKHandicaps");
    o.incSection = checked("chkRKSection");
    o.masterPoints = checked("chkRKMasterpoints");
    o.nboNumbers = checked("chkRKNBONumbers");
    o.pairMatchScores = checked("chkRKPairMatchScores");
    o.pairOrder = checked("chkRKPairOrder");
    o.prizes = checked("chkRKPrizes");
    o.roundMatchScores = checked("chkRKRoundMatchScores");
    o.stratDetail = checked("chkRKStratDetail");
    o.winDraw = checked("chkRKWinDraw");
    // The category filter is passed untrimmed; the note is trimmed.
    o.filter = toCore(m_category->text());
    o.note = toCore(m_note->text().trimmed());
    o.linePrint = job.linePrint;
    return o;
}

template <typename Options>
Options ReportsScreen::boardRange(const reports::ReportJob& job) const
{
    // Fits any options type that has these fields. Example: From "5" (index 5) and To "12" (index
    // 11) give firstBoard 5 and lastBoard 12; From "All" gives firstBoard 0.
    Options o;
    o.session = m_event->multiSession() ? m_session->currentIndex() : 0;
    o.section = m_section->currentIndex();
    o.firstBoard = m_fromBoard->currentIndex();
    o.lastBoard = m_toBoard->currentIndex() + 1;
    o.linePrint = job.linePrint;
    return o;
}

reports::TravellersOptions ReportsScreen::travellersOptions(const reports::ReportJob& job) const
{
    auto o = boardRange<reports::TravellersOptions>(job);
    o.contracts = checked("chkTRExpanded");
    o.oppNames = checked("chkTROppNames");
    o.playOrder = checked("chkTRPlayOrder");
    o.suitOrder = checked("chkTRSuitOrder");
    o.handRecords = checked("chkTRHandRecords");
    o.groupSections = checked("chkTRGroupSections");
    o.dealsFolder = m_nav.state().dataFolder / "Deals";
    return o;
}

reports::ScorecardsOptions ReportsScreen::cardsOptions(const reports::ReportJob& job) const
{
    auto o = boardRange<reports::ScorecardsOptions>(job);
    // Club Print prints the cards of every pair (0), whatever the Pair combo shows.
    o.pair = m_kind == Kind::Scorecards ? m_pair->currentData().toInt() : 0;
    o.expanded = checked("chkSCExpanded");
    o.condensed = checked("chkSCCondensed");
    o.excAdjust = checked("chkSCExcAdjust");
    return o;
}

reports::MatchpointsOptions ReportsScreen::matchpointsOptions(const reports::ReportJob& job) const
{
    auto o = boardRange<reports::MatchpointsOptions>(job);
    o.rounds = checked("chkMPRounds");
    o.boards = checked("chkMPBoards");
    o.pairs = checked("chkMPPairs");
    return o;
}

reports::HistoryOptions ReportsScreen::historyOptions()
{
    reports::HistoryOptions o;
    o.store = &m_nav.store();
    // Names are read from the event record as stored, trimmed, with no resolver involved.
    o.nameOf = [](const shell::EventRecord& rec, int pair, int player) {
        return rec.pairNames.at(pair, player).trimmed();
    };
    auto& resolver = m_nav.nameResolver();
    // Captures the resolver by reference, so these options are used while the navigator exists. A
    // player with no known rank (`mpRank` of 0 or less) gets an empty rank name.
    o.rankName = [&resolver](const reports::ReportSection& sec, int pair, int player) {
        const auto found = resolver.getNameDetails(sec.rec->pairNames.at(pair, player).trimmed());
        return found.mpRank > 0 ? masterpoints::masterPointLevel(resolver.organisation(), found.mpRank) : std::string();
    };
    return o;
}

void ReportsScreen::findPlayer()
{
    if (!m_event)
        return;
    // Disabled while the search runs; the guard turns it back on at every return.
    m_findPlayer->setEnabled(false);
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{m_findPlayer};
    auto text = reports::findPlayerReport(*m_event, toCore(m_playerName->text()), historyOptions());
    if (!text) {
        m_nav.ui().inform(text.error().message);
        return;
    }
    // Each search overwrites the same Player.txt in the reports folder.
    const auto file = m_nav.state().reportsFolder / "Player.txt";
    if (auto w = platform::writeFileAtomic(file, *text); !w) {
        m_nav.ui().inform(w.error().message);
        return;
    }
    m_lastFile = file;
    reports::ReportDestination& destination = m_destination ? *m_destination : *m_desktop;
    // Opens the file with `openNotepad`, whatever the Print To combo shows.
    destination.openNotepad(file);
}

Result<void> ReportsScreen::writeReport(const reports::ReportJob& job)
{
    auto& ui = m_nav.ui();
    const auto style = reports::htmlStyle(m_nav.state(), m_nav.settings());
    const auto stamp = reports::stampNow();
    reports::ReportNotes notes;
    std::string bytes;
    // `m_kind` is read again here, when `routeReport` calls back, so the report follows the kind
    // chosen at the moment `display` ran.
    switch (m_kind) {
    case Kind::Ranks:
        bytes = reports::reportRanks(*m_event, ranksOptions(job), job.mode, style, stamp, notes);
        break;
    case Kind::Travellers:
        bytes = reports::reportTravellers(*m_event, travellersOptions(job), job.mode, style, stamp, notes);
        break;
    case Kind::Scorecards:
        bytes = reports::reportScorecards(*m_event, cardsOptions(job), job.mode, style, stamp);
        break;
    case Kind::Matchpoints:
        bytes = reports::reportMatchpoints(*m_event, matchpointsOptions(job), job.mode, style, stamp);
        break;
    case Kind::Frequencies: {
        auto o = boardRange<reports::FrequencyOptions>(job);
        o.handRecords = checked("chkFRHandRecords");
        o.dealsFolder = m_nav.state().dataFolder / "Deals";
        bytes = reports::reportFrequencies(*m_event, o, job.mode, style, stamp, notes);
        break;
    }
    case Kind::StartLineup: {
        reports::LineupOptions o;
        o.session = m_event->multiSession() ? m_session->currentIndex() : 0;
        o.section = m_section->currentIndex();
        o.drawSlips = checked("chkDrawSlips");
        o.linePrint = job.linePrint;
        // Draw slips are always written as text, whatever mode the job asks for.
        bytes = reports::reportLineup(*m_event, o, o.drawSlips ? reports::Mode::Text : job.mode, style, stamp);
        break;
    }
    case Kind::Ticket: {
        reports::TicketsOptions o;
        o.session = m_event->multiSession() ? m_session->currentIndex() : 0;
        o.vouchers = checked("chkTravenor");
        o.linePrint = job.linePrint;
        o.writeVouchers = reports::eventVouchers(
            m_nav.store(), m_event->eventNumber(), m_nav.nameResolver(), ui, m_nav.state().dataFolder / "Masterpoints",
            m_nav.settings().get(shell::kGroupKX, "MasterPoints", "Prefix", "KX").substr(0, 3));
        auto made = reports::reportTickets(*m_event, o, job.mode, style, stamp);
        // A failed ticket report returns its error without writing the file or showing any notes.
        if (!made)
            return made.error();
        bytes = std::move(*made);
        break;
    }
    case Kind::Movement: {
        reports::MovementReportOptions o;
        o.session = m_event->multiSession() ? m_session->currentIndex() : 0;
        o.section = m_section->currentIndex();
        o.linePrint = job.linePrint;
        bytes = reports::reportMovement(*m_event, o, job.mode, style, stamp);
        break;
    }
    case Kind::History:
        bytes = reports::reportHistory(*m_event, historyOptions(), job.mode, style, stamp);
        break;
    case Kind::ClubPrint: {
        reports::ClubPrintOptions o;
        o.ranks = ranksOptions(job);
        o.travellers = travellersOptions(job);
        o.cards = cardsOptions(job);
        o.withTravellers = checked("chkCPTravellers");
        o.withMatchpoints = checked("chkCPMatchpoints");
        o.matchpoints = matchpointsOptions(job);
        bytes = reports::reportClubPrint(*m_event, o, job.mode, style, stamp, notes);
        break;
    }
    }
    // Only the Ranks, Travellers, Frequencies and Club Print builders receive `notes`. Their
    // warnings are shown before the file is written.
    for (const auto& w : notes.warnings)
        ui.inform(w);
    // Written atomically; a failed write is returned to `routeReport` as an error.
    return platform::writeFileAtomic(job.file, bytes);
}

void ReportsScreen::leave()
{
    saveOptions();
    auto& store = m_nav.store();
    const int slot = store.current();
    // The ranks note is the event's: typed here, it is kept with the event.
    const std::string note = toCore(m_note->text().trimmed());
    // Slot 0 has no event to keep the note. An unchanged note is not committed again.
    if (slot != 0 && note != store.currentRecord().note.trimmed()) {
        auto r = store.commit(slot, [&note](shell::EventRecord& rec) {
            rec.note.set(note);
            return Result<void>{};
        });
        // A failed commit is reported, but the screen still goes back to the event menu.
        if (!r)
            m_nav.ui().inform(r.error().message);
    }
    m_nav.showEventMenu();
}

} // namespace dormica::gui
