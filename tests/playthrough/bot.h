// A player for tests: it looks at the game record and its objects the way a
// player looks at the screen, and answers with keys on the fake keyboard. It
// never writes to the game. Each level's route is worked out from the level
// as built, with the game's own box rule, so it follows the levels as they change.
#pragma once

#include "game/game.h"
#include "objects/object.h"
#include "tests/playthrough/lattice.h"

#include <SFML/Window/Keyboard.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace playthrough {

// How a play-through is to be played.
struct Plan {
    bool takeBrain = false;  // fetch the brain where it lies (else keep away from it)
    bool dieOnce = false;    // once every heart and sign of a level is done, walk into its ghosts until he dies
};

// What the bot saw happen, counted from the objects coming and going.
struct Tally {
    unsigned hearts = 0, signs = 0, doors = 0, deaths = 0, hurts = 0;
    unsigned heartsInLevels = 0, signsInLevels = 0;  // as built when each level was first entered
    unsigned levelsEntered = 0;
    bool tookBrain = false;
    std::int32_t playStart = -1;  // fake clock of the frame that left the controls page
    std::int32_t playEnd = -1;    // fake clock of the first frame of the ending verse
    std::vector<std::string> missed;  // hearts, signs or the brain it found no way to
    unsigned chaseFrames = 0;     // frames after which some ghost was chasing the hero
    unsigned shuffledFrames = 0;  // frames in which it steered with keys other than the plain arrows
    // The first death: where, what he had done there before, and what the
    // rebuilt level remembered of it.
    int deathLevel = 0;
    unsigned heartsBeforeDeath = 0, signsBeforeDeath = 0;
    unsigned heartsRemembered = 0, signsRemembered = 0;
};

class Bot {
public:
    explicit Bot(Plan plan) : plan_(plan) {}

    // Before a frame that runs at fake time `now`: holds the keys for it.
    void chooseKeys(const cGame& game, std::int32_t now);
    // After that frame: counts what changed and watches for progress.
    void observe(const cGame& game, std::int32_t now);

    // No progress in play for this long (game time) means the bot is stuck.
    static constexpr std::int32_t kStuckMillis = 30000;
    bool stuck() const { return !stuckReason.empty(); }
    // Game time since the last progress in play.
    std::int32_t sinceProgress(std::int32_t now) const { return now - lastProgress_; }
    std::string stuckReason;
    Tally tally;

private:
    struct Target {
        const cObject* object = nullptr;  // null: nothing to go for
        std::int32_t kind = 0;
        bool needsSpace = false;  // a sign to read or a door to break once in reach
        std::vector<int> goals;   // cells where it is reached
        std::vector<char> isGoal;
        std::vector<int> frames;  // frames to the goals, ghosts not counted
        int best = kUnknown;      // nearest he has come, in frames
    };
    struct Counts {
        int hearts = 0, doors = 0, signs = 0, signsRead = 0, brains = 0, ghosts = 0;
    };

    void tap(sf::Keyboard::Key key);
    void play(const cGame& game, std::int32_t now);
    void enterBuild(const cGame& game);
    Counts countObjects(const cGame& game) const;
    static bool sameCounts(const Counts& a, const Counts& b);
    void chooseTarget(const cGame& game, int heroCell);
    std::vector<int> goalsFor(const cGame& game, const cObject& object) const;
    Step chooseStep(const cGame& game, int heroCell, std::int32_t now);
    bool ghostsMatter(const cGame& game, std::int32_t now) const;
    void refreshGhostCosts(const cGame& game, int heroCell);
    bool inGhostReach(const cGame& game, int cell, double margin) const;
    void hold(const cGame& game, Step step);
    void noteProgress(std::int32_t now) { lastProgress_ = now; }
    std::string describeTarget() const;

    Plan plan_;
    bool spaceHeld_ = false;  // Space was held in the frame before
    GameState lastState_ = Title;
    int lastLevel_ = 0;
    std::vector<int> levelsSeen_;
    std::vector<int> deathLevels_;
    std::int32_t lastProgress_ = 0;
    int readingFrames_ = 0;
    int heartsAtEntry_ = 0;  // hearts of the current level when it was first built
    unsigned levelHearts_ = 0, levelSigns_ = 0;  // taken and read on it since

    // The level being played.
    Lattice lattice_;
    std::vector<char> banned_;  // cells he must not end a step on: pits, and the brain when he is to leave it
    Counts counts_;
    Target target_;
    int targetX_ = 0, targetY_ = 0;
    bool wallsChanged_ = false;
    bool missedNoted_ = false;
    bool nothingToDo_ = false;  // the last look found nothing to go for...
    Counts nothingCounts_;      // ...with the level as it was then
    // Costs round the ghosts as they stood when last worked out, near the hero.
    std::vector<double> ghostSpots_;
    std::vector<int> ghostCosts_;
    int ghostCostsCentre_ = kUnknown;  // the cell the map was made around
    int ghostCostsAge_ = 0;            // frames since it was made
};

}  // namespace playthrough
