// The pad's buttons as bindings: read from [pad] in the settings file (a file
// without it keeps the pad's controls of old, plus the centre Select for the
// options), written back a line at a time, rebound in the keys menu, and the
// centre button opening the options from the title.
#include "app/bindings.h"
#include "app/input_frame.h"
#include "app/platform.h"
#include "app/settings.h"
#include "game/game.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;
using Key = sf::Keyboard::Key;

namespace {

// Each action's pad button, in the actions' order.
std::vector<int> padButtons(const KeyBindings& bindings) { return {bindings.pad, bindings.pad + kActionCount}; }

// Today's controls: A the action, Y the sound, Start the pause, Select the options.
std::vector<int> defaultsWith(std::vector<std::pair<Action, int>> changes) {
    std::vector<int> pad(kActionCount, kNoPadButton);
    pad[static_cast<int>(Action::Act)] = 0;
    pad[static_cast<int>(Action::Sound)] = 3;
    pad[static_cast<int>(Action::Pause)] = 7;
    pad[static_cast<int>(Action::Options)] = 6;
    for (auto [action, button] : changes) pad[static_cast<std::size_t>(action)] = button;
    return pad;
}

GamepadState padWith(std::vector<unsigned> buttons) {
    GamepadState state;
    state.connected = true;
    for (unsigned b : buttons) state.buttons[b] = true;
    return state;
}

}  // namespace

TEST(PadBindings, TheSettingsFileNamesEachActionsButton) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<int> pad;
        std::vector<std::string> warnings;  // a part of each, in order
    };
    const Case cases[] = {
        {"no [pad]: today's controls", "[game]\nsound = on\n", defaultsWith({}), {}},
        {"names in any case", "[pad]\naction = X\nsound = none\npause = Button12\npacks = rb\n",
         defaultsWith({{Action::Act, 2}, {Action::Sound, kNoPadButton}, {Action::Pause, 12}, {Action::Packs, 5}}), {}},
        {"back is select", "[pad]\ncontinue = back\noptions = start\npause = none\n",
         defaultsWith({{Action::Continue, 6}, {Action::Options, 7}, {Action::Pause, kNoPadButton}}), {}},
        {"a button for a direction, the D-pad besides", "[pad]\nup = button11\n", defaultsWith({{Action::Up, 11}}),
         {}},
        {"broken names keep the default", "[pad]\naction = z9\nsound = button32\npause = button07\noptions = \n",
         defaultsWith({}),
         {"line 2: bad pad button 'z9' for action", "line 3: bad pad button 'button32' for sound",
          "line 4: bad pad button 'button07'",
          "line 5: bad pad button '' for options (a, b, x, y, lb, rb, select, start, guide, left_stick, "
          "right_stick, button0 to button31, or none); using select"}},
        {"a default button taken", "[pad]\nsound = a\n",
         defaultsWith({{Action::Sound, 0}, {Action::Act, kNoPadButton}}),
         {"line 2: pad button a is bound to sound, so action no longer has it"}},
        {"a button bound twice", "[pad]\nleft = x\nright = x\n",
         defaultsWith({{Action::Left, 2}, {Action::Right, kNoPadButton}}),
         {"line 3: pad button x is already bound to left on line 2; it stays there, and right has none"}},
        {"an unknown action", "[pad]\njump = a\n", defaultsWith({}), {"line 2: unknown action 'jump' (kept, not used)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile ini = parseIni(c.file, IniComments::AfterValues);
        std::vector<std::string> warnings;
        const Settings settings = readSettings(ini, "settings.ini", warnings);
        EXPECT_EQ(padButtons(settings.keys), c.pad);
        ASSERT_EQ(warnings.size(), c.warnings.size()) << (warnings.empty() ? "" : warnings.front());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
        }
        // The keys are the keys' business alone.
        for (int a = 0; a < kActionCount; ++a) EXPECT_EQ(settings.keys.keys[a], defaultBindings().keys[a]);
    }
    // Every button's name reads back as itself.
    for (int b = 0; b < kPadButtonCount; ++b) {
        int read = -2;
        EXPECT_TRUE(padButtonFromName(padButtonName(b), read)) << b;
        EXPECT_EQ(read, b);
    }
}

// A changed button is one line of [pad]; everything else in the file stays,
// and the next start reads it back.
TEST(PadBindings, AButtonWrittenKeepsTheRestOfTheFile) {
    ScratchHome home;
    const std::string before = "[game]\nsound = off   # quiet\n[keys]\nup = W\n";
    writeText(home.settingsPath(), before);
    loadUserSettings();
    KeyBindings bindings = currentBindings();
    bindOnePadButton(bindings, Action::Packs, 4);
    rememberPadButtons(bindings, {Action::Packs});
    EXPECT_EQ(fileText(home.settingsPath()), before + "\n[pad]\npacks = lb\n");

    loadUserSettings();
    EXPECT_EQ(currentBindings().padOf(Action::Packs), 4);
    EXPECT_EQ(currentBindings().of(Action::Up), KeyList{Key::W});
    EXPECT_FALSE(userSettings().sound);
    forgetUserSettingsForTesting();
}

