// The run a level is played in, as the level and its objects see it: what the
// hero must tell the run (a heart or the brain taken, a hurt, a sign read, a
// door broken, his fall over, his death) and what he must ask it. The game
// record implements it; a level never sees the rest of the record.
#pragma once

#include <cstdint>

class cRun {
public:
    // ---- Asked ----
    // The number of the level being played (kSurfaceLevel is the surface).
    virtual std::int32_t levelNumber() const = 0;
    virtual bool holdsBrain() const = 0;
    // Space went down in this frame.
    virtual bool spacePressed() const = 0;
    // The hearts left and the heart slots, as the heads-up panel shows them.
    virtual std::int32_t heartsLeft() const = 0;
    virtual std::int32_t heartSlots() const = 0;

    // ---- Told ----
    // A heart was taken at (x, y): one more heart, and the spot remembered.
    virtual void heartTaken(double x, double y) = 0;
    virtual void brainTaken() = 0;
    // A ghost took a heart.
    virtual void hurt() = 0;
    // A sign at (x, y) was read for the first time.
    virtual void signRead(double x, double y) = 0;
    virtual void doorBroken() = 0;
    // The hero's fall ended: the next level begins, which replaces this one.
    virtual void fallFinished() = 0;
    // The hero is out of hearts.
    virtual void died() = 0;

protected:
    ~cRun() = default;
};
