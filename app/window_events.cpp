/*
 * Empties a window's event queue and sorts what it finds into state shared by the functions here.
 * Each drainEvents call starts the command list, the event count and the any-press flag afresh,
 * while the kept events and noted presses pile up over calls until takeEvents or takePresses hands
 * them over. Commands must therefore be taken before the next drain, or they are lost.
 */
#include "app/window_events.h"

#include "app/platform.h"

#include <SFML/Window/Event.hpp>

namespace {

PressedCommands pressed;
std::size_t taken = 0;
bool anyPress = false;
TakenPresses presses;
std::vector<sf::Event> events;
constexpr std::size_t kMostEventsKept = 4096;  // a screen that never takes them keeps no more

}  // namespace

bool drainEvents(sf::Window& window, bool escapeQuits, bool closeQuits) {
    pressed.count = 0;
    taken = 0;
    anyPress = false;
    sf::Event event;
    while (window.pollEvent(event)) {
        ++taken;
        // Once the store is full the newest events are dropped from it, but they are still counted
        // and acted on below.
        if (events.size() < kMostEventsKept) events.push_back(event);
        switch (event.type) {
            case sf::Event::Closed:
                if (closeQuits) return true;
                break;
            case sf::Event::KeyPressed: {
                // Escape leaves before notePressEvent, so it sets neither anyPress nor a key in
                // `presses`.
                if (event.key.code == sf::Keyboard::Escape) {
                    if (escapeQuits) return true;
                    noteEscapePress();  // the menu's "back"
                    break;
                }
                anyPress = true;
                notePressEvent(event);
                Command command;
                // Command presses beyond the eighth in one drain are dropped; the key is still
                // noted as a press.
                if (commandForKey(event.key.code, event.key.alt, command) && pressed.count < PressedCommands::kMax) {
                    pressed.commands[pressed.count++] = command;
                }
                break;
            }
            case sf::Event::JoystickButtonPressed:
            case sf::Event::MouseButtonPressed:
                anyPress = true;
                notePressEvent(event);
                break;
            case sf::Event::LostFocus:
                setInputFocused(false);
                break;
            case sf::Event::GainedFocus:
                setInputFocused(true);
                break;
            default:
                break;
        }
    }
    return false;
}

std::size_t eventsTakenLast() { return taken; }
bool anyPressTaken() { return anyPress; }

PressedCommands takePressedCommands() {
    const PressedCommands taken = pressed;
    pressed.count = 0;
    return taken;
}

bool TakenPresses::any() const {
    if (mouseLeft || padButtons) return true;
    for (bool key : keys)
        if (key) return true;
    return false;
}

void notePressEvent(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::KeyPressed:
            // SFML reports a key it does not know as -1, which must not index the array.
            if (event.key.code >= 0 && event.key.code < sf::Keyboard::KeyCount) presses.keys[event.key.code] = true;
            break;
        case sf::Event::MouseButtonPressed:
            if (event.mouseButton.button == sf::Mouse::Left) presses.mouseLeft = true;
            break;
        case sf::Event::JoystickButtonPressed:
            // Shifting a 32-bit value by 32 or more is undefined, so higher buttons are ignored.
            // Button 3 sets the value 8.
            if (event.joystickButton.button < 32) presses.padButtons |= 1u << event.joystickButton.button;
            break;
        default:
            break;
    }
}

std::vector<sf::Event> takeEvents() {
    std::vector<sf::Event> taken;
    // The swap hands over the whole list without copying and leaves `events` empty for the next
    // drain.
    taken.swap(events);
    return taken;
}

TakenPresses takePresses() {
    const TakenPresses taken = presses;
    presses = TakenPresses();
    return taken;
}
