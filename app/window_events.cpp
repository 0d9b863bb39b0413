#include "app/window_events.h"

#include "app/platform.h"

#include <SFML/Window/Event.hpp>

namespace {

PressedCommands pressed;
std::size_t taken = 0;
bool anyPress = false;

}  // namespace

bool drainEvents(sf::Window& window, bool escapeQuits) {
    pressed.count = 0;
    taken = 0;
    anyPress = false;
    sf::Event event;
    while (window.pollEvent(event)) {
        ++taken;
        switch (event.type) {
            case sf::Event::Closed:
                return true;
            case sf::Event::KeyPressed: {
                if (event.key.code == sf::Keyboard::Escape) {
                    if (escapeQuits) return true;
                    noteEscapePress();  // the menu's "back"
                    break;
                }
                anyPress = true;
                Command command;
                if (commandForKey(event.key.code, event.key.alt, command) && pressed.count < PressedCommands::kMax) {
                    pressed.commands[pressed.count++] = command;
                }
                break;
            }
            case sf::Event::JoystickButtonPressed:
            case sf::Event::MouseButtonPressed:
                anyPress = true;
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
