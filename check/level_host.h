// A level on its own, for the level checker, mkmedia, the fuzz targets and
// the benchmarks: the level (cLevel) and a small run (cRun) that answers its
// questions from a few numbers of its own and counts what it is told, but
// plays nothing out (no next level, no death screen, no statistics kept for
// a run). The game's record (game/) is never needed to hold a level.
#pragma once

#include "world/level.h"
#include "world/level_mark.h"
#include "world/rules.h"
#include "world/run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sf {
class RenderTarget;
}

class cLevelHost final : public cRun {
public:
    // What the level draws into, or nullptr to draw nothing (a tool may point
    // it at a picture for a while); the level keeps a reference to it.
    sf::RenderTarget* window = nullptr;
    cLevel level{*this, window};
    // What the level asks: its number (kSurfaceLevel draws the surface), the
    // brain held and the hearts, as a run that has just begun would answer.
    std::int32_t number = kSurfaceLevel;
    bool brain = false;
    std::int32_t health = kStartHealth;
    std::int32_t maxHealth = kStartHealth;
    bool space = false;  // Space went down in this frame
    // What the level told: counted, nothing more.
    std::uint32_t heartsTaken = 0, signsRead = 0, doorsBroken = 0, hurts = 0, falls = 0, deaths = 0;

    explicit cLevelHost(sf::RenderTarget* target = nullptr) : window(target) {}

    // Builds the game's own level `name` from the media (its image and its
    // signs' texts) as level `levelNumber`, with no marks, as the game builds
    // it for a new run. A file the game refuses ends through fatalError.
    void buildShippedLevel(std::int32_t levelNumber, const std::string& name);

    std::int32_t levelNumber() const override { return number; }
    bool holdsBrain() const override { return brain; }
    bool spacePressed() const override { return space; }
    std::int32_t heartsLeft() const override { return health; }
    std::int32_t heartSlots() const override { return maxHealth; }
    void heartTaken(double, double) override;
    void brainTaken() override { brain = true; }
    void hurt() override;
    void signRead(double, double) override { ++signsRead; }
    void doorBroken() override { ++doorsBroken; }
    void fallFinished() override { ++falls; }
    void died() override { ++deaths; }

private:
    std::vector<LevelMark> noMarks_;
};
