#pragma once

#include "bridgemate/terminal_options.h"

#include <QDialog>

#include <map>

class QWidget;

namespace dormica::gui {

class Navigator;

// The table-terminal options, built from the option table: a check box
// ("chk" + key), a list ("cbo" + key) or the PIN box ("txtBM2PINcode") per
// option. Nothing is saved before OK.
class TerminalOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TerminalOptionsDialog(Navigator& navigator, const bridgemate::OptionsContext& context, QWidget* parent);

    bridgemate::OptionValues values() const;
    void showValues(const bridgemate::OptionValues& values);

private:
    void ok();
    void cancel();

    Navigator& m_nav;
    bridgemate::OptionsContext m_context;
    std::string m_pin;
    std::map<std::string, QWidget*> m_controls;
};

} // namespace dormica::gui
