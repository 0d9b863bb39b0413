/*
 * Checks a game frame and the drawing behind it by its visible results: the level's view, its
 * object list and the pixels read back from the main window. Some tests play whole frames with
 * runFrame on a level written to a temporary list; the others build a cGame by hand and call
 * moveCamera or one drawing method directly. Sprites, held keys, the clock, the mute flag and
 * mainWindow are shared globals, so each test sets what it depends on first. The direct drawing
 * tests bring the window's view in line with the level's before drawing, then sample pixels in
 * window coordinates.
 */
#include "app/assets.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

// An sf::View keeps its centre and size, so the corner has to be derived: centre (320, 210) with
// size 640 by 480 gives (0, -30).
sf::Vector2f topLeftOf(const sf::View& view) { return view.getCenter() - view.getSize() / 2.f; }

TEST(Camera, FollowsTheHeroWithinTheLevel) {
    struct Case {
        const char* label;
        double heroX, heroY, width, height;
        sf::Vector2f centre;
    };
    // The focus is the hero's position plus 32 on both axes, so (500, 400) gives (532, 432). The
    // centre is held between half a view and the level size less half a view: 320 to 960 across
    // and 240 to 660 down for 1280 by 900. In a level 450 high those limits cross, 240 against
    // 210: a focus below 240 gets 240, and from 240 on it gets 210.
    const Case cases[] = {
        {"near the top-left corner", 100, 100, 1280, 900, {320, 240}},
        {"in the middle", 500, 400, 1280, 900, {532, 432}},
        {"focus exactly at the low limit", 288, 208, 1280, 900, {320, 240}},
        {"near the right and bottom edges", 1100, 800, 1280, 900, {960, 660}},
        {"focus exactly at the high limit", 928, 628, 1280, 900, {960, 660}},
        {"level exactly as wide as the view", 600, 100, 640, 900, {320, 240}},
        {"short level, hero high up", 64, 150, 1280, 450, {320, 240}},
        {"short level, focus at the middle", 64, 208, 1280, 450, {320, 210}},
        {"short level, hero low", 64, 400, 1280, 450, {320, 210}},
    };
    for (const Case& c : cases) {
        cGame game(&mainWindow);
        cPlayer hero(c.heroX, c.heroY, &game.level);
        game.level.player = &hero;
        game.level.levelWidth = c.width;
        game.level.levelHeight = c.height;
        game.level.view.reset(sf::FloatRect(0, 0, 640, 480));
        game.level.moveCamera();
        EXPECT_EQ(game.level.view.getCenter(), c.centre) << c.label;
        EXPECT_EQ(game.level.view.getSize(), sf::Vector2f(640, 480)) << c.label;
        // moveCamera also has to hand the view to the window, since drawing goes through the
        // window's own copy.
        EXPECT_EQ(mainWindow.getView().getCenter(), c.centre) << c.label;
        // The hero lives on the stack and is destroyed before the game, so the level must let go
        // of him first.
        game.level.player = nullptr;
    }
}

// A hero standing on a pit whose fall has run its course; on the next
// update he calls nextLevel in the middle of the update pass.
TEST(PlayStep, LevelChangeStopsTheFrameAtOnce) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@G"});
    dir.writeLevel("b.png", {"@G"});
    dir.writeList({"a.png", "b.png"});
    std::unique_ptr<cGame> game(startedGame());
    // This enters a.png as level 1; the change under test, made during the frame, then leads to
    // b.png as level 2.
    game->nextLevel();
    game->level.player->falling = true;
    game->level.player->fallEndAt = fakeNow;
    cZombieGhost* oldGhost = static_cast<cZombieGhost*>(game->level.objects[1]);
    oldGhost->facingLeft = false;

    runFrame(*game);

    EXPECT_EQ(game->currentLevel, 2);
    EXPECT_TRUE(game->level.levelChanged);
    // The new level's objects were not updated: a ghost right of the hero
    // would have turned left, and the hero's depth would be y + 32.
    ASSERT_EQ(game->level.objects.size(), 2u);
    EXPECT_FALSE(static_cast<cZombieGhost*>(game->level.objects[1])->facingLeft);
    EXPECT_EQ(game->level.player->depth, 0);
    // Nothing was drawn: the frame is still the clear colour.
    const sf::Image frame = windowPixels();
    // The points at x 0 and 32 with y 0 and 30 lie where the heads-up panel would be, so they also
    // show that the panel was left out.
    for (unsigned x : {0u, 32u, 100u, 320u, 639u}) {
        for (unsigned y : {0u, 30u, 240u, 479u}) EXPECT_EQ(frame.getPixel(x, y), kClearColour) << x << "," << y;
    }
}

