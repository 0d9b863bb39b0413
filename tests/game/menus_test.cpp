// The game's own menus driven as a player does, through the platform's
// hooks: the title's line of menu keys, the options (each change written to
// settings.ini at once), the keys, the pause menu, the level packs and the
// question before a saved run is dropped.
#include "app/assets.h"
#include "app/bindings.h"
#include "app/font.h"
#include "app/settings.h"
#include "app/window.h"
#include "game/game.h"
#include "game/pack_list.h"
#include "game/play_screen.h"
#include "game/records.h"
#include "objects/player.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace testing_support;
namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

namespace {

void frameWith(cGame& game, std::set<Key> keys) {
    heldKeys = std::move(keys);
    runFrame(game);
}

// A key held for a frame, then let go for a frame.
void tap(cGame& game, Key key) {
    frameWith(game, {key});
    frameWith(game, {});
}

// Escape reaches a menu as the window's events give it, not as a held key.
void tapEscape(cGame& game) {
    noteEscapePress();
    frameWith(game, {});
    frameWith(game, {});
}

void taps(cGame& game, Key key, int times) {
    for (int i = 0; i < times; ++i) tap(game, key);
}

// A record as the game makes it for the player: runs are saved and offered.
cGame* playersGame() {
    cGame* game = new cGame(&mainWindow);
    game->runMemory.enabled = true;
    game->startUp();
    return game;
}

// What the main loop does when a record asks to be replaced.
// A fresh record's first frame takes no key as a press: one frame with none held.
void replaceIfAsked(std::unique_ptr<cGame>& game) {
    if (!game->restartRequested) return;
    game.reset(replaceGame(game.release()));
    frameWith(*game, {});
}

bool fileHasLine(const std::string& path, const std::string& line) {
    return ("\n" + fileText(path) + "\n").find("\n" + line + "\n") != std::string::npos;
}

// A pack of levels in the player's packs folder.
void writePack(const ScratchHome& home, const std::string& name, const std::vector<std::vector<std::string>>& levels) {
    const std::string folder = home.root() + "/data/quorvelle/packs/" + name;
    fs::create_directories(folder);
    std::string list;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string file = "l" + std::to_string(i + 1) + ".png";
        ASSERT_TRUE(levelImage(levels[i]).saveToFile(folder + "/" + file));
        list += file + "\n";
    }
    writeText(folder + "/levels.txt", list);
}

MouseState pointer;
MouseState pointedMouse() { return pointer; }

struct MouseHook {
    MouseHook() { setMouseForTesting(pointedMouse); }
    ~MouseHook() { setMouseForTesting(nullptr); }
};

TEST(TitleLine, NamesTheMenuKeysAndTheSavedRunWithinTheWidth) {
    struct Case {
        const char* options;
        const char* packs;
        const char* cont;
        int level;
        std::string line;
    };
    const Case cases[] = {
        {"O", "L", "C", 0, "O options   L level packs"},
        {"O", "L", "C", 3, "O options L packs C continue at level 3"},
        {"F12", "NumpadPlus", "C", 12, "F12 options NumpadPlus packs C continu.."},
        {"O", "", "C", 7, "O options   C continue at level 7"},
        {"O", "L", "", 7, "O options   L level packs"},  // no continue key: no offer
    };
    for (const Case& c : cases) {
        const std::string line = titleKeysLine(c.options, c.packs, c.cont, c.level);
        EXPECT_EQ(line, c.line);
        EXPECT_LE(line.size(), 40u);
    }
}

TEST(Menus, TheTitleChangesOnlyAlongItsBottomLineWithASave) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    std::unique_ptr<cGame> first(playersGame());
    runFrame(*first);
    const sf::Image plain = windowPixels();
    first->nextLevel();
    first->saveRunOnQuit();

    std::unique_ptr<cGame> offered(playersGame());
    ASSERT_TRUE(offered->runMemory.offered);
    runFrame(*offered);
    const sf::Image withSave = windowPixels();
    int changed = 0;
    for (unsigned y = 0; y < 480; ++y) {
        for (unsigned x = 0; x < 640; ++x) {
            if (withSave.getPixel(x, y) == plain.getPixel(x, y)) continue;
            ++changed;
            ASSERT_GE(y, 464u) << x << "," << y;
        }
    }
    EXPECT_GT(changed, 0);
}

