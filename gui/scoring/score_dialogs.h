#pragma once
// The small windows of the score-entry screen: the pair chooser and the table
// of entry codes.

#include "scoring/score_entry.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace dormica::gui {

// Lists every pair label of the section with the clicked pair preselected;
// Enter or OK chooses, Escape cancels.
class PairChooser : public QDialog {
    Q_OBJECT
public:
    PairChooser(const std::vector<scoring::PairChoice>& choices, int current, QWidget* parent);
    int chosenPair() const;

private:
    std::vector<scoring::PairChoice> m_choices;
    QListWidget* m_list;
};

// "Score Entry Help": what the entry box accepts.
class ScoreTableWindow : public QDialog {
    Q_OBJECT
public:
    explicit ScoreTableWindow(QWidget* parent);
};

} // namespace dormica::gui
