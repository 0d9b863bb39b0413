// Keys and pads act only while the game's window has the focus, the pause
// key has its pad button, and the game clock stands still while stopped.
#include "app/controls.h"
#include "app/game_clock.h"
#include "app/platform.h"
#include "app/window.h"
#include "tests/support/test_support.h"

#include <SFML/Window/VideoMode.hpp>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(InputFocus, WithoutItNoKeyOrPadControlIsHeld) {
    FakePlatform platform;
    heldKeys = {sf::Keyboard::Space, sf::Keyboard::Left, kPauseKey};
    fakePads[2].connected = true;
    fakePads[2].buttons[kPadSoundButton] = true;
    fakePads[2].axes[sf::Joystick::PovY] = -100;

    const sf::Keyboard::Key keys[] = {sf::Keyboard::Space, sf::Keyboard::Left, kPauseKey, sf::Keyboard::S,
                                      sf::Keyboard::Up};
    for (sf::Keyboard::Key key : keys) EXPECT_TRUE(keyHeld(key)) << key;
    setInputFocused(false);
    for (sf::Keyboard::Key key : keys) EXPECT_FALSE(keyHeld(key)) << key;
    setInputFocused(true);
    for (sf::Keyboard::Key key : keys) EXPECT_TRUE(keyHeld(key)) << key;
}

TEST(InputFocus, ThePadsStartButtonIsThePauseKey) {
    FakePlatform platform;
    EXPECT_FALSE(keyHeld(kPauseKey));
    fakePads[0].connected = true;
    fakePads[0].buttons[kPadPauseButton] = true;
    EXPECT_TRUE(keyHeld(kPauseKey));
    EXPECT_FALSE(keyHeld(sf::Keyboard::Space));
}

TEST(GameClock, StandsStillWhileStoppedAndLeavesThePauseOut) {
    FakePlatform platform(1000);
    cGameClock clock;
    EXPECT_EQ(clock.now(), 1000);
    clock.stop();
    fakeNow = 61000;
    EXPECT_EQ(clock.now(), 1000);
    clock.stop();  // stopping twice changes nothing
    fakeNow = 62000;
    clock.start();
    EXPECT_EQ(clock.now(), 1000);
    fakeNow = 62500;
    EXPECT_EQ(clock.now(), 1500);
    clock.start();  // nor does starting a running clock
    EXPECT_EQ(clock.now(), 1500);

    clock.stop();
    fakeNow = 70000;
    clock.start();
    fakeNow = 70100;
    EXPECT_EQ(clock.now(), 1600);  // two pauses, both left out

    // A frame's reading held is read until the next, or a release.
    clock.holdReal(80000);
    fakeNow = 90000;
    EXPECT_EQ(clock.now(), 11500);
    clock.releaseReal();
    EXPECT_EQ(clock.now(), 21500);

    // Each run's clock is its own: another stands and runs apart from this one.
    cGameClock other;
    other.stop();
    fakeNow = 91000;
    EXPECT_EQ(other.now(), 90000);
    EXPECT_EQ(clock.now(), 22500);
    EXPECT_FALSE(clock.stopped());
}

TEST(WindowScale, NeverBeyondWhatFitsTheDesktop) {
    struct Case {
        unsigned width, height;
        int largest;
    };
    const Case cases[] = {
        {640, 480, 1}, {1024, 768, 1}, {1280, 960, 2}, {1920, 1080, 2},  {2560, 1440, 3},
        {3840, 2160, 4}, {320, 240, 1}, {1279, 960, 1}, {20000, 20000, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(largestWindowScale(c.width, c.height), c.largest) << c.width << "x" << c.height;

    // The test window is already as large as this desktop allows.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (largestWindowScale(desktop.width, desktop.height) == 1) {
        EXPECT_FALSE(changeScale(+1));
        EXPECT_FALSE(changeScale(-1));
        EXPECT_EQ(currentLayout().scale, 1);
    }
}

}  // namespace
