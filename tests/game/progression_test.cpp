/*
 * Steps a cGame through short lists of levels by calling nextLevel, restartLevel and the cRun
 * calls directly, without running frames. Each test sets up the fake platform and the level folder
 * before startedGame, and the first nextLevel then enters level 1. The checks separate what is
 * rebuilt with a level, such as its objects, from what the game keeps across levels and deaths:
 * hearts, counters, marks and signs already read. Tests clear levelChanged by hand before a step,
 * so that finding it set again proves that step set it.
 */
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

TEST(Progression, LevelsFollowTheListThenTheEnding) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@O"});
    dir.writeLevel("b.png", {"@.O"});
    dir.writeList({"a.png", "b.png"});
    std::unique_ptr<cGame> game(startedGame());

    game->nextLevel();
    EXPECT_EQ(game->currentLevel, 1);
    EXPECT_EQ(game->state, Playing);
    EXPECT_TRUE(game->level.levelChanged);
    // Cells are 64 pixels wide: the two of "@O" give 128, and the three of "@.O" below give 192.
    EXPECT_EQ(game->level.levelWidth, 128);

    game->level.levelChanged = false;
    game->nextLevel();
    EXPECT_EQ(game->currentLevel, 2);
    EXPECT_EQ(game->state, Playing);
    EXPECT_TRUE(game->level.levelChanged);
    EXPECT_EQ(game->level.levelWidth, 192);

    // After the last level no image is read: removing them proves it.
    std::remove("media/data/a.png");
    std::remove("media/data/b.png");
    game->level.levelChanged = false;
    game->nextLevel();
    // The number runs one past the two listed levels; that step is what brings the ending.
    EXPECT_EQ(game->currentLevel, 3);
    EXPECT_EQ(game->state, Ending);
    EXPECT_TRUE(game->level.levelChanged);
    EXPECT_TRUE(game->level.objects.empty());
    EXPECT_TRUE(game->level.drawList.empty());
    EXPECT_EQ(game->level.player, nullptr);
}

TEST(Progression, EmptyListGoesStraightToTheEnding) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeFile("levels.txt", "");
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    EXPECT_EQ(game->state, Ending);
    // Again one past the end: with no levels listed, 1 is already beyond the list.
    EXPECT_EQ(game->currentLevel, 1);
}

TEST(Progression, RestartRefillsHealthAndKeepsTheRest) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeLevel("b.png", {"@DBGO"});
    dir.writeList({"a.png", "b.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    game->nextLevel();
    game->maxHealth = 5;
    // A maximum of 5 differs from the 3 a game starts with, so the refill is seen to go to the
    // current maximum and not to a fixed number.
    game->health = 0;
    game->hasBrain = true;
    game->deaths = 2;
    game->doorsBroken = 1;
    game->startClock = 1234;
    // Set by hand, without died(), so the deaths of 2 checked below also show that restarting adds
    // none.
    game->state = Dead;
    // Emptying the level first means the objects counted at the end can only come from rebuilding
    // it.
    for (cObject* o : game->level.objects) o->removed = true;  // door, brain, ghost taken
    game->level.removeMarkedObjects();

    game->restartLevel();
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->health, 5);
    EXPECT_EQ(game->maxHealth, 5);
    EXPECT_EQ(game->currentLevel, 2);
    EXPECT_TRUE(game->level.levelChanged);
    EXPECT_TRUE(game->hasBrain);
    EXPECT_EQ(game->deaths, 2u);
    EXPECT_EQ(game->doorsBroken, 1u);
    EXPECT_EQ(game->startClock, 1234);
    // Doors, the brain and the ghosts all stand again.
    EXPECT_EQ(game->level.objects.size(), 5u);
}

