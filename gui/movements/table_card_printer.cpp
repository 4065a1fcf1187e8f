/*
 * Draws a movement's table cards with QPainter and sends a movement's cards either to the grid
 * window or to a printer the scorer picks. printTableCards works in twips from
 * reports::card_layout and turns them into device pixels through the x and y helpers. Only
 * vertical positions and font sizes are scaled down when a card would overrun the page.
 * showTableCards sets up its own high-resolution printer, lets the chooser cancel, and reports a
 * failed drawing through the user interaction.
 */
#include "gui/movements/table_card_printer.h"

#include "gui/reports/grid_window.h"
#include "gui/shell/message_box_interaction.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace dormica::gui {

namespace layout = reports::card_layout;

bool printTableCards(QPrinter& printer, const std::vector<reports::PrintedCard>& cards, int rounds,
                     const QColor& fill)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // One card with an instruction gives every card the instruction box and two more lines of
    // height: with 8 rounds, lastLine is 15 rather than 13.
    const bool instructions =
        std::any_of(cards.begin(), cards.end(), [](const auto& c) { return !c.nsInstruction.empty() || !c.ewInstruction.empty(); });
    const int lastLine = rounds + (instructions ? 7 : 5);
    // Twips to device pixels; a card taller than the page is drawn shorter.
    const double perTwip = printer.resolution() / 1440.0;
    const double pageTwips = printer.pageLayout().fullRectPixels(printer.resolution()).height() / perTwip;
    // The scale is the page height in twips over the card's height plus one and a half lines. It
    // is capped at 1, so a short card is never enlarged. Widths through x stay at full scale.
    const double shrink = std::min(1.0, pageTwips / ((lastLine + 1.5) * layout::kLineHeight));
    auto x = [&](int twips) { return static_cast<int>(twips * perTwip); };
    auto y = [&](double twips) { return static_cast<int>(twips * shrink * perTwip); };
    auto font = [&](int points, bool bold) {
        QFont f(QStringLiteral("Times New Roman"));
        // However far a card is shrunk, text never drops below 4 points.
        f.setPointSizeF(std::max(4.0, points * shrink));
        f.setBold(bold);
        f.setStyleHint(QFont::Serif);
        return f;
    };
    auto box = [&](int left, double top, int width, double height) {
        // The height is taken as the difference of two scaled tops, so boxes stacked line under
        // line share edges despite rounding.
        const QRect r(x(left), y(top), x(width), y(top + height) - y(top));
        painter.fillRect(r, fill);
        painter.drawRect(r);
    };
    auto text = [&](int left, int line, const QString& s) {
        const QRect r(x(left), y(line * layout::kLineHeight + layout::kTextDrop), x(layout::kBoxWidth),
                      y(layout::kLineHeight) - y(layout::kTextDrop));
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    };
    // A 15-twip outline, never thinner than one device pixel.
    painter.setPen(QPen(Qt::black, std::max(1, x(15))));
    for (const auto& card : cards) {
        // Tables 1, 2 and 3 take positions 0, 1 and 2. Tables 4, 7, 10 and so on start a new page
        // at position 0. Table 1 does not, because the first page is already open.
        const int position = (card.table - 1) % 3;
        if (position == 0 && card.table > 1)
            printer.newPage();
        const int left = layout::kLeft[position];
        box(left, layout::kLineHeight, layout::kBoxWidth, layout::kTitleHeight);
        painter.setFont(font(18, true));
        text(left + layout::kHeadingIndent, 1, fromCore(card.title[0]));
        painter.setFont(font(14, true));
        for (int i = 1; i < 4; ++i)
            text(left + layout::kHeadingIndent, i + 1, fromCore(card.title[static_cast<std::size_t>(i)]));
        static const char* const headings[4] = {"   Round", "      N/S", "      E/W", "   Boards"};
        for (int k = 0; k < 4; ++k) {
            const int cell = left + k * layout::kCellWidth;
            box(cell, 5 * layout::kLineHeight, layout::kCellWidth, layout::kLineHeight);
            text(cell + layout::kHeadingIndent, 5, QString::fromLatin1(headings[k]));
        }
        for (std::size_t r = 0; r < card.rounds.size(); ++r) {
            const int line = 6 + static_cast<int>(r);
            for (int k = 0; k < 4; ++k) {
                const int cell = left + k * layout::kCellWidth;
                box(cell, line * layout::kLineHeight, layout::kCellWidth, layout::kLineHeight);
                text(cell + layout::kCellTextIndent, line, fromCore(card.rounds[r][static_cast<std::size_t>(k)]));
            }
        }
        if (instructions) {
            // The instruction box sits at the position fixed by the `rounds` argument, not by this
            // card's own round count, so it lines up on every card.
            const int line = rounds + 6;
            box(left, line * layout::kLineHeight, layout::kBoxWidth, layout::kInstructionHeight);
            text(left + layout::kHeadingIndent, line, fromCore(card.nsInstruction));
            text(left + layout::kHeadingIndent, line + 1, fromCore(card.ewInstruction));
        }
    }
    // The result of ending the paint is what the caller reports as a failed print.
    return painter.end();
}

void showTableCards(QWidget* parent, const reports::TableCardSource& card, bool linePrint,
                    const std::function<bool(QPrinter&)>& choosePrinter, const std::string& colour,
                    shell::UserInteraction& ui)
{
    if (!linePrint) {
        showGridWindow(parent, reports::moveCardsGrid(card));
        return;
    }
    // The chosen printer serves these cards only; the program's printer is not changed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Movement"));
    // A cancelled printer choice ends quietly, with no message.
    if (!choosePrinter(printer))
        return;
    if (!printTableCards(printer, reports::moveCardsPrint(card), card.rounds, QColor(QString::fromStdString(colour))))
        ui.inform("The table cards could not be printed on " + toCore(printer.printerName()));
}

} // namespace dormica::gui
