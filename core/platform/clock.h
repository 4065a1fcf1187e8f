#pragma once
// The wall clock. Every stamp the program writes (report headers, backup folder
// names, the activity log, today's date) reads the local time through clock(),
// so tests can pin the time with setClock instead of depending on when they run.

namespace dormica::platform {

// A local date and time as the user's clock shows it.
struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// The system's clock in the local time zone.
class SystemClock : public Clock {
public:
    LocalTime now() const override;
};

// Always gives the time it was set to.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalTime time) : m_time(time) {}
    LocalTime now() const override { return m_time; }
    void set(LocalTime time) { m_time = time; }

private:
    LocalTime m_time;
};

// The clock in use: the system's unless a ClockRestorer has put another in place.
const Clock& clock();
inline LocalTime now() { return clock().now(); }

// Puts the previous clock back when it goes out of scope.
class [[nodiscard]] ClockRestorer {
public:
    explicit ClockRestorer(const Clock* previous) : m_previous(previous) {}
    ClockRestorer(const ClockRestorer&) = delete;
    ClockRestorer& operator=(const ClockRestorer&) = delete;
    ~ClockRestorer();

private:
    const Clock* m_previous;
};

// Makes `clock` the clock in use until the returned restorer goes; `clock` must
// outlive it.
ClockRestorer setClock(const Clock& clock);

} // namespace dormica::platform
