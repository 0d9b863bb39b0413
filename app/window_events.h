// The window's events, taken once a frame: quitting, the input focus, and
// the keys of the window commands, kept for the commands to carry out.
#pragma once

#include "app/controls.h"

#include <SFML/Window/Window.hpp>
#include <cstddef>
#include <vector>
#include <cstdint>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

// Takes pending events up to the first close or Escape press and says
// whether one came; events after it stay queued. Taking events is also what
// refreshes SFML's gamepad state, so a pad plugged in mid-game works at once.
// Focus events set the input focus (setInputFocused); presses of the window
// commands' keys are kept for runWindowCommands. While the game shows one of
// its menus (`escapeQuits` false) Escape is the menu's "back": its press is
// noted for the menus (noteEscapePress) and quits nothing.
// With `closeQuits` false the close button quits nothing either: the screen
// that asked reads the event (the editor asks before it leaves).
bool drainEvents(sf::Window& window, bool escapeQuits = true, bool closeQuits = true);

// How many events drainEvents took last (a still screen draws after any).
std::size_t eventsTakenLast();
// Whether the events drainEvents took last held a press of any key (Escape
// aside), gamepad button or mouse button.
bool anyPressTaken();

// The window commands pressed in the events drainEvents took last, in order.
struct PressedCommands {
    static constexpr std::size_t kMax = 8;
    Command commands[kMax];
    std::size_t count = 0;
};

// Hands over the commands pressed, and forgets them.
PressedCommands takePressedCommands();

// Every event drainEvents took since they were last handed over, in order:
// the screen that reads the window's own events (the editor) gets them all.
std::vector<sf::Event> takeEvents();

// The presses the window's events held since they were last taken: keys,
// the left mouse button, pad buttons. The frame's sampler takes them, so
// that a press let go again before the frame is still seen.
struct TakenPresses {
    bool keys[sf::Keyboard::KeyCount] = {};
    bool mouseLeft = false;
    std::uint32_t padButtons = 0;  // bit b: button b of any pad
    bool any() const;
};
// Notes a press event (key, mouse button, pad button; others are ignored).
// drainEvents notes every press it takes; tests may note their own.
void notePressEvent(const sf::Event& event);
TakenPresses takePresses();
