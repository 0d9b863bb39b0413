// Long runs of the whole game on the shipped levels, driven through the
// platform hooks: a fake clock that runs fast and a fake keyboard.
//
//   quorvelle_soak [--frames N] [--seed S]
//       N frames (100000 by default) of random key presses through every
//       screen. Now and then the hero is put onto a pit, the brain, a ghost, a
//       heart, a sign or a door, so that levels change, the hero dies and
//       play-throughs end and start again far more often than random walking
//       alone would manage.
//   quorvelle_soak --tour
//       One play-through that enters every level in order, dies once and
//       reaches the results screen, drawing only a few frames in each place
//       (for slow checkers such as valgrind).
//
// After every frame the number of live objects must equal the number the
// game record holds, so an object deleted twice or never is caught at once.
// At the end the process's resident memory must be within a small margin of
// what it was after the first play-through. Exit status 0 when all holds.
#include "app/assets.h"
#include "app/platform.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"

#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

namespace {

constexpr long kDefaultFrames = 100000;
// How far resident memory may grow between the end of the first play-through
// and the end of the run: allocator and driver slack, not a leak.
constexpr long kMemoryMarginKiB = 4096;
// Every how many frames of play the hero may be put somewhere.
constexpr int kNudgeEvery = 90;
// Every how many frames the game draws into the window and the picture is
// shown. Drawing is by far the slow part under a software renderer, and the
// frames between still run all the logic (a ghost moves in its draw even
// without a window to draw into).
constexpr int kDrawEvery = 32;

std::int32_t fakeNow = 1000;
std::set<sf::Keyboard::Key> held;

std::int32_t fakeClock() { return fakeNow; }
bool fakeKeyboard(sf::Keyboard::Key key) { return held.count(key) > 0; }

// A fatal error means a shipped level could not be used: that is a failure here.
void failingBox(const std::string& text, const std::string&) {
    std::fprintf(stderr, "soak: fatal error: %s\n", text.c_str());
    std::_Exit(2);
}

long residentKiB() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Totals {
    long frames = 0;
    long levelsEntered = 0;
    long deaths = 0;
    long playThroughs = 0;  // records replaced after the results screen
    long nudges = 0;
};

void fail(const char* what, const Totals& totals) {
    std::fprintf(stderr, "soak: %s (after %ld frames)\n", what, totals.frames);
    std::exit(1);
}

// The record's own count of its objects must match the live count.
void checkObjects(const cGame& game, const Totals& totals) {
    if (game.level.drawList.size() != game.level.objects.size()) fail("draw list and object list differ in length", totals);
    if (liveObjectCount() != static_cast<std::int64_t>(game.level.objects.size())) {
        std::fprintf(stderr, "soak: %lld objects alive, the record holds %zu\n",
                     static_cast<long long>(liveObjectCount()), game.level.objects.size());
        fail("an object was deleted twice or never", totals);
    }
}

// Puts the hero where his box is centred on `target`'s box.
void putHeroOn(cPlayer& hero, const cObject& target) {
    hero.x = target.x + (target.boxLeft + target.boxRight) / 2 - (hero.boxLeft + hero.boxRight) / 2;
    hero.y = target.y + (target.boxTop + target.boxBottom) / 2 - (hero.boxTop + hero.boxBottom) / 2;
}

// Puts the hero onto a random object of a random kind, if the level has one.
void nudgeHero(cGame& game, std::mt19937& random, Totals& totals) {
    if (!game.level.player || game.level.player->falling) return;
    static const ObjectKind kinds[] = {Hole, Brain, ZombieGhost, ZombieGhost, Heart, Sign, Door};
    const ObjectKind kind = kinds[random() % (sizeof kinds / sizeof kinds[0])];
    std::vector<cObject*> candidates;
    for (cObject* object : game.level.objects) {
        if (object->kind == kind && !object->removed) candidates.push_back(object);
    }
    if (candidates.empty()) return;
    putHeroOn(*game.level.player, *candidates[random() % candidates.size()]);
    ++totals.nudges;
}

// Changes the held keys now and then: arrows are held for a while, Space and S tapped.
void pressRandomKeys(std::mt19937& random) {
    static const sf::Keyboard::Key arrows[] = {sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Up,
                                               sf::Keyboard::Down};
    held.erase(sf::Keyboard::Space);
    held.erase(sf::Keyboard::S);
    if (random() % 8 == 0) held.insert(sf::Keyboard::Space);
    if (random() % 400 == 0) held.insert(sf::Keyboard::S);
    if (random() % 12 == 0) {
        const sf::Keyboard::Key key = arrows[random() % 4];
        if (held.count(key)) held.erase(key);
        else held.insert(key);
    }
}

long heapKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }

