#pragma once
// The splash window shown while the program starts. Start-up goes on only when
// both its time has run out and the window has been shown, whichever comes second.

#include <QTimer>
#include <QWidget>

namespace dormica::gui {

class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(int showMilliseconds = 2000, QWidget* parent = nullptr);

    // Centres the window, keeps it above the others, shows it and starts the timer.
    void launch();
    // The two halves of launch(), apart for the tests.
    void startCountdown();

    bool timeUp() const { return m_timeUp; }
    bool ready() const { return m_ready; }

signals:
    // Both conditions met; the window has closed.
    void finished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check();

    QTimer m_timer;
    bool m_timeUp = false;
    bool m_ready = false;
    bool m_done = false;
};

} // namespace dormica::gui
