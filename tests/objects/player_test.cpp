// The hero: walking against walls, hurts and death, pick-ups, falling, the
// key shuffle, reading and breaking, the collision query and his drawing.
#include "objects/player.h"

#include "app/assets.h"
#include "app/window.h"
#include "objects/zombie_ghost.h"
#include "tests/objects/object_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace object_tests;
using testing_support::fakeNow;
using Key = sf::Keyboard;

namespace {

constexpr std::int32_t kStart = 100000;  // the fake clock's start
// A set, so it says which keys are dealt but not to which direction. A check of the order needs
// the vector from keysOf instead.
const std::set<sf::Keyboard::Key> kArrows = {Key::Left, Key::Up, Key::Right, Key::Down};

// Hero at (256, 45) with walls two tiles to his left and right.
const std::vector<std::string> kWalls = {
    "..........",
    "..#.@.#...",
    "..........",
};

// Hero at (256, 45) on a row right above a wall.
const std::vector<std::string> kFloorOverWall = {
    "..........",
    "....@.....",
    "##########",
};

// Hero at (128, 45), a heart at (256, 45), ghosts far off to the right.
const std::vector<std::string> kHurt = {
    "............",
    "..@.H...G.G.",
    "............",
};

// Hero at (128, 45) right above a pit, a ghost off to the right.
const std::vector<std::string> kPitBelow = {
    "........",
    "..@..G..",
    "..O.....",
    "........",
};

// Hero at (256, 135) in the middle of an open field, the brain far off.
const std::vector<std::string> kField = {
    ".........",
    ".........",
    ".........",
    "....@...B",
    ".........",
    ".........",
    ".........",
};

// The slot order left, up, right, down is relied on elsewhere: expectPlainArrows compares against
// it, and the many-shuffles test uses the position in this vector as its slot index.
std::vector<sf::Keyboard::Key> keysOf(const cPlayer& hero) {
    return {hero.keyLeft, hero.keyUp, hero.keyRight, hero.keyDown};
}

// Turning the four slots into a set drops duplicates, so a hand such as Left, Left, Right, Down
// shrinks to three keys and fails. Four slots that cover four arrows hold each one exactly once.
// The plain hand passes too, so this does not prove that a shuffle has taken place.
void expectArrowPermutation(const cPlayer& hero) {
    const std::vector<sf::Keyboard::Key> keys = keysOf(hero);
    EXPECT_EQ(std::set<sf::Keyboard::Key>(keys.begin(), keys.end()), kArrows);
}

void expectPlainArrows(const cPlayer& hero) {
    EXPECT_EQ(keysOf(hero), (std::vector<sf::Keyboard::Key>{Key::Left, Key::Up, Key::Right, Key::Down}));
}

// ---- Walking -------------------------------------------------------------

TEST(PlayerWalking, StopsFourPixelsShortOfAWallOnHisRightAndTouchingOneOnHisLeft) {
    // The wall tiles start at x 128 and x 384 and are 64 wide, so the gap between them runs from
    // 192 to 384. The hero's box reaches from 12 to 52 pixels right of his x.
    Playfield f(kWalls);
    const cObject* leftWall = f.nth(Brick, 0);
    const cObject* rightWall = f.nth(Brick, 1);

    Playfield::hold({Key::Right});
    // Thirty steps of 4 could carry him 120 pixels, but he has room for 72, so the last 12 steps
    // push against the wall and must not move him.
    for (int i = 0; i < 30; ++i) f.step();
    EXPECT_EQ(f.hero().x, 256 + 72);
    // At x 328 his right edge is 380 and the wall begins at 384. One more step would make the
    // edges touch, and touching on his right counts as a collision, so he stays a whole step
    // short.
    EXPECT_EQ(f.hero().x + f.hero().boxRight, rightWall->boxX + rightWall->boxLeft - 4);

    Playfield::hold({Key::Left});
    // The way back from 328 to 180 is 148 pixels, or 37 steps, which leaves 23 steps pressed
    // against the left wall.
    for (int i = 0; i < 60; ++i) f.step();
    EXPECT_EQ(f.hero().x, 256 - 76);
    // Here his left edge, 180 + 12, lies exactly on the wall's right edge at 192. Touching on his
    // left is not a collision, so the step that brings him there is allowed and the next one is
    // not.
    EXPECT_EQ(f.hero().x + f.hero().boxLeft, leftWall->boxX + leftWall->boxRight);
    EXPECT_EQ(f.hero().y, 45);
}

TEST(PlayerWalking, SlidesAlongAWallThatBlocksOneAxis) {
    Playfield f(kFloorOverWall);
    // At y 45 his box ends at 109 and the wall's box starts at 110, so each step of 4 down is
    // refused. The sideways move must still go through in the same frame, which means the two axes
    // are tried separately.
    Playfield::hold({Key::Down, Key::Right});
    for (int i = 0; i < 5; ++i) f.step();
    EXPECT_EQ(f.hero().x, 256 + 20);
    EXPECT_EQ(f.hero().y, 45);

    Playfield::hold({Key::Down, Key::Left});
    // Ten steps left take 40 pixels off 276 and end at 236. A refused downward move must not cost
    // him a single sideways step in either direction.
    for (int i = 0; i < 10; ++i) f.step();
    EXPECT_EQ(f.hero().x, 256 - 20);
    EXPECT_EQ(f.hero().y, 45);
}

TEST(PlayerWalking, LeftAndRightTogetherStayPutFacingRightAndStillAnimate) {
    Playfield f(kField);
    cPlayer& hero = f.hero();
    Playfield::hold({Key::Left});
    // Calling update() directly moves the hero alone, without the level's play step or its
    // drawing. Drawing can wrap animPhase, so leaving it out keeps the phase comparisons below
    // simple.
    hero.update();
    ASSERT_TRUE(hero.facingLeft);
    const double x = hero.x, phase = hero.animPhase;

    // The two moves cancel out, the facing ends up right, and the phase grows by one increment of
    // 0.087, not by two for the two keys.
    Playfield::hold({Key::Left, Key::Right});
    hero.update();
    EXPECT_EQ(hero.x, x);
    EXPECT_FALSE(hero.facingLeft);
    EXPECT_DOUBLE_EQ(hero.animPhase, phase + 0.087);
}

TEST(PlayerWalking, ABlockedKeyStillAnimatesAndStandingStillKeepsTheFrame) {
    Playfield f(kWalls);
    cPlayer& hero = f.hero();
    Playfield::hold({Key::Right});
    // He is at the wall after 18 of these updates, so x is already settled when it is saved, and
    // the next update can show animation without movement.
    for (int i = 0; i < 30; ++i) hero.update();
    const double x = hero.x, phase = hero.animPhase;

    hero.update();  // pressed against the wall
    EXPECT_EQ(hero.x, x);
    EXPECT_DOUBLE_EQ(hero.animPhase, phase + 0.087);

    // With no key held the phase stays where the blocked step left it. It is neither advanced nor
    // set back to the first frame.
    Playfield::hold({});
    hero.update();
    EXPECT_DOUBLE_EQ(hero.animPhase, phase + 0.087);
}

// ---- Hurt and death --------------------------------------------------------

TEST(PlayerHurt, BlinksEvery125MsAndShrugsOffGhostsFor1500Ms) {
    Playfield f(kHurt);
    // Both pointers are taken before anything moves, because nth counts in update order and its
    // answers shift once a ghost is gone. The second one is compared again after the first hit.
    cObject* first = f.nth(ZombieGhost, 0);
    cObject* second = f.nth(ZombieGhost, 1);
    placeAt(*first, f.hero().x, f.hero().y);
    placeAt(*second, f.hero().x + 8, f.hero().y);

    // Both ghosts touch him in this step, yet he loses one heart: the first hit makes him
    // invulnerable, so the second ghost neither hurts him nor is used up.
    f.step();
    EXPECT_EQ(f.run.hearts, 2);
    EXPECT_TRUE(f.hero().invulnerable);
    EXPECT_EQ(f.countOf(ZombieGhost), 1);
    EXPECT_EQ(f.nth(ZombieGhost), second);

    // The second ghost keeps touching him all through the hurt.
    for (std::int32_t t = 5; t < 1500; t += 5) {
        // Steps of 5 ms land exactly on the multiples of 125 where the blink flips. For example
        // 120 / 125 is 0, so he shows; 125 / 125 is 1, so he is hidden; 250 / 125 is 2, so he
        // shows again.
        fakeNow = kStart + t;
        f.step();
        ASSERT_EQ(f.hero().blinkOn, (t / 125) % 2 == 0) << "at " << t << " ms";
        ASSERT_EQ(f.run.hearts, 2) << "at " << t << " ms";
    }
    // The update that ends the hurt takes no new hit, although the ghost is still on him. It must
    // leave blinkOn true, or he could stay hidden after the hurt.
    fakeNow = kStart + 1500;
    f.step();
    EXPECT_FALSE(f.hero().invulnerable);
    EXPECT_TRUE(f.hero().blinkOn);
    EXPECT_EQ(f.run.hearts, 2);

    fakeNow = kStart + 1505;  // the first update after the hurt
    // Now the waiting ghost gets through: hearts go from 2 to 1, the ghost is gone and a new hurt
    // starts.
    f.step();
    EXPECT_EQ(f.run.hearts, 1);
    EXPECT_EQ(f.countOf(ZombieGhost), 0);
    EXPECT_TRUE(f.hero().invulnerable);
    EXPECT_EQ(f.run.deaths, 0);
}

TEST(PlayerHurt, DeathComesOnlyWhenTheHurtEndsWithNoHeartsLeft) {
    struct Case {
        const char* name;
        int health;
        bool takesHeartMeanwhile;
        bool dies;
    };
    // Hearts are judged when the hurt ends, not when it starts. The middle case goes 1, 0, 1: the
    // hit leaves him with none, the heart gives one back, and he lives.
    const Case cases[] = {
        {"last heart lost", 1, false, true},
        {"last heart lost, heart taken during the hurt", 1, true, false},
        {"hearts to spare", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playfield f(kHurt);
        f.run.hearts = c.health;
        placeAt(*f.nth(ZombieGhost), f.hero().x, f.hero().y);
        f.step();
        ASSERT_EQ(f.run.hearts, c.health - 1);

        fakeNow = kStart + 100;  // still walks while hurt
        Playfield::hold({Key::Right});
        f.step();
        Playfield::hold({});
        EXPECT_EQ(f.hero().x, 128 + 4);

        if (c.takesHeartMeanwhile) {
            fakeNow = kStart + 700;
            // The heart is moved onto him at 700 ms, inside the hurt, which shows that being
            // invulnerable does not stop him from picking things up.
            placeAt(*f.nth(Heart), f.hero().x, f.hero().y);
            f.step();
        }
        // One millisecond before the end nobody has died, not even the hero with no hearts, so the
        // next step pins the verdict to 1500 ms exactly.
        fakeNow = kStart + 1499;
        f.step();
        EXPECT_EQ(f.run.deaths, 0);

        fakeNow = kStart + 1500;
        f.step();
        EXPECT_EQ(f.run.deaths, c.dies ? 1 : 0);
    }
}

// A hero out of hearts who falls during the hurt is not judged; hit again on
// the next level he is below zero, and that hurt must still kill him.
TEST(PlayerHurt, AHeroBelowZeroHeartsDiesWhenTheNextHurtEnds) {
    Playfield f(kPitBelow);
    f.run.hearts = 1;
    placeAt(*f.nth(ZombieGhost), f.hero().x, f.hero().y);
    f.step();
    ASSERT_EQ(f.run.hearts, 0);

    fakeNow = kStart + 100;
    Playfield::hold({Key::Down});
    // The three steps share one clock reading, so the fall is timed from kStart + 100 and ends at
    // kStart + 1600, which is 100 ms after the hurt would have ended.
    for (int i = 0; i < 3; ++i) f.step();
    Playfield::hold({});
    ASSERT_TRUE(f.hero().falling);

    fakeNow = kStart + 1500;  // the hurt is over while he falls
    f.step();
    EXPECT_EQ(f.run.deaths, 0);

    fakeNow = kStart + 1600;  // the fall is over
    f.step();
    ASSERT_EQ(f.run.fallsFinished, 1);
    EXPECT_EQ(f.run.deaths, 0);
    // enter() builds a new level and leaves the run's hearts alone, whereas rebuild() would refill
    // them. He therefore arrives with 0. The old hero and ghosts are deleted, so both are looked
    // up again below.
    f.enter(kPitBelow, 2);
    EXPECT_EQ(f.run.hearts, 0);

    placeAt(*f.nth(ZombieGhost), f.hero().x, f.hero().y);
    f.step();
    // From 0 the hit takes him to -1. A death check for exactly zero hearts would let him live on;
    // it has to cover everything below one.
    ASSERT_EQ(f.run.hearts, -1);
    fakeNow = kStart + 1600 + 1499;
    f.step();
    EXPECT_EQ(f.run.deaths, 0);
    fakeNow = kStart + 1600 + 1500;
    f.step();
    EXPECT_EQ(f.run.deaths, 1);
}

// ---- Pick-ups --------------------------------------------------------------

TEST(PlayerPickUps, AHeartHealsOrAtFullHealthAddsASlot) {
    struct Case {
        int health, maxHealth;
        int healthAfter, maxAfter;
    };
    // With 3 of 3 the fourth heart pushes the slots up to 4. With 1 of 3 the result is 2, which
    // still fits, so the slots stay at 3. The fake run does this sum; the hero's part is to report
    // the heart once.
    for (const Case& c : {Case{3, 3, 4, 4}, Case{1, 3, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " of " << c.maxHealth);
        Playfield f(kHurt);
        StandInSound chime(getHeartSound);
        f.run.hearts = c.health;
        f.run.slots = c.maxHealth;
        cObject* heart = f.nth(Heart);
        // Placed 4 pixels beside him, the heart has a position of its own, so the mark checked
        // below must be the heart's 132 and not the hero's 128.
        placeAt(*heart, f.hero().x + 4, f.hero().y);
        f.step();
        EXPECT_EQ(f.run.hearts, c.healthAfter);
        EXPECT_EQ(f.run.slots, c.maxAfter);
        EXPECT_EQ(f.run.heartsTaken.size(), 1u);
        EXPECT_TRUE(FakeRun::has(f.run.heartsTaken, 128 + 4, 45));
        EXPECT_EQ(f.countOf(Heart), 0);
        EXPECT_TRUE(chime.playing());
    }
}

TEST(PlayerPickUps, TheBrainGivesThePlainArrowsBackInTheSameUpdate) {
    Playfield f(kField, 2);
    cPlayer& hero = f.hero();
    // On level 2 the first shuffle is due as soon as the level is built. This step deals it and
    // sets the next one 3000 ms later, which gives the brain a running shuffle to stop.
    f.step();
    ASSERT_EQ(hero.nextScramble, kStart + 3000);
    // A hand the shuffle can deal: every key moves the other way.
    hero.keyLeft = Key::Right;
    hero.keyRight = Key::Left;
    hero.keyUp = Key::Down;
    hero.keyDown = Key::Up;

    placeAt(*f.nth(Brain), hero.x, hero.y);
    f.step();
    EXPECT_TRUE(f.run.brain);
    EXPECT_EQ(hero.nextScramble, -1);
    expectPlainArrows(hero);
    EXPECT_EQ(f.countOf(Brain), 0);

    const double x = hero.x;
    // Under the reversed hand Key::Right would have walked him left, so a move of +4 proves that
    // the restored keys really steer him.
    Playfield::hold({Key::Right});
    f.step();
    EXPECT_EQ(hero.x, x + 4);

    fakeNow = kStart + 9000;  // no more shuffles
    f.step();
    expectPlainArrows(hero);
}

// ---- Falling ---------------------------------------------------------------

TEST(PlayerFalling, VanishesWithTheFallSoundAt750MsAndLeavesTheLevelAt1500Ms) {
    Playfield f(kPitBelow);
    StandInSound fall(fallSound);
    Playfield::hold({Key::Down});
    // Three steps of 4 take him from y 45 to 57, where the pit claims him. The clock stands still
    // meanwhile, so the fall is timed from kStart.
    for (int i = 0; i < 3; ++i) f.step();
    cPlayer* hero = &f.hero();
    ASSERT_TRUE(hero->falling);
    EXPECT_EQ(hero->y, 45 + 12);

    // Nothing interrupts a fall: no walking, no hurt.
    placeAt(*f.nth(ZombieGhost), hero->x, hero->y);
    fakeNow = kStart + 749;
    // Down is still held from before and a ghost lies on him, so an unchanged y and three hearts
    // show that neither input nor contact reaches him during the fall.
    f.step();
    EXPECT_EQ(hero->y, 45 + 12);
    EXPECT_EQ(f.run.hearts, 3);
    EXPECT_TRUE(hero->visible);
    EXPECT_FALSE(fall.playing());

    fakeNow = kStart + 750;
    f.step();
    EXPECT_FALSE(hero->visible);
    EXPECT_TRUE(fall.playing());

    // The sound starts once: the frames left of the fall do not restart it.
    fall.stop();
    // The loop drives the fake clock itself. Stopping the sound first is what makes a restart
    // visible: if a later frame played it again, playing() would turn true.
    for (fakeNow = kStart + 751; fakeNow < kStart + 1499; fakeNow += 17) f.step();
    EXPECT_FALSE(fall.playing());

    fakeNow = kStart + 1499;
    f.step();
    EXPECT_FALSE(fall.playing());
    EXPECT_EQ(f.run.fallsFinished, 0);

    fakeNow = kStart + 1500;
    f.step();
    EXPECT_EQ(f.run.fallsFinished, 1);
}

// ---- The key shuffle -------------------------------------------------------

// With the brain a broken door leaves the arrows alone: no shuffle, no bubble.
TEST(PlayerShuffle, OnTheSurfaceADoorBrokenStartsTheShuffleAndAnotherRestartsItsBeat) {
    for (bool hasBrain : {false, true}) {
        SCOPED_TRACE(hasBrain ? "with the brain" : "without the brain");
        Playfield f({
            ".........",
            "..D.@.D..",
            ".........",
        });
        f.run.brain = hasBrain;
        cPlayer& hero = f.hero();
        // Without the brain the shuffle falls due at `at`; with it, never.
        auto expectShuffleDueAt = [&](std::int32_t at) { EXPECT_EQ(hero.nextScramble, hasBrain ? -1 : at); };
        auto expectShuffledArrows = [&] { hasBrain ? expectPlainArrows(hero) : expectArrowPermutation(hero); };
        EXPECT_EQ(hero.nextScramble, -1);
        // Ten seconds pass on level 1 with no door broken. A shuffle that ran by itself would have
        // become due several times over by now.
        fakeNow = kStart + 10000;
        Playfield::hold({Key::Right});
        for (int i = 0; i < 30; ++i) f.step();
        Playfield::hold({});
        // He needs 23 of the 30 steps to get here. The door at x 384 is then 36 pixels away,
        // inside the reach of 52, so Space can break it.
        ASSERT_EQ(hero.x, 348);  // against the right door
        EXPECT_EQ(hero.nextScramble, -1);
        expectPlainArrows(hero);

        const std::int32_t broken = fakeNow;
        // Breaking the door makes the shuffle due at the present moment but does not deal it: the
        // arrows are still plain after this step and change in the next one.
        f.step(true);
        EXPECT_EQ(f.run.doorsBroken, 1);
        expectShuffleDueAt(broken);  // shuffled by the next update
        expectPlainArrows(hero);
        f.step();
        expectShuffleDueAt(broken + 3000);
        expectShuffledArrows();

        fakeNow = broken + 2999;
        f.step();
        expectShuffleDueAt(broken + 3000);
        fakeNow = broken + 3000;
        f.step();
        expectShuffleDueAt(broken + 6000);

        fakeNow = broken + 4000;
        // The key is asked of the hero because the shuffle may have put any arrow on left. The
        // clock is fixed during the 60 steps and the next shuffle is due at broken + 6000, so the
        // binding stays valid for the whole walk.
        Playfield::hold({hero.keyLeft});
        for (int i = 0; i < 60; ++i) f.step();
        Playfield::hold({});
        ASSERT_EQ(hero.x, 160);  // against the left door
        f.step(true);
        EXPECT_EQ(f.run.doorsBroken, 2);
        f.step();
        // The second door replaces the pending due time of broken + 6000: the shuffle is dealt at
        // broken + 4000 and the beat counts on from there to broken + 7000.
        expectShuffleDueAt(broken + 4000 + 3000);
        if (hasBrain) expectPlainArrows(hero);
    }
}

TEST(PlayerShuffle, BelowTheSurfaceTheHeroStartsShuffledUnlessHeHasTheBrain) {
    for (bool hasBrain : {false, true}) {
        SCOPED_TRACE(hasBrain ? "with the brain" : "without the brain");
        // The field starts on level 1 so that the brain can be set before enter() builds the hero
        // of level 2, whose first due time depends on it.
        Playfield f(kField);
        f.run.brain = hasBrain;
        fakeNow = kStart + 500;
        f.enter(kField, 2);
        cPlayer& hero = f.hero();
        EXPECT_EQ(hero.nextScramble, hasBrain ? -1 : kStart + 500);
        fakeNow = kStart + 600;
        f.step();
        // The shuffle was due at 500 and is dealt at 600, yet the next one is due at 3500 and not
        // 3600. The beat counts from the due time, so late frames do not make it drift.
        EXPECT_EQ(hero.nextScramble, hasBrain ? -1 : kStart + 3500);
        if (hasBrain) expectPlainArrows(hero);
    }
}

TEST(PlayerShuffle, EveryShuffleDealsTheFourArrowsAndTheHeroFollowsThem) {
    Playfield f(kField, 2);
    cPlayer& hero = f.hero();
    std::set<std::vector<sf::Keyboard::Key>> hands;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // Each round lands exactly on a due time, so its first step deals one hand. The four moves
        // that follow use the same clock reading and cannot be disturbed by another shuffle.
        fakeNow = kStart + 3000 * round;
        f.step();
        expectArrowPermutation(hero);
        hands.insert(keysOf(hero));

        const double x = hero.x, y = hero.y;
        // Right, down, left and up by 4 pixels each form a closed square. He ends each round where
        // he began, so 30 rounds never bring him to an edge of the field.
        Playfield::hold({hero.keyRight});
        f.step();
        EXPECT_EQ(hero.x, x + 4);
        EXPECT_FALSE(hero.facingLeft);
        Playfield::hold({hero.keyDown});
        f.step();
        EXPECT_EQ(hero.y, y + 4);
        Playfield::hold({hero.keyLeft});
        f.step();
        EXPECT_EQ(hero.x, x);
        EXPECT_TRUE(hero.facingLeft);
        Playfield::hold({hero.keyUp});
        f.step();
        EXPECT_EQ(hero.y, y);
        Playfield::hold({});
    }
    // Two different hands are enough here. The test below makes the stronger demand on how the
    // arrows are spread.
    EXPECT_GT(hands.size(), 1u);
}

// Over many shuffles every arrow must turn up in every slot; a shuffle that
// leaves one slot out of its draws would pin that arrow where it started.
TEST(PlayerShuffle, OverManyShufflesEveryArrowReachesEverySlot) {
    Playfield f(kField, 2);
    cPlayer& hero = f.hero();
    // Listed in the slot order of keysOf, so equal indices in `seen` mean an arrow in its plain
    // place, and the other cells mean an arrow that was moved.
    const std::vector<sf::Keyboard::Key> arrows{Key::Left, Key::Up, Key::Right, Key::Down};
    int seen[4][4] = {};  // [arrow][slot]
    for (int round = 0; round < 400; ++round) {
        fakeNow = kStart + 3000 * round;  // each beat deals a new hand
        f.step();
        const std::vector<sf::Keyboard::Key> hand = keysOf(hero);
        for (std::size_t slot = 0; slot < 4; ++slot) {
            for (std::size_t arrow = 0; arrow < 4; ++arrow) {
                // A proper hand adds four counts per round, one for each slot. Over 400 rounds
                // that makes 1600 counts for 16 cells, about 100 each if dealt evenly, while the
                // test asks for just one.
                if (hand[slot] == arrows[arrow]) ++seen[arrow][slot];
            }
        }
    }
    for (int arrow = 0; arrow < 4; ++arrow) {
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_GT(seen[arrow][slot], 0) << "arrow " << arrow << " never dealt to slot " << slot;
        }
    }
}

// ---- Signs and doors -------------------------------------------------------

TEST(PlayerSigns, SpaceTogglesReadingAndTheFirstReadingCountsOnce) {
    Playfield f({
        "........",
        "..@S....",
        "........",
    });
    Playfield::hold({Key::Right});
    for (int i = 0; i < 10; ++i) f.step();
    Playfield::hold({});
    // The sign at x 192 stops him after 8 of the 10 steps. At 32 pixels he is well inside the
    // reach of 64.
    ASSERT_EQ(f.hero().x, 160);
    ASSERT_TRUE(f.hero().nearSign);
    auto* sign = f.nth<cSign>(Sign);

    f.step(true);
    EXPECT_TRUE(f.hero().reading);
    EXPECT_EQ(f.hero().currentSign, sign);
    EXPECT_TRUE(sign->alreadyRead);
    EXPECT_EQ(f.run.signsRead.size(), 1u);
    // The run is told the sign's own position, 192, and not the hero's 160. That mark is what
    // finds the sign again when the level is rebuilt.
    EXPECT_TRUE(FakeRun::has(f.run.signsRead, 192, 45));

    // Space held down is no new press.
    f.run.space = false;
    // Updated without a press, he must go on reading: the toggle answers to the frame in which
    // Space goes down, so a held key does not close the sign again.
    f.hero().update();
    EXPECT_TRUE(f.hero().reading);

    // Reading holds him still.
    const double phase = f.hero().animPhase;
    Playfield::hold({Key::Left});
    f.step();
    Playfield::hold({});
    EXPECT_EQ(f.hero().x, 160);
    EXPECT_DOUBLE_EQ(f.hero().animPhase, phase);

    f.step(true);
    EXPECT_FALSE(f.hero().reading);
    f.step(true);
    EXPECT_TRUE(f.hero().reading);
    EXPECT_EQ(f.run.signsRead.size(), 1u);

    // Rebuilt after a death, the sign is already read.
    f.rebuild();
    // The rebuild puts him back at his starting place and deletes the old objects, so he has to
    // walk to the sign again and `sign` must no longer be used.
    Playfield::hold({Key::Right});
    for (int i = 0; i < 10; ++i) f.step();
    Playfield::hold({});
    f.step(true);
    EXPECT_TRUE(f.hero().reading);
    // The mark handed to the new level makes its sign count as read, so opening it does not report
    // it a second time.
    EXPECT_EQ(f.run.signsRead.size(), 1u);
}

TEST(PlayerSigns, SpaceNearASignAndADoorBreaksTheDoorAndOpensTheSign) {
    Playfield f({
        "...S....",
        "...@D...",
        "........",
    });
    StandInSound crash(destroySound);
    Playfield::hold({Key::Right});
    for (int i = 0; i < 10; ++i) f.step();
    Playfield::hold({});
    // He stands 36 pixels from the door, within 52. The sign is 28 across and 45 up, about 53
    // pixels away, within 64. One press therefore has two targets.
    ASSERT_EQ(f.hero().x, 220);
    ASSERT_TRUE(f.hero().nearSign && f.hero().nearDoor);

    f.step(true);
    EXPECT_TRUE(f.hero().reading);
    EXPECT_EQ(f.run.signsRead.size(), 1u);
    EXPECT_EQ(f.run.doorsBroken, 1);
    // The broken door is removed from the level, so the hero must let go of his pointer to it or
    // he would keep one to a deleted object.
    EXPECT_EQ(f.hero().currentDoor, nullptr);
    EXPECT_EQ(f.countOf(Door), 0);
    EXPECT_TRUE(crash.playing());
}

TEST(PlayerSigns, SignsAreInReachBelow64PixelsAndDoorsBelow52) {
    struct Case {
        ObjectKind kind;
        double dx, dy;
        bool inReach;
    };
    // Reach is a straight-line distance and the limit itself is out. A sign at 36, 48 is 60 away
    // and in reach, while 40, 50 is about 64.03 and out. For a door 36, 36 gives about 50.9 and
    // 36, 38 about 52.3, on either side of 52.
    const Case cases[] = {
        {Sign, -63.9, 0, true},  {Sign, -64, 0, false},   {Sign, 0, 63.9, true},
        {Sign, 36, 48, true},    {Sign, 40, 50, false},   {Door, -51.9, 0, true},
        {Door, -52, 0, false},   {Door, 0, -51.9, true},  {Door, 36, 36, true},
        {Door, 36, 38, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind == Sign ? "sign" : "door") << " at " << c.dx << ", " << c.dy);
        Playfield f({
            "..........",
            ".S.....D..",
            "..........",
            "....@.....",
        });
        const cObject* target = f.nth(c.kind);
        // The offset is added to the target, so a negative dx puts the hero to its left. Sign and
        // door are 384 pixels apart, which keeps the other one out of reach in each case.
        placeAt(f.hero(), target->x + c.dx, target->y + c.dy);
        f.step(true);
        if (c.kind == Sign) {
            EXPECT_EQ(f.hero().nearSign, c.inReach);
            EXPECT_EQ(f.hero().reading, c.inReach);
            EXPECT_FALSE(f.hero().nearDoor);
        } else {
            EXPECT_EQ(f.hero().nearDoor, c.inReach);
            EXPECT_EQ(f.run.doorsBroken, c.inReach ? 1 : 0);
            EXPECT_FALSE(f.hero().nearSign);
        }
    }
}

