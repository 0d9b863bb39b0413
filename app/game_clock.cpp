/*
 * Derives game time on demand from a real reading, less the paused total, scaled by the rate.
 */
#include "app/game_clock.h"

#include "app/platform.h"

std::int32_t cGameClock::real() const { return realHeld_ ? real_ : realClockNow(); }

std::int32_t cGameClock::now() const {
    const std::int32_t running = (state_.stopped ? state_.stoppedAt : real()) - state_.pausedMillis;
    if (state_.percent == 100) return running;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(running) * state_.percent / 100);
}

void cGameClock::stop() {
    if (state_.stopped) return;
    state_.stoppedAt = real();
    state_.stopped = true;
}

void cGameClock::start() {
    if (!state_.stopped) return;
    // Stopping at 5000 and starting at 8000 adds 3000, so game time resumes where it stood.
    state_.pausedMillis += real() - state_.stoppedAt;
    state_.stopped = false;
}
