/*
 * Builds the terminal options dialog from the option table: each option gets one control, chosen
 * by its kind and stored in m_controls under its key. values() reads every control back into an
 * OptionValues map of strings, and showValues writes such a map into the controls. The
 * club-default and national buttons only change what is on screen, except Store, which writes club
 * defaults at once. OK passes the values to acceptOptions, which decides whether the dialog
 * closes. If it refuses, the values are shown again and the dialog stays open.
 */
#include "gui/bridgemate/terminal_options_dialog.h"

#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "bridgemate/control_schema.h"
#include "bridgemate/session_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dormica::gui {

using bridgemate::OptionKind;

TerminalOptionsDialog::TerminalOptionsDialog(Navigator& navigator, const bridgemate::OptionsContext& context,
                                             QWidget* parent)
    : QDialog(parent), m_nav(navigator), m_context(context)
{
    setObjectName(QStringLiteral("frmBMOptions"));
    const QString unit = fromCore(navigator.state().bridgeUnit);
    setWindowTitle(unit + QStringLiteral(" Options"));
    // The PIN is read once here and passed to every load, default and accept call below, so all of
    // them see the same installation PIN.
    m_pin = bridgemate::installationPin(navigator.settings(), navigator.state().dataGroup);

    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(unit + QStringLiteral(" Options"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    outer->addWidget(heading);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    auto* form = new QFormLayout(page);
    const QString nbo = fromCore(navigator.state().nbo);
    // Options are laid out in table order. Check and Pin get their own control types, and every
    // other kind, Interval included, gets a list. values() and showValues find the control type
    // again with qobject_cast, so a control's type must stay tied to its option's kind.
    for (const auto& o : bridgemate::terminalOptions()) {
        const QString caption = fromCore(o.caption);
        QWidget* control = nullptr;
        if (o.kind == OptionKind::Check) {
            auto* c = new QCheckBox(caption, page);
            c->setObjectName(QStringLiteral("chk") + QString::fromStdString(o.key));
            form->addRow(c);
            control = c;
        } else if (o.kind == OptionKind::Pin) {
            auto* e = new QLineEdit(page);
            e->setObjectName(QStringLiteral("txtBM2PINcode"));
            // The PIN box takes at most four characters.
            e->setMaxLength(4);
            form->addRow(caption, e);
            control = e;
        } else {
            auto* c = new QComboBox(page);
            c->setObjectName(QStringLiteral("cbo") + QString::fromStdString(o.key));
            for (const auto& entry : o.entries)
                c->addItem(fromCore(entry).replace(QStringLiteral("%C"), nbo));
            form->addRow(caption, c);
            control = c;
        }
        // Hidden options still get a control and a value, so values() and showValues handle them
        // like visible ones. Check boxes are added without a label, so labelForField gives null
        // for them and only list and PIN rows hide a label.
        control->setVisible(!o.hidden);
        if (o.hidden)
            if (auto* label = form->labelForField(control))
                label->setVisible(false);
        // values() and showValues look controls up with at(), which throws for an absent key; they
        // loop over the same table, so every key they ask for is filled here.
        m_controls[o.key] = control;
    }
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    // Not auto-default, so focusing a button does not make it the one Return presses.
    auto add = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto* okButton = add("cmdOK", QStringLiteral("OK"));
    auto* cancelButton = add("cmdCancel", QStringLiteral("Cancel"));
    auto* store = add("cmdStoreClub", QStringLiteral("Store Options as Club Defaults"));
    auto* restore = add("cmdRestoreClub", QStringLiteral("Restore Options to Club Defaults"));
    auto* national = add("cmdNational", QStringLiteral("Restore ZRA Pairs Defaults"));
    outer->addLayout(buttons);
    // The reset button is only added when the unit name in state is exactly this text.
    if (unit == QStringLiteral("Bridgemate")) {
        auto* reset = new QPushButton(QStringLiteral("Reset Bridgemates when BCS running"), this);
        reset->setObjectName(QStringLiteral("cmdResetBridgemates"));
        reset->setAutoDefault(false);
        outer->addWidget(reset);
        connect(reset, &QPushButton::clicked, this, [this] {
            auto& ui = m_nav.ui();
            // The checks run in this order: with no database path the user is told to create one,
            // the question comes next, and the running check is only reached after a Yes.
            if (m_context.database.empty()) {
                ui.inform("Please create the database first");
                return;
            }
            if (!ui.confirm("Confirm you wish to Reset All Bridgemates (Note BCS Report on completion)?"))
                return;
            if (!m_context.controlRunning) {
                ui.inform(m_nav.state().bridgeUnit + " Scorer not yet running");
                return;
            }
            // Opens the control database read-write to send the reset code. The error box shows
            // the open failure's own message if opening failed, and a fixed text if only the
            // sending failed.
            auto db = bridgemate::openControlDatabase(m_context.database, platform::DbOpenMode::ReadWrite);
            if (!db || !bridgemate::sendTablesCode(**db, bridgemate::kResetTerminals))
                ui.error(db ? "The terminals could not be reset" : db.error().message);
        });
    }

    connect(okButton, &QPushButton::clicked, this, &TerminalOptionsDialog::ok);
    connect(cancelButton, &QPushButton::clicked, this, &TerminalOptionsDialog::cancel);
    // Stores the values on screen, unsaved edits included, as club defaults at once, whether the
    // dialog later ends with OK or Cancel.
    connect(store, &QPushButton::clicked, this, [this] {
        bridgemate::storeClubDefaults(m_nav.settings(), values());
        m_nav.ui().inform("Club Default Options have been saved");
    });
    connect(restore, &QPushButton::clicked, this, [this] {
        if (m_nav.ui().confirm("Confirm you wish to restore Club Defaults?"))
            showValues(bridgemate::loadClubDefaults(m_nav.settings(), m_pin));
    });
    connect(national, &QPushButton::clicked, this, [this] {
        if (!m_nav.ui().confirm("Confirm you wish to restore ZRA Defaults?"))
            return;
        // National defaults are applied over the current values, so keys they do not set keep what
        // is on screen. The event's method and whether it is multi-session choose the defaults.
        auto v = values();
        const auto& ev = m_nav.store().currentRecord();
        bridgemate::applyNationalDefaults(v, ev.method(), ev.kind() == shell::EventKind::MultiSession, m_pin);
        showValues(v);
    });

    // Starts from the saved options. Keys absent from the loaded map are skipped by showValues,
    // leaving the control unchecked, empty or on its first entry.
    showValues(bridgemate::loadOptions(navigator.settings(), m_pin));
    resize(720, 640);
}

// Check boxes give "1" or "0", the PIN box its text, Interval lists their shown text and other
// lists their index as decimal text; the third entry gives "2".
bridgemate::OptionValues TerminalOptionsDialog::values() const
{
    bridgemate::OptionValues v;
    for (const auto& o : bridgemate::terminalOptions()) {
        QWidget* w = m_controls.at(o.key);
        if (auto* c = qobject_cast<QCheckBox*>(w))
            v[o.key] = c->isChecked() ? "1" : "0";
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            v[o.key] = toCore(e->text());
        else if (auto* b = qobject_cast<QComboBox*>(w))
            v[o.key] = o.kind == OptionKind::Interval ? toCore(b->currentText()) : std::to_string(b->currentIndex());
    }
    return v;
}

// Keys missing from values leave their control as it is. Index lists take a value only after
// validOptionValue accepts it, so stoi never sees a rejected string. Interval lists are set by
// text, and an unmatched text leaves the selection unchanged.
void TerminalOptionsDialog::showValues(const bridgemate::OptionValues& values)
{
    for (const auto& o : bridgemate::terminalOptions()) {
        const auto it = values.find(o.key);
        if (it == values.end())
            continue;
        QWidget* w = m_controls.at(o.key);
        if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setChecked(it->second == "1");
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(fromCore(it->second));
        else if (auto* b = qobject_cast<QComboBox*>(w)) {
            if (o.kind == OptionKind::Interval)
                b->setCurrentText(fromCore(it->second));
            else if (bridgemate::validOptionValue(o, it->second))
                b->setCurrentIndex(std::stoi(it->second));
        }
    }
}

// acceptOptions gets the values by reference. When it refuses, they are shown again, so any change
// it made to them appears on screen.
void TerminalOptionsDialog::ok()
{
    auto v = values();
    if (bridgemate::acceptOptions(v, m_context, m_nav.settings(), m_pin, m_nav.ui()))
        accept();
    else
        showValues(v);
}

// Asks only when a database path is set; with none the dialog closes at once. Options are not
// saved on either path, though club defaults stored earlier stay stored.
void TerminalOptionsDialog::cancel()
{
    if (!m_context.database.empty() && !m_nav.ui().confirm("Confirm you wish to Cancel ?"))
        return;
    reject();
}

} // namespace dormica::gui
