// The menus that make, manage and share packs, driven frame by frame as a
// player drives them: a shared pack offered to install and play, a level
// moved, removed, restored and renamed from its pack's menu, and the scripted
// playtest of a two-level pack made, titled, introduced, signed and
// exported without leaving the game.
#include "app/window.h"
#include "editor/editor.h"
#include "game/game.h"
#include "game/pack_list.h"
#include "game/pack_share.h"
#include "tests/support/test_support.h"
#include "world/level_source.h"
#include "world/pack_info.h"
#include "world/rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace testing_support;
namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

namespace {

// The player's steps, counted: each key pressed and each run of text typed.
struct Player {
    cGame& game;
    int steps = 0;
    void tap(Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ++steps;
            heldKeys = {key};
            runFrame(game);
            heldKeys = {};
            runFrame(game);
        }
    }
    void type(const std::string& text) {
        steps += static_cast<int>(text.size());
        game.typedText = text;
        runFrame(game);
        game.typedText.clear();
    }
};

// HOME and PATH for the download folder: ~/Downloads, no xdg-user-dir.
class ScratchDownloads {
public:
    explicit ScratchDownloads(const std::string& home) {
        for (const char* name : {"HOME", "PATH"}) {
            const char* value = std::getenv(name);
            saved_.push_back(value != nullptr ? value : "");
        }
        setenv("HOME", home.c_str(), 1);
        setenv("PATH", (home + "/no-programs").c_str(), 1);
    }
    ~ScratchDownloads() {
        setenv("HOME", saved_[0].c_str(), 1);
        setenv("PATH", saved_[1].c_str(), 1);
    }

private:
    std::vector<std::string> saved_;
};

std::string levelsOf(const ScratchHome& home, const std::string& pack) {
    return fileText(home.root() + "/data/quorvelle/packs/" + pack + "/levels.txt");
}

sf::Event keyEvent(sf::Keyboard::Key code, bool control = false) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key = sf::Event::KeyEvent{code, false, control, false, false};
    return event;
}

// A click on a tile of the editor's map, where the window shows it now.
void clickTile(cEditor& editor, int column, int row) {
    int x = -1, y = -1;
    const sf::Vector2u size = mainWindow.getSize();
    for (int wy = 0; wy < int(size.y) && x < 0; wy += 4) {
        for (int wx = 0; wx < int(size.x) && x < 0; wx += 4) {
            int c = 0, r = 0;
            if (editor.tileAt(editor.pictureAt(wx, wy), c, r) && c == column && r == row) x = wx + 8, y = wy + 8;
        }
    }
    ASSERT_GE(x, 0) << "the tile is not on the map";
    for (sf::Event::EventType type : {sf::Event::MouseButtonPressed, sf::Event::MouseButtonReleased}) {
        sf::Event event;
        event.type = type;
        event.mouseButton = sf::Event::MouseButtonEvent{sf::Mouse::Left, x, y};
        editor.handleEvent(event);
    }
}

// The level the game asks to edit, in the game's own editor: a sign painted
// beside the hero, its words typed in the sign box, saved with Ctrl+S, left.
// Each key, click and character is a step.
void paintASignInTheEditor(Player& player, const std::string& words) {
    cGame& game = player.game;
    ASSERT_TRUE(game.editRequest.pending);
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(game.editRequest.path, error)) << error;
    editor.handleEvent(keyEvent(sf::Keyboard::Num6));  // the sign brush
    clickTile(editor, 4, 2);
    editor.handleEvent(keyEvent(sf::Keyboard::T));  // signs: click one to write on it
    clickTile(editor, 4, 2);
    ASSERT_TRUE(editor.editingText) << editor.message;
    for (char c : words) {
        sf::Event event;
        event.type = sf::Event::TextEntered;
        event.text.unicode = static_cast<sf::Uint32>(c);
        editor.handleEvent(event);
    }
    editor.handleEvent(keyEvent(sf::Keyboard::Escape));  // the sign box closes
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    player.steps += 6 + static_cast<int>(words.size());  // and leaving the editor
    game.editFinished();
}

}  // namespace