// The frame in which a menu opens another, or Back returns to the one
// beneath, shows the menu then on top of the record's stack, as the next
// frame does.
TEST(Menus, TheFrameThatOpensOrLeavesAMenuShowsTheMenuOnTop) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    std::unique_ptr<cGame> game(playersGame());
    runFrame(*game);
    tap(*game, Key::O);
    taps(*game, Key::Down, 4);  // "Keys"
    auto sameAsNext = [&](const char* what) {
        const sf::Image shown = windowPixels();
        frameWith(*game, {});
        const sf::Image next = windowPixels();
        EXPECT_EQ(std::memcmp(shown.getPixelsPtr(), next.getPixelsPtr(), 640 * 480 * 4), 0) << what;
    };
    frameWith(*game, {Key::Enter});
    ASSERT_EQ(game->shownMenu(), MenuScreen::Keys);
    sameAsNext("the keys menu, opened from the options");
    noteEscapePress();
    frameWith(*game, {});
    ASSERT_EQ(game->shownMenu(), MenuScreen::Options);
    sameAsNext("the options, back from the keys menu");
}

TEST(Menus, OptionsWriteVolumeAndKeysAndEscapeGoesBackToTheTitle) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    writeText(home.settingsPath(), "# mine\n[game]\nsound = on\n");
    loadUserSettings();
    std::unique_ptr<cGame> game(playersGame());
    runFrame(*game);

    tap(*game, Key::O);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Options);
    EXPECT_TRUE(game->menuShown());
    tap(*game, Key::Down);     // volume
    taps(*game, Key::Left, 3);  // 100 -> 70
    EXPECT_EQ(currentSoundVolume(), 70);
    EXPECT_TRUE(fileHasLine(home.settingsPath(), "volume = 70"));
    EXPECT_TRUE(fileHasLine(home.settingsPath(), "# mine"));

    // Keys: choose "left", then A.
    taps(*game, Key::Down, 3);
    tap(*game, Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Keys);
    taps(*game, Key::Down, 2);
    tap(*game, Key::Space);
    ASSERT_TRUE(game->menus.waiting);
    tap(*game, Key::A);
    EXPECT_FALSE(game->menus.waiting);
    EXPECT_EQ(currentBindings().of(Action::Left), KeyList{Key::A});
    EXPECT_TRUE(fileHasLine(home.settingsPath(), "left = A"));

    // A key of another action moves, and that action gets the keys this one had.
    tap(*game, Key::Space);  // "left" again
    tap(*game, Key::S);
    EXPECT_EQ(currentBindings().of(Action::Left), KeyList{Key::S});
    EXPECT_EQ(currentBindings().of(Action::Sound), KeyList{Key::A});
    EXPECT_NE(game->menus.notice.find("S was Sound's key"), std::string::npos) << game->menus.notice;
    EXPECT_TRUE(fileHasLine(home.settingsPath(), "sound = A"));
    // Escape while waiting changes nothing and stays in the keys menu.
    tap(*game, Key::Space);
    tapEscape(*game);
    EXPECT_EQ(currentBindings().of(Action::Left), KeyList{Key::S});
    EXPECT_EQ(game->shownMenu(), MenuScreen::Keys);
    // "Defaults" asks first: Back, or the mark moved away, keeps the keys;
    // chosen twice it puts every key back. Then left = A once more.
    taps(*game, Key::Down, kActionCount - 2);
    tap(*game, Key::Enter);
    EXPECT_EQ(currentBindings().of(Action::Sound), KeyList{Key::A});
    EXPECT_NE(game->menus.notice.find("every key back"), std::string::npos) << game->menus.notice;
    tapEscape(*game);
    EXPECT_EQ(game->shownMenu(), MenuScreen::Keys);
    tap(*game, Key::Enter);
    tap(*game, Key::Up);  // the mark moved away: asked anew when back on it
    EXPECT_EQ(game->menus.notice, "Nothing changed.");
    tap(*game, Key::Down);
    tap(*game, Key::Enter);
    EXPECT_EQ(currentBindings().of(Action::Sound), KeyList{Key::A});
    EXPECT_NE(game->menus.notice.find("every key back"), std::string::npos) << game->menus.notice;
    tap(*game, Key::Enter);
    EXPECT_EQ(currentBindings().of(Action::Sound), KeyList{Key::S});
    EXPECT_TRUE(fileHasLine(home.settingsPath(), "sound = S"));
    taps(*game, Key::Up, kActionCount - 2);
    tap(*game, Key::Enter);
    tap(*game, Key::A);

    // Escape twice: keys, options, then the title, with the game running on.
    tapEscape(*game);
    EXPECT_EQ(game->shownMenu(), MenuScreen::Options);
    tapEscape(*game);
    EXPECT_EQ(game->shownMenu(), MenuScreen::None);
    EXPECT_EQ(game->state, Title);
    EXPECT_FALSE(game->quitRequested);
    EXPECT_FALSE(game->menuShown());

    // A walks the hero left.
    for (int i = 0; i < 4; ++i) tap(*game, Key::Space);
    ASSERT_EQ(game->state, Playing);
    const double x = game->level.player->x;
    for (int i = 0; i < 5; ++i) frameWith(*game, {Key::A});
    EXPECT_LT(game->level.player->x, x);
    setSoundVolume(kFullVolume);
}

