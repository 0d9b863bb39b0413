// Reload by hand: F5 rebuilds the level once per press, however long it is
// held; and the notice of a save that could not be used keeps a line that
// fits whole.
#include "app/window.h"
#include "game/game.h"
#include "tests/support/test_support.h"
#include "world/level_reload.h"
#include "world/level_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// How many rebuilds standard error reports while `frames` frames run with `keys` held.
int reloadsIn(cGame& game, int frames, std::set<sf::Keyboard::Key> keys) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < frames; ++i) {
        fakeNow += 16;
        heldKeys = keys;
        runFrame(game);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    int count = 0;
    for (std::size_t at = said.find("quorvelle: reloaded "); at != std::string::npos;
         at = said.find("quorvelle: reloaded ", at + 1)) {
        ++count;
    }
    return count;
}

TEST(ReloadByHand, OnePerPressOfF5HoweverLongItIsHeld) {
    FakePlatform platform;
    LevelDir dir;
    fs::create_directory("art");
    ASSERT_TRUE(levelImage({"#####", "#@.S#", "#####"}).saveToFile("art/mine.png"));
    LevelSource source;
    std::string error;
    levelSourceFor("art/mine.png", "", 0, source, error);
    std::unique_ptr<cGame> game(new cGame(&mainWindow, source));
    game->startUp();
    ASSERT_EQ(game->state, Playing);

    EXPECT_EQ(reloadsIn(*game, 3, {}), 0);
    EXPECT_EQ(reloadsIn(*game, 30, {sf::Keyboard::F5}), 1);  // half a second held down
    EXPECT_EQ(reloadsIn(*game, 2, {}), 0);
    EXPECT_EQ(reloadsIn(*game, 1, {sf::Keyboard::F5}), 1);
    EXPECT_EQ(reloadsIn(*game, 1, {}), 0);
    EXPECT_EQ(reloadsIn(*game, 1, {sf::Keyboard::F5}), 1);
}

TEST(ReloadNotice, KeptWholeUpToTheWidthOfTheLine) {
    const std::string prefix = "Could not load level file: ";
    const std::string fits(kNoticeColumns - prefix.size(), 'a');  // the file name's room
    struct Case {
        std::string message, shown;
    };
    const Case cases[] = {
        {std::string(kNoticeColumns, 'x'), std::string(kNoticeColumns, 'x')},
        {prefix + fits, prefix + fits},
        {prefix + "b" + fits, prefix + "..." + fits.substr(3)},
        {std::string(kNoticeColumns + 1, 'x'), std::string(kNoticeColumns - 3, 'x') + "..."},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(noticeLine(c.message), c.shown);
        EXPECT_LE(noticeLine(c.message).size(), kNoticeColumns);
    }
}

}  // namespace
