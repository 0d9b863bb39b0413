// The keys the player binds: the hero walks on them, the arrows keep the
// directions that were not rebound, the pad keeps its controls, and the
// brainless shuffle deals out directions whatever keys they have.
#include "app/bindings.h"
#include "app/controls.h"
#include "tests/objects/object_fixture.h"

#include <gtest/gtest.h>

using namespace object_tests;
using testing_support::fakeNow;
using testing_support::fakePads;
using Key = sf::Keyboard::Key;

namespace {

// Hero at (256, 135) in the middle of an open field.
const std::vector<std::string> kField = {
    ".........", ".........", ".........", "....@....", ".........", ".........", ".........",
};

// The bindings of a settings file for the life of a test.
class Bound {
public:
    explicit Bound(const KeyBindings& bindings) { setBindings(bindings); }
    ~Bound() { setBindings(defaultBindings()); }
};

KeyBindings leftOnAToo() {
    KeyBindings b = defaultBindings();
    b.of(Action::Left) = {Key::A};
    b.of(Action::Act) = {Key::Enter};
    return b;
}

// Where the hero is after one step with `keys` held, from (256, 135).
sf::Vector2i stepWith(Playfield& field, std::initializer_list<Key> keys) {
    placeAt(field.hero(), 256, 135);
    Playfield::hold(keys);
    field.step();
    return {static_cast<int>(field.hero().x), static_cast<int>(field.hero().y)};
}

TEST(Bindings, TheHeroWalksOnTheBoundKeysAndTheArrowsKeepTheRest) {
    Bound bound(leftOnAToo());
    Playfield field(kField);
    EXPECT_EQ(stepWith(field, {Key::A}), sf::Vector2i(252, 135));
    EXPECT_EQ(stepWith(field, {Key::Left}), sf::Vector2i(256, 135));  // no longer bound to left
    EXPECT_EQ(stepWith(field, {Key::Right}), sf::Vector2i(260, 135));
    EXPECT_EQ(stepWith(field, {Key::Up}), sf::Vector2i(256, 131));
    EXPECT_EQ(stepWith(field, {Key::Down}), sf::Vector2i(256, 139));

    // The gamepad keeps its controls, whatever the keyboard's bindings.
    fakePads[0].connected = true;
    fakePads[0].axes[sf::Joystick::PovX] = -100;
    EXPECT_EQ(stepWith(field, {}), sf::Vector2i(252, 135));
    fakePads[0] = GamepadState();
}

TEST(Bindings, TheScreensReadTheBoundActionKeys) {
    Bound bound(leftOnAToo());
    testing_support::FakePlatform platform;
    testing_support::heldKeys = {Key::Space};
    EXPECT_FALSE(actionHeld(Action::Act));
    testing_support::heldKeys = {Key::Enter};
    EXPECT_TRUE(actionHeld(Action::Act));
    fakePads[1].connected = true;
    fakePads[1].buttons[kPadActionButton] = true;  // the south button still acts
    testing_support::heldKeys = {};
    EXPECT_TRUE(actionHeld(Action::Act));
    EXPECT_FALSE(actionHeld(Action::Continue));  // no pad control continues
}

TEST(Bindings, TheShuffleDealsDirectionsWhateverKeysTheyHave) {
    KeyBindings wasd = defaultBindings();
    wasd.of(Action::Left) = {Key::A};
    wasd.of(Action::Up) = {Key::W};
    wasd.of(Action::Right) = {Key::D};
    wasd.of(Action::Down) = {Key::X};
    Bound bound(wasd);
    Playfield field(kField, 2);  // below the surface, no brain: shuffled at once
    field.step();
    cPlayer& hero = field.hero();
    ASSERT_NE(hero.nextScramble, -1);

    // keyLeft names the direction whose keys now walk the hero left.
    const std::pair<Key, Key> keyOfDirection[] = {
        {Key::Left, Key::A}, {Key::Up, Key::W}, {Key::Right, Key::D}, {Key::Down, Key::X}};
    for (int round = 0; round < 4; ++round) {
        fakeNow = hero.nextScramble;  // a fresh deal each round
        Playfield::hold({});
        field.step();
        Key leftKey = Key::Unknown;
        for (const auto& [arrow, key] : keyOfDirection) {
            if (arrow == hero.keyLeft) leftKey = key;
        }
        ASSERT_NE(leftKey, Key::Unknown);
        EXPECT_EQ(stepWith(field, {leftKey}), sf::Vector2i(252, 135)) << "round " << round;
        EXPECT_EQ(stepWith(field, {hero.keyLeft}), sf::Vector2i(256, 135));  // the arrow itself is unbound
    }
}

}  // namespace

namespace {

TEST(Bindings, TheWindowCommandsAndThePauseFollowTheirBindings) {
    Command command = Command::Pause;
    EXPECT_TRUE(commandForKey(Key::F11, false, command));  // today's keys
    EXPECT_EQ(command, Command::Fullscreen);
    EXPECT_TRUE(commandForKey(Key::Add, false, command));
    EXPECT_EQ(command, Command::ScaleUp);
    EXPECT_FALSE(commandForKey(Key::Enter, false, command));

    KeyBindings mine = defaultBindings();
    mine.of(Action::Fullscreen) = {Key::G};
    mine.of(Action::ScaleDown) = {Key::Num9};
    mine.of(Action::Pause) = {Key::Space};
    mine.of(Action::Act) = {Key::Enter};
    Bound bound(mine);
    EXPECT_FALSE(commandForKey(Key::F11, false, command));
    EXPECT_TRUE(commandForKey(Key::G, false, command));
    EXPECT_EQ(command, Command::Fullscreen);
    EXPECT_TRUE(commandForKey(Key::Enter, true, command));  // Alt+Enter always stands
    EXPECT_EQ(command, Command::Fullscreen);
    EXPECT_FALSE(commandForKey(Key::Enter, false, command));
    EXPECT_TRUE(commandForKey(Key::Num9, false, command));
    EXPECT_EQ(command, Command::ScaleDown);

    testing_support::FakePlatform platform;
    testing_support::heldKeys = {kPauseKey};
    EXPECT_FALSE(actionHeld(Action::Pause));
    testing_support::heldKeys = {Key::Space};
    EXPECT_TRUE(actionHeld(Action::Pause));
    testing_support::heldKeys = {};
    fakePads[0].connected = true;
    fakePads[0].buttons[kPadPauseButton] = true;  // Start pauses, whatever the keyboard's keys
    EXPECT_TRUE(actionHeld(Action::Pause));
}

}  // namespace