TEST(Menus, TheSpeedWaitsForTheNextRunWhileTheSwitchesActAtOnce) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    std::unique_ptr<cGame> game(playersGame());
    runFrame(*game);
    for (int i = 0; i < 4; ++i) tap(*game, Key::Space);
    ASSERT_EQ(game->state, Playing);
    tap(*game, Key::P);
    taps(*game, Key::Down, 1);  // options
    tap(*game, Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Options);
    taps(*game, Key::Down, 9);  // invincible
    tap(*game, Key::Enter);
    tap(*game, Key::Down);  // speed
    tap(*game, Key::Right);
    EXPECT_TRUE(game->assists.invincible);
    EXPECT_TRUE(game->assistsUsed.invincible);
    EXPECT_EQ(game->assists.speed, 100);
    EXPECT_TRUE(fileHasLine(home.settingsPath(), "speed = 75"));
    EXPECT_TRUE(fileHasLine(home.settingsPath(), "invincible = on"));
    tap(*game, Key::Backspace);
    EXPECT_EQ(game->shownMenu(), MenuScreen::None);
    EXPECT_TRUE(game->paused());  // back to the pause menu

    game->restartRequested = true;
    replaceIfAsked(game);
    EXPECT_EQ(game->assists.speed, 75);
}

// A switch turned on and off again in a run still marks the run as played
// with it, though it is no longer in force.
TEST(Menus, AnAssistSwitchedOnAndOffAgainInARunIsRemembered) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    std::unique_ptr<cGame> game(playersGame());
    runFrame(*game);
    for (int i = 0; i < 4; ++i) tap(*game, Key::Space);
    ASSERT_EQ(game->state, Playing);
    tap(*game, Key::P);
    tap(*game, Key::Down);  // options
    tap(*game, Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Options);
    taps(*game, Key::Down, 9);  // invincible
    tap(*game, Key::Enter);
    ASSERT_TRUE(game->assists.invincible);
    tap(*game, Key::Enter);
    EXPECT_FALSE(game->assists.invincible);
    EXPECT_TRUE(game->assistsUsed.invincible);
    EXPECT_TRUE(game->assistsUsed.any());
}

