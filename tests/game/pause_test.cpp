// The pause of play: P (or losing the focus) stops everything, the game clock
// included; only the pause key resumes; S still works; the other screens do
// not pause but ignore the keys while the window is away.
#include "app/assets.h"
#include "app/controls.h"
#include "app/drawing.h"
#include "app/font.h"
#include "app/platform.h"
#include "app/window.h"
#include "game/game.h"
#include "game/results.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

using Key = sf::Keyboard::Key;

void frameWith(cGame& game, std::set<Key> keys) {
    heldKeys = std::move(keys);
    runFrame(game);
}

// Presses a key for one frame and releases it in the next.
void tap(cGame& game, Key key) {
    frameWith(game, {key});
    frameWith(game, {});
}

// Frames of `millis` of real time in all, 16 ms apart, with `keys` held.
void framesFor(cGame& game, std::int32_t millis, std::set<Key> keys = {}) {
    for (std::int32_t t = 0; t < millis; t += 16) {
        fakeNow += 16;
        frameWith(game, keys);
    }
}

// A long pause in ten frames, the clock jumping between them.
void awayFor(cGame& game, std::int32_t millis, std::set<Key> keys = {}) {
    for (int i = 0; i < 10; ++i) {
        fakeNow += millis / 10;
        frameWith(game, keys);
    }
}

cZombieGhost* firstGhost(cGame& game) {
    for (cObject* object : game.level.objects) {
        if (object->kind == ZombieGhost) return static_cast<cZombieGhost*>(object);
    }
    return nullptr;
}

// A record on the screens of a play-through, Space pressed page by page up
// to the first frame of play.
std::unique_ptr<cGame> playing(std::int32_t now) {
    std::unique_ptr<cGame> game(startedGame());
    frameWith(*game, {});
    for (int page = 0; page < 3; ++page) tap(*game, sf::Keyboard::Space);
    fakeNow = now;
    tap(*game, sf::Keyboard::Space);  // the controls page: play begins
    EXPECT_EQ(game->state, Playing);
    return game;
}

// The hero with the brain, a ghost chasing him from 90 pixels below.
const std::vector<std::string> kChase = {
    "........",
    ".@......",
    "........",
    ".G......",
    "........",
};

TEST(Pause, NothingMovesAndNoTimerRunsWhilePaused) {
    FakePlatform platform(50000);
    LevelDir dir;
    dir.writeLevel("a.png", kChase);
    dir.writeList({"a.png"});
    auto game = playing(50000);
    game->hasBrain = true;
    cPlayer& hero = *game->level.player;
    cZombieGhost& ghost = *firstGhost(*game);

    // Hurt a moment ago: invulnerable and blinking for another 1.5 s.
    hero.invulnerable = true;
    hero.invulnerableUntil = game->clock.now() + 1500;
    hero.nextBlink = game->clock.now() + 125;
    framesFor(*game, 64);
    ASSERT_TRUE(ghost.chasing);
    const double ghostY = ghost.y;

    frameWith(*game, {kPauseKey});
    ASSERT_TRUE(game->paused());
    const double pausedGhostY = ghost.y;  // the frame of the press still played
    EXPECT_LT(pausedGhostY, ghostY);
    const std::int32_t pausedAt = game->clock.now();
    const std::int32_t hurtLeft = hero.invulnerableUntil - pausedAt;
    const bool blink = hero.blinkOn;
    const std::int32_t nextBlink = hero.nextBlink;

    // Ten seconds away with the arrows held: nothing moves.
    awayFor(*game, 10000, {sf::Keyboard::Left, sf::Keyboard::Down});
    EXPECT_TRUE(game->paused());
    EXPECT_EQ(game->clock.now(), pausedAt);
    EXPECT_EQ(ghost.y, pausedGhostY);
    EXPECT_EQ(hero.x, 64);
    EXPECT_EQ(hero.y, 45);
    EXPECT_EQ(hero.blinkOn, blink);
    EXPECT_EQ(hero.nextBlink, nextBlink);
    EXPECT_TRUE(hero.invulnerable);
    EXPECT_EQ(game->health, 3);

    // Released and pressed again: play goes on where it stood.
    frameWith(*game, {});
    fakeNow += 16;
    frameWith(*game, {kPauseKey});
    EXPECT_FALSE(game->paused());
    EXPECT_EQ(game->clock.now(), pausedAt);
    EXPECT_LT(ghost.y, pausedGhostY);  // the frame of the press plays
    EXPECT_TRUE(hero.invulnerable);
    EXPECT_EQ(hero.invulnerableUntil - game->clock.now(), hurtLeft);
    fakeNow += 16;
    frameWith(*game, {});
    EXPECT_EQ(game->clock.now(), pausedAt + 16);
}

