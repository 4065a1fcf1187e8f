/*
 * The clock in use is an atomic pointer that starts at a static SystemClock; setClock swaps
 * another in and hands the old one to a ClockRestorer, which stores it back when destroyed.
 */
#include "platform/clock.h"

#include <atomic>
#include <ctime>

namespace dormica::platform {

namespace {

const SystemClock kSystemClock;
std::atomic<const Clock*> g_clock{&kSystemClock};

} // namespace

LocalTime SystemClock::now() const
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the adjustments.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

const Clock& clock() { return *g_clock.load(); }

ClockRestorer setClock(const Clock& clock) { return ClockRestorer(g_clock.exchange(&clock)); }

ClockRestorer::~ClockRestorer() { g_clock.store(m_previous); }

} // namespace dormica::platform
