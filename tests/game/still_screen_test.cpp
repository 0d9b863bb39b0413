// Which screens stand still. The frame loop draws a still screen only when
// something happens, so the promise must hold: on a screen that says it is
// still, more frames with the same keys, however much later, change neither
// the picture nor the record. Screens that move say so.
#include "app/controls.h"
#include "game/game.h"
#include "objects/player.h"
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

// What a frame leaves: the picture and the record's moving parts.
struct Frame {
    sf::Image picture;
    GameState state;
    bool paused;
    std::int32_t clock;
    std::uint32_t shown[4];
    double heroX, heroY;
};

Frame frameAfter(cGame& game, std::int32_t millisLater) {
    fakeNow += millisLater;
    runFrame(game);
    Frame f{windowPixels(), game.state, game.paused(), game.clock.now(), {game.shownDeaths, game.shownHearts,
            game.shownDoors, game.shownSigns}, 0, 0};
    if (game.level.player) {
        f.heroX = game.level.player->x;
        f.heroY = game.level.player->y;
    }
    return f;
}

// A still screen gives the same frame again, a frame or seconds later.
void expectStill(cGame& game) {
    ASSERT_TRUE(game.screenIsStill());
    const Frame first = frameAfter(game, 16);
    for (std::int32_t later : {16, 3000}) {
        SCOPED_TRACE(later);
        const Frame again = frameAfter(game, later);
        EXPECT_TRUE(game.screenIsStill());
        EXPECT_EQ(again.state, first.state);
        EXPECT_EQ(again.paused, first.paused);
        if (game.state == Playing) {
            EXPECT_EQ(again.clock, first.clock);  // the pause stops the game clock
        }
        EXPECT_EQ(std::vector<std::uint32_t>(again.shown, again.shown + 4),
                  std::vector<std::uint32_t>(first.shown, first.shown + 4));
        EXPECT_EQ(again.heroX, first.heroX);
        EXPECT_EQ(again.heroY, first.heroY);
        ASSERT_EQ(again.picture.getSize(), first.picture.getSize());
        EXPECT_TRUE(std::equal(again.picture.getPixelsPtr(),
                               again.picture.getPixelsPtr() + std::size_t(first.picture.getSize().x) *
                                                                   first.picture.getSize().y * 4,
                               first.picture.getPixelsPtr()));
    }
}

TEST(StillScreen, PagesAndThePauseStandStillAndPlayMoves) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"........", ".@.G....", "........"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    frameWith(*game, {});
    for (GameState page : {Title, Story1, Story2, Controls}) {
        SCOPED_TRACE(page);
        ASSERT_EQ(game->state, page);
        expectStill(*game);
        frameWith(*game, {Key::Space});
        frameWith(*game, {});
    }
    ASSERT_EQ(game->state, Playing);
    EXPECT_FALSE(game->screenIsStill());

    frameWith(*game, {kPauseKey});
    frameWith(*game, {});
    ASSERT_TRUE(game->paused());
    expectStill(*game);
    frameWith(*game, {kPauseKey});
    EXPECT_FALSE(game->paused());
    EXPECT_FALSE(game->screenIsStill());

    game->state = Dead;
    frameWith(*game, {});
    expectStill(*game);
}

TEST(StillScreen, TheEndingAndTheResultsStandStillOnceShown) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"........", ".@......", "........"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->startClock = game->clock.now();
    game->state = Ending;
    EXPECT_FALSE(game->screenIsStill());  // its first frame takes the clock
    frameWith(*game, {});
    expectStill(*game);

    game->state = Won;
    game->deaths = 3;
    game->heartsObtained = 2;
    int frames = 0;
    while (!game->screenIsStill() && frames < 10) {
        frameWith(*game, {});
        ++frames;
    }
    EXPECT_EQ(frames, 3);  // counted up one a frame
    expectStill(*game);

    // Each count on its own keeps the results moving until it is counted up.
    struct Case {
        std::uint32_t cGame::*statistic;
        const char* name;
    };
    const Case cases[] = {{&cGame::deaths, "deaths"}, {&cGame::heartsObtained, "hearts"},
                          {&cGame::doorsBroken, "doors"}, {&cGame::signsRead, "signs"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->deaths = game->heartsObtained = game->doorsBroken = game->signsRead = 0;
        game->shownDeaths = game->shownHearts = game->shownDoors = game->shownSigns = 0;
        (*game).*c.statistic = 4;
        frames = 0;
        while (!game->screenIsStill() && frames < 10) {
            frameWith(*game, {});
            ++frames;
        }
        EXPECT_EQ(frames, 4);
    }
}

}  // namespace
