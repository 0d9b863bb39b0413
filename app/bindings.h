// What the player does, and which keys do it. The game asks whether an action
// is held, never whether a key is; the keys behind each action come from the
// settings file (or are today's keys). Gamepads keep their fixed controls.
#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <string>
#include <vector>

enum class Action {
    Up,
    Down,
    Left,
    Right,
    Act,       // "action": read a sign, break a door, turn a page
    Sound,     // sound on or off
    Continue,  // on the title screen: go on with the saved run
    Pause,
    Fullscreen,
    ScaleUp,
    ScaleDown,
    Options,  // on the title screen: the options menu
    Packs,    // on the title screen: the level packs
};
inline constexpr int kActionCount = 13;

using KeyList = std::vector<sf::Keyboard::Key>;

// Keys for every action, indexed by the action.
struct KeyBindings {
    KeyList keys[kActionCount];
    const KeyList& of(Action action) const { return keys[static_cast<int>(action)]; }
    KeyList& of(Action action) { return keys[static_cast<int>(action)]; }
};

// The name of an action in the settings file ("up", "action", "scale_up", ...).
const char* actionName(Action action);
// The action as the menus show it: "Scale up".
const char* actionLabel(Action action);
// False when `name` (any case) names no action.
bool actionFromName(const std::string& name, Action& action);

// The one table of key names, both ways: letters, digits, arrows, Space,
// Enter, F1 to F15, ... ("" for a key without a name).
const char* keyName(sf::Keyboard::Key key);
// False when `name` (any case) names no key.
bool keyFromName(const std::string& name, sf::Keyboard::Key& key);
// Every key that has a name, in the table's order.
std::vector<sf::Keyboard::Key> namedKeys();
// "Left, A": the names of `keys` separated by a comma and a space.
std::string keyListText(const KeyList& keys);

// Today's keys: the arrows, Space, S, C, and the pause, fullscreen and scale
// keys of app/controls.h (P, F11, = and keypad +, - and keypad -).
const KeyBindings& defaultBindings();

// The bindings the game plays with (the defaults until a settings file says otherwise).
const KeyBindings& currentBindings();
void setBindings(const KeyBindings& bindings);

// A key of the action is held on the keyboard, or the gamepad control that
// stands for it (D-pad and left stick for the directions, the south button
// for the action, the north button for the sound, Start for the pause) is held,
// right now. (Play reads the actions from the frame's input its game holds.)
bool actionHeld(Action action);
bool liveActionHeld(Action action);

// The gamepad control that stands for the action, as the keys menu shows it
// ("D-pad", "Start"), or "" for none.
const char* padControlName(Action action);

// Gives `action` the one key `key` in `bindings`. A key another action held
// is taken from it; an action left with no key at all gets the keys `action`
// had (the two swap). Returns the action the key was taken from, or `action`
// itself when no other action had it.
Action bindOneKey(KeyBindings& bindings, Action action, sf::Keyboard::Key key);

