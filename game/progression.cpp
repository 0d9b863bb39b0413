// Moving through the levels, what each level remembers, and what the level
// being played tells the run and asks of it.
#include "app/platform.h"
#include "game/game.h"
#include "world/level_format.h"
#include "world/rules.h"
#include "world/sign_texts.h"

void cGame::nextLevel() {
    currentLevel += 1;
    level.levelChanged = true;
    if (currentLevel > static_cast<std::int32_t>(levelNames.size())) {
        level.deleteAllObjects();
        state = Ending;
        return;
    }
    state = Playing;
    level.deleteAllObjects();
    buildLevel(currentLevel);
    rememberLevelEntry();
}

void cGame::restartLevel() {
    state = Playing;
    health = maxHealth;
    level.levelChanged = true;
    level.deleteAllObjects();
    buildLevel(currentLevel);
    rememberLevelEntry();
}

void cGame::addLevelMark(double x, double y) {
    levelMarks[static_cast<std::size_t>(currentLevel - 1)]->push_back(
        LevelMark{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
}

void cGame::buildLevel(std::int32_t number) {
    level.resetPlayView();
    currentLevel = number;

    const std::string& name = levelNames[static_cast<std::size_t>(number - 1)];
    sf::Image image;
    SignTexts signTexts;
    if (levelSource.kind != LevelSource::Shipped) {  // a pack's or a single level's files
        loadAuthorLevel(number, image, signTexts);
    } else {
        loadLevelImage(name, image);
        signTexts = signTextFor(name);
    }
    placeLevel(image, name, signTexts);
}

void cGame::placeLevel(const sf::Image& image, const std::string& name, const SignTexts& signTexts) {
    level.placeLevel(image, *levelMarks[static_cast<std::size_t>(currentLevel - 1)], signTexts);
    // The start-up scan refuses heroless levels; a file swapped since then is refused here.
    if (!level.player) levelFileError(kNoHeroMessage, shownLevelName(levelSource, name));
}

// ---- What the level tells the run and asks of it ----

std::int32_t cGame::levelNumber() const { return currentLevel; }
bool cGame::holdsBrain() const { return hasBrain; }
bool cGame::spacePressed() const { return spaceDown && !spaceWasDown; }
std::int32_t cGame::heartsLeft() const { return health; }
std::int32_t cGame::heartSlots() const { return maxHealth; }

void cGame::heartTaken(double x, double y) {
    heartsObtained += 1;
    health += 1;
    if (health > maxHealth) maxHealth = health;
    addLevelMark(x, y);  // stays taken if the level is rebuilt
}

void cGame::brainTaken() { hasBrain = true; }
void cGame::hurt() { health -= 1; }

void cGame::signRead(double x, double y) {
    signsRead += 1;
    addLevelMark(x, y);
}

void cGame::doorBroken() { doorsBroken += 1; }
void cGame::fallFinished() { nextLevel(); }

void cGame::died() {
    deaths += 1;
    state = Dead;
}