TEST(Menus, ThePauseMenuRestartsCountingADeathAndSavesAndQuitsToTheTitle) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O", "..."});
    dir.writeLevel("b.png", {"@....", "....."});
    dir.writeList({"a.png", "b.png"});
    ScratchHome home;
    std::unique_ptr<cGame> game(playersGame());
    runFrame(*game);
    for (int i = 0; i < 4; ++i) tap(*game, Key::Space);
    ASSERT_EQ(game->state, Playing);

    // Escape (the menus' back) resumes, as P does.
    tap(*game, Key::P);
    ASSERT_TRUE(game->paused());
    tapEscape(*game);
    EXPECT_FALSE(game->paused());

    tap(*game, Key::P);
    taps(*game, Key::Down, 2);  // restart level
    game->health = 1;
    tap(*game, Key::Enter);
    EXPECT_TRUE(game->paused());  // asked first, "Back" marked
    EXPECT_EQ(game->deaths, 0u);
    tap(*game, Key::Up);
    tap(*game, Key::Enter);
    EXPECT_FALSE(game->paused());
    EXPECT_EQ(game->deaths, 1u);
    EXPECT_EQ(game->health, game->maxHealth);
    EXPECT_EQ(game->state, Playing);

    tap(*game, Key::P);
    taps(*game, Key::Up, 2);  // from "resume", up twice: save and quit to the title
    tap(*game, Key::Enter);
    EXPECT_TRUE(fs::exists(home.runPath()));
    replaceIfAsked(game);
    EXPECT_EQ(game->state, Title);
    EXPECT_TRUE(game->runMemory.offered);
    EXPECT_EQ(game->runMemory.offer.deaths, 1u);

    // Space now asks before the save is dropped: back keeps it...
    tap(*game, Key::Space);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Ask);
    tapEscape(*game);
    EXPECT_EQ(game->shownMenu(), MenuScreen::None);
    EXPECT_EQ(game->state, Title);
    EXPECT_TRUE(fs::exists(home.runPath()));
    // ...and "start anew" drops it and begins the story.
    tap(*game, Key::Space);
    tap(*game, Key::Down);
    tap(*game, Key::Enter);
    EXPECT_FALSE(fs::exists(home.runPath()));
    EXPECT_EQ(game->state, Story1);

    // The pause's "quit game" ends the loop.
    for (int i = 0; i < 3; ++i) tap(*game, Key::Space);
    ASSERT_EQ(game->state, Playing);
    tap(*game, Key::P);
    tap(*game, Key::Up);
    tap(*game, Key::Enter);
    EXPECT_FALSE(game->quitRequested);  // asked first, "Back" marked
    tap(*game, Key::Up);
    tap(*game, Key::Enter);
    EXPECT_TRUE(game->quitRequested);
}

// The packs installed with the game (beside its media) come after its own
// levels and before the player's packs; a pack of the player's own of the
// same name as an installed one is listed in its place, and the installed one
// not at all.
TEST(Menus, InstalledPacksComeBeforeThePlayersAndHisOwnOfTheSameNameWins) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeList({"a.png"});
    for (const char* name : {"zeta", "same"}) {
        const std::string folder = dir.root() + "/media/packs/" + name;
        fs::create_directories(folder);
        ASSERT_TRUE(levelImage({"@.O"}).saveToFile(folder + "/t.png"));
        writeText(folder + "/levels.txt", "t.png\n");
    }
    ScratchHome home;
    writePack(home, "same", {{"@.O"}, {"@.O"}});
    writePack(home, "alpha", {{"@.O"}});

    const std::vector<PackEntry> packs = listPacks();
    std::vector<std::string> names;
    for (const PackEntry& pack : packs) names.push_back(pack.name + (pack.own ? " (own)" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"", "zeta", "alpha (own)", "same (own)"}));
    ASSERT_EQ(packs.size(), 4u);
    EXPECT_TRUE(packs[1].playable);
    EXPECT_TRUE(fs::equivalent(packs[1].source.folder, dir.root() + "/media/packs/zeta")) << packs[1].source.folder;
    EXPECT_EQ(packs[3].levelCount, 2) << "the player's own pack of that name, not the installed one";
    EXPECT_TRUE(fs::equivalent(packs[3].source.folder, home.root() + "/data/quorvelle/packs/same"))
        << packs[3].source.folder;
}

