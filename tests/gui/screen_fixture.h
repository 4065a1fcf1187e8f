#pragma once
// A started program on a fresh data folder, for driving the screens.

#include "gui/shell/navigator.h"
#include "gui/shell/screen.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include "platform/http_client.h"
#include "platform/settings_store.h"
#include "shell/event_store.h"
#include "shell/shell_state.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>

#include <memory>
#include <string>

namespace dormica::test {

// No network in screen tests: every request fails at once, as without a connection.
class OfflineHttp : public platform::HttpClient {
public:
    Result<platform::HttpResponse> get(const std::string&) override { return makeError("offline"); }
};

struct ScreenFixture {
    TempFolder dir;
    platform::MemorySettingsStore settings;
    ScriptedInteraction ui;
    shell::ShellState state;
    std::unique_ptr<gui::Navigator> nav;

    ScreenFixture()
    {
        shell::StartOptions o;
        o.dataFolder = dir / "data";
        shell::commonInitialise(state, o, settings, ui);
        nav = std::make_unique<gui::Navigator>(state, settings, ui);
        nav->makeHttp = [] { return std::make_unique<OfflineHttp>(); };
    }

    // A simple two-winner Mitchell event written to the file.
    void addEvent(int slot, const std::string& name, const std::string& date, int session = 1,
                  const std::string& section = "A", int tables = 5)
    {
        auto r = shell::newEventRecord(slot, {});
        r.recordNo = static_cast<std::int16_t>(slot);
        r.clubName.set("Riverside BC");
        r.eventName.set(name);
        r.eventDate.set(date);
        r.sessionNo = static_cast<std::int16_t>(session);
        r.sectionName.set(section);
        r.eventType = 1;
        r.numTables = static_cast<std::int16_t>(tables);
        r.numPairs = static_cast<std::int16_t>(2 * tables);
        r.numRounds = 7;
        r.lowBoard = 1;
        r.highBoard = 21;
        auto w = nav->store().writeRecord(slot, r);
        if (!w)
            throw std::runtime_error(w.error().message);
    }

    shell::EventRecord stored(int slot) const { return *nav->store().readRecord(slot); }

    QString screenName() const { return nav->currentScreen() ? nav->currentScreen()->objectName() : QString(); }

    template <typename T>
    T* find(const char* name) const
    {
        return nav->currentScreen() ? nav->currentScreen()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    // With DORMICA_SCREENSHOTS set to a folder, saves the current screen there
    // as name.png, for looking at the screens as a user sees them.
    // A window other than the current screen (a dialog over it) can be given.
    void snapshot(const char* name, QWidget* window = nullptr) const
    {
        const char* folder = std::getenv("DORMICA_SCREENSHOTS");
        QWidget* screen = window ? window : nav->currentScreen();
        if (!folder || !screen)
            return;
        QCoreApplication::processEvents();
        const QString file = QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) +
                             QStringLiteral(".png");
        // On a real display the window manager's frame is taken too, as the user sees it.
        if (QGuiApplication::platformName() == QStringLiteral("xcb") && screen->isWindow() && screen->screen()) {
            // Mapped, framed and painted by the window manager first.
            (void)QTest::qWaitForWindowExposed(screen);
            QTest::qWait(500);
            const QRect frame = screen->frameGeometry();
            screen->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
            return;
        }
        screen->grab().save(file);
    }

    // Clicks a button of the current screen; false when there is none by that name.
    bool click(const char* name)
    {
        auto* b = find<QAbstractButton>(name);
        if (!b || !b->isEnabled())
            return false;
        b->click();
        // Screens left behind are deleted now, as the event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
};

} // namespace dormica::test
