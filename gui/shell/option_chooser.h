#pragma once
// The modal choice of one of four options under two heading lines, for the
// questions that have more answers than Yes, No and Cancel.

#include <QDialog>

#include <array>

class QRadioButton;

namespace dormica::gui {

class OptionChooser : public QDialog {
    Q_OBJECT
public:
    OptionChooser(const QString& title, const std::array<QString, 2>& headings, const std::array<QString, 4>& options,
                  QWidget* parent = nullptr);

    // 1..4 after OK; 0 when the dialog was closed.
    int chosen() const { return m_chosen; }

    // Shows the dialog and waits: 1..4, or 0 when it was closed.
    static int ask(const QString& title, const std::array<QString, 2>& headings, const std::array<QString, 4>& options,
                   QWidget* parent);

private:
    std::array<QRadioButton*, 4> m_options{};
    int m_chosen = 0;
};

} // namespace dormica::gui