TEST(Menus, PacksAreListedCheckedAndPlayedWithARunOfTheirOwn) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    writePack(home, "good", {{"..@..", "....."}, {"@.O"}});
    writePack(home, "nohero", {{"....."}});
    writePack(home, "alone", {});

    const std::vector<PackEntry> packs = listPacks();
    ASSERT_EQ(packs.size(), 4u);
    EXPECT_TRUE(packs[0].name.empty());  // the game's own levels first
    EXPECT_EQ(packs[0].levelCount, 1);
    EXPECT_EQ(packs[1].name, "alone");
    EXPECT_FALSE(packs[1].playable);
    EXPECT_EQ(packs[2].name, "good");
    EXPECT_EQ(packs[2].shownName, "good");
    EXPECT_EQ(packs[2].levelCount, 2);
    EXPECT_TRUE(packs[2].playable);
    EXPECT_GT(packs[2].preview.getSize().x, 0u);
    EXPECT_FALSE(packs[3].playable);
    EXPECT_EQ(packs[3].reason, "Level file has no hero: l1.png");

    std::unique_ptr<cGame> game(playersGame());
    runFrame(*game);
    tap(*game, Key::L);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Packs);
    taps(*game, Key::Down, 3);  // the pack with no hero: not played
    tap(*game, Key::Enter);
    EXPECT_FALSE(game->restartRequested);
    EXPECT_EQ(game->shownMenu(), MenuScreen::Packs);

    tap(*game, Key::Up);  // good
    tap(*game, Key::Enter);
    replaceIfAsked(game);
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->currentLevel, 1);
    EXPECT_EQ(game->packName, "good");
    EXPECT_FALSE(game->authorMode());
    EXPECT_EQ(game->level.player->x, 2 * 64);

    // Its run is its own: runs/good.ini, not run.ini.
    game->saveRunOnQuit();
    const std::string packRun = home.root() + "/data/quorvelle/runs/good.ini";
    EXPECT_TRUE(fs::exists(packRun));
    EXPECT_FALSE(fs::exists(home.runPath()));

    // Choosing it again asks; "continue" goes on with it.
    game->restartRequested = true;
    replaceIfAsked(game);
    EXPECT_EQ(game->packName, "good");
    EXPECT_TRUE(game->runMemory.offered);
    tap(*game, Key::L);
    taps(*game, Key::Down, 2);
    tap(*game, Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Ask);
    tap(*game, Key::Enter);
    replaceIfAsked(game);
    EXPECT_EQ(game->state, Playing);
    EXPECT_TRUE(fs::exists(packRun));
}

// "Escape in play" in the options: quits (the default) or pauses, written
// at once; the play screen then takes Escape in play, and only there.
TEST(Menus, TheEscapeRowSwitchesWhatEscapeDoesInPlay) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    cPlayScreen screen(playersGame(), nullptr);
    cGame& game = screen.game();
    runFrame(game);
    tap(game, Key::O);
    ASSERT_EQ(game.shownMenu(), MenuScreen::Options);
    taps(game, Key::Up, 2);  // round past "Back"
    tap(game, Key::Enter);
    EXPECT_TRUE(userSettings().escapePauses);
    EXPECT_TRUE(fileHasLine(home.settingsPath(), "escape = pause"));
    EXPECT_FALSE(screen.takesEscape());  // a menu shows; at the title it quits anyway
    tapEscape(game);
    EXPECT_FALSE(screen.takesEscape());  // the title
    game.nextLevel();
    runFrame(game);
    ASSERT_EQ(game.state, Playing);
    EXPECT_TRUE(screen.takesEscape());
    tap(game, Key::P);
    EXPECT_FALSE(screen.takesEscape());  // the pause menu's Escape is its "back"
    tapEscape(game);
    EXPECT_FALSE(game.paused());
    rememberEscapePauses(false);
    EXPECT_FALSE(screen.takesEscape());
    EXPECT_TRUE(fileHasLine(home.settingsPath(), "escape = quit"));
    forgetUserSettingsForTesting();
}

TEST(Menus, TheMouseMarksAndChooses) {
    FakePlatform platform;
    MouseHook hook;
    LevelDir dir;
    dir.writeList({});
    std::unique_ptr<cGame> game(startedGame());
    runFrame(*game);
    tap(*game, Key::O);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Options);
    const MenuList& list = game->menus.lists[static_cast<int>(MenuScreen::Options)];
    // A pointer resting where it was marks nothing; moved over the last row (14th)
    // ("back") it marks it, and a click chooses it.
    pointer = MouseState{true, 200, 300, false};
    runFrame(*game);
    runFrame(*game);
    EXPECT_EQ(list.selected, 0);
    const int backY = static_cast<int>(list.top + 13 * list.rowHeight) + 4;
    pointer = MouseState{true, 200, backY, false};
    runFrame(*game);
    EXPECT_EQ(list.selected, 13);
    pointer.leftHeld = true;
    runFrame(*game);
    pointer = MouseState();
    EXPECT_EQ(game->shownMenu(), MenuScreen::None);
    EXPECT_EQ(game->state, Title);
}