// One frame as the main loop runs it; returns the record to use next. Without
// `draw` the record has no window for this frame.
cGame* runFrame(cGame* game, Totals& totals, bool draw) {
    sf::Event event;
    while (mainWindow.pollEvent(event)) {
    }
    mainWindow.clear(kClearColour);
    const std::int32_t levelBefore = game->currentLevel;
    const std::uint32_t deathsBefore = game->deaths;
    game->window = draw ? &mainWindow : nullptr;
    game->frameStep();
    game->window = &mainWindow;
    if (draw) mainWindow.display();
    if (game->currentLevel != levelBefore && game->state == Playing) ++totals.levelsEntered;
    totals.deaths += game->deaths - deathsBefore;
    ++totals.frames;
    checkObjects(*game, totals);
    if (game->restartRequested) {
        game = replaceGame(game);
        ++totals.playThroughs;
        std::printf("soak: play-through %ld over after %ld frames: resident %ld KiB, heap in use %ld KiB\n",
                    totals.playThroughs, totals.frames, residentKiB(), heapKiB());
        checkObjects(*game, totals);
    }
    return game;
}

int soak(long frames, unsigned seed) {
    std::mt19937 random(seed);
    Totals totals;
    long memoryAfterFirst = 0;
    cGame* game = new cGame(&mainWindow);
    game->startUp();
    for (long frame = 0; frame < frames; ++frame) {
        fakeNow += 10 + static_cast<std::int32_t>(random() % 90);  // 10 to 99 ms a frame: timers fire often
        pressRandomKeys(random);
        if (game->state == Playing && random() % kNudgeEvery == 0) nudgeHero(*game, random, totals);
        const long before = totals.playThroughs;
        game = runFrame(game, totals, frame % kDrawEvery == 0);
        if (before == 0 && totals.playThroughs == 1) memoryAfterFirst = residentKiB();
    }
    delete game;
    const long memoryAtEnd = residentKiB();
    std::printf("soak: %ld frames, %ld levels entered, %ld deaths, %ld play-throughs, %ld nudges\n", totals.frames,
                totals.levelsEntered, totals.deaths, totals.playThroughs, totals.nudges);
    std::printf("soak: resident memory %ld KiB after the first play-through, %ld KiB at the end\n", memoryAfterFirst,
                memoryAtEnd);
    if (liveObjectCount() != 0) fail("objects left alive after the last record was discarded", totals);
    if (totals.levelsEntered == 0 || totals.deaths == 0 || totals.playThroughs < 2) {
        fail("the run did not reach deaths, level changes and several play-throughs", totals);
    }
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer holds freed memory back on purpose: its leak check judges instead.
    std::printf("soak: memory growth not judged under the address sanitizer\n");
#else
    if (memoryAtEnd > memoryAfterFirst + kMemoryMarginKiB) fail("resident memory grew", totals);
#endif
    return 0;
}

// Holds Space for one frame and lets it go for the next.
cGame* pressSpace(cGame* game, Totals& totals) {
    held.insert(sf::Keyboard::Space);
    game = runFrame(game, totals, true);
    held.erase(sf::Keyboard::Space);
    return runFrame(game, totals, true);
}

