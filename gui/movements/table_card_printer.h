#pragma once
// The drawn table cards: three to an A4 landscape page, each a boxed title,
// a boxed line per round and the two seat instructions, filled in the
// movement-card colour.

#include "reports/table_cards.h"

#include <QColor>

#include <vector>

class QPrinter;

namespace dormica::gui {

// Sets the printer up for the cards (A4, landscape) and draws them. A card of
// many rounds is drawn shorter, so that every card fits its page. False when
// the printer cannot be drawn on.
bool printTableCards(QPrinter& printer, const std::vector<reports::PrintedCard>& cards, int rounds,
                     const QColor& fill);

} // namespace dormica::gui
