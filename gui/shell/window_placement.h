#pragma once
// Where a screen goes when it opens. The position kept in the settings is the
// window's frame (title bar included); a window put back there is kept inside
// the usable area of its monitor (clear of panels and docks), and a position
// left over from a monitor that is gone is dropped.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace dormica::gui {

// `screens` are the monitors' whole areas, `available` the same monitors'
// usable areas. The monitor the frame lies on most is the one it is kept on;
// nullopt when the frame lies on none of them.
std::optional<QPoint> placeOnScreen(QPoint saved, QSize frame, const QList<QRect>& screens,
                                    const QList<QRect>& available);

// A shown window of its own (the report browser, a text window) made to fit the
// usable area of its monitor and moved wholly onto it.
void keepOnScreen(QWidget* window);

} // namespace dormica::gui