TEST(Progression, MarksAreTruncatedAndKeptPerLevel) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@"});
    dir.writeLevel("b.png", {"@"});
    dir.writeList({"a.png", "b.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    game->addLevelMark(127.9, 45.0);
    game->addLevelMark(127.9, 45.0);  // no duplicate check
    game->nextLevel();
    // Truncation goes toward zero: -0.5 becomes 0, where rounding down would give -1, and 3.99
    // becomes 3.
    game->addLevelMark(-0.5, 3.99);
    // Marks are indexed by level number minus one, and those of level 1 outlive the move to level
    // 2.
    ASSERT_EQ(game->levelMarks[0]->size(), 2u);
    EXPECT_EQ((*game->levelMarks[0])[0].x, 127);
    EXPECT_EQ((*game->levelMarks[0])[0].y, 45);
    ASSERT_EQ(game->levelMarks[1]->size(), 1u);
    EXPECT_EQ((*game->levelMarks[1])[0].x, 0);
    EXPECT_EQ((*game->levelMarks[1])[0].y, 3);
}

// Walks the hero right, over the heart and up to the sign, as play does.
void walkRightToTheSign(cGame& game) {
    // Calls playStep directly, so the held key is the whole input. The loop does not stop at the
    // sign: it runs 30 steps unless play ends sooner. Clearing the keys keeps the hero from
    // walking on in later steps.
    heldKeys = {sf::Keyboard::Right};
    for (int i = 0; i < 30 && game.state == Playing; ++i) game.level.playStep();
    heldKeys.clear();
}

TEST(Progression, TakenHeartsStayGoneAndReadSignsStayReadAfterADeath) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {
                                "#####",
                                "#@HS#",
                                "#####",
                            });
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    walkRightToTheSign(*game);
    EXPECT_EQ(game->heartsObtained, 1u);
    EXPECT_EQ(game->maxHealth, 4);
    // Read the sign: a Space press while it is in reach.
    game->spaceDown = true;
    // Down now but not in the step before is what makes a new press. No frame is sampled here, so
    // both flags are set by hand, and again for the second reading.
    game->spaceWasDown = false;
    game->level.playStep();
    EXPECT_EQ(game->signsRead, 1u);

    game->health = 0;
    game->state = Dead;
    game->restartLevel();
    EXPECT_EQ(game->health, 4);  // refilled to the raised maximum
    int hearts = 0;
    for (cObject* o : game->level.objects) hearts += o->kind == Heart;
    EXPECT_EQ(hearts, 0);
    cSign* sign = nullptr;
    for (cObject* o : game->level.objects) {
        if (o->kind == Sign) sign = static_cast<cSign*>(o);
    }
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->alreadyRead);
    walkRightToTheSign(*game);
    game->spaceDown = true;
    game->spaceWasDown = false;
    game->level.playStep();
    // The sign does open again, so the unchanged count below is not just a press that missed.
    EXPECT_TRUE(game->level.player->reading);
    EXPECT_EQ(game->signsRead, 1u);  // read before: counts once
    EXPECT_EQ(game->heartsObtained, 1u);
}

// What the level tells the run, as the record takes it: a heart heals, or at
// full health adds a slot; a hurt costs a heart; death is counted and shows
// the death page; a finished fall goes on to the next level, replacing this one.
TEST(Progression, TheRecordTakesWhatTheLevelTellsIt) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.H.O"});
    dir.writeLevel("b.png", {"@...O"});
    dir.writeList({"a.png", "b.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    cRun& run = *game;
    struct Heal {
        int health, maxHealth;
        int healthAfter, maxAfter;
    };
    // At full health, 3 of 3 becomes 4 of 4: the new slot comes filled. Hurt, 1 of 3 becomes 2 of
    // 3 and no slot is added.
    for (const Heal& c : {Heal{3, 3, 4, 4}, Heal{1, 3, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " of " << c.maxHealth);
        game->health = c.health;
        game->maxHealth = c.maxHealth;
        // 128 is the left edge of the H in "@.H.O": column 2 times 64 pixels.
        run.heartTaken(128, 0);
        EXPECT_EQ(run.heartsLeft(), c.healthAfter);
        EXPECT_EQ(run.heartSlots(), c.maxAfter);
    }
    EXPECT_EQ(game->heartsObtained, 2u);
    run.hurt();
    // The second case left health at 2, so one hurt makes it 1.
    EXPECT_EQ(game->health, 1);
    run.doorBroken();
    EXPECT_EQ(game->doorsBroken, 1u);
    run.brainTaken();
    EXPECT_TRUE(run.holdsBrain());
    run.died();
    EXPECT_EQ(game->state, Dead);
    EXPECT_EQ(game->deaths, 1u);
    game->restartLevel();
    // The restart has just set this flag; cleared, it can show that fallFinished itself changed
    // the level.
    game->level.levelChanged = false;
    run.fallFinished();
    EXPECT_EQ(run.levelNumber(), 2);
    EXPECT_EQ(game->state, Playing);
    EXPECT_TRUE(game->level.levelChanged);
}

}  // namespace
