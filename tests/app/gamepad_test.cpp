/*
 * Puts made-up pad states into the slots of fakePads and checks what the program makes of them.
 * The first two tests ask keyHeld which keys count as held, for a pad alone and for a pad together
 * with heldKeys. The last one hands the same kind of states to a running game, one state a frame,
 * and watches its pages, the sound switch and the hero. A FakePlatform is made first in each of
 * them, before a pad or a key is set.
 */
#include "app/assets.h"
#include "app/platform.h"
#include "game/game.h"
#include "objects/player.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

using Key = sf::Keyboard::Key;

// The keys a pad can stand for, and the ones of them keyHeld reports now.
const Key kPadKeys[] = {sf::Keyboard::Up, sf::Keyboard::Down, sf::Keyboard::Left,
                        sf::Keyboard::Right, sf::Keyboard::Space, sf::Keyboard::S};

// Asks keyHeld about the keys in kPadKeys and no others, so a key outside that list, such as
// Escape, needs a check of its own.
std::set<Key> keysHeldNow() {
    std::set<Key> held;
    for (Key key : kPadKeys) {
        if (keyHeld(key)) held.insert(key);
    }
    return held;
}

// Marks the state connected, so a test that wants an unplugged pad has to clear the flag
// afterwards. Axes and buttons that are not named keep the values a new GamepadState has.
GamepadState pad(std::vector<std::pair<sf::Joystick::Axis, float>> axes, std::vector<unsigned> buttons = {}) {
    GamepadState state;
    state.connected = true;
    for (auto [axis, value] : axes) state.axes[axis] = value;
    for (unsigned b : buttons) state.buttons[b] = true;
    return state;
}

TEST(Gamepad, ControlsHoldTheKeysTheyStandFor) {
    using J = sf::Joystick;
    struct Case {
        std::string what;
        unsigned slot;
        GamepadState state;
        std::set<Key> held;
    };
    // The stick is full left and two buttons are down, so the empty set expected below depends on
    // the connected flag alone.
    GamepadState unplugged = pad({{J::X, -100}}, {0, 3});
    unplugged.connected = false;
    const Case cases[] = {
        {"resting pad", 0, pad({}), {}},
        {"D-pad up", 0, pad({{J::PovY, -100}}), {sf::Keyboard::Up}},
        {"D-pad down and left", 0, pad({{J::PovY, 100}, {J::PovX, -100}}), {sf::Keyboard::Down, sf::Keyboard::Left}},
        {"D-pad right", 0, pad({{J::PovX, 100}}), {sf::Keyboard::Right}},
        {"stick inside the dead zone", 0, pad({{J::X, 50}, {J::Y, -50}}), {}},
        {"stick just past it", 0, pad({{J::X, 51}, {J::Y, -51}}), {sf::Keyboard::Right, sf::Keyboard::Up}},
        {"stick full left and down", 0, pad({{J::X, -100}, {J::Y, 100}}), {sf::Keyboard::Left, sf::Keyboard::Down}},
        {"right stick and triggers do nothing", 0, pad({{J::U, 100}, {J::V, -100}, {J::Z, 100}, {J::R, 100}}), {}},
        {"south button", 0, pad({}, {kPadActionButton}), {sf::Keyboard::Space}},
        {"fourth button", 0, pad({}, {kPadSoundButton}), {sf::Keyboard::S}},
        {"other buttons do nothing", 0, pad({}, {1, 2, 4, 7, 31}), {}},
        {"the last joystick slot counts", 7, pad({{J::PovX, -100}}, {kPadActionButton}),
         {sf::Keyboard::Left, sf::Keyboard::Space}},
        {"an unplugged pad counts for nothing", 2, unplugged, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform;
        fakePads[c.slot] = c.state;
        EXPECT_EQ(keysHeldNow(), c.held);
    }
}

TEST(Gamepad, KeyboardAndPadTogether) {
    FakePlatform platform;
    heldKeys = {sf::Keyboard::Left, sf::Keyboard::S};
    EXPECT_EQ(keysHeldNow(), (std::set<Key>{sf::Keyboard::Left, sf::Keyboard::S}));  // no pad: keyboard only

    fakePads[3] = pad({{sf::Joystick::PovX, 100}}, {kPadActionButton});
    // The result is the union of both sources: Left comes from the keyboard and Right from the
    // pad, and neither cancels the other.
    EXPECT_EQ(keysHeldNow(),
              (std::set<Key>{sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Space, sf::Keyboard::S}));
    EXPECT_FALSE(keyHeld(sf::Keyboard::Escape));  // quitting stays with the keyboard and the window
}

// The game itself, played from a pad alone: pages turn, the sound switches
// and the hero walks.
TEST(Gamepad, PlaysTheGameWithoutAKeyboard) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@...", "...O"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    // One call is one frame. The state stays in slot 0 until the next call, so the same button in
    // two calls running is a held button, not two presses.
    auto frameWith = [&](GamepadState state) {
        fakePads[0] = state;
        runFrame(*game);
    };
    const GamepadState rest = pad({});
    const GamepadState action = pad({}, {kPadActionButton});
    frameWith(rest);

    // The switch is a global, so the test gives it a known start. Were it turned on every frame,
    // the second held frame would set it back to false and the check below would fail.
    soundMuted = false;
    frameWith(pad({}, {kPadSoundButton}));
    frameWith(pad({}, {kPadSoundButton}));
    EXPECT_TRUE(soundMuted);  // once per press
    frameWith(rest);
    frameWith(pad({}, {kPadSoundButton}));
    EXPECT_FALSE(soundMuted);

    for (GameState next : {Story1, Story2, Controls, Playing}) {
        frameWith(action);
        EXPECT_EQ(game->state, next);
        frameWith(action);  // held: no second page
        EXPECT_EQ(game->state, next);
        // The button has to be seen up before the next turn of the loop, or its press would count
        // as still held and the page would stay.
        frameWith(rest);
    }
    const double x = game->level.player->x;
    frameWith(pad({{sf::Joystick::X, 80}}));
    frameWith(pad({{sf::Joystick::X, 80}}));
    EXPECT_EQ(game->level.player->x, x + 8);  // 4 pixels a frame, as the Right key
    // 30 lies inside the dead zone, whose edge the table above puts at 50, while the 80 before it
    // lies outside.
    frameWith(pad({{sf::Joystick::X, 30}}));
    EXPECT_EQ(game->level.player->x, x + 8);  // a stick resting slightly off centre does not walk
}

}  // namespace
