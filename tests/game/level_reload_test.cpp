// Reload on save, for level authors: a save of the level's image or sign text
// rebuilds it as if freshly entered, keeping the statistics; a broken save
// never ends the game mid-play, the old level plays on with a notice, and the
// next save is tried again.
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "tests/support/test_support.h"
#include "world/level_reload.h"
#include "world/level_source.h"
#include "world/sign_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// One level, art/mine.png, played with --level.
class ReloadFixture {
public:
    ReloadFixture() {
        fs::create_directory("art");
        save({"#####", "#@HS#", "#...#", "#.O.#", "#####"});
        LevelSource source;
        std::string error;
        levelSourceFor("art/mine.png", "", 0, source, error);
        game.reset(new cGame(&mainWindow, source));
        game->startUp();
    }

    // Writes the level as an editor saving over it would.
    void save(const std::vector<std::string>& rows) {
        ASSERT_TRUE(levelImage(rows).saveToFile("art/scratch.png"));
        fs::rename("art/scratch.png", "art/mine.png");
    }
    void saveBytes(const std::string& name, const std::string& bytes) {
        std::ofstream("art/" + name, std::ios::binary | std::ios::trunc) << bytes;
    }

    int count(ObjectKind kind) const {
        int n = 0;
        for (cObject* o : game->level.objects) n += o->kind == kind;
        return n;
    }
    cSign* sign() const {
        for (cObject* o : game->level.objects) {
            if (o->kind == Sign) return static_cast<cSign*>(o);
        }
        return nullptr;
    }

    // Frames until the watch has looked at the files again.
    void playPastPoll() {
        for (int i = 0; i < 3; ++i) {
            fakeNow += kReloadPollMillis / 2 + 1;
            runFrame(*game);
        }
    }

    FakePlatform platform;
    LevelDir dir;
    std::unique_ptr<cGame> game;
};

TEST(Reload, ASavedImageIsBuiltAfreshKeepingTheStatistics) {
    ReloadFixture f;
    ASSERT_EQ(f.game->state, Playing);
    ASSERT_EQ(f.count(Heart), 1);
    // Take the heart, walk off, and have died once before.
    heldKeys = {sf::Keyboard::Right};
    for (int i = 0; i < 20; ++i) runFrame(*f.game);
    heldKeys.clear();
    ASSERT_EQ(f.game->heartsObtained, 1u);
    ASSERT_EQ(f.count(Heart), 0);
    f.game->deaths = 1;
    const double walkedTo = f.game->level.player->x;

    f.save({"######", "#@HHS#", "#....#", "#.O..#", "######"});
    f.playPastPoll();
    EXPECT_EQ(f.count(Heart), 2);                    // freshly entered: every heart is back
    EXPECT_EQ(f.game->level.player->x, 64);                // the hero at his start
    EXPECT_NE(walkedTo, 64);
    EXPECT_EQ(f.game->level.levelWidth, 6 * 64);
    EXPECT_EQ(f.game->deaths, 1u);                   // no death counted
    EXPECT_EQ(f.game->heartsObtained, 1u);           // statistics kept
    EXPECT_EQ(f.game->heartsTotal, 2u);              // the totals follow the level
    EXPECT_EQ(f.game->state, Playing);
    EXPECT_TRUE(f.game->levelWatch.notice.empty());
    EXPECT_TRUE(shownMessages.empty());
}

TEST(Reload, ASavedSignTextAndF5) {
    ReloadFixture f;
    ASSERT_NE(f.sign(), nullptr);
    EXPECT_EQ(f.sign()->text, "ERROR");
    f.saveBytes("mine.txt", "Fresh\npaint\n");
    f.playPastPoll();
    ASSERT_NE(f.sign(), nullptr);
    EXPECT_EQ(f.sign()->text, "Fresh\npaint");

    // F5 rebuilds by hand, with nothing saved.
    f.game->level.player->x += 8;
    heldKeys = {sf::Keyboard::F5};
    runFrame(*f.game);
    heldKeys.clear();
    EXPECT_EQ(f.game->level.player->x, 64);
}

TEST(Reload, ABrokenSaveKeepsTheOldLevelUntilTheNextSave) {
    ReloadFixture f;
    const std::size_t objects = f.game->level.objects.size();
    struct Broken {
        const char* label;
        std::string file, bytes;
        std::string notice;
    };
    const Broken cases[] = {
        {"half-written image", "mine.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "Could not load level file: art/mine.png"},
        {"not a picture", "mine.png", "GIF89a", "Could not load level file: art/mine.png"},
        {"sign text too large", "mine.txt", std::string(kMaxSignTextBytes + 1, 'a'),
         "Sign text file is too large: art/mine.txt"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove("art/mine.txt");
        f.save({"#####", "#@HS#", "#...#", "#.O.#", "#####"});
        f.playPastPoll();
        f.saveBytes(c.file, c.bytes);
        f.playPastPoll();
        EXPECT_EQ(f.game->state, Playing);  // no fatal box mid-game
        EXPECT_EQ(f.game->level.objects.size(), objects);
        EXPECT_EQ(f.game->levelWatch.notice, c.notice);
        EXPECT_TRUE(shownMessages.empty());
    }

    // A save without a hero is refused the same way.
    fs::remove("art/mine.txt");
    f.save({"#####", "#..S#", "#####"});
    f.playPastPoll();
    EXPECT_EQ(f.game->levelWatch.notice, "Level file has no hero: art/mine.png");
    EXPECT_EQ(f.game->level.objects.size(), objects);

    // A death now restarts the level as it was last built, with no box.
    f.game->state = Dead;
    f.game->restartLevel();
    EXPECT_EQ(f.game->state, Playing);
    EXPECT_EQ(f.game->level.objects.size(), objects);
    EXPECT_TRUE(shownMessages.empty());

    // The next good save is taken, and the notice goes.
    f.save({"####", "#@O#", "####"});
    f.playPastPoll();
    EXPECT_EQ(f.game->level.levelWidth, 4 * 64);
    EXPECT_TRUE(f.game->levelWatch.notice.empty());
}

TEST(Reload, TheNoticeFitsOneLine) {
    EXPECT_EQ(noticeLine("Could not load level file: a.png"), "Could not load level file: a.png");
    const std::string shortened = noticeLine("Could not load level file: /home/me/levels/castle-of-doom.png");
    EXPECT_EQ(shortened.size(), kNoticeColumns);
    EXPECT_EQ(shortened, "Could not load level file: ...-doom.png");
}

TEST(Reload, OnlyAuthorsLevelsAreWatched) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@O"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    cObject* hero = game->level.player;
    heldKeys = {sf::Keyboard::F5};
    runFrame(*game);
    EXPECT_EQ(game->level.player, hero);
    EXPECT_EQ(game->levelWatch.level, 0);
}

}  // namespace
