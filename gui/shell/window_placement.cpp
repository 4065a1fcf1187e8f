/*
 * Chooses the monitor that a window frame overlaps most and clamps the frame's top-left corner
 * into that monitor's usable area. keepOnScreen applies this to a shown window: it first shrinks
 * the window to fit, then checks it against its own screen only.
 */
#include "gui/shell/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace dormica::gui {

std::optional<QPoint> placeOnScreen(QPoint saved, QSize frame, const QList<QRect>& screens,
                                    const QList<QRect>& available)
{
    // A zero-sized frame is widened to 1×1, so it can still overlap a screen.
    const QRect wanted(saved, frame.expandedTo(QSize(1, 1)));
    qsizetype best = -1;
    long long bestArea = 0;
    for (qsizetype i = 0; i < screens.size() && i < available.size(); ++i) {
        const QRect common = screens[i].intersected(wanted);
        const long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
        // A strict comparison means ties go to the lower index, and a frame with no overlap never
        // selects a screen.
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    if (best < 0)
        return std::nullopt;
    const QRect a = available[best];
    // A window larger than the area keeps its title bar in sight: top-left first.
    const int x = std::max(a.left(), std::min(saved.x(), a.right() + 1 - frame.width()));
    const int y = std::max(a.top(), std::min(saved.y(), a.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

void keepOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize border = frame.size() - window->size();
    // The border is subtracted because the area must hold the whole frame, while resize() sets
    // only the client size.
    const QSize fitted = window->size().boundedTo(area.size() - border);
    if (fitted != window->size())
        window->resize(fitted);
    const auto where = placeOnScreen(frame.topLeft(), fitted + border, {screen->geometry()}, {area});
    // With a single screen the frame is tested only against that screen; if it lies off the
    // screen, the window goes to the area's top-left corner.
    window->move(where.value_or(area.topLeft()));
}

} // namespace dormica::gui
