// The keys of the game's commands beside play: pause, fullscreen and the
// window's scale. This table gives their default keys; the player may bind
// others in the settings file (app/bindings.h), all but the Alt chords,
// which always stand.
#pragma once

#include <SFML/Window/Keyboard.hpp>

enum class Command {
    Pause,       // in play: pause and resume (read as a held key, like Space)
    Fullscreen,  // switch between the window and fullscreen
    ScaleUp,     // one whole scale larger, as far as the desktop allows
    ScaleDown,   // one whole scale smaller, down to the picture's own size
};

struct CommandKey {
    Command command;
    sf::Keyboard::Key key;
    bool withAlt;  // acts only while an Alt key is held
};

inline constexpr CommandKey kCommandKeys[] = {
    {Command::Pause, sf::Keyboard::P, false},
    {Command::Fullscreen, sf::Keyboard::F11, false},
    {Command::Fullscreen, sf::Keyboard::Return, true},  // Alt+Enter
    {Command::ScaleUp, sf::Keyboard::Equal, false},     // the = and + key
    {Command::ScaleUp, sf::Keyboard::Add, false},       // keypad +
    {Command::ScaleDown, sf::Keyboard::Hyphen, false},  // the - key
    {Command::ScaleDown, sf::Keyboard::Subtract, false},
};

// The first key of a command in the table.
constexpr sf::Keyboard::Key firstKeyOf(Command command) {
    for (const CommandKey& k : kCommandKeys) {
        if (k.command == command) return k.key;
    }
    return sf::Keyboard::Unknown;
}

// The key that pauses play; the gamepad's Start button stands for it.
inline constexpr sf::Keyboard::Key kPauseKey = firstKeyOf(Command::Pause);

// The command a key press gives (with Alt held or not), or false for none:
// an Alt chord of the table, else a key bound to the command.
bool commandForKey(sf::Keyboard::Key key, bool alt, Command& command);
