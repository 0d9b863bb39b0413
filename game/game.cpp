#include "game/game.h"

#include "app/assets.h"
#include "app/files.h"
#include "app/font.h"
#include "app/media_path.h"
#include "app/platform.h"
#include "app/settings.h"
#include "world/level_list.h"
#include "world/rules.h"
#include "world/scan.h"

#include <cstdio>

cGame::cGame(sf::RenderTarget* window, const LevelSource& source) : window(window), levelSource(source) {
    // The assists the player chose last (a speed chosen during a run waits
    // for the next, which this is); a replay sets its own.
    Assists chosen = userSettings().assists;
    if (!assistSpeedAllowed(chosen.speed)) chosen.speed = 100;
    setAssists(chosen);
    assistsUsed = assists;
}

cGame::~cGame() {
    level.deleteAllObjects();
    for (std::vector<LevelMark>* marks : levelMarks) delete marks;
}

void cGame::startUp() {
    setFontSmoothing(false);
    startClock = -1;
    endClock = -1;
    state = Title;
    currentLevel = 0;
    hasBrain = false;
    level.levelChanged = false;
    spaceWasDown = true;  // a Space still held from before is not a press
    spaceDown = false;
    sWasDown = true;      // nor is an S still held
    settleInput_ = true;  // nor any other key still held
    screens_.leaveAll();  // no pause, no menu
    heartsTotal = 0;
    signsTotal = 0;
    shownDeaths = shownHearts = shownDoors = shownSigns = 0;
    heartsObtained = deaths = doorsBroken = signsRead = 0;
    readLevelList();
    readPackInfo();
    scanLevels();
    readSavedRun();
    restartRequested = false;
    health = kStartHealth;
    maxHealth = kStartHealth;
    if (window) window->setView(level.view);
    if (authorMode()) enterStartLevel();
}

// An author trying a level goes straight into it, as a new run entering it:
// one level alone is the first (and last) of its run; a pack's level N is
// entered as in the pack, so its floor, walls and panel are the pack's.
// Without --start a pack begins at the title, as the game does.
void cGame::enterStartLevel() {
    std::int32_t start = 0;
    if (levelSource.kind == LevelSource::Single) start = 1;
    if (levelSource.kind == LevelSource::Pack) start = levelSource.start;
    if (start < 1 || start > static_cast<std::int32_t>(levelNames.size())) return;
    if (start == 1 && !packInfo.intro.empty()) {
        beginFirstLevel();
        return;
    }
    setFontSmoothing(false);
    startClock = clock.now();
    currentLevel = start - 1;
    nextLevel();
}

// A pack's pack.ini, when it has one: its faults go to standard error, and
// its signature signs the pack's signs.
void cGame::readPackInfo() {
    packInfo = PackInfo();
    level.signature = kGameSignature;
    if (levelSource.kind != LevelSource::Pack) return;
    packInfo = ::readPackInfo(levelSource.folder);
    for (const std::string& line : packInfoWarnings(packInfo, sourceFilePath(levelSource, kPackInfoName))) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (!packInfo.signature.empty()) level.signature = packInfo.signature;
}

void cGame::readLevelList() {
    std::vector<std::string> names;
    if (levelSource.kind == LevelSource::Single) {
        names.push_back(levelSource.single);
    } else if (levelSource.kind == LevelSource::Pack) {
        std::string error;
        if (!readPackList(levelSource, names, error)) fatalError(error);
    } else {
        if (!readLevelListFile(mediaPath(kLevelListPath), names)) fatalError("Could not load level list: levels.txt");
    }
    for (std::string& name : names) {
        levelNames.push_back(std::move(name));
        levelMarks.push_back(new std::vector<LevelMark>);
    }
}

void cGame::ignoreHeldKeys() {
    spaceWasDown = sWasDown = true;
    settleInput_ = true;
}

void cGame::scanLevels() { ::scanLevels(levelSource, levelNames, heartsTotal, signsTotal); }

void cGame::drawText(const std::string& text, double x, double y, double scale) {
    if (window) ::drawText(*window, text, x, y, scale);
}

cGame* replaceGame(cGame* game) {
    sf::RenderTarget* window = game->window;
    bool keepsRuns = game->runMemory.enabled;
    LevelSource source = game->levelSource;
    std::string pack = game->packName;
    const RunRequest next = game->nextRun;
    if (next.pending) {
        // Levels chosen in the game are a player's: their runs are kept.
        source = next.source;
        pack = next.packName;
        keepsRuns = true;
    }
    // The new run starts up under the frame that asked for it.
    const bool held = game->inputHeld();
    const FrameInput input = game->heldInput();
    cSoundOut* sounds = game->sounds;
    delete game;
    cGame* fresh = new cGame(window, source);
    fresh->packName = pack;
    fresh->runMemory.enabled = keepsRuns;
    fresh->sounds = sounds;
    if (held) fresh->holdInput(input);
    fresh->startUp();
    if (next.pending) fresh->beginRun(next.begin);
    return fresh;
}

void cGame::beginRun(RunRequest::Begin begin) {
    if (begin == RunRequest::Continue && runMemory.offered) {
        continueRun();
    } else if (begin != RunRequest::AtTitle && !packName.empty()) {
        // A pack chosen on the packs screen begins at its first level,
        // through its intro page when it has one, as --levels does.
        currentLevel = 0;
        beginFirstLevel();
    } else if (begin != RunRequest::AtTitle) {
        state = Story1;  // the game's own levels begin with their story
    }
}