// A pad alone: Start pauses, the D-pad moves, the south button chooses and
// the east button goes back.
TEST(Menus, APadAloneFindsItsWayThroughThePauseAndTheOptions) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    runFrame(*game);
    const auto padFrame = [&](std::vector<unsigned> buttons, float povY = 0) {
        fakePads[0] = GamepadState();
        fakePads[0].connected = true;
        for (unsigned b : buttons) fakePads[0].buttons[b] = true;
        fakePads[0].axes[sf::Joystick::PovY] = povY;
        runFrame(*game);
        fakePads[0] = GamepadState();
        fakePads[0].connected = true;
        runFrame(*game);
    };
    EXPECT_FALSE(game->screenIsStill());  // play moves by itself
    padFrame({kPadPauseButton});
    ASSERT_TRUE(game->paused());
    EXPECT_TRUE(game->screenIsStill());  // the pause menu changes only with input
    padFrame({}, 100);  // down from "resume": "options"
    padFrame({kPadActionButton});
    ASSERT_EQ(game->shownMenu(), MenuScreen::Options);
    padFrame({kPadBackButton});
    EXPECT_EQ(game->shownMenu(), MenuScreen::None);
    EXPECT_TRUE(game->paused());
    padFrame({kPadBackButton});
    EXPECT_FALSE(game->paused());
}

