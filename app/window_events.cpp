#include "app/window_events.h"

#include "app/platform.h"

#include <SFML/Window/Event.hpp>

namespace {

PressedCommands pressed;

}  // namespace

bool drainEvents(sf::Window& window, bool escapeQuits) {
    pressed.count = 0;
    sf::Event event;
    while (window.pollEvent(event)) {
        switch (event.type) {
            case sf::Event::Closed:
                return true;
            case sf::Event::KeyPressed: {
                if (event.key.code == sf::Keyboard::Escape) {
                    if (escapeQuits) return true;
                    noteEscapePress();  // the menu's "back"
                    break;
                }
                Command command;
                if (commandForKey(event.key.code, event.key.alt, command) && pressed.count < PressedCommands::kMax) {
                    pressed.commands[pressed.count++] = command;
                }
                break;
            }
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

PressedCommands takePressedCommands() {
    const PressedCommands taken = pressed;
    pressed.count = 0;
    return taken;
}
