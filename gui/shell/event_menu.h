#pragma once

#include "gui/shell/screen.h"

class QPushButton;

namespace dormica::gui {

class Navigator;

// The event menu: routes to the screens of the current event. Buttons that need
// a movement are off until the event has one.
class EventMenu : public Screen {
    Q_OBJECT
public:
    explicit EventMenu(Navigator& navigator);

private:
    Navigator& m_nav;
};

} // namespace dormica::gui
