// The game clock of one run: milliseconds of game time, which is real time
// less the time it stood still (the pause), at the run's rate (an assist may
// slow it). Every run owns one; nothing of it is process-wide, so a demo or a
// replay played beside the player's run never moves the player's clock.
#pragma once

#include <cstdint>

// The clock's own state: what the pauses took away, whether it stands and at
// which real reading, and its rate. A replay starts from the state its run
// started from.
struct GameClockState {
    std::int32_t pausedMillis = 0;
    bool stopped = false;
    std::int32_t stoppedAt = 0;
    int percent = 100;
};

class cGameClock {
public:
    // The game time now, from the real reading the frame holds (or, with
    // none held, the platform's real clock right now).
    std::int32_t now() const;
    // The clock stands still from stop on; after start it runs on from
    // there, so every timer and the play time leave the pause out.
    void stop();
    void start();
    bool stopped() const { return state_.stopped; }
    // The rate in percent of real time (100 unless an assist slows the game).
    // Set it before play begins: changing it moves the reading.
    void setPercent(int percent) { state_.percent = percent; }
    int percent() const { return state_.percent; }

    // The real reading of the frame being played, held for all of it; until
    // the next hold or a release (then: the real clock at each reading).
    void holdReal(std::int32_t millis) {
        real_ = millis;
        realHeld_ = true;
    }
    void releaseReal() { realHeld_ = false; }
    bool realHeld() const { return realHeld_; }
    std::int32_t real() const;

    const GameClockState& state() const { return state_; }
    void setState(const GameClockState& state) { state_ = state; }

private:
    GameClockState state_;
    bool realHeld_ = false;
    std::int32_t real_ = 0;
};
