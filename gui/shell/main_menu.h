#pragma once

#include "gui/shell/screen.h"

namespace dormica::gui {

class Navigator;

// The main menu: routes to the program's screens; Exit makes the due backup.
class MainMenu : public Screen {
    Q_OBJECT
public:
    explicit MainMenu(Navigator& navigator);

    // Shown in the window title for questions about the program.
    static constexpr const char* kSupportAddress = "support@dormica-pairs.org";

private:
    Navigator& m_nav;
};

} // namespace dormica::gui
