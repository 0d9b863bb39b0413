// Keys and pads act only while the game's window has the focus, the pause
// key has its pad button, and the game clock stands still while stopped.
#include "app/controls.h"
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
    EXPECT_EQ(clockNow(), 1000);
    stopGameClock();
    fakeNow = 61000;
    EXPECT_EQ(clockNow(), 1000);
    stopGameClock();  // stopping twice changes nothing
    fakeNow = 62000;
    startGameClock();
    EXPECT_EQ(clockNow(), 1000);
    fakeNow = 62500;
    EXPECT_EQ(clockNow(), 1500);
    startGameClock();  // nor does starting a running clock
    EXPECT_EQ(clockNow(), 1500);

    stopGameClock();
    fakeNow = 70000;
    startGameClock();
    fakeNow = 70100;
    EXPECT_EQ(clockNow(), 1600);  // two pauses, both left out

    // A new stand-in clock starts with nothing left out.
    stopGameClock();
    setClockForTesting([] { return std::int32_t{5}; });
    EXPECT_FALSE(gameClockStopped());
    EXPECT_EQ(clockNow(), 5);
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