TEST(Pause, KeyShuffleKeepsItsBeatAcrossThePause) {
    FakePlatform platform(50000);
    LevelDir dir;
    dir.writeLevel("a.png", {"@...."});
    dir.writeLevel("b.png", {".....", ".@..."});
    dir.writeList({"a.png", "b.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    game->nextLevel();  // level 2 without the brain: the keys are shuffled every 3 s
    frameWith(*game, {});
    const std::int32_t nextShuffle = game->level.player->nextScramble;
    ASSERT_EQ(nextShuffle, game->clock.now() + 3000);

    tap(*game, kPauseKey);
    awayFor(*game, 20000);
    EXPECT_EQ(game->level.player->nextScramble, nextShuffle);
    tap(*game, kPauseKey);
    EXPECT_EQ(game->level.player->nextScramble, nextShuffle);
    EXPECT_LT(game->clock.now(), nextShuffle);
}

TEST(Pause, ThePlayTimeOnTheResultsLeavesThePauseOut) {
    FakePlatform platform(10000);
    LevelDir dir;
    dir.writeLevel("a.png", {"@....", "O...."});
    dir.writeList({"a.png"});
    auto game = playing(10000);

    framesFor(*game, 1000);
    tap(*game, kPauseKey);
    awayFor(*game, 90000);  // a minute and a half away
    tap(*game, kPauseKey);
    framesFor(*game, 2500, {sf::Keyboard::Down});  // into the pit: the fall ends the game
    frameWith(*game, {});
    ASSERT_EQ(game->state, Ending);
    // A second of walking, the fall's 1.5 s and a few frames.
    const std::int32_t played = game->endClock - game->startClock;
    EXPECT_GE(played, 2548);
    EXPECT_LT(played, 2700);
    EXPECT_EQ(playTimeText(played), "0 minutes 2 seconds");
}

TEST(Pause, LosingTheFocusPausesAndOnlyThePauseKeyResumes) {
    FakePlatform platform(50000);
    LevelDir dir;
    dir.writeLevel("a.png", {"@...", "S..."});  // a sign within reach below
    dir.writeList({"a.png"});
    auto game = playing(50000);
    soundMuted = false;

    setInputFocused(false);
    frameWith(*game, {});
    EXPECT_TRUE(game->paused());
    EXPECT_TRUE(game->clock.stopped());
    // Keys typed into another window reach nothing, not even the pause key.
    for (Key key : {sf::Keyboard::Space, sf::Keyboard::S, kPauseKey, sf::Keyboard::Right}) {
        tap(*game, key);
        EXPECT_TRUE(game->paused());
    }
    EXPECT_FALSE(soundMuted);

    // Back in the window: still paused until the player resumes.
    setInputFocused(true);
    framesFor(*game, 500);
    EXPECT_TRUE(game->paused());
    // S works while paused; Space chooses the marked "Resume", and does not
    // open the sign beside the hero.
    tap(*game, sf::Keyboard::S);
    EXPECT_TRUE(soundMuted);
    tap(*game, sf::Keyboard::Space);
    EXPECT_FALSE(game->paused());
    EXPECT_FALSE(game->level.player->reading);
    tap(*game, kPauseKey);
    EXPECT_TRUE(game->paused());
    tap(*game, kPauseKey);
    EXPECT_FALSE(game->paused());
    EXPECT_FALSE(game->clock.stopped());
    EXPECT_FALSE(game->level.player->reading);
    tap(*game, sf::Keyboard::Space);  // a press in play opens it
    EXPECT_TRUE(game->level.player->reading);
    soundMuted = false;
}

TEST(Pause, OtherScreensDoNotPauseButIgnoreKeysWhileAway) {
    FakePlatform platform(50000);
    LevelDir dir;
    dir.writeList({});
    std::unique_ptr<cGame> game(startedGame());
    frameWith(*game, {});
    soundMuted = false;

    setInputFocused(false);
    for (Key key : {sf::Keyboard::Space, sf::Keyboard::S, kPauseKey}) tap(*game, key);
    EXPECT_EQ(game->state, Title);
    EXPECT_FALSE(soundMuted);
    EXPECT_FALSE(game->paused());
    EXPECT_FALSE(game->clock.stopped());

    setInputFocused(true);
    tap(*game, kPauseKey);
    EXPECT_FALSE(game->paused());
    EXPECT_FALSE(game->clock.stopped());
    tap(*game, sf::Keyboard::Space);
    EXPECT_EQ(game->state, Story1);
}

// An Escape press in a frame of play, as the loop passes it on with
// escape = pause in the settings.
void escapeInPlay(cGame& game) {
    heldKeys = {};
    FrameInput input = sampleFrameInput(false);
    input.escapePressed = true;
    game.frameStep(input);
}

// An Escape press in a menu, as the menus take it.
void escapeInMenu(cGame& game) {
    noteEscapePress();
    frameWith(game, {});
}

TEST(Pause, EscapeInPlayPausesAndRestartOrQuitAskFirstWithBackMarked) {
    FakePlatform platform(50000);
    LevelDir dir;
    dir.writeLevel("a.png", {"@....."});
    dir.writeList({"a.png"});
    auto game = playing(50000);
    framesFor(*game, 32);
    escapeInPlay(*game);
    ASSERT_TRUE(game->paused());
    EXPECT_EQ(game->pauseQuestion(), cPauseMenu::NoQuestion);

    // "Restart level": asked; Space on the marked "Back", then Escape, go back to the menu.
    const std::uint32_t deaths = game->deaths;
    for (int i = 0; i < 2; ++i) tap(*game, sf::Keyboard::Down);
    tap(*game, sf::Keyboard::Space);
    EXPECT_EQ(game->pauseQuestion(), cPauseMenu::RestartQuestion);
    EXPECT_TRUE(game->paused());
    tap(*game, sf::Keyboard::Space);
    EXPECT_EQ(game->pauseQuestion(), cPauseMenu::NoQuestion);
    EXPECT_TRUE(game->paused());
    tap(*game, sf::Keyboard::Space);  // "Restart level" is still marked
    ASSERT_EQ(game->pauseQuestion(), cPauseMenu::RestartQuestion);
    escapeInMenu(*game);
    EXPECT_EQ(game->pauseQuestion(), cPauseMenu::NoQuestion);
    EXPECT_TRUE(game->paused());
    EXPECT_EQ(game->deaths, deaths);
    // Asked again and answered: a death, and play again.
    tap(*game, sf::Keyboard::Space);
    tap(*game, sf::Keyboard::Up);
    tap(*game, sf::Keyboard::Space);
    EXPECT_EQ(game->deaths, deaths + 1);
    EXPECT_FALSE(game->paused());
    EXPECT_EQ(game->pauseQuestion(), cPauseMenu::NoQuestion);

    // "Quit game": asked; Back keeps the game, the answer quits.
    tap(*game, kPauseKey);
    ASSERT_TRUE(game->paused());
    for (int i = 0; i < 4; ++i) tap(*game, sf::Keyboard::Down);
    tap(*game, sf::Keyboard::Space);
    EXPECT_EQ(game->pauseQuestion(), cPauseMenu::QuitQuestion);
    EXPECT_FALSE(game->quitRequested);
    tap(*game, sf::Keyboard::Space);
    EXPECT_FALSE(game->quitRequested);
    EXPECT_TRUE(game->paused());
    tap(*game, sf::Keyboard::Space);
    tap(*game, sf::Keyboard::Down);  // round from "Back" to "Quit game"
    tap(*game, sf::Keyboard::Space);
    EXPECT_TRUE(game->quitRequested);
    // P over the question resumes play, as over the menu.
    game->quitRequested = false;
    tap(*game, sf::Keyboard::Space);
    ASSERT_EQ(game->pauseQuestion(), cPauseMenu::QuitQuestion);
    tap(*game, kPauseKey);
    EXPECT_FALSE(game->paused());
    EXPECT_EQ(game->pauseQuestion(), cPauseMenu::NoQuestion);
}

// A recording made before the pause asked (rules 1) is played without the questions.
TEST(Pause, WithoutQuestionsRestartCountsADeathAtOnce) {
    FakePlatform platform(50000);
    LevelDir dir;
    dir.writeLevel("a.png", {"@....."});
    dir.writeList({"a.png"});
    auto game = playing(50000);
    game->pauseAsks = false;
    tap(*game, kPauseKey);
    const std::uint32_t deaths = game->deaths;
    for (int i = 0; i < 2; ++i) tap(*game, sf::Keyboard::Down);
    tap(*game, sf::Keyboard::Space);
    EXPECT_EQ(game->deaths, deaths + 1);
    EXPECT_FALSE(game->paused());
}

TEST(Pause, ThePausedFrameShowsTheLevelDimmedUnderThePanel) {
    FakePlatform platform(50000);
    LevelDir dir;
    dir.writeLevel("a.png", {"@....."});
    dir.writeList({"a.png"});
    auto game = playing(50000);
    FontSheetSwap font;
    framesFor(*game, 32);
    const sf::Image before = windowPixels();

    frameWith(*game, {kPauseKey});
    ASSERT_TRUE(game->paused());
    const sf::Image first = windowPixels();
    framesFor(*game, 1000);
    const sf::Image later = windowPixels();

    // The same picture in every paused frame.
    EXPECT_EQ(std::vector<sf::Uint8>(first.getPixelsPtr(), first.getPixelsPtr() + 640 * 480 * 4),
              std::vector<sf::Uint8>(later.getPixelsPtr(), later.getPixelsPtr() + 640 * 480 * 4));
    // Outside the panel: the last frame of play at half brightness.
    for (auto [x, y] : {std::pair{20u, 20u}, std::pair{600u, 460u}, std::pair{100u, 300u}}) {
        const sf::Color was = before.getPixel(x, y), dim = later.getPixel(x, y);
        const auto half = [](sf::Uint8 v) { return static_cast<sf::Uint8>(v * 127 / 255); };
        const sf::Color expected(half(was.r), half(was.g), half(was.b));
        EXPECT_TRUE(near(dim, expected, 2)) << x << "," << y;
    }
    // "PAUSED" at full scale from (224, 160): the P's cell.
    EXPECT_TRUE(near(later.getPixel(224 + 16, 160 + 16), cellColour(glyphCell('P')), 0));
    EXPECT_TRUE(near(later.getPixel(224 + 5 * 32 + 16, 160 + 16), cellColour(glyphCell('D')), 0));

    // Play resumes with the play picture, camera and all.
    tap(*game, kPauseKey);
    runFrame(*game);
    const sf::Image after = windowPixels();
    EXPECT_EQ(after.getPixel(20, 20), before.getPixel(20, 20));
    EXPECT_EQ(after.getPixel(600, 460), before.getPixel(600, 460));
}

// The replay viewer keeps a copy of every frame it shows (to show it again
// while it stands still). A recording that paused shows the pause as the
// player saw it: the picture kept by the pause is its own, and stays the
// last frame of play, however many other pictures are copied meanwhile
// (sharing one, each paused frame dimmed the one before, down to black).
TEST(Pause, ThePausedFrameStaysWhileOtherPicturesAreCopied) {
    FakePlatform platform(50000);
    LevelDir dir;
    dir.writeLevel("a.png", {"@....."});
    dir.writeList({"a.png"});
    auto game = playing(50000);
    framesFor(*game, 32);
    frameWith(*game, {kPauseKey});
    ASSERT_TRUE(game->paused());
    const sf::Image first = windowPixels();
    sf::Texture viewersCopy;
    for (int i = 0; i < 10; ++i) {
        fakeNow += 16;
        frameWith(*game, {});
        ASSERT_TRUE(copyPicture(mainWindow, viewersCopy));  // as the viewer keeps the frame it shows
    }
    const sf::Image later = windowPixels();
    for (auto [x, y] : {std::pair{20u, 20u}, std::pair{600u, 460u}, std::pair{100u, 300u}}) {
        EXPECT_EQ(later.getPixel(x, y), first.getPixel(x, y)) << x << "," << y;
    }
}

}  // namespace
