/*
 * Checks what nextLevel builds from a level image: which objects, in what order and place, with
 * which sprites and sign texts. Each test writes small character maps as images, lists them,
 * starts a game over that list and calls nextLevel once for every level it needs to reach. The
 * assertions then read the level's fields directly. Files and list must exist before the game is
 * started, because start-up already opens the listed levels.
 */
#include "app/assets.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

// Kinds and positions of the built objects, in update order.
std::vector<std::tuple<int, double, double>> layout(const cGame& game) {
    std::vector<std::tuple<int, double, double>> out;
    for (const cObject* o : game.level.objects) out.emplace_back(o->kind, o->x, o->y);
    return out;
}

// Keeps update order, so a test can tell the first sign from the second by index. The cast depends
// on the kind check before it.
std::vector<cSign*> signsOf(const cGame& game) {
    std::vector<cSign*> out;
    for (cObject* o : game.level.objects) {
        if (o->kind == Sign) out.push_back(static_cast<cSign*>(o));
    }
    return out;
}

// A tile is 64 wide and 45 high; columns go left to right, each from top to bottom. B in column 2,
// row 1 therefore lands at 128, 45, right after the D above it. The single floor tile leaves no
// object, so nine tiles give eight.
TEST(LevelBuilder, BuildsColumnByColumnWithTileCoordinates) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {
                                "#GD",
                                "@.B",
                                "OHS",
                            });
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();

    using T = std::tuple<int, double, double>;
    // The parentheses around the expected vector are needed: the preprocessor would otherwise
    // split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(layout(*game), (std::vector<T>{T{Brick, 0, 0}, T{Player, 0, 45}, T{Hole, 0, 90}, T{ZombieGhost, 64, 0},
                                             T{Heart, 64, 90}, T{Door, 128, 0}, T{Brain, 128, 45},
                                             T{Sign, 128, 90}}));
    EXPECT_EQ(game->level.drawList.size(), game->level.objects.size());
    EXPECT_EQ(game->level.player, game->level.objects[1]);
    EXPECT_EQ(game->level.levelWidth, 192);
    EXPECT_EQ(game->level.levelHeight, 135);
    // The level is smaller than the view, yet the view keeps its full size with its top left
    // corner at 0,0.
    EXPECT_EQ(game->level.view.getCenter(), sf::Vector2f(320, 240));
    EXPECT_EQ(game->level.view.getSize(), sf::Vector2f(640, 480));
}

TEST(LevelBuilder, LevelSizeFollowsTheImage) {
    FakePlatform platform;
    LevelDir dir;
    // 20 columns of 64 make 1280 and 15 rows of 45 make 675. A hero is still required, as start-up
    // refuses a level without one.
    std::vector<std::string> rows(15, std::string(20, '.'));
    rows[3][4] = '@';
    dir.writeLevel("a.png", rows);
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    EXPECT_EQ(game->level.levelWidth, 1280);
    EXPECT_EQ(game->level.levelHeight, 675);
}

