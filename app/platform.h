// The three things the game asks of the system, each behind one function so
// that tests can stand in for the clock, the keyboard and the message box.
#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <string>

// Milliseconds of real time since the program started (steady clock).
std::int32_t clockNow();

// Whether a key is held down right now.
bool keyHeld(sf::Keyboard::Key key);

// Shows `text` in a modal box captioned "Division by Zero!! Oh noez", writes it
// to standard error and ends the process with status 1.
[[noreturn]] void fatalError(const std::string& text);

// Test hooks; passing nullptr restores the real behaviour.
void setClockForTesting(std::int32_t (*now)());
void setKeyboardForTesting(bool (*held)(sf::Keyboard::Key));
void setMessageBoxForTesting(void (*show)(const std::string& text, const std::string& caption));

// The caption of every fatal error box.
inline constexpr const char* kFatalCaption = "Division by Zero!! Oh noez";
