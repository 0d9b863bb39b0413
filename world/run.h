// The run a level is played in, as the level and its objects see it: what the
// hero must tell the run (a heart or the brain taken, a hurt, a sign read, a
// door broken, his fall over, his death) and what he must ask it. The game
// record implements it; a level never sees the rest of the record.
#pragma once

#include "app/assets.h"
#include "app/assists.h"
#include "app/bindings.h"
#include "app/game_clock.h"
#include "app/input_frame.h"

#include <SFML/Window/Keyboard.hpp>
#include <cstdint>

// The run's source of chance: a small generator of its own (SplitMix64),
// seeded once as the run begins. Nothing else in play draws a random number,
// so a recording of the seed replays every draw.
class cRunRandom {
public:
    // The seed every run starts from unless it is given another: so the
    // shuffles come in the same order in every run, as they always have.
    static constexpr std::uint64_t kDefaultSeed = 0x51u;

    explicit cRunRandom(std::uint64_t seed = kDefaultSeed) { reseed(seed); }
    void reseed(std::uint64_t seed) {
        seed_ = seed;
        state_ = seed;
    }
    std::uint64_t seed() const { return seed_; }
    // The next number of the sequence.
    std::uint32_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    std::uint64_t state() const { return state_; }

private:
    std::uint64_t seed_ = kDefaultSeed;
    std::uint64_t state_ = kDefaultSeed;
};

class cRun {
public:
    // The run's random source, which the hero's key shuffle draws from.
    cRunRandom randomSource;
    // The run's game clock: every timer of play reads it, the pause stops it,
    // it runs at the assists' speed.
    cGameClock clock;
    // The assists in force for this run (the hero and the ghosts read them).
    // Setting them with setAssists sets the clock's rate too.
    Assists assists;
    void setAssists(const Assists& a) {
        assists = a;
        clock.setPercent(a.speed);
    }
    // Where the run's sounds go: the player's speakers, unless the run is a
    // demo's or a replay's, which play through a silent output of their own.
    cSoundOut* sounds = &speakers();
    void playSound(sf::Sound* sound) { sounds->play(sound); }

    // The frame's input, handed down by the frame being played and held for
    // all of it (and after it, until the next): the actions, the focus, F5 and
    // the real clock's reading, which the run's clock reads. With none held
    // (tests, tools) the readings are the platform's right now.
    void holdInput(const FrameInput& input) {
        input_ = input;
        inputHeld_ = true;
        clock.holdReal(input.realMillis);
    }
    void releaseInput() {
        inputHeld_ = false;
        clock.releaseReal();
    }
    bool inputHeld() const { return inputHeld_; }
    const FrameInput& heldInput() const { return input_; }
    bool actionHeld(Action action) const;
    bool inputFocused() const;
    // The hero's four directions are named by their arrow keys: `arrow` (Left,
    // Up, Right or Down) stands for that direction, whatever keys are bound to
    // it. So the brainless shuffle permutes directions, not keys.
    bool directionHeld(sf::Keyboard::Key arrow) const;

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

private:
    FrameInput input_;
    bool inputHeld_ = false;
};