TEST(Menus, TheVolumeIsReadFromTheSettingsWithItsBadValuesReported) {
    struct Case {
        const char* line;
        int volume;
        bool warned;
    };
    const Case cases[] = {{"volume = 30", 30, false}, {"volume = 0", 0, false}, {"volume = 101", 100, true},
                          {"volume = loud", 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScratchHome home;
        writeText(home.settingsPath(), std::string("[game]\n") + c.line + "\n");
        testing::internal::CaptureStderr();
        loadUserSettings();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(userSettings().volume, c.volume);
        EXPECT_EQ(currentSoundVolume(), c.volume);
        EXPECT_EQ(said.find("line 2: bad value") != std::string::npos, c.warned) << said;
    }
    setSoundVolume(kFullVolume);
}

TEST(PackList, APreviewKeepsTheTilesShapeByNearestPixel) {
    sf::Image level;
    level.create(4, 2, sf::Color::White);
    level.setPixel(0, 0, sf::Color::Red);
    level.setPixel(3, 1, sf::Color(0, 0, 0, 10));  // the preview is opaque
    const sf::Image preview = levelPreview(level, kPreviewWidth, kPreviewHeight);
    // 4 x 2 tiles of 64 x 45 pixels: 256 x 90, shrunk by a quarter to 64 x 22.
    ASSERT_EQ(preview.getSize(), sf::Vector2u(64, 22));
    EXPECT_EQ(preview.getPixel(0, 0), sf::Color::Red);
    EXPECT_EQ(preview.getPixel(15, 10), sf::Color::Red);
    EXPECT_EQ(preview.getPixel(16, 0), kPreviewFloor);  // any colour not in the key is floor
    EXPECT_EQ(preview.getPixel(63, 21), kPreviewFloor);
    // Walls in their own colour, not the key's black.
    level.setPixel(0, 0, sf::Color::Black);
    EXPECT_EQ(levelPreview(level, kPreviewWidth, kPreviewHeight).getPixel(0, 0), kPreviewWall);
    EXPECT_EQ(levelPreview(sf::Image(), 64, 45).getSize(), sf::Vector2u(0, 0));
}

// A list longer than it shows scrolls so that the marked row stays in view,
// A menu control is one control, whichever of its keys holds it: an arrow
// seen first as a quick press (the menus' keys) and then as the held action
// is one press; let go and pressed again, it is two.
TEST(MenuControls, OneControlIsPressedOnceWhicheverOfItsKeysHoldsIt) {
    auto frame = [](std::uint8_t menuKeys, bool leftAction) {
        FrameInput in;
        in.menuKeys = menuKeys;
        if (leftAction) in.actions = static_cast<std::uint16_t>(1u << static_cast<int>(Action::Left));
        return in;
    };
    struct Case {
        const char* name;
        std::vector<FrameInput> frames;
        int presses;
    };
    const Case cases[] = {
        {"tapped, then held as the action", {frame(kMenuKeyLeft, false), frame(kMenuKeyLeft, true)}, 1},
        {"held as the action, then as the key too", {frame(0, true), frame(kMenuKeyLeft, true)}, 1},
        {"held, let go, held again", {frame(kMenuKeyLeft, true), frame(0, false), frame(0, true)}, 2},
        {"never held", {frame(kMenuKeyRight, false), frame(0, false)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameInput before;
        int presses = 0;
        for (FrameInput in : c.frames) {
            deriveEdges(in, before);
            before = in;
            presses += menuPressed(in, MenuControl::Left) ? 1 : 0;
        }
        EXPECT_EQ(presses, c.presses);
    }
}

// whichever way the mark moves.
TEST(MenuRows, TheMarkedRowStaysShownAsTheListScrolls) {
    MenuList list;
    list.visibleRows = 5;
    const int count = 8;
    auto expectShown = [&] {
        EXPECT_GE(list.selected, list.firstShown);
        EXPECT_LT(list.selected, list.firstShown + list.visibleRows);
        EXPECT_LE(list.firstShown, count - list.visibleRows);
    };
    for (list.selected = 0; list.selected < count; ++list.selected) {
        SCOPED_TRACE(list.selected);
        list.keepSelectedShown(count);
        expectShown();
    }
    for (list.selected = count - 1; list.selected >= 0; --list.selected) {
        SCOPED_TRACE(list.selected);
        list.keepSelectedShown(count);
        expectShown();
    }
}

// Only the rows shown can be pointed at: just below the last one shown
// there is none, though the list goes on beyond it.
TEST(MenuRows, APointerFindsOnlyTheRowsShown) {
    MenuList list;
    list.visibleRows = 5;
    list.firstShown = 2;
    const int count = 9;
    const int x = static_cast<int>(list.left) + 8;
    const double firstTop = list.top - (list.rowHeight - kGlyphSize * kMenuTextScale) / 2;
    EXPECT_EQ(list.rowAt(x, static_cast<int>(firstTop) + 1, count), 2);
    EXPECT_EQ(list.rowAt(x, static_cast<int>(firstTop + 5 * list.rowHeight) - 1, count), 6);
    EXPECT_EQ(list.rowAt(x, static_cast<int>(firstTop + 5 * list.rowHeight) + 1, count), -1);
    EXPECT_EQ(list.rowAt(x, static_cast<int>(firstTop) - 1, count), -1);
}

// The game's own levels show their records on the packs screen as a pack does.
TEST(PackList, TheGamesOwnLevelsShowTheirRecords) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    writePack(home, "good", {{"@.O"}});
    RunResult shipped;
    shipped.pack = kShippedRecordName;
    shipped.playMillis = 61000;
    ASSERT_TRUE(noteFinishedRun(shipped));
    RunResult good;
    good.pack = "good";
    good.playMillis = 2000;
    ASSERT_TRUE(noteFinishedRun(good));
    const std::vector<PackEntry> packs = listPacks();
    const std::vector<MenuRow> rows = packRows(packs);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[0].label.find(fitted(packRecordsLine(kShippedRecordName), 30)), std::string::npos) << rows[0].label;
    EXPECT_NE(rows[0].label.find("1:01"), std::string::npos) << rows[0].label;
    EXPECT_NE(rows[1].label.find("0:02"), std::string::npos) << rows[1].label;
}

// An installed pack named as one of the player's own is listed once, as his.
TEST(PackList, ThePlayersOwnPackHidesAnInstalledOneOfTheSameName) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeList({});
    ScratchHome home;
    writePack(home, "same", {{"@.O"}});
    const std::string installed = installedPacksFolder();
    fs::create_directories(installed + "/same");
    fs::create_directories(installed + "/other");
    for (const char* name : {"same", "other"}) {
        ASSERT_TRUE(levelImage({"@...."}).saveToFile(installed + "/" + name + "/x.png"));
        writeText(installed + "/" + name + "/levels.txt", "x.png\n");
    }
    const std::vector<PackEntry> packs = listPacks();
    // The game's own levels, the installed packs, then the player's own.
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[1].name, "other");
    EXPECT_FALSE(packs[1].own);
    EXPECT_EQ(packs[2].name, "same");
    EXPECT_TRUE(packs[2].own);
    EXPECT_EQ(packs[2].levelNames, std::vector<std::string>{"l1.png"});
}

// A hidden folder in the packs folder is no pack: an install cut short
// (the game killed while it unpacks) leaves its work folder there.
TEST(PackList, AHiddenFolderIsNoPack) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeList({});
    ScratchHome home;
    writePack(home, "mine", {{"@.O"}});
    writePack(home, ".qpack-install-a1B2c3", {{"@.O"}});
    const std::vector<PackEntry> packs = listPacks();
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[1].name, "mine");
    LevelSource source;
    EXPECT_FALSE(findPackNamed(".qpack-install-a1B2c3", source));
}