// A button given to an action another had: the two swap, as keys do when
// one would be left with none.
TEST(PadBindings, ATakenButtonSwapsWithTheActionThatHadIt) {
    struct Case {
        Action action;
        int button;
        Action from;
        std::vector<int> pad;
    };
    const Case cases[] = {
        {Action::Act, 2, Action::Act, defaultsWith({{Action::Act, 2}})},
        {Action::Act, 3, Action::Sound, defaultsWith({{Action::Act, 3}, {Action::Sound, 0}})},
        {Action::Packs, 6, Action::Options, defaultsWith({{Action::Packs, 6}, {Action::Options, kNoPadButton}})},
        {Action::Act, 0, Action::Act, defaultsWith({})},
    };
    for (const Case& c : cases) {
        KeyBindings bindings = defaultBindings();
        EXPECT_EQ(bindOnePadButton(bindings, c.action, c.button), c.from) << actionName(c.action) << c.button;
        EXPECT_EQ(padButtons(bindings), c.pad) << actionName(c.action) << c.button;
    }
}

// Play follows the bound buttons: a rebound action leaves its old button,
// and the D-pad keeps the directions whatever their buttons.
TEST(PadBindings, ActionsAreHeldByTheirBoundButtons) {
    FakePlatform platform;
    KeyBindings bindings = defaultBindings();
    bindOnePadButton(bindings, Action::Act, 2);
    bindOnePadButton(bindings, Action::Up, 11);
    setBindings(bindings);
    struct Case {
        std::vector<unsigned> buttons;
        float povY;
        std::vector<Action> held;
    };
    const Case cases[] = {
        {{0}, 0, {}},
        {{2}, 0, {Action::Act}},
        {{11}, 0, {Action::Up}},
        {{}, -100, {Action::Up}},
        {{6, 7}, 0, {Action::Pause, Action::Options}},
    };
    for (const Case& c : cases) {
        fakePads[0] = padWith(c.buttons);
        fakePads[0].axes[sf::Joystick::PovY] = c.povY;
        std::vector<Action> held;
        for (int a = 0; a < kActionCount; ++a) {
            if (liveActionHeld(static_cast<Action>(a))) held.push_back(static_cast<Action>(a));
        }
        EXPECT_EQ(held, c.held) << c.buttons.size();
    }
    setBindings(defaultBindings());
}

// On the title the centre button opens the options; a file that takes it
// away leaves the title where it is.
TEST(PadBindings, SelectOpensTheOptionsFromTheTitle) {
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "options = none");
        FakePlatform platform;
        LevelDir dir;
        dir.writeLevel("a.png", {"..@.."});
        dir.writeList({"a.png"});
        ScratchHome home;
        writeText(home.settingsPath(), bound ? "" : "[pad]\noptions = none\n");
        loadUserSettings();
        std::unique_ptr<cGame> game(startedGame());
        fakePads[0] = padWith({});
        runFrame(*game);
        fakePads[0] = padWith({kPadSelectButton});
        runFrame(*game);
        EXPECT_EQ(game->shownMenu(), bound ? MenuScreen::Options : MenuScreen::None);
        EXPECT_EQ(game->state, Title);
    }
}

// In the keys menu a pad button pressed while it waits binds that button,
// not the button that chose the row; the pad's back leaves it unchanged.
TEST(PadBindings, TheKeysMenuRebindsAPadButton) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    std::unique_ptr<cGame> game(startedGame());
    auto press = [&](std::vector<unsigned> buttons, std::set<Key> keys = {}) {
        heldKeys = std::move(keys);
        fakePads[0] = padWith(buttons);
        runFrame(*game);
        heldKeys.clear();
        fakePads[0] = padWith({});
        runFrame(*game);
    };
    press({});
    press({}, {Key::O});
    for (int i = 0; i < 4; ++i) press({}, {Key::Down});
    press({kPadActionButton});  // Keys
    ASSERT_EQ(game->shownMenu(), MenuScreen::Keys);
    for (int i = 0; i < 5; ++i) press({}, {Key::Down});  // Sound
    // Chosen with A, held on a frame longer: A is no answer.
    fakePads[0] = padWith({kPadActionButton});
    runFrame(*game);
    runFrame(*game);
    press({});
    ASSERT_TRUE(game->menus.waiting);
    EXPECT_EQ(currentBindings().padOf(Action::Sound), static_cast<int>(kPadSoundButton));
    press({2});
    EXPECT_FALSE(game->menus.waiting);
    EXPECT_EQ(currentBindings().padOf(Action::Sound), 2);
    EXPECT_EQ(game->menus.notice, "Sound: Pad X");
    EXPECT_NE(fileText(home.settingsPath()).find("[pad]\nsound = x\n"), std::string::npos);

    // Action takes X from Sound, which takes A.
    for (int i = 0; i < 1; ++i) press({}, {Key::Up});
    press({}, {Key::Enter});
    ASSERT_TRUE(game->menus.waiting);
    EXPECT_EQ(game->menus.waitingFor, Action::Act);
    press({2});
    EXPECT_EQ(currentBindings().padOf(Action::Act), 2);
    EXPECT_EQ(currentBindings().padOf(Action::Sound), 0);
    EXPECT_EQ(game->menus.notice, "Pad X was Sound's button.\nSound now has Pad A.");

    // The pad's back: nothing changes, and the menu stays.
    press({}, {Key::Enter});
    ASSERT_TRUE(game->menus.waiting);
    press({kPadBackButton});
    EXPECT_FALSE(game->menus.waiting);
    EXPECT_EQ(game->shownMenu(), MenuScreen::Keys);
    EXPECT_EQ(currentBindings().padOf(Action::Act), 2);

    // Defaults puts the pad back too, in the file as well.
    for (int i = 0; i < 9; ++i) press({}, {Key::Down});  // Defaults
    press({}, {Key::Enter});
    press({}, {Key::Enter});
    EXPECT_EQ(padButtons(currentBindings()), defaultsWith({}));
    loadUserSettings();
    EXPECT_EQ(padButtons(currentBindings()), defaultsWith({}));
    forgetUserSettingsForTesting();
}
