/*
 * Two small dialogs of score entry. PairChooser lists the given pair choices and, once closed,
 * gives the pair of the highlighted row. ScoreTableWindow shows a fixed, read-only table of entry
 * codes and their meanings. Both are set to delete themselves when closed.
 */
#include "gui/scoring/score_dialogs.h"

#include "gui/shell/message_box_interaction.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dormica::gui {

// The choices are copied so that chosenPair can map a list row back to a pair number.
PairChooser::PairChooser(const std::vector<scoring::PairChoice>& choices, int current, QWidget* parent)
    : QDialog(parent), m_choices(choices)
{
    setObjectName(QStringLiteral("frmPair"));
    setWindowTitle(QStringLiteral("Choose Pair"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstPairs"));
    for (const auto& c : choices) {
        m_list->addItem(fromCore(c.label));
        // The row whose pair equals current becomes current. If several match, the last one wins;
        // if none does, no row is current.
        if (c.pair == current)
            m_list->setCurrentRow(m_list->count() - 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click or Enter on an item accepts, just as OK does.
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(200, 360);
}

int PairChooser::chosenPair() const
{
    const int row = m_list->currentRow();
    // With no row current, or a row outside the copied choices, the result is 0.
    return row >= 0 && row < static_cast<int>(m_choices.size()) ? m_choices[static_cast<std::size_t>(row)].pair : 0;
}

ScoreTableWindow::ScoreTableWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScoreTable"));
    setWindowTitle(QStringLiteral("Score Entry Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Each row holds a code and its meaning. Row 20 is the "US Style" heading, with an empty
    // meaning.
    static const char* const rows[][2] = {
        {"0", "Pass"},
        {"D", "Delete"},
        {"Enter,R,.", "Repeat - (Enter only repeats if blank score)"},
        {"N or *", "Next Board in nonSwiss, Next Table in Swiss"},
        {"P or /", "Previous Board in nonSwiss, Next Table in Swiss"},
        {"A", "ArrowSwitches"},
        {"W", "Weighted Score (specified in Weighted Score Table)"},
        {"S", "Show Weighted Score (in Weighted Score Table)"},
        {"F", "Fouled Board (Pairs Only)"},
        {"420 or 420+", "Bridge Result of 420 to NS"},
        {"-100 or 100-", "Bridge result of 100 to EW"},
        {"50/50", "Av to Both Sides"},
        {"60/40", "Av+ to NS, Av- to EW"},
        {"Score Entry", "<Level><Denomination><Result><Declarer><Optional Lead>  Spaces/Case ignored"},
        {"1N+1W6H", "1N by W, making 8 Tricks, 6H led"},
        {"4H=S AC", "4H by S, making 10 Tricks, AC led"},
        {"3Nx-2N", "3N Doubled by N, making 7 Tricks"},
        {"2S10E", "2S by E, making 10 Tricks"},
        {"6Dxx13W", "6D Redoubled by W, making 13 Tricks"},
        {"3NT**-2E", "3N Redoubled by E, making 7 Tricks"},
        {"US Style", ""},
        {"1N2N", "1N by N, making 8 Tricks"},
        {"4H4SS3", "4H by S, making 10 Tricks, on S3 lead"},
        {"6Dx-2N", "6Dx by N, making 10 Tricks"},
    };
    // The row count follows the table, so adding an example grows the grid by itself.
    auto* grid = new QTableWidget(static_cast<int>(std::size(rows)), 2, this);
    grid->setObjectName(QStringLiteral("grdScoreTable"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Score"), QStringLiteral("Meaning")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            // Each cell starts with a space, which pads the text away from the grid lines.
            auto* item = new QTableWidgetItem(QLatin1Char(' ') + QString::fromLatin1(rows[r][c]));
            // The index is fixed. Inserting rows before the heading would move the bold onto
            // another row.
            if (r == 20) {  // the heading row of the US-style examples
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            grid->setItem(r, c, item);
        }
    // Columns are sized after filling, so the longest code or meaning sets each width.
    grid->resizeColumnsToContents();
    auto* label = new QLabel(QStringLiteral("Click on Pair No. to overwrite Pair No. on Traveller"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(label);
    resize(640, 620);
}

} // namespace dormica::gui
