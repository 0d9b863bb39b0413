/*
 * Reads the clock, keyboard, gamepads and mouse for the game, and ends the program on a fatal
 * error. Those readings look first at a file-wide hook and go to the real source when it is null.
 * One focus flag, moved by setInputFocused, silences keys, pads and mouse alike, but not the
 * clock. Escape presses are kept apart, as a count that one call adds to and another empties.
 */
#include "app/platform.h"

#include "app/controls.h"
#include "app/display.h"
#include "app/assets.h"
#include "app/message_box.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Taken during static initialisation, i.e. as the program starts.
const SteadyClock::time_point programStart = SteadyClock::now();

std::int32_t (*clockHook)() = nullptr;
bool (*keyboardHook)(sf::Keyboard::Key) = nullptr;
GamepadState (*gamepadHook)(unsigned) = nullptr;
void (*messageBoxHook)(const std::string&, const std::string&) = nullptr;
MouseState (*mouseHook)() = nullptr;
// The real source for the mouse, null until setMouseReader is called; mouseHook goes before it.
MouseState (*mouseReader)() = nullptr;

bool focused = true;  // a window counts as focused when it opens

// What the gamepad controls stand for: buttons, and axes leaning past the
// dead zone one way.
struct PadButton {
    sf::Keyboard::Key key;
    unsigned button;
};
struct PadAxis {
    sf::Keyboard::Key key;
    sf::Joystick::Axis axis;
    float direction;  // -1 or +1
};
constexpr PadButton kPadButtons[] = {
    {sf::Keyboard::Space, kPadActionButton},
    {sf::Keyboard::S, kPadSoundButton},
    {kPauseKey, kPadPauseButton},
};
// Each arrow has two rows, one for the D-pad and one for the stick, and either is enough to hold
// it.
constexpr PadAxis kPadAxes[] = {
    {sf::Keyboard::Up, sf::Joystick::PovY, -1},    {sf::Keyboard::Up, sf::Joystick::Y, -1},
    {sf::Keyboard::Down, sf::Joystick::PovY, +1},  {sf::Keyboard::Down, sf::Joystick::Y, +1},
    {sf::Keyboard::Left, sf::Joystick::PovX, -1},  {sf::Keyboard::Left, sf::Joystick::X, -1},
    {sf::Keyboard::Right, sf::Joystick::PovX, +1}, {sf::Keyboard::Right, sf::Joystick::X, +1},
};

bool padHolds(const GamepadState& pad, sf::Keyboard::Key key) {
    for (const PadButton& b : kPadButtons) {
        if (b.key == key && pad.buttons[b.button]) return true;
    }
    for (const PadAxis& a : kPadAxes) {
        // Multiplying by the direction lets one comparison serve both ways: an axis at -80 with
        // direction -1 gives 80 and holds, while a lean of exactly 50 does not.
        if (a.key == key && pad.axes[a.axis] * a.direction > kPadDeadZone) return true;
    }
    return false;
}

// SFML keeps the pads' state and refreshes it (connections too) whenever the
// window's events are taken, once per frame.
GamepadState realGamepad(unsigned joystick) {
    GamepadState pad;
    if (!sf::Joystick::isConnected(joystick)) return pad;
    pad.connected = true;
    const unsigned buttons = sf::Joystick::getButtonCount(joystick);
    // The second bound keeps the index inside pad.buttons, whatever count is reported.
    for (unsigned b = 0; b < buttons && b < sf::Joystick::ButtonCount; ++b) {
        pad.buttons[b] = sf::Joystick::isButtonPressed(joystick, b);
    }
    for (int a = 0; a < sf::Joystick::AxisCount; ++a) {
        const auto axis = static_cast<sf::Joystick::Axis>(a);
        // An axis the pad lacks stays at 0, which is inside the dead zone and so holds nothing.
        if (sf::Joystick::hasAxis(joystick, axis)) pad.axes[a] = sf::Joystick::getAxisPosition(joystick, axis);
    }
    return pad;
}

}  // namespace

bool gamepadHeld(sf::Keyboard::Key key) {
    if (!focused) return false;
    for (unsigned j = 0; j < sf::Joystick::Count; ++j) {
        const GamepadState pad = gamepadHook ? gamepadHook(j) : realGamepad(j);
        if (pad.connected && padHolds(pad, key)) return true;
    }
    return false;
}

bool gamepadButtonHeld(unsigned button) {
    // The range test protects the array index below, as the number comes from the caller.
    if (!focused || button >= sf::Joystick::ButtonCount) return false;
    for (unsigned j = 0; j < sf::Joystick::Count; ++j) {
        const GamepadState pad = gamepadHook ? gamepadHook(j) : realGamepad(j);
        if (pad.connected && pad.buttons[button]) return true;
    }
    return false;
}

std::int32_t realClockNow() {
    if (clockHook) return clockHook();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - programStart);
    return static_cast<std::int32_t>(elapsed.count());
}

bool keyboardHeld(sf::Keyboard::Key key) {
    // Focus is tested before the hook, so a test's keyboard also reads as up while focus is away.
    if (!focused) return false;
    return keyboardHook ? keyboardHook(key) : sf::Keyboard::isKeyPressed(key);
}

bool liveKeyHeld(sf::Keyboard::Key key) { return keyboardHeld(key) || gamepadHeld(key); }

bool keyHeld(sf::Keyboard::Key key) { return liveKeyHeld(key); }

bool liveInputFocused() { return focused; }

bool inputFocused() { return focused; }

MouseState mouseState() {
    // A default MouseState says the pointer is outside and no button is held.
    if (!focused) return MouseState();
    if (mouseHook) return mouseHook();
    return mouseReader ? mouseReader() : MouseState();
}

void setMouseReader(MouseState (*read)()) { mouseReader = read; }

namespace {
int escapePresses = 0;  // noted by the window's events, not yet taken
}  // namespace

void noteEscapePress() { ++escapePresses; }

bool takeEscapePress() {
    // Emptying the count merges what has gathered: three presses noted between two calls give true
    // once, then false.
    const bool any = escapePresses > 0;
    escapePresses = 0;
    return any;
}
void setInputFocused(bool on) { focused = on; }

void fatalError(const std::string& text) {
    // One line on standard error, as every message of the program's own.
    std::string line = text;
    // Only the copy loses its line breaks; the message box still gets the text as it was passed.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "quorvelle: %s\n", line.c_str());
    // Flushed now because the box that may follow is modal and holds the program until it is
    // closed.
    std::fflush(stderr);
    // A hook is called even where there is no display, so this path can be tested without one.
    if (messageBoxHook) {
        messageBoxHook(text, kFatalCaption);
    } else if (displayAvailable()) {
        showMessageBox(text, kFatalCaption);  // with no display the line above is all there is
    }
    releaseSounds();  // the audio device is closed as on a normal quit
    // std::exit destroys static objects but not the local ones of the functions still running, so
    // their destructors cannot be counted on here.
    std::exit(1);
}

void setClockForTesting(std::int32_t (*now)()) {
    clockHook = now;
}
void setKeyboardForTesting(bool (*held)(sf::Keyboard::Key)) { keyboardHook = held; }
void setGamepadForTesting(GamepadState (*read)(unsigned)) { gamepadHook = read; }
void setMouseForTesting(MouseState (*read)()) { mouseHook = read; }
void setMessageBoxForTesting(void (*show)(const std::string&, const std::string&)) { messageBoxHook = show; }