// ---- The collision query ---------------------------------------------------

TEST(PlayerCollision, TouchingCountsOnHisRightAndBottomButNotOnHisLeftAndTop) {
    Playfield f({
        "......",
        "..@...",
        "....#.",
    });
    cPlayer& hero = f.hero();
    cObject* wall = f.nth(Brick);  // box (256, 110) to (320, 154)
    struct Case {
        const char* name;
        double px, py;
        bool found;
    };
    // His box spans 12 to 52 across and 48 to 64 down from the queried point. The first four cases
    // use py 90, which overlaps the wall's height, so x alone decides. The last four use px 256,
    // which lies within its width, so y alone decides.
    const Case cases[] = {
        {"touching on his right", 256 - 52, 90, true},   {"just clear on his right", 256 - 52.5, 90, false},
        {"touching on his left", 320 - 12, 90, false},   {"just over on his left", 320 - 12.5, 90, true},
        {"touching on his bottom", 256, 110 - 64, true}, {"just clear below", 256, 110 - 64.5, false},
        {"touching on his top", 256, 154 - 48, false},   {"just over on his top", 256, 154 - 48.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These odd values match no queried point. The answer must come from px and py alone, and
        // the box origin must be the same after the call, since asking about a place is not moving
        // there.
        hero.boxX = 1234.5;
        hero.boxY = -77;
        EXPECT_EQ(hero.findCollision(Brick, c.px, c.py), c.found ? wall : nullptr);
        EXPECT_EQ(hero.boxX, 1234.5);
        EXPECT_EQ(hero.boxY, -77);
    }
}

TEST(PlayerCollision, TheFirstInUpdateOrderIsFoundEvenWhenMarkedRemoved) {
    Playfield f({
        "..@...",
        "......",
        "......",
        "......",
        "##....",
    });
    cObject* first = f.nth(Brick, 0);
    // At (30, 180) his box runs from 42 to 82 across and overlaps both bricks, which meet at x 64,
    // so the order of the objects decides which one is returned.
    EXPECT_EQ(f.hero().findCollision(Brick, 30, 180), first);
    // Setting the flag does not take the brick out of the level's list, and no step runs here that
    // could. The query goes by kind and box and does not look at the flag.
    first->removed = true;
    EXPECT_EQ(f.hero().findCollision(Brick, 30, 180), first);
    EXPECT_EQ(f.hero().findCollision(Door, 30, 180), nullptr);
}

// ---- Drawing ---------------------------------------------------------------

// The hero at (128, 45) in a view at the origin, with stand-in pictures:
// each sheet a colour, the shadow two orange rows, the bubbles their own.
class PlayerDrawing : public ::testing::Test {
protected:
    // The index is the sheet number, and the six body colours all differ, so one pixel tells both
    // the sheet and whether it belongs to the set with the brain.
    const sf::Color kSheet[3] = {sf::Color(220, 0, 0), sf::Color(0, 200, 0), sf::Color(0, 0, 230)};
    const sf::Color kBrainSheet[3] = {sf::Color(230, 230, 0), sf::Color(0, 220, 220), sf::Color(220, 0, 220)};
    const sf::Color kShadow = sf::Color(255, 128, 0);
    const sf::Color kBrainBubble = sf::Color(128, 64, 255);
    const sf::Color kExclaim = sf::Color(255, 255, 255);
    const sf::Color kQuestion = sf::Color(64, 128, 64);

    Playfield f{{{
        "......",
        "..@...",
        "......",
    }}};
    TwoToneSprite p0{player0Sprite, kSheet[0]}, p1{player1Sprite, kSheet[1]}, p2{player2Sprite, kSheet[2]};
    TwoToneSprite b0{playerHasBrain0Sprite, kBrainSheet[0]}, b1{playerHasBrain1Sprite, kBrainSheet[1]},
        b2{playerHasBrain2Sprite, kBrainSheet[2]};
    TwoToneSprite shadow{shadowSprite, kShadow, 2};
    TwoToneSprite brainBubble{brainBubbleSprite, kBrainBubble}, exclaim{exclaimSprite, kExclaim},
        question{questionSprite, kQuestion};

    // Draws the hero alone and reads the window back.
    sf::Image drawn() {
        // With the view at the origin and the size of 640 by 480, world positions can be used
        // directly as pixel positions in the probes below.
        f.level.view.reset(sf::FloatRect(0, 0, 640, 480));
        mainWindow.setView(f.level.view);
        mainWindow.clear(kClearColour);
        // Parked far outside the view, a bubble can appear only if draw() moves it. Its position
        // afterwards tells whether it was chosen.
        for (TwoToneSprite* bubble : {&brainBubble, &exclaim, &question}) bubble->sprite().setPosition(-500, -500);
        f.hero().draw();
        return testing_support::windowPixels();
    }
    // The hero's own picture, probed clear of the shadow rows.
    static sf::Color body(const sf::Image& image, bool rightHalf = false) {
        return pixelAt(image, 128 + (rightHalf ? 10 : 2), 45 + 8);
    }
    static sf::Color shadowRow(const sf::Image& image) { return pixelAt(image, 128 + 2, 45); }
    static sf::Color bubble(const sf::Image& image) { return pixelAt(image, 128 + 12 + 2, 45 - 32 + 8); }
};

TEST_F(PlayerDrawing, WalkCycleShowsSheets0102AndKeepsThePhaseBelow4) {
    const int sheetOfFrame[4] = {0, 1, 0, 2};
    for (bool hasBrain : {false, true}) {
        for (double phase : {0.5, 1.5, 2.5, 3.5, 5.25, 7.9}) {
            SCOPED_TRACE(testing::Message() << (hasBrain ? "with" : "without") << " brain, phase " << phase);
            f.run.brain = hasBrain;
            f.hero().animPhase = phase;
            const sf::Image image = drawn();
            // One subtraction is enough for phases below 8: 7.9 becomes 3.9, which is frame 3 and
            // shows sheet 2. The wrapped value is written back to the hero, not just used for the
            // picture.
            const double kept = phase >= 4 ? phase - 4 : phase;
            EXPECT_DOUBLE_EQ(f.hero().animPhase, kept);
            const int sheet = sheetOfFrame[static_cast<int>(kept)];
            EXPECT_EQ(body(image), hasBrain ? kBrainSheet[sheet] : kSheet[sheet]);
        }
    }
}

TEST_F(PlayerDrawing, FacingLeftMirrorsHimAndHisShadowAndLeavesThePicturesUnmirrored) {
    f.hero().facingLeft = true;
    sf::Image image = drawn();
    EXPECT_EQ(body(image, true), kSheet[0]);
    EXPECT_EQ(body(image, false), sf::Color::Black);
    EXPECT_EQ(pixelAt(image, 128 + 10, 45), kShadow);
    EXPECT_EQ(shadowRow(image), sf::Color::Black);
    // The sprites are shared, so a mirrored texture rectangle left behind would carry over into
    // whatever is drawn with them next. The rectangles must be back to normal after the draw.
    EXPECT_EQ(p0.sprite().getTextureRect(), sf::IntRect(0, 0, 16, 16));
    EXPECT_EQ(shadow.sprite().getTextureRect(), sf::IntRect(0, 0, 16, 2));

    f.hero().facingLeft = false;
    image = drawn();
    EXPECT_EQ(body(image, false), kSheet[0]);
    EXPECT_EQ(shadowRow(image), kShadow);
}

TEST_F(PlayerDrawing, OneBubbleAtMostInOrderBrainExclaimQuestion) {
    struct Case {
        const char* name;
        bool hasBrain, shuffling, falling, nearSign, nearDoor, visible, blinkOn;
        TwoToneSprite* expected;
        sf::Color colour;
    };
    // Each of the first four rows sets a state that ranks above the others it sets, or hides the
    // hero, so the bubble depends neither on visible nor on blinkOn.
    const Case cases[] = {
        {"shuffling beats falling and a sign", false, true, true, true, false, true, true, &brainBubble, kBrainBubble},
        {"shuffling after he vanished", false, true, true, false, false, false, true, &brainBubble, kBrainBubble},
        {"falling beats a sign", false, false, true, true, true, true, true, &exclaim, kExclaim},
        {"falling after he vanished", true, false, true, false, false, false, true, &exclaim, kExclaim},
        {"near a sign", true, false, false, true, false, true, true, &question, kQuestion},
        {"near a door while blinking hidden", false, false, false, false, true, true, false, &question, kQuestion},
        {"nothing to say", false, false, false, false, false, true, true, nullptr, kClearColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPlayer& hero = f.hero();
        f.run.brain = c.hasBrain;
        // Shuffling has no flag of its own: a due time other than -1 is what calls for the brain
        // bubble. No step runs in this test, so the fields keep the values set here until draw().
        hero.nextScramble = c.shuffling ? kStart + 3000 : -1;
        hero.falling = c.falling;
        hero.nearSign = c.nearSign;
        hero.nearDoor = c.nearDoor;
        hero.visible = c.visible;
        hero.blinkOn = c.blinkOn;
        const sf::Image image = drawn();

        EXPECT_EQ(bubble(image), c.colour);
        for (TwoToneSprite* other : {&brainBubble, &exclaim, &question}) {
            // The colour probe sees just the topmost picture. Checking the positions as well
            // catches a second bubble drawn underneath, and with `expected` null it requires all
            // three to stay parked.
            EXPECT_EQ(other->sprite().getPosition(),
                      other == c.expected ? sf::Vector2f(128 + 12, 45 - 32) : sf::Vector2f(-500, -500));
        }
        // The hero himself shows only when visible and blinked on; his
        // shadow only when visible and not falling.
        EXPECT_EQ(body(image) != kClearColour, c.visible && c.blinkOn);
        EXPECT_EQ(shadowRow(image) == kShadow, c.visible && !c.falling);
    }
}

}  // namespace