TEST(PlayStep, RemovedObjectIsDrawnOnceMoreThenGone) {
    FakePlatform platform;
    LevelDir dir;
    // Each string is one row of tiles, so this is a single column with the heart two rows below
    // the hero.
    dir.writeLevel("a.png", {"@", ".", "H"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    SolidSprite heart(heartSprite, 48, 48, sf::Color(250, 10, 10));
    // A transparent shadow and no ground sprite keep other colours off the sampled pixel.
    SolidSprite shadow(shadowSprite, 1, 1, sf::Color::Transparent);
    game->level.groundSprite = nullptr;
    heldKeys = {sf::Keyboard::Down};  // walks onto the heart this frame
    game->level.player->y = 68;
    // The heart's row starts at y 90 and its 48-pixel picture is inset by 8, which puts its middle
    // at (32, 122).
    const unsigned heartX = 8 + 24, heartY = 90 + 8 + 24;  // middle of its picture

    // Pickup, drawing and erasure all fall within this one frame: the count rises and the heart is
    // still painted, yet it has left the list by the time the call returns.
    runFrame(*game);
    EXPECT_EQ(game->heartsObtained, 1u);
    EXPECT_TRUE(near(windowPixels().getPixel(heartX, heartY), sf::Color(250, 10, 10)));
    EXPECT_EQ(game->level.objects.size(), 1u);  // erased by the removal pass

    runFrame(*game);
    EXPECT_FALSE(near(windowPixels().getPixel(heartX, heartY), sf::Color(250, 10, 10)));
}

TEST(PlayStep, FloorCoversExactlyTheCellsTheViewTouches) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    SolidSprite grass(grassSprite, 64, 64, sf::Color(20, 120, 30));
    game->level.groundSprite = grassSprite;
    // A short level: the view hangs 30 pixels above the level's top edge.
    game->level.levelWidth = 640;
    game->level.levelHeight = 450;
    game->level.player->y = 300;
    game->level.moveCamera();
    // With the hero at y 300 the focus is 332, so the lower limit applies: centre 450 - 240 = 210,
    // top edge 210 - 240 = -30.
    ASSERT_EQ(topLeftOf(game->level.view), sf::Vector2f(0, -30));
    mainWindow.clear(kClearColour);
    game->level.drawFloor();
    const sf::Image frame = windowPixels();
    // Rows 29 and 30 lie on either side of the level's top edge, and 0 and 479 are the outermost
    // rows of the window; a floor begun at the level's edge would leave rows 0 to 29 grey.
    for (unsigned x : {0u, 320u, 639u}) {
        for (unsigned y : {0u, 29u, 30u, 479u}) EXPECT_EQ(frame.getPixel(x, y), sf::Color(20, 120, 30));
    }
}

struct HudCase {
    std::int32_t health, maxHealth;
};

TEST(HeadsUpDisplay, PanelIconAndHeartSlots) {
    // Each sprite gets a colour of its own, so a single pixel tells which one was drawn.
    const sf::Color full(220, 30, 40), faded(90, 90, 90), icon(30, 60, 200), iconOff(200, 160, 20);
    for (HudCase c : {HudCase{2, 3}, HudCase{0, 3}, HudCase{4, 4}}) {
        cGame game(&mainWindow);
        SolidSprite heart(heartSprite, 48, 48, full);
        SolidSprite fade(heartFadeSprite, 48, 48, faded);
        SolidSprite on(soundOnSprite, 40, 40, icon);
        SolidSprite off(soundOffSprite, 40, 40, iconOff);
        game.health = c.health;
        game.maxHealth = c.maxHealth;
        // Camera somewhere in a large level: the display follows it.
        game.level.view.reset(sf::FloatRect(0, 0, 640, 480));
        // The view's corner is now at (680, 460) in the level, but the pixels below are still
        // counted from the window's corner. A panel drawn at fixed level coordinates would be
        // missing from them.
        game.level.view.setCenter(1000, 700);
        mainWindow.setView(game.level.view);
        mainWindow.clear(kClearColour);
        soundMuted = false;
        game.level.drawHud();
        const sf::Image frame = windowPixels();

        // Three slots give a panel 72 + 144 = 216 wide, so x 215 is its last column and x 216 is
        // already background. It is 64 high, which makes row 63 its last.
        const unsigned panelRight = 72 + 48 * static_cast<unsigned>(c.maxHealth);
        const sf::Color panel(224, 224, 224);  // white at half over the grey
        EXPECT_TRUE(near(frame.getPixel(1, 1), panel));
        EXPECT_TRUE(near(frame.getPixel(panelRight - 1, 63), panel)) << c.maxHealth;
        EXPECT_EQ(frame.getPixel(panelRight, 30), kClearColour) << c.maxHealth;
        EXPECT_EQ(frame.getPixel(10, 64), kClearColour);
        // The icon's corner is exactly at (12, 12): one pixel up and left still shows the panel.
        EXPECT_EQ(frame.getPixel(12, 12), icon);
        EXPECT_TRUE(near(frame.getPixel(11, 11), panel));
        for (int k = 0; k < c.maxHealth; ++k) {
            const unsigned x = 56 + 48 * static_cast<unsigned>(k);
            // Slots start at x 56 and are 48 apart, and the sample is the middle of the picture.
            // With health 2 of 3, slots 0 and 1 are full and slot 2 is faded.
            EXPECT_EQ(frame.getPixel(x + 24, 16 + 24), k + 1 <= c.health ? full : faded) << "slot " << k;
        }
        game.level.view.reset(sf::FloatRect(0, 0, 640, 480));
    }
}

TEST(HeadsUpDisplay, MutedIconShows) {
    cGame game(&mainWindow);
    SolidSprite on(soundOnSprite, 40, 40, sf::Color(30, 60, 200));
    SolidSprite off(soundOffSprite, 40, 40, sf::Color(200, 160, 20));
    game.level.view.reset(sf::FloatRect(0, 0, 640, 480));
    mainWindow.setView(game.level.view);
    mainWindow.clear(kClearColour);
    soundMuted = true;
    game.level.drawHud();
    // The flag is global, so it is put back before the check and later tests start with sound on.
    soundMuted = false;
    EXPECT_EQ(windowPixels().getPixel(30, 30), sf::Color(200, 160, 20));
}

TEST(SignBox, DrawnOnlyWhileReadingASignAndFollowsTheCamera) {
    FakePlatform platform;
    cGame game(&mainWindow);
    cPlayer hero(0, 0, &game.level);
    cSign sign(0, 0, "HI", false, &game.level);
    game.level.player = &hero;
    game.level.view.reset(sf::FloatRect(0, 0, 640, 480));
    game.level.view.setCenter(900, 500);
    mainWindow.setView(game.level.view);
    const sf::Color box(177, 122, 74, 224);
    // Alpha 224 over the grey 192 leaves a weight of 31 for the grey, giving about (178, 130, 88).
    // The division truncates, hence the comparisons with near.
    const sf::Color expected(   // the box over the grey
        (177 * 224 + 192 * 31) / 255, (122 * 224 + 192 * 31) / 255, (74 * 224 + 192 * 31) / 255);

    struct Case {
        bool reading;
        bool hasSign;
        bool shown;
    };
    // Both conditions are needed: a sign left over from earlier reading shows nothing, and neither
    // does the reading flag without a sign.
    for (Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        hero.reading = c.reading;
        hero.currentSign = c.hasSign ? &sign : nullptr;
        mainWindow.clear(kClearColour);
        game.level.drawSignBox();
        const sf::Image frame = windowPixels();
        EXPECT_EQ(near(frame.getPixel(40, 40), expected), c.shown);
        EXPECT_EQ(near(frame.getPixel(607, 447), expected), c.shown);
        // Columns 31 and 608 and row 448 lie just outside the box and must stay grey in every
        // case, also when it is shown.
        EXPECT_EQ(frame.getPixel(31, 100), kClearColour);
        EXPECT_EQ(frame.getPixel(608, 100), kClearColour);
        EXPECT_EQ(frame.getPixel(100, 448), kClearColour);
    }
    (void)box;
    // As the hero is a local destroyed before the game, the level must not keep pointing to him.
    game.level.player = nullptr;
}

}  // namespace
