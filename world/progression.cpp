// Moving through the levels, and what each level remembers.
#include "game/game.h"
#include "objects/object.h"

void cGame::nextLevel() {
    currentLevel += 1;
    levelChanged = true;
    // Level numbers start at 1: with seven names, level 7 is still played and the step to 8 ends
    // the game before buildLevel is reached.
    if (currentLevel > static_cast<std::int32_t>(levelNames.size())) {
        deleteAllObjects();
        state = Ending;
        return;
    }
    state = Playing;
    deleteAllObjects();
    buildLevel(currentLevel);
    rememberLevelEntry();
}

void cGame::restartLevel() {
    state = Playing;
    health = maxHealth;
    levelChanged = true;
    deleteAllObjects();
    buildLevel(currentLevel);
    rememberLevelEntry();
}

void cGame::addLevelMark(double x, double y) {
    // Level 1 uses entry 0. The casts drop the fraction, so x = 130.9 is stored as 130.
    levelMarks[static_cast<std::size_t>(currentLevel - 1)]->push_back(
        LevelMark{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
}
