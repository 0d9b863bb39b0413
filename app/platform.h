// The three things the game asks of the system, each behind one function so
// that tests can stand in for the clock, the keyboard (and gamepads) and the
// message box.
#pragma once

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <string>

// Whether a key is held down right now, on the keyboard or on any connected
// gamepad: the D-pad and the left stick hold the arrow keys, the south face
// button Space, the fourth button S and Start the pause key. So the game
// reads a pad exactly as it reads the keys. While the game's window lacks the
// input focus every key and pad control reads as up.
bool keyHeld(sf::Keyboard::Key key);
// The two halves of keyHeld: the keyboard alone, and the gamepads alone.
bool keyboardHeld(sf::Keyboard::Key key);
bool gamepadHeld(sf::Keyboard::Key key);
// A button of any connected gamepad, by SFML's number (the menus' "back" is
// the east button, which stands for no key).
bool gamepadButtonHeld(unsigned button);

// Whether the game's window has the input focus. On X11 the real-time key
// state is the whole keyboard's, so keys typed into another program would
// otherwise act on the game. The window counts as focused when it opens;
// its focus events (taken with the window's other events) move this.
bool inputFocused();
void setInputFocused(bool focused);

// One gamepad as the game sees it: its buttons and its axes, -100 to 100 in
// SFML's numbering (y and the D-pad's y grow downwards).
struct GamepadState {
    bool connected = false;
    bool buttons[sf::Joystick::ButtonCount] = {};
    float axes[sf::Joystick::AxisCount] = {};
};

inline constexpr unsigned kPadActionButton = 0;  // south face button (A, cross): Space
inline constexpr unsigned kPadSoundButton = 3;   // Y on an Xbox-style pad: S
inline constexpr unsigned kPadPauseButton = 7;   // Start on an Xbox-style pad: the pause key
inline constexpr unsigned kPadBackButton = 1;    // east face button (B, circle): back, in the menus
inline constexpr unsigned kPadSelectButton = 6;  // the centre Back/Select button: the options, on the title
inline constexpr float kPadDeadZone = 50;        // a stick must lean further than this

// The real clock in milliseconds since the program started (a test's clock
// when one is set): what a run's game clock (app/game_clock.h) is read from.
std::int32_t realClockNow();
// The readings as they are right now: the focus and a key. (A run reads the
// frame's input as it is handed down, never these.)
bool liveInputFocused();
bool liveKeyHeld(sf::Keyboard::Key key);

// The mouse over the game's picture, in the picture's own pixels (0 to 639,
// 0 to 479) whatever the window's scale. `inside` is false when the pointer
// is off the picture or the window lacks the input focus; then no button
// reads as held either.
struct MouseState {
    bool inside = false;
    int x = 0;
    int y = 0;
    bool leftHeld = false;
};
MouseState mouseState();
// The window installs its own reading of the mouse as it opens; until then
// (and in tools without a window) the mouse is nowhere.
void setMouseReader(MouseState (*read)());

// Escape presses that did not quit, because a menu of the game showed: the
// window's events note them (in event order, so that a menu that closes and
// the Escape that quits are never mixed up) and the menus take them, each
// once, as their "back".
void noteEscapePress();
bool takeEscapePress();

// Writes "quorvelle: TEXT" to standard error as one line, shows `text` in a
// modal box captioned "Division by Zero!! Oh noez", closes the audio device
// and ends the process with status 1.
[[noreturn]] void fatalError(const std::string& text);

// Test hooks; passing nullptr restores the real behaviour.
void setClockForTesting(std::int32_t (*now)());
void setKeyboardForTesting(bool (*held)(sf::Keyboard::Key));
// `read(j)` stands in for joystick j, 0 to sf::Joystick::Count - 1.
void setGamepadForTesting(GamepadState (*read)(unsigned joystick));
void setMouseForTesting(MouseState (*read)());
void setMessageBoxForTesting(void (*show)(const std::string& text, const std::string& caption));

// The caption of every fatal error box.
inline constexpr const char* kFatalCaption = "Division by Zero!! Oh noez";
