// The three things the game asks of the system, each behind one function so
// that tests can stand in for the clock, the keyboard (and gamepads) and the
// message box.
#pragma once

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <string>

// Milliseconds of real time since the program started (steady clock).
std::int32_t clockNow();

// Whether a key is held down right now, on the keyboard or on any connected
// gamepad: the D-pad and the left stick hold the arrow keys, the south face
// button Space and the fourth button S. So the game reads a pad exactly as it
// reads the keys.
bool keyHeld(sf::Keyboard::Key key);

// One gamepad as the game sees it: its buttons and its axes, -100 to 100 in
// SFML's numbering (y and the D-pad's y grow downwards).
struct GamepadState {
    bool connected = false;
    bool buttons[sf::Joystick::ButtonCount] = {};
    float axes[sf::Joystick::AxisCount] = {};
};

inline constexpr unsigned kPadActionButton = 0;  // south face button (A, cross): Space
inline constexpr unsigned kPadSoundButton = 3;   // Y on an Xbox-style pad: S
inline constexpr float kPadDeadZone = 50;        // a stick must lean further than this

// Shows `text` in a modal box captioned "Division by Zero!! Oh noez", writes it
// to standard error and ends the process with status 1.
[[noreturn]] void fatalError(const std::string& text);

// Test hooks; passing nullptr restores the real behaviour.
void setClockForTesting(std::int32_t (*now)());
void setKeyboardForTesting(bool (*held)(sf::Keyboard::Key));
// `read(j)` stands in for joystick j, 0 to sf::Joystick::Count - 1.
void setGamepadForTesting(GamepadState (*read)(unsigned joystick));
void setMessageBoxForTesting(void (*show)(const std::string& text, const std::string& caption));

// The caption of every fatal error box.
inline constexpr const char* kFatalCaption = "Division by Zero!! Oh noez";