TEST(PackMenus, ASharedPackOpenedWithTheGameIsOfferedToInstallAndPlay) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("level1.png", {"@.O"});
    dir.writeList({"level1.png"});
    ScratchHome home;
    const std::string made = home.root() + "/made/rooms";
    fs::create_directories(made);
    ASSERT_TRUE(levelImage({"@.O"}).saveToFile(made + "/a.png"));
    writeText(made + "/levels.txt", "a.png\n");
    const std::string file = home.root() + "/rooms.qpack";
    std::string error;
    ASSERT_TRUE(exportPack(made, file, error)) << error;

    std::unique_ptr<cGame> game(new cGame(&mainWindow));
    game->startUp();
    game->offerPackFile(file);
    runFrame(*game);  // the game's first frame, before the player presses anything
    Player player{*game};
    ASSERT_EQ(game->shownMenu(), MenuScreen::Install);
    player.tap(Key::Enter);  // "Install and play"
    EXPECT_TRUE(game->restartRequested);
    EXPECT_EQ(game->nextRun.packName, "rooms");
    EXPECT_EQ(levelsOf(home, "rooms"), "a.png\n");

    // Offered again: the pack is there; "Play the one there" leaves it be.
    game.reset(new cGame(&mainWindow));
    game->startUp();
    game->offerPackFile(file);
    runFrame(*game);
    Player again{*game};
    again.tap(Key::Enter);
    EXPECT_FALSE(game->restartRequested);
    EXPECT_TRUE(game->menus.manage.offerExists);
    again.tap(Key::Down);
    again.tap(Key::Enter);
    EXPECT_TRUE(game->restartRequested);
    EXPECT_EQ(game->nextRun.packName, "rooms");

    // A file that is no pack: refused with its reason, nothing written, no run.
    writeText(home.root() + "/bad.qpack", "not a zip");
    game.reset(new cGame(&mainWindow));
    game->startUp();
    game->offerPackFile(home.root() + "/bad.qpack");
    runFrame(*game);
    Player bad{*game};
    bad.tap(Key::Enter);
    EXPECT_FALSE(game->restartRequested);
    EXPECT_NE(game->menus.notice.find("cannot open"), std::string::npos) << game->menus.notice;
}

TEST(PackMenus, InstallListsTheDownloadFoldersPacks) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("level1.png", {"@.O"});
    dir.writeList({"level1.png"});
    ScratchHome home;
    ScratchDownloads downloads(home.root());
    const std::string made = home.root() + "/made/cave";
    fs::create_directories(made);
    ASSERT_TRUE(levelImage({"@.O"}).saveToFile(made + "/a.png"));
    writeText(made + "/levels.txt", "a.png\n");
    fs::create_directories(home.root() + "/Downloads");
    std::string error;
    ASSERT_TRUE(exportPack(made, home.root() + "/Downloads/cave.qpack", error)) << error;

    std::unique_ptr<cGame> game(new cGame(&mainWindow));
    game->startUp();
    runFrame(*game);
    Player player{*game};
    player.tap(Key::L);
    player.tap(Key::Down, 2);  // the game's own levels, New pack, Install a pack
    player.tap(Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Downloads);
    EXPECT_EQ(game->menus.manage.downloads, std::vector<std::string>{home.root() + "/Downloads/cave.qpack"});
    player.tap(Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Install);
    player.tap(Key::Enter);
    EXPECT_TRUE(game->restartRequested);
    EXPECT_EQ(game->nextRun.packName, "cave");
    EXPECT_EQ(levelsOf(home, "cave"), "a.png\n");
}

