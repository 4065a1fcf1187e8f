#pragma once
// The drawn table cards: three to an A4 landscape page, each a boxed title,
// a boxed line per round and the two seat instructions, filled in the
// movement-card colour.

#include "reports/table_cards.h"

#include "shell/user_interaction.h"

#include <QColor>

#include <functional>
#include <string>

#include <vector>

class QPrinter;
class QWidget;

namespace dormica::gui {

// Sets the printer up for the cards (A4, landscape) and draws them. A card of
// many rounds is drawn shorter, so that every card fits its page. False when
// the printer cannot be drawn on.
bool printTableCards(QPrinter& printer, const std::vector<reports::PrintedCard>& cards, int rounds,
                     const QColor& fill);

// The cards of a movement: in the grid window over `parent`, or (line print)
// drawn on the printer the scorer chooses, in the movement-card colour
// ("#96F5FF"). A printer that cannot be drawn on is reported.
void showTableCards(QWidget* parent, const reports::TableCardSource& card, bool linePrint,
                    const std::function<bool(QPrinter&)>& choosePrinter, const std::string& colour,
                    shell::UserInteraction& ui);

} // namespace dormica::gui
