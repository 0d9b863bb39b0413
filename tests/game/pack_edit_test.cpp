// Editing a pack of the player's own from the packs screen: the pack's menu
// driven through the platform's hooks, the request it leaves for the main
// loop's editor, and the list a new level joins once it is saved.
#include "app/window.h"
#include "game/game.h"
#include "game/pack_edit.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace testing_support;
namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

namespace {

void tap(cGame& game, Key key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        heldKeys = {key};
        runFrame(game);
        heldKeys = {};
        runFrame(game);
    }
}

std::string ownPack(const ScratchHome& home, const std::string& name) {
    return home.root() + "/data/quorvelle/packs/" + name;
}

std::string canonical(const std::string& path) { return fs::weakly_canonical(path).string(); }

TEST(PackEdit, ANewLevelIsTheNewLastLineOfTheList) {
    struct Case {
        const char* list;
        const char* expected;
    };
    const Case cases[] = {
        {"", "new.png\n"},
        {"a.png\n", "a.png\nnew.png\n"},
        {"a.png", "a.png\nnew.png\n"},                       // no break after the last line
        {"a.png\n\nb.png\n\n", "a.png\n\nb.png\n\nnew.png\n"},  // empty lines kept
        {"a.png\r\nb.png", "a.png\r\nb.png\r\nnew.png\r\n"},   // the list's own line break
        {"a.png\r", "a.png\rnew.png\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(listWithLevel(c.list, "new.png"), c.expected) << c.list;
}

TEST(PackEdit, ANewLevelsNameIsFreeInTheListAndTheFolder) {
    ScratchHome home;
    const std::string folder = ownPack(home, "mine");
    fs::create_directories(folder);
    struct Case {
        std::vector<std::string> listed;
        std::vector<std::string> files;
        const char* expected;
    };
    const Case cases[] = {
        {{}, {}, "level1.png"},
        {{"a.png", "b.png"}, {}, "level3.png"},
        {{"a.png", "level3.png"}, {}, "level4.png"},                // listed, though not there
        {{"a.png"}, {"level2.png"}, "level3.png"},                  // there, though not listed
        {{"a.png"}, {"level2.txt", "level3.png"}, "level4.png"},    // its sign texts would be taken
    };
    for (const Case& c : cases) {
        for (const std::string& file : c.files) writeText(folder + "/" + file, "x");
        EXPECT_EQ(newLevelName(folder, c.listed), c.expected);
        for (const std::string& file : c.files) fs::remove(folder + "/" + file);
    }
}

TEST(PackEdit, OnlyFilesInsideThePackAreEdited) {
    ScratchHome home;
    const std::string folder = ownPack(home, "mine");
    const std::string outside = home.root() + "/elsewhere";
    fs::create_directories(folder + "/sub");
    fs::create_directories(outside);
    writeText(folder + "/l1.png", "x");
    writeText(outside + "/o.png", "x");
    fs::create_symlink(outside, folder + "/out");
    fs::create_symlink(outside + "/o.png", folder + "/link.png");
    fs::create_symlink(outside + "/gone.png", folder + "/dangling.png");
    struct Case {
        const char* name;
        bool editable;
    };
    const Case cases[] = {
        {"l1.png", true},       {"new.png", true},       {"sub/new.png", true},
        {"../x.png", false},    {"/tmp/x.png", false},   {"link.png", false},
        {"out/o.png", false},   {"out/new.png", false},  {"dangling.png", false},
        {"nosuch/new.png", false},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(editablePackLevel(folder, c.name, path), c.editable) << c.name;
        if (c.editable) {
            EXPECT_EQ(canonical(path), canonical(folder + "/" + c.name)) << c.name;
        }
    }
}

TEST(PackEdit, ThePacksMenuAsksForTheEditorAndListsANewLevelOnlyOnceSaved) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    const std::string folder = ownPack(home, "mine");
    fs::create_directories(folder);
    ASSERT_TRUE(levelImage({"@.O"}).saveToFile(folder + "/l1.png"));
    ASSERT_TRUE(levelImage({"..@"}).saveToFile(folder + "/l2.png"));
    const std::string list = "l1.png\nl2.png";  // no line break at the end
    writeText(folder + "/levels.txt", list);
    // An installed pack is the game's, not the player's: it is played, never edited.
    const std::string installed = dir.root() + "/media/packs/theirs";
    fs::create_directories(installed);
    ASSERT_TRUE(levelImage({"@.O"}).saveToFile(installed + "/t.png"));
    writeText(installed + "/levels.txt", "t.png\n");

    std::unique_ptr<cGame> game(new cGame(&mainWindow));
    game->startUp();
    runFrame(*game);
    tap(*game, Key::L);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Packs);
    ASSERT_EQ(game->menus.packs.size(), 3u);
    ASSERT_EQ(game->menus.packs[1].name, "theirs");  // the installed packs before the player's
    ASSERT_EQ(game->menus.packs[2].name, "mine");
    tap(*game, Key::Right);  // the game's own levels cannot be edited
    EXPECT_EQ(game->shownMenu(), MenuScreen::Packs);
    tap(*game, Key::Down);
    tap(*game, Key::Right);  // nor an installed pack
    EXPECT_EQ(game->shownMenu(), MenuScreen::Packs);
    tap(*game, Key::Down);
    tap(*game, Key::Right);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Pack);

    // Play, Edit level 1, Edit level 2, New level, Back.
    tap(*game, Key::Down, 2);
    tap(*game, Key::Enter);
    ASSERT_TRUE(game->editRequest.pending);
    EXPECT_EQ(canonical(game->editRequest.path), canonical(folder + "/l2.png"));
    EXPECT_TRUE(game->editRequest.newLevel.empty());
    game->editFinished();
    EXPECT_FALSE(game->editRequest.pending);
    EXPECT_EQ(game->shownMenu(), MenuScreen::Pack);
    EXPECT_EQ(fileText(folder + "/levels.txt"), list);

    // A new level left unsaved leaves the list as it was.
    tap(*game, Key::Down);
    tap(*game, Key::Enter);
    ASSERT_TRUE(game->editRequest.pending);
    EXPECT_EQ(canonical(game->editRequest.path), canonical(folder + "/level3.png"));
    EXPECT_EQ(game->editRequest.newLevel, "level3.png");
    game->editFinished();
    EXPECT_EQ(fileText(folder + "/levels.txt"), list);
    EXPECT_EQ(game->menus.notice, "Not saved: no level added");

    // Saved, it becomes the list's last line, and the menu shows it.
    tap(*game, Key::Enter);
    ASSERT_TRUE(game->editRequest.pending);
    ASSERT_TRUE(levelImage({"@.."}).saveToFile(game->editRequest.path));  // as the editor's Ctrl+S does
    game->editFinished();
    EXPECT_EQ(fileText(folder + "/levels.txt"), list + "\nlevel3.png\n");
    EXPECT_EQ(game->shownMenu(), MenuScreen::Pack);
    EXPECT_EQ(game->menus.packs[static_cast<std::size_t>(game->menus.pack)].levelCount, 3);

    // Left goes back to the packs, where Space still plays the pack.
    tap(*game, Key::Left);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Packs);
    tap(*game, Key::Space);
    EXPECT_TRUE(game->restartRequested);
    EXPECT_EQ(game->nextRun.packName, "mine");
    EXPECT_FALSE(game->editRequest.pending);
}

TEST(PackEdit, ALevelNameLeadingOutOfThePackIsNotEdited) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    const std::string folder = ownPack(home, "mine");
    fs::create_directories(folder);
    writeText(folder + "/levels.txt", "../../../../escape.png\n");

    std::unique_ptr<cGame> game(new cGame(&mainWindow));
    game->startUp();
    runFrame(*game);
    tap(*game, Key::L);
    tap(*game, Key::Down);
    tap(*game, Key::Right);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Pack);
    tap(*game, Key::Down);
    tap(*game, Key::Enter);
    EXPECT_FALSE(game->editRequest.pending);
    EXPECT_EQ(game->menus.notice, "That level's name leads out of the pack.");
}

}  // namespace
