/*
 * Checks the game record through its life: its values after construction and after start-up, its
 * replacement on a restart, its deletion, and start-up with a missing or blank level list. The
 * level folder is prepared before start-up, because that is when the list is read and the hearts
 * and signs are counted.
 */
#include "app/assets.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Two H and one S, which give the totals of 2 hearts and 1 sign expected below.
const std::vector<std::string> kTinyLevel = {
    "#####",
    "#@HO#",
    "#S.H#",
    "#####",
};

TEST(GameRecord, StartUpSetsEveryInitialValue) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", kTinyLevel);
    dir.writeList({"a.png"});
    cGame game(&mainWindow);
    // Leftovers that start-up must overwrite.
    game.state = Won;
    game.deaths = 7;
    // Both key flags are set to the opposite of the true expected afterwards, so a start-up that
    // skipped them would fail.
    game.spaceWasDown = false;
    game.sWasDown = false;
    game.startUp();

    EXPECT_TRUE(game.level.objects.empty());
    EXPECT_TRUE(game.level.drawList.empty());
    EXPECT_EQ(game.levelNames, std::vector<std::string>{"a.png"});
    ASSERT_EQ(game.levelMarks.size(), 1u);
    EXPECT_TRUE(game.levelMarks[0]->empty());
    EXPECT_EQ(game.window, &mainWindow);
    EXPECT_EQ(game.health, 3);
    EXPECT_EQ(game.maxHealth, 3);
    EXPECT_FALSE(game.hasBrain);
    EXPECT_FALSE(game.level.levelChanged);
    EXPECT_EQ(game.currentLevel, 0);
    EXPECT_TRUE(game.spaceWasDown);
    EXPECT_FALSE(game.spaceDown);
    EXPECT_TRUE(game.sWasDown);
    EXPECT_EQ(game.state, Title);
    EXPECT_EQ(game.heartsObtained, 0u);
    EXPECT_EQ(game.deaths, 0u);
    EXPECT_EQ(game.doorsBroken, 0u);
    EXPECT_EQ(game.signsRead, 0u);
    // The totals are known although no level has been entered yet and the object list is still
    // empty.
    EXPECT_EQ(game.heartsTotal, 2u);
    EXPECT_EQ(game.signsTotal, 1u);
    EXPECT_FALSE(game.restartRequested);
    EXPECT_EQ(game.shownDeaths + game.shownHearts + game.shownDoors + game.shownSigns, 0u);
    EXPECT_EQ(game.startClock, -1);
    EXPECT_EQ(game.endClock, -1);
    EXPECT_FALSE(fontImage.isSmooth());
}

// No start-up here: the constructor alone must set the view, which spans 0 to 1000 on both axes.
TEST(GameRecord, ConstructionMakesTheThousandPixelView) {
    cGame game(&mainWindow);
    EXPECT_EQ(game.level.view.getCenter(), sf::Vector2f(500, 500));
    EXPECT_EQ(game.level.view.getSize(), sf::Vector2f(1000, 1000));
}

TEST(GameRecord, RestartReplacesTheRecordWithoutReloadingOrReopening) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", kTinyLevel);
    dir.writeList({"a.png"});
    cGame* game = startedGame();
    game->hasBrain = true;
    game->health = 1;
    game->maxHealth = 5;
    game->deaths = 4;
    game->state = Won;
    game->restartRequested = true;
    // Compared as a difference, since starting the game may already have raised the count.
    const int loadsBefore = assetLoadCount();

    // From here on only the returned record is used and deleted; the old pointer must not be
    // touched again.
    cGame* fresh = replaceGame(game);

    EXPECT_EQ(assetLoadCount(), loadsBefore);
    EXPECT_TRUE(mainWindow.isOpen());
    EXPECT_EQ(fresh->window, &mainWindow);
    EXPECT_EQ(fresh->state, Title);
    EXPECT_FALSE(fresh->hasBrain);
    EXPECT_EQ(fresh->health, 3);
    EXPECT_EQ(fresh->maxHealth, 3);
    EXPECT_EQ(fresh->deaths, 0u);
    EXPECT_EQ(fresh->heartsTotal, 2u);
    EXPECT_FALSE(fresh->restartRequested);
    delete fresh;
}

TEST(GameRecord, DiscardingDeletesTheLevelsObjects) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", kTinyLevel);
    dir.writeList({"a.png"});
    cGame* game = startedGame();
    // Start-up leaves the object list empty, so a level must be entered for the deletion to have
    // objects to free.
    game->nextLevel();
    ASSERT_FALSE(game->level.objects.empty());
    delete game;  // the sanitizer build reports anything leaked or freed twice
}

TEST(GameRecordDeathTest, MissingLevelListEndsTheGameWithStatusOne) {
    FakePlatform platform;
    LevelDir dir;  // no levels.txt
    // The block runs in a child process, so its exit doesn't end the test run; the text is matched
    // against the child's stderr.
    EXPECT_EXIT(
        {
            cGame game(&mainWindow);
            game.startUp();
        },
        ::testing::ExitedWithCode(1), "Could not load level list: levels.txt");
}

TEST(GameRecord, EmptyLevelListStartsWithNoLevels) {
    FakePlatform platform;
    LevelDir dir;
    // The second line ends in a carriage return and a line feed, so a leftover carriage return
    // must not count as a level name.
    dir.writeFile("levels.txt", "\n\r\n");  // line breaks only: no level
    cGame* game = startedGame();
    EXPECT_TRUE(game->levelNames.empty());
    EXPECT_TRUE(game->levelMarks.empty());
    EXPECT_EQ(game->heartsTotal, 0u);
    delete game;
}

}  // namespace