TEST(PackMenus, ThePackMenuMovesRemovesAndRestoresLevels) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("level1.png", {"@.O"});
    dir.writeList({"level1.png"});
    ScratchHome home;
    const std::string folder = home.root() + "/data/quorvelle/packs/mine";
    fs::create_directories(folder);
    for (const char* name : {"a.png", "b.png", "c.png"}) ASSERT_TRUE(levelImage({"@.O"}).saveToFile(folder + "/" + name));
    writeText(folder + "/levels.txt", "a.png\nb.png\nc.png\n");

    std::unique_ptr<cGame> game(new cGame(&mainWindow));
    game->startUp();
    runFrame(*game);
    Player player{*game};
    player.tap(Key::L);
    player.tap(Key::Down);   // mine
    player.tap(Key::Right);  // its menu
    ASSERT_EQ(game->shownMenu(), MenuScreen::Pack);
    player.tap(Key::Down, 3);  // Play, a, b, c
    player.tap(Key::Right);
    ASSERT_EQ(game->shownMenu(), MenuScreen::PackLevel);
    player.tap(Key::Down, 2);  // Edit, Rename, Move up
    player.tap(Key::Enter);
    EXPECT_EQ(levelsOf(home, "mine"), "a.png\nc.png\nb.png\n");
    player.tap(Key::Enter);  // up again: the level's menu follows it
    EXPECT_EQ(levelsOf(home, "mine"), "c.png\na.png\nb.png\n");

    player.tap(Key::Down, 2);  // Move down, Remove
    player.tap(Key::Enter);
    EXPECT_EQ(levelsOf(home, "mine"), "a.png\nb.png\n");
    ASSERT_EQ(game->shownMenu(), MenuScreen::Pack);
    EXPECT_TRUE(fs::exists(folder + "/.trash/c.png"));

    // The trash row: Play, a, b, New level, Title, Author, Intro, Signature, Trash.
    game->menus.lists[static_cast<int>(MenuScreen::Pack)].selected = 0;
    player.tap(Key::Down, 8);
    player.tap(Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Trash);
    player.tap(Key::Enter);
    EXPECT_EQ(levelsOf(home, "mine"), "a.png\nb.png\nc.png\n");
    EXPECT_TRUE(fs::exists(folder + "/c.png"));

    // Renamed: the name typed in the game, the list and the file follow.
    ASSERT_EQ(game->shownMenu(), MenuScreen::Pack);
    game->menus.lists[static_cast<int>(MenuScreen::Pack)].selected = 1;  // a
    player.tap(Key::Right);
    player.tap(Key::Down);  // Rename
    player.tap(Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::TextEntry);
    player.tap(Key::Backspace, 5);  // "a.png" goes
    player.type("first.png");
    player.tap(Key::Enter);
    EXPECT_EQ(levelsOf(home, "mine"), "first.png\nb.png\nc.png\n");
    EXPECT_TRUE(fs::exists(folder + "/first.png"));
    EXPECT_FALSE(fs::exists(folder + "/a.png"));
    EXPECT_EQ(game->shownMenu(), MenuScreen::Pack);
}

// The measure: a two-level pack with a title, an intro and two
// signs with their own words, made and exported without leaving the game.
TEST(PackMenus, ScriptedPlaytestMakesAndExportsATwoLevelPack) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("level1.png", {"@.O"});
    dir.writeList({"level1.png"});
    ScratchHome home;
    ScratchDownloads downloads(home.root());
    std::unique_ptr<cGame> game(new cGame(&mainWindow));
    game->startUp();
    runFrame(*game);
    Player player{*game};
    const auto start = std::chrono::steady_clock::now();

    player.tap(Key::L);        // the packs screen
    player.tap(Key::Down);     // New pack
    player.tap(Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::TextEntry);
    player.type("rooms");
    player.tap(Key::Enter);    // made, and its first level opens in the editor
    paintASignInTheEditor(player, "Welcome to the first room.");
    ASSERT_EQ(game->shownMenu(), MenuScreen::Pack);
    EXPECT_EQ(levelsOf(home, "rooms"), "level1.png\n");

    player.tap(Key::Down, 2);  // Play, level 1, New level
    player.tap(Key::Enter);
    paintASignInTheEditor(player, "The pit ends it.");
    EXPECT_EQ(levelsOf(home, "rooms"), "level1.png\nlevel2.png\n");

    player.tap(Key::Down, 2);  // from level 2: New level, Title
    player.tap(Key::Enter);
    player.tap(Key::Backspace, 5);  // "rooms" goes
    player.type("Two Rooms");
    player.tap(Key::Enter);
    player.tap(Key::Down, 2);  // Intro
    player.tap(Key::Enter);
    player.type("Two rooms and a pit.");
    player.tap(Key::Enter, 2);
    player.tap(Key::Down, 3);  // Intro, Signature, Trash, Export
    player.tap(Key::Enter);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::string file = home.root() + "/Downloads/rooms.qpack";
    std::string error;
    ASSERT_TRUE(fs::exists(file)) << game->menus.notice;
    const PackInstallResult installed = installPack(file, home.root() + "/friend", false);
    ASSERT_EQ(installed.outcome, PackInstall::Installed) << installed.error;
    const PackInfo info = readPackInfo(installed.folder);
    EXPECT_EQ(info.title, "Two Rooms");
    EXPECT_EQ(info.intro, "Two rooms and a pit.");
    LevelSource source;
    source.kind = LevelSource::Pack;
    source.folder = installed.folder;
    SignTexts signs;
    ASSERT_TRUE(readLevelSignText(source, "level1.png", signs, error)) << error;
    EXPECT_EQ(signs.textFor(4, 2), "Welcome to the first room.");
    ASSERT_TRUE(readLevelSignText(source, "level2.png", signs, error)) << error;
    EXPECT_EQ(signs.textFor(4, 2), "The pit ends it.");
    EXPECT_TRUE(examinePack(installed.folder, "rooms").playable);
    std::printf("scripted playtest: %d steps, %.2f s\n", player.steps, seconds);
}