TEST(LevelBuilder, TheLaterOfTwoHeroesIsThePlayer) {
    FakePlatform platform;
    LevelDir dir;
    // Column order reaches the hero at 0,0 first and the one at 64,45 second, and the second
    // replaces the first as the level's player.
    dir.writeLevel("a.png", {"@.", ".@"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    EXPECT_EQ(game->level.player->x, 64);
    EXPECT_EQ(game->level.player->y, 45);
}

TEST(LevelBuilder, SurfaceLooksOnlyForTheFirstListedLevel) {
    FakePlatform platform;
    LevelDir dir;
    // In a single row the update order is simply left to right: hero 0, brick 1, hole 2. The casts
    // below rely on these indexes.
    dir.writeLevel("level7.png", {"@#O"});
    dir.writeLevel("level1.png", {"@#O"});
    dir.writeList({"level7.png", "level1.png"});
    std::unique_ptr<cGame> game(startedGame());

    game->nextLevel();
    EXPECT_EQ(game->level.groundSprite, grassSprite);
    EXPECT_EQ(static_cast<cBrick*>(game->level.objects[1])->sprite, brickSprite);
    EXPECT_EQ(static_cast<cHole*>(game->level.objects[2])->sprite, holeSprite);

    game->nextLevel();  // named level1.png, but it is the second level
    EXPECT_EQ(game->level.groundSprite, underGrassSprite);
    EXPECT_EQ(static_cast<cBrick*>(game->level.objects[1])->sprite, underBrickSprite);
    EXPECT_EQ(static_cast<cHole*>(game->level.objects[2])->sprite, underHoleSprite);
}

TEST(LevelBuilder, SignTextIsChosenByTheExactListedName) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"level1.png", "Thanks for\nplaying my game!"},
        {"level3.png", "38-bit Linux\n\nis for wizards,\n\n\n\nlike Zorbix."},
        {"level5.png", "Quibbet\n\n\nis awesome."},
        {"level6.png", "The end is\n\nin the bottom\n\nleft corner."},
        {"level7.png", "Bwahaha\n\nYou actually\n\nmade it."},
        {"Level3.png", "ERROR"},
        {"level3.PNG", "ERROR"},
        {"level2.png", "ERROR"},
        {"level3", "ERROR"},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        LevelDir dir;
        // Listed second, so the table goes by name, not by number.
        dir.writeLevel("first.png", {"@"});
        // Two signs show that every sign of a level gets the same text, not just the first one.
        dir.writeLevel(c.name, {"@SS"});
        dir.writeList({"first.png", c.name});
        std::unique_ptr<cGame> game(startedGame());
        game->nextLevel();
        game->nextLevel();
        const std::vector<cSign*> signs = signsOf(*game);
        // Stops here on a wrong count, since the loop below would pass without checking anything
        // if no sign had been built.
        ASSERT_EQ(signs.size(), 2u) << c.name;
        for (cSign* sign : signs) {
            EXPECT_EQ(sign->text, c.text) << c.name;
            EXPECT_FALSE(sign->alreadyRead);
        }
    }
}

TEST(LevelBuilder, MarksSkipTakenHeartsAndMarkReadSignsOfTheirOwnLevelOnly) {
    FakePlatform platform;
    LevelDir dir;
    const std::vector<std::string> map = {"@HH", ".SS"};
    dir.writeLevel("a.png", map);
    dir.writeLevel("b.png", map);
    dir.writeList({"a.png", "b.png"});
    std::unique_ptr<cGame> game(startedGame());
    // Marks are matched by tile position while the level is built, so they have to be in place
    // before nextLevel.
    game->levelMarks[0]->push_back({64, 0});   // first heart of level 1
    game->levelMarks[0]->push_back({128, 45}); // second sign of level 1

    game->nextLevel();
    int hearts = 0;
    for (cObject* o : game->level.objects) hearts += o->kind == Heart;
    EXPECT_EQ(hearts, 1);
    // With the heart at 64,0 skipped, the order is hero, sign at 64,45, heart at 128,0, sign at
    // 128,45, which puts the remaining heart at index 2.
    EXPECT_EQ(game->level.objects[2]->x, 128);  // the one left is the unmarked heart
    std::vector<cSign*> signs = signsOf(*game);
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_FALSE(signs[0]->alreadyRead);
    EXPECT_TRUE(signs[1]->alreadyRead);

    game->nextLevel();  // same tiles in another level: untouched
    hearts = 0;
    for (cObject* o : game->level.objects) hearts += o->kind == Heart;
    EXPECT_EQ(hearts, 2);
    for (cSign* sign : signsOf(*game)) EXPECT_FALSE(sign->alreadyRead);
}

TEST(LevelBuilderDeathTest, LevelThatVanishedAfterStartUpEndsTheProgram) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@"});
    dir.writeList({"a.png"});
    // The statement runs in a child process, so neither the exit nor the removed file's effect on
    // the game reaches the test itself. The file is deleted only after start-up has accepted it,
    // which leaves nextLevel as the step that fails.
    EXPECT_EXIT(
        {
            std::unique_ptr<cGame> game(startedGame());
            std::remove("media/data/a.png");
            game->nextLevel();
        },
        ::testing::ExitedWithCode(1), "Could not load level file: a.png");
}

}  // namespace
