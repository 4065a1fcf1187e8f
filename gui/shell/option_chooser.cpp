/*
 * Builds a modal dialog of two heading lines over four radio buttons and turns the OK click into a
 * choice number. The constructor lays out the controls and wires OK to record the choice. ask
 * builds the dialog on the stack, runs it, and returns that number or 0.
 */
#include "gui/shell/option_chooser.h"

#include "gui/shell/controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dormica::gui {

OptionChooser::OptionChooser(const QString& title, const std::array<QString, 2>& headings,
                             const std::array<QString, 4>& options, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        auto* heading = new QLabel(headings[static_cast<std::size_t>(i)], this);
        heading->setObjectName(QStringLiteral("lblHeading%1").arg(i + 1));
        heading->setWordWrap(true);
        if (i == 0)
            heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
        layout->addWidget(heading);
    }
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(options[static_cast<std::size_t>(i)], this);
        option->setObjectName(QStringLiteral("optChoice%1").arg(i + 1));
        m_options[static_cast<std::size_t>(i)] = option;
        layout->addWidget(option);
    }
    // The last option changes nothing, so it is the one offered.
    m_options[3]->setChecked(true);
    auto* buttons = new QHBoxLayout;
    auto* ok = namedButton(this, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // Radio buttons sharing one parent are exclusive, so at most one is checked. Index i gives i +
    // 1, so the third button yields 3.
    connect(ok, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 4; ++i)
            if (m_options[static_cast<std::size_t>(i)]->isChecked())
                m_chosen = i + 1;
        accept();
    });
}

int OptionChooser::ask(const QString& title, const std::array<QString, 2>& headings,
                       const std::array<QString, 4>& options, QWidget* parent)
{
    OptionChooser chooser(title, headings, options, parent);
    // A closed dialog is not Accepted, so it gives 0 whatever m_chosen holds.
    return chooser.exec() == QDialog::Accepted ? chooser.chosen() : 0;
}

} // namespace dormica::gui
