// The zombie ghost: waiting until the hero has the brain, the 200-pixel
// chase, its sound and mark, facing, its box, and hurting one at a time.
#include "objects/zombie_ghost.h"

#include "app/assets.h"
#include "app/window.h"
#include "objects/player.h"
#include "tests/objects/object_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace object_tests;
using testing_support::fakeNow;

namespace {

constexpr std::int32_t kStart = 100000;

// Hero at (128, 45); ghosts at (256, 135) and (384, 135).
const std::vector<std::string> kHaunt = {
    "..........",
    "..@.......",
    "..........",
    "....G.G...",
    "..........",
};

// One frame of a ghost alone: its update, then its draw (where it moves).
void ghostFrame(cZombieGhost& ghost) {
    ghost.update();
    ghost.draw();
}

TEST(GhostChase, WithoutTheBrainNoGhostMovesOrCallsHoweverNearTheHero) {
    Playfield f(kHaunt);
    StandInSound call(chaseSound);
    auto& ghost = *f.nth<cZombieGhost>(ZombieGhost);
    placeAt(ghost, f.hero().x + 10, f.hero().y + 3);
    for (int i = 0; i < 30; ++i) ghostFrame(ghost);
    EXPECT_EQ(ghost.x, 128 + 10);
    EXPECT_EQ(ghost.y, 45 + 3);
    EXPECT_FALSE(ghost.chasing);
    EXPECT_FALSE(call.playing());
    EXPECT_TRUE(ghost.facingLeft);  // still turned toward him
}

TEST(GhostChase, MovesTwoPixelsStraightAtAHeroCloserThan200) {
    struct Case {
        const char* name;
        double dx, dy;  // hero relative to the ghost
        double moveX, moveY;
    };
    const Case cases[] = {
        {"exactly 200 to the right", 200, 0, 0, 0},
        {"exactly 200 on a slant", 120, 160, 0, 0},
        {"just inside 200", 199.9, 0, 2, 0},
        {"straight right", 100, 0, 2, 0},
        {"straight left", -100, 0, -2, 0},
        {"straight down", 0, 100, 0, 2},
        {"straight up", 0, -100, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playfield f(kHaunt);
        f.run.brain = true;
        auto& ghost = *f.nth<cZombieGhost>(ZombieGhost);
        placeAt(ghost, 300, 200);
        placeAt(f.hero(), 300 + c.dx, 200 + c.dy);
        ghostFrame(ghost);
        EXPECT_NEAR(ghost.x, 300 + c.moveX, 1e-9);
        EXPECT_NEAR(ghost.y, 200 + c.moveY, 1e-9);
        EXPECT_EQ(ghost.chasing, c.moveX != 0 || c.moveY != 0);
    }
}

// The downward part of a slanted step is aimed again from the x the
// across part reached, so it is steeper than a single straight step.
TEST(GhostChase, ASlantedStepAimsItsVerticalPartFromTheNewX) {
    Playfield f(kHaunt);
    f.run.brain = true;
    auto& ghost = *f.nth<cZombieGhost>(ZombieGhost);
    placeAt(ghost, 300, 200);
    placeAt(f.hero(), 400, 300);
    ghostFrame(ghost);
    const double across = std::sqrt(2.0);
    EXPECT_NEAR(ghost.x, 300 + across, 1e-9);
    EXPECT_NEAR(ghost.y, 200 + 2 * std::sin(std::atan2(100, 100 - across)), 1e-9);
    EXPECT_GT(ghost.y - 200, across);
}

TEST(GhostChase, EachChaseStartsWithOneCallAndTheMarkShowsWhereTheFrameBegan) {
    Playfield f(kHaunt);
    f.run.brain = true;
    StandInSound call(chaseSound);
    TwoToneSprite mark(exclaimSprite, sf::Color::White);
    auto& ghost = *f.nth<cZombieGhost>(ZombieGhost);
    placeAt(ghost, 300.75, 200);
    placeAt(f.hero(), 400, 200);

    mark.sprite().setPosition(-500, -500);
    ghostFrame(ghost);
    EXPECT_TRUE(call.playing());
    EXPECT_EQ(mark.sprite().getPosition(), sf::Vector2f(300 + 12, 200 - 48));

    call.stop();
    ghostFrame(ghost);  // still chasing: no new call
    EXPECT_FALSE(call.playing());
    EXPECT_EQ(mark.sprite().getPosition(), sf::Vector2f(302 + 12, 200 - 48));

    placeAt(f.hero(), 700, 200);  // out of range: waits, no mark
    mark.sprite().setPosition(-500, -500);
    const double x = ghost.x;
    ghostFrame(ghost);
    EXPECT_FALSE(ghost.chasing);
    EXPECT_EQ(ghost.x, x);
    EXPECT_EQ(mark.sprite().getPosition(), sf::Vector2f(-500, -500));

    placeAt(f.hero(), 400, 200);  // back in range: a new chase calls again
    ghostFrame(ghost);
    EXPECT_TRUE(call.playing());

    call.stop();
    placeAt(f.hero(), 700, 200);
    ghostFrame(ghost);
    soundMuted = true;  // a muted chase is silent
    placeAt(f.hero(), 400, 200);
    ghostFrame(ghost);
    soundMuted = false;
    EXPECT_TRUE(ghost.chasing);
    EXPECT_FALSE(call.playing());
}

TEST(GhostFacing, TurnsTowardTheHeroAndKeepsItsWayWhenLevel) {
    struct Case {
        double heroDx;
        bool facingBefore, facingAfter;
    };
    const Case cases[] = {
        {-0.5, false, true}, {0.5, true, false}, {0, true, true}, {0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero " << c.heroDx << " across, facing left before: " << c.facingBefore);
        Playfield f(kHaunt);
        auto& ghost = *f.nth<cZombieGhost>(ZombieGhost);
        ghost.facingLeft = c.facingBefore;
        placeAt(f.hero(), ghost.x + c.heroDx, ghost.y + 150);
        ghost.update();
        EXPECT_EQ(ghost.facingLeft, c.facingAfter);
    }
}

TEST(GhostDrawing, DrawsTwelvePixelsUpMirroredTowardTheHeroAndLeavesPicturesUnmirrored) {
    Playfield f(kHaunt);
    const sf::Color body(0, 210, 90), shade(255, 128, 0);
    TwoToneSprite ghostPicture(zombieGhostSprite, body);
    TwoToneSprite shadow(shadowSprite, shade, 2);
    auto& ghost = *f.nth<cZombieGhost>(ZombieGhost);
    placeAt(ghost, 300.6, 200.9);
    f.level.view.reset(sf::FloatRect(0, 0, 640, 480));
    mainWindow.setView(f.level.view);

    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        ghost.facingLeft = left;
        mainWindow.clear(kClearColour);
        ghost.draw();
        const sf::Image image = testing_support::windowPixels();
        EXPECT_EQ(pixelAt(image, 300 + 2, 188 + 6), left ? sf::Color::Black : body);
        EXPECT_EQ(pixelAt(image, 300 + 10, 188 + 6), left ? body : sf::Color::Black);
        EXPECT_EQ(pixelAt(image, 300 + 2, 200), left ? sf::Color::Black : shade);
        EXPECT_EQ(pixelAt(image, 300 + 10, 200), left ? shade : sf::Color::Black);
        EXPECT_EQ(ghostPicture.sprite().getTextureRect(), sf::IntRect(0, 0, 16, 16));
        EXPECT_EQ(shadow.sprite().getTextureRect(), sf::IntRect(0, 0, 16, 2));
    }
}

// Its box stays where its update left it; its draw moves only the ghost.
TEST(GhostContact, TheHeroMeetsTheBoxWhereTheGhostStoodAfterItsUpdate) {
    Playfield f(kHaunt);
    f.run.brain = true;
    cPlayer& hero = f.hero();
    auto& ghost = *f.nth<cZombieGhost>(ZombieGhost);
    placeAt(ghost, hero.x + 34, hero.y);  // two pixels clear of his right side
    ghostFrame(ghost);
    ASSERT_EQ(ghost.x, hero.x + 32);  // would touch him now
    EXPECT_EQ(ghost.boxX, hero.x + 34);

    hero.update();
    EXPECT_EQ(f.run.hearts, 3);
    EXPECT_FALSE(ghost.removed);

    ghost.update();
    EXPECT_EQ(ghost.boxX, hero.x + 32);
    hero.update();
    EXPECT_EQ(f.run.hearts, 2);
    EXPECT_TRUE(ghost.removed);
}

TEST(GhostContact, GhostsGatheredOnTheHeroHurtHimOneAtATime) {
    Playfield f(kHaunt);
    f.run.brain = true;
    cPlayer& hero = f.hero();
    cObject* first = f.nth(ZombieGhost, 0);
    cObject* second = f.nth(ZombieGhost, 1);
    placeAt(*first, hero.x, hero.y);
    placeAt(*second, hero.x + 2, hero.y);

    f.step();
    EXPECT_EQ(f.run.hearts, 2);
    ASSERT_EQ(f.nth(ZombieGhost, 0), second);
    EXPECT_EQ(f.nth(ZombieGhost, 1), nullptr);

    // The second keeps chasing on top of him, harmless until the hurt is over.
    std::int32_t t = kStart;
    while (t < kStart + 1500) {
        t += 16;
        fakeNow = t;
        f.step();
        ASSERT_EQ(f.run.hearts, 2) << "at " << t - kStart << " ms";
    }
    fakeNow = t + 16;
    f.step();
    EXPECT_EQ(f.run.hearts, 1);
    EXPECT_EQ(f.nth(ZombieGhost), nullptr);
}

}  // namespace
