// The pause that comes on the frame a new level starts: that frame ends as
// soon as the level is built, nothing drawn, so the pause waits one frame and
// shows the new level's first finished picture.
#include "app/assets.h"
#include "app/platform.h"
#include "app/window.h"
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

TEST(PauseOnLevelStart, ShowsTheNewLevelsFirstFinishedFrame) {
    FakePlatform platform(50000);
    LevelDir dir;
    dir.writeLevel("a.png", {"........", "..@.....", "..O.....", "........"});
    dir.writeLevel("b.png", {"........", "..@.....", "........"});
    dir.writeList({"a.png", "b.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    ASSERT_EQ(game->state, Playing);

    // Down into the pit below.
    for (int i = 0; i < 20 && !game->level.player->falling; ++i) {
        fakeNow += 16;
        frameWith(*game, {Key::Down});
    }
    ASSERT_TRUE(game->level.player->falling);
    frameWith(*game, {});

    // The fall ends, and the window loses the focus, in the same frame.
    fakeNow += 1500;
    setInputFocused(false);
    frameWith(*game, {});
    ASSERT_EQ(game->currentLevel, 2);
    EXPECT_FALSE(game->paused()) << "paused over a frame that drew nothing";

    // The next frame draws the new level, then pauses over it.
    fakeNow += 16;
    frameWith(*game, {});
    ASSERT_TRUE(game->paused());
    ASSERT_NE(game->pausedFrame(), nullptr);
    // The floor all over, not the bare grey a frame starts with.
    const sf::Image picture = game->pausedFrame()->copyToImage();
    int bare = 0;
    for (unsigned y = 100; y < 480; y += 20) {
        for (unsigned x = 0; x < 640; x += 20) bare += picture.getPixel(x, y) == kClearColour;
    }
    EXPECT_LT(bare, 10) << "the paused picture is the bare grey of a frame not yet drawn";
    setInputFocused(true);
}

}  // namespace