// Runs frames (of 100 ms each) until `done` holds, at most `limit` of them.
template <class Done>
cGame* runUntil(cGame* game, Totals& totals, int limit, Done done) {
    for (int i = 0; i < limit && !done(*game); ++i) {
        fakeNow += 100;
        game = runFrame(game, totals, true);
    }
    if (!done(*game)) {
        std::fprintf(stderr, "soak: stuck on level %d, screen %d, health %d\n", game->currentLevel,
                     static_cast<int>(game->state), game->health);
        fail("the tour got stuck", totals);
    }
    return game;
}

// The hero, put onto each object of `kind` in turn until `done` holds.
template <class Done>
cGame* visitAll(cGame* game, Totals& totals, ObjectKind kind, Done done) {
    for (int tries = 0; tries < 64 && !done(*game); ++tries) {
        cObject* target = nullptr;
        for (cObject* object : game->level.objects) {
            if (object->kind == kind && !object->removed) target = object;
        }
        if (!target || !game->level.player) break;
        putHeroOn(*game->level.player, *target);
        fakeNow += 1600;  // past the last hurt
        game = runFrame(game, totals, true);
    }
    return game;
}

int tour() {
    Totals totals;
    cGame* game = new cGame(&mainWindow);
    game->startUp();
    // Title, two story pages, controls (a new record ignores a Space already down).
    for (int page = 0; page < 8 && game->state != Playing; ++page) game = pressSpace(game, totals);
    if (game->state != Playing) fail("Space did not lead into the first level", totals);
    bool died = false;
    const std::int32_t levels = static_cast<std::int32_t>(game->levelNames.size());
    for (std::int32_t level = 1; level <= levels; ++level) {
        held.insert(sf::Keyboard::Right);
        for (int i = 0; i < 3; ++i) game = runFrame(game, totals, true);
        held.clear();
        std::int32_t hasGhosts = 0;
        for (cObject* object : game->level.objects) hasGhosts += object->kind == ZombieGhost;
        if (!died && hasGhosts >= 3) {
            // Take the brain and walk into ghosts until the hearts run out.
            game = visitAll(game, totals, Brain, [](const cGame& g) { return g.hasBrain; });
            game = visitAll(game, totals, ZombieGhost, [](const cGame& g) { return g.state == Dead; });
            game = runUntil(game, totals, 50, [](const cGame& g) { return g.state == Dead; });
            game = pressSpace(game, totals);
            died = true;
            if (game->state != Playing || game->currentLevel != level) fail("Space did not restart the level", totals);
        }
        game = visitAll(game, totals, Hole, [](const cGame& g) { return g.level.player && g.level.player->falling; });
        game = runUntil(game, totals, 50, [level](const cGame& g) { return g.currentLevel != level; });
    }
    if (game->state != Ending) fail("the last pit did not lead to the ending", totals);
    game = pressSpace(game, totals);
    game = runUntil(game, totals, 200, [](const cGame& g) {
        return g.shownDeaths == g.deaths && g.shownHearts == g.heartsObtained && g.shownDoors == g.doorsBroken &&
               g.shownSigns == g.signsRead;
    });
    const long before = totals.playThroughs;
    game = pressSpace(game, totals);
    if (totals.playThroughs != before + 1) fail("Space on the results screen did not start a new play-through", totals);
    delete game;
    std::printf("tour: %ld frames, %ld levels entered, %ld deaths\n", totals.frames, totals.levelsEntered,
                totals.deaths);
    if (!died) fail("no level had ghosts enough to die on", totals);
    if (liveObjectCount() != 0) fail("objects left alive after the last record was discarded", totals);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = kDefaultFrames;
    unsigned seed = 12;
    bool touring = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = static_cast<unsigned>(std::atol(argv[++i]));
        else if (!std::strcmp(argv[i], "--tour")) touring = true;
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--seed S] | --tour\n", argv[0]);
            return 2;
        }
    }
    setenv("ALSOFT_CONF", QUORVELLE_SOURCE_DIR "/tests/alsoft-null.conf", 0);
    setClockForTesting(fakeClock);
    setKeyboardForTesting(fakeKeyboard);
    setMessageBoxForTesting(failingBox);
    loadAssets();
    openMainWindow();
    mainWindow.setFramerateLimit(0);  // the fake clock sets the pace, not the screen
    return touring ? tour() : soak(frames, seed);
}