// A pack's card shows its first level, not another.
TEST(PackList, TheCardShowsTheFirstLevel) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeList({});
    ScratchHome home;
    const std::vector<std::string> first = {"@....", "....."};
    writePack(home, "two", {first, {"@", ".", ".", "."}});
    const std::vector<PackEntry> packs = listPacks();
    ASSERT_EQ(packs.size(), 2u);
    const sf::Image expected = levelPreview(levelImage(first), kPreviewWidth, kPreviewHeight);
    ASSERT_EQ(packs[1].preview.getSize(), expected.getSize());
    const std::size_t bytes = expected.getSize().x * expected.getSize().y * 4;
    EXPECT_EQ(std::memcmp(packs[1].preview.getPixelsPtr(), expected.getPixelsPtr(), bytes), 0);
}

}  // namespace

// The window-scale entry says when onwards would go back to 1x.
TEST(MenuRows, TheWindowScaleSaysWhenItIsTheLargestThatFits) {
    struct Case {
        int scale;
        bool fullscreen;
        int largest;
        const char* text;
    };
    for (const Case& c : {Case{1, false, 3, "1x"}, Case{2, false, 3, "2x"}, Case{3, false, 3, "3x largest"},
                          Case{1, false, 1, "1x largest"}, Case{4, false, 3, "4x largest"},
                          Case{3, true, 3, "fullscreen"}}) {
        WindowLayout layout;
        layout.scale = c.scale;
        layout.fullscreen = c.fullscreen;
        EXPECT_EQ(windowScaleText(layout, c.largest), c.text) << c.scale << " of " << c.largest;
    }
}

// Each assist says what it does in one line under the title while it is
// marked; the other rows leave that band empty.
TEST(Menus, EachAssistSaysWhatItDoesWhileMarked) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    std::unique_ptr<cGame> game(playersGame());
    runFrame(*game);
    tap(*game, Key::O);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Options);
    auto helpShown = [&] {
        runFrame(*game);
        const sf::Image shot = windowPixels();
        for (unsigned y = 76; y < 92; ++y) {
            for (unsigned x = 16; x < 624; ++x) {
                const sf::Color c = shot.getPixel(x, y);
                if (c.r + c.g + c.b > 450) return true;
            }
        }
        return false;
    };
    // Sound, volume, scale, fullscreen, keys; six assists; music volume.
    const bool shown[] = {false, false, false, false, false, true, true, true, true, true, true, false};
    for (std::size_t row = 0; row < std::size(shown); ++row) {
        EXPECT_EQ(helpShown(), shown[row]) << "row " << row;
        tap(*game, Key::Down);
    }
}

// A pack's second line says how many levels, whether a run of it is saved,
// and who made it.
TEST(PackList, TheSecondLineNamesTheAuthorAndASavedRun) {
    struct Case {
        int levels;
        bool saved;
        const char* author;
        const char* line;
    };
    for (const Case& c : {Case{1, false, "", "1 level"}, Case{3, true, "", "3 levels, run saved"},
                          Case{2, false, "Ada", "2 levels, by Ada"}, Case{2, true, "Ada", "2 levels, run saved, by Ada"}}) {
        PackEntry pack;
        pack.name = "p";
        pack.shownName = "P";
        pack.levelCount = c.levels;
        pack.savedRun = c.saved;
        pack.author = c.author;
        pack.reason = "broken";  // unplayable: no records looked up
        const std::vector<MenuRow> rows = packRows({pack});
        EXPECT_EQ(rows.front().label, std::string("P\n") + c.line + "\nbroken") << c.line;
    }
}

// Long names wrap at spaces onto more lines, with nothing left out.
TEST(MenuRows, LongTextsWrapAtSpacesAndLoseNothing) {
    struct Case {
        const char* text;
        std::size_t columns;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short", 10, {"short"}},
        {"", 10, {}},
        {"The Caves of Morning Light", 10, {"The Caves", "of Morning", "Light"}},
        {"exactly ten", 11, {"exactly ten"}},
        {"ab cd", 2, {"ab", "cd"}},
        {"averyveryverylongword end", 8, {"averyver", "yverylon", "gword", "end"}},
        {"two  spaces here", 6, {"two", "spaces", "here"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrappedLines(c.text, c.columns), c.lines) << c.text;
}
