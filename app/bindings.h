// What the player does, and which keys and pad buttons do it. The game asks
// whether an action is held, never whether a key is; the keys and the pad
// button behind each action come from the settings file (or are today's).
// A pad's D-pad and left stick always stand for the four directions.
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

// A pad's button by SFML's number (0 to 31), or none.
inline constexpr int kNoPadButton = -1;
inline constexpr int kPadButtonCount = 32;

// Keys and a pad button for every action, indexed by the action.
struct KeyBindings {
    KeyList keys[kActionCount];
    int pad[kActionCount] = {kNoPadButton, kNoPadButton, kNoPadButton, kNoPadButton, kNoPadButton,
                             kNoPadButton, kNoPadButton, kNoPadButton, kNoPadButton, kNoPadButton,
                             kNoPadButton, kNoPadButton, kNoPadButton};
    static_assert(kActionCount == 13, "one pad button for every action");
    const KeyList& of(Action action) const { return keys[static_cast<int>(action)]; }
    KeyList& of(Action action) { return keys[static_cast<int>(action)]; }
    int padOf(Action action) const { return pad[static_cast<int>(action)]; }
    int& padOf(Action action) { return pad[static_cast<int>(action)]; }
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
// keys of app/controls.h (P, F11, = and keypad +, - and keypad -); and the
// pad's buttons: south for the action, the fourth (Y) for the sound, Start
// for the pause, the centre Back/Select for the options.
const KeyBindings& defaultBindings();

// A pad button's name in the settings file ("a", "select", "button12"), and
// as the keys menu shows it ("Pad A", "Select", "Pad 12"); "none" and "" for
// no button. The file's names are read in any case; "back" is "select" too,
// and "button0" to "button31" name every button by its number.
std::string padButtonName(int button);
std::string padButtonLabel(int button);
bool padButtonFromName(const std::string& name, int& button);

// The bindings the game plays with (the defaults until a settings file says otherwise).
const KeyBindings& currentBindings();
void setBindings(const KeyBindings& bindings);

// A key of the action is held on the keyboard, or its pad button, or for a
// direction the D-pad or the left stick, right now. (Play reads the actions
// from the frame's input its game holds.)
bool actionHeld(Action action);
bool liveActionHeld(Action action);

// The gamepad control that stands for the action in the bindings in use, as
// the keys menu shows it: its button ("Pad A", "Start"), else "D-pad" for a
// direction, or "" for none.
std::string padControlName(Action action);

// Gives `action` the one key `key` in `bindings`. A key another action held
// is taken from it; an action left with no key at all gets the keys `action`
// had (the two swap). Returns the action the key was taken from, or `action`
// itself when no other action had it.
Action bindOneKey(KeyBindings& bindings, Action action, sf::Keyboard::Key key);
// Gives `action` the pad button `button` in `bindings`. Another action that
// had it takes the button `action` had (the two swap; none for none).
// Returns the action the button was taken from, or `action` itself.
Action bindOnePadButton(KeyBindings& bindings, Action action, int button);

