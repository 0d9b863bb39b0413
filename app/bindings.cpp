/*
 * Keeps the keys and pad buttons behind each action, and answers from them what is held and which
 * command a key gives. Constant tables tie actions, buttons and keys to their names; the defaults
 * are assembled from the action table and the command keys. One set of bindings is in use for the
 * whole process: setBindings replaces it, and the held, command and pad-name queries read it
 * afresh on each call. The two bindOne functions edit whichever set they are handed, so their
 * result takes effect only once that set is in use.
 */
#include "app/bindings.h"

#include "app/controls.h"
#include "app/input_frame.h"
#include "app/ini_file.h"
#include "app/platform.h"

#include <iterator>

namespace {

using Key = sf::Keyboard::Key;

struct NamedAction {
    Action action;
    const char* name;
    const char* label;  // as the menus show it
    KeyList keys;     // today's keys
    int padButton;    // today's pad button, or kNoPadButton
    Key padArrow;     // the arrow the D-pad and stick hold for it, or Unknown
};

// Rows must stand in the order of the Action enum, because actionName, actionLabel, padControlName
// and liveActionHeld index this table by the action's number. A row out of place would give an
// action another's name and pad arrow.
const NamedAction kActions[kActionCount] = {
    {Action::Up, "up", "Up", {Key::Up}, kNoPadButton, Key::Up},
    {Action::Down, "down", "Down", {Key::Down}, kNoPadButton, Key::Down},
    {Action::Left, "left", "Left", {Key::Left}, kNoPadButton, Key::Left},
    {Action::Right, "right", "Right", {Key::Right}, kNoPadButton, Key::Right},
    {Action::Act, "action", "Action", {Key::Space}, kPadActionButton, Key::Unknown},
    {Action::Sound, "sound", "Sound", {Key::S}, kPadSoundButton, Key::Unknown},
    {Action::Continue, "continue", "Continue", {Key::C}, kNoPadButton, Key::Unknown},
    // The commands' keys come from their table.
    {Action::Pause, "pause", "Pause", {}, kPadPauseButton, Key::Unknown},
    {Action::Fullscreen, "fullscreen", "Fullscreen", {}, kNoPadButton, Key::Unknown},
    {Action::ScaleUp, "scale_up", "Scale up", {}, kNoPadButton, Key::Unknown},
    {Action::ScaleDown, "scale_down", "Scale down", {}, kNoPadButton, Key::Unknown},
    {Action::Options, "options", "Options", {Key::O}, kPadSelectButton, Key::Unknown},
    {Action::Packs, "packs", "Packs", {Key::L}, kNoPadButton, Key::Unknown},
};

// The buttons of the common (XInput) layout by SFML's number: the name in
// the settings file and as the keys menu shows it. Higher numbers are
// "buttonN" and "Pad N".
struct NamedPadButton {
    const char* name;
    const char* label;
};
// The position in this table is the button number, so rows cannot be reordered or left out: "a" is
// 0, "select" is 6 and "right_stick" is 10. Buttons from 11 up get numbered names.
const NamedPadButton kPadButtonNames[] = {
    {"a", "Pad A"},  {"b", "Pad B"},           {"x", "Pad X"},       {"y", "Pad Y"},
    {"lb", "Pad LB"}, {"rb", "Pad RB"},         {"select", "Select"}, {"start", "Start"},
    {"guide", "Guide"}, {"left_stick", "Pad LS"}, {"right_stick", "Pad RS"},
};
constexpr int kNamedPadButtons = static_cast<int>(std::size(kPadButtonNames));

// The action of each command beside play.
struct CommandAction {
    Command command;
    Action action;
};
// Read in both directions: makeDefaults goes from command to action to hand out the default keys,
// and commandForKey goes from an action's bound keys back to the command.
constexpr CommandAction kCommandActions[] = {
    {Command::Pause, Action::Pause},
    {Command::Fullscreen, Action::Fullscreen},
    {Command::ScaleUp, Action::ScaleUp},
    {Command::ScaleDown, Action::ScaleDown},
};

struct NamedKey {
    Key key;
    const char* name;
};

// Escape has no name here: it always quits and cannot be bound.
const NamedKey kKeyNames[] = {
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"}, {Key::G, "G"},
    {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"}, {Key::M, "M"}, {Key::N, "N"},
    {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"}, {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"},
    {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"}, {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::Num0, "0"}, {Key::Num1, "1"}, {Key::Num2, "2"}, {Key::Num3, "3"}, {Key::Num4, "4"},
    {Key::Num5, "5"}, {Key::Num6, "6"}, {Key::Num7, "7"}, {Key::Num8, "8"}, {Key::Num9, "9"},
    {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"}, {Key::Down, "Down"},
    {Key::Space, "Space"}, {Key::Enter, "Enter"}, {Key::Backspace, "Backspace"}, {Key::Tab, "Tab"},
    {Key::Insert, "Insert"}, {Key::Delete, "Delete"}, {Key::Home, "Home"}, {Key::End, "End"},
    {Key::PageUp, "PageUp"}, {Key::PageDown, "PageDown"}, {Key::Pause, "Pause"}, {Key::Menu, "Menu"},
    {Key::LShift, "LeftShift"}, {Key::RShift, "RightShift"}, {Key::LControl, "LeftCtrl"},
    {Key::RControl, "RightCtrl"}, {Key::LAlt, "LeftAlt"}, {Key::RAlt, "RightAlt"},
    {Key::LSystem, "LeftSuper"}, {Key::RSystem, "RightSuper"},
    {Key::Comma, "Comma"}, {Key::Period, "Period"}, {Key::Semicolon, "Semicolon"}, {Key::Quote, "Quote"},
    {Key::Slash, "Slash"}, {Key::Backslash, "Backslash"}, {Key::Tilde, "Grave"}, {Key::Equal, "Equals"},
    {Key::Hyphen, "Minus"}, {Key::LBracket, "LeftBracket"}, {Key::RBracket, "RightBracket"},
    {Key::Numpad0, "Numpad0"}, {Key::Numpad1, "Numpad1"}, {Key::Numpad2, "Numpad2"}, {Key::Numpad3, "Numpad3"},
    {Key::Numpad4, "Numpad4"}, {Key::Numpad5, "Numpad5"}, {Key::Numpad6, "Numpad6"}, {Key::Numpad7, "Numpad7"},
    {Key::Numpad8, "Numpad8"}, {Key::Numpad9, "Numpad9"}, {Key::Add, "NumpadPlus"},
    {Key::Subtract, "NumpadMinus"}, {Key::Multiply, "NumpadMultiply"}, {Key::Divide, "NumpadDivide"},
    {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"}, {Key::F6, "F6"},
    {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"},
    {Key::F13, "F13"}, {Key::F14, "F14"}, {Key::F15, "F15"},
};

// Command keys are appended in their table's order after any keys in the action's own row. ScaleUp
// starts empty and ends with Equal, then Add; Fullscreen gets F11 alone, as its Return entry needs
// Alt.
KeyBindings makeDefaults() {
    KeyBindings bindings;
    for (const NamedAction& a : kActions) {
        bindings.of(a.action) = a.keys;
        bindings.padOf(a.action) = a.padButton;
    }
    for (const CommandKey& k : kCommandKeys) {
        if (k.withAlt) continue;  // the Alt chords are not bindings
        for (const CommandAction& c : kCommandActions) {
            if (c.command == k.command) bindings.of(c.action).push_back(k.key);
        }
    }
    return bindings;
}

// Built from the defaults on the first call. setBindings assigns into this same object, so a
// reference obtained from currentBindings shows the new bindings afterwards.
KeyBindings& bindingsInUse() {
    static KeyBindings bindings = makeDefaults();
    return bindings;
}

}  // namespace

const char* actionName(Action action) { return kActions[static_cast<int>(action)].name; }

const char* actionLabel(Action action) { return kActions[static_cast<int>(action)].label; }

std::string padButtonName(int button) {
    // Any number outside 0 to 31, kNoPadButton included, reads as no button, which also guards the
    // table index below.
    if (button < 0 || button >= kPadButtonCount) return "none";
    if (button < kNamedPadButtons) return kPadButtonNames[button].name;
    return "button" + std::to_string(button);
}

std::string padButtonLabel(int button) {
    if (button < 0 || button >= kPadButtonCount) return "";
    if (button < kNamedPadButtons) return kPadButtonNames[button].label;
    return "Pad " + std::to_string(button);
}

bool padButtonFromName(const std::string& name, int& button) {
    const std::string lower = lowerCase(name);
    if (lower == "none") {
        button = kNoPadButton;
        return true;
    }
    if (lower == "back") {
        button = static_cast<int>(kPadSelectButton);
        return true;
    }
    for (int b = 0; b < kNamedPadButtons; ++b) {
        if (lower == kPadButtonNames[b].name) {
            button = b;
            return true;
        }
    }
    // "button7": a number as written, no sign, no leading zero but for 0 itself.
    const std::string prefix = "button";
    if (lower.rfind(prefix, 0) != 0) return false;
    const std::string digits = lower.substr(prefix.size());
    // Two digits at most keep the number under 100, so it cannot overflow. "button0" and
    // "button12" pass, "button07" is refused here, and "button32" fails the range check below.
    // `button` is written only on success.
    if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return false;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    if (number >= kPadButtonCount) return false;
    button = number;
    return true;
}

std::string padControlName(Action action) {
    const int button = bindingsInUse().padOf(action);
    // A bound button takes precedence over the "D-pad" text, even for a direction, whose D-pad
    // still works beside it.
    if (button != kNoPadButton) return padButtonLabel(button);
    return kActions[static_cast<int>(action)].padArrow != Key::Unknown ? "D-pad" : "";
}

Action bindOnePadButton(KeyBindings& bindings, Action action, int button) {
    Action from = action;
    for (int a = 0; a < kActionCount; ++a) {
        if (a != static_cast<int>(action) && bindings.pad[a] == button) from = static_cast<Action>(a);
    }
    // This must come before the next assignment, which overwrites the button being handed over. If
    // the action has button 0 and takes button 3 from another, that other ends with 0.
    if (from != action) bindings.padOf(from) = bindings.padOf(action);
    bindings.padOf(action) = button;
    return from;
}

Action bindOneKey(KeyBindings& bindings, Action action, Key key) {
    Action from = action;
    for (int a = 0; a < kActionCount; ++a) {
        const Action other = static_cast<Action>(a);
        if (other == action) continue;
        KeyList& keys = bindings.of(other);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != key) continue;
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
            from = other;
            break;
        }
    }
    // The old keys are handed over only when the other action has none left. With the defaults,
    // giving Act the O key leaves Options empty, so Options gets Space. Giving Act the Equal key
    // leaves ScaleUp its Add key, so Space ends up unbound. This has to run before the action's
    // own list is replaced.
    if (from != action && bindings.of(from).empty()) bindings.of(from) = bindings.of(action);
    bindings.of(action) = KeyList{key};
    return from;
}

bool actionFromName(const std::string& name, Action& action) {
    // Only the given name is lowered, so the names in the action table must themselves be lower
    // case to be found.
    const std::string lower = lowerCase(name);
    for (const NamedAction& a : kActions) {
        if (lower == a.name) {
            action = a.action;
            return true;
        }
    }
    return false;
}

const char* keyName(Key key) {
    for (const NamedKey& k : kKeyNames) {
        if (k.key == key) return k.name;
    }
    return "";
}

bool keyFromName(const std::string& name, Key& key) {
    const std::string lower = lowerCase(name);
    for (const NamedKey& k : kKeyNames) {
        // Key names are stored in mixed case for display, so both sides are lowered: "pageup"
        // finds "PageUp".
        if (lower == lowerCase(k.name)) {
            key = k.key;
            return true;
        }
    }
    return false;
}

std::vector<Key> namedKeys() {
    std::vector<Key> keys;
    for (const NamedKey& k : kKeyNames) keys.push_back(k.key);
    return keys;
}

std::string keyListText(const KeyList& keys) {
    std::string text;
    for (Key key : keys) {
        if (!text.empty()) text += ", ";
        text += keyName(key);
    }
    return text;
}

// A separate object from the bindings in use, so setBindings cannot alter the defaults.
const KeyBindings& defaultBindings() {
    static const KeyBindings defaults = makeDefaults();
    return defaults;
}

const KeyBindings& currentBindings() { return bindingsInUse(); }

void setBindings(const KeyBindings& bindings) { bindingsInUse() = bindings; }

bool actionHeld(Action action) { return liveActionHeld(action); }

bool liveActionHeld(Action action) {
    for (Key key : bindingsInUse().of(action)) {
        if (keyboardHeld(key)) return true;
    }
    const NamedAction& named = kActions[static_cast<int>(action)];
    if (named.padArrow != Key::Unknown && gamepadHeld(named.padArrow)) return true;
    const int button = bindingsInUse().padOf(action);
    // The check for no button must come first: -1 cast to unsigned would become a huge button
    // number.
    return button != kNoPadButton && gamepadButtonHeld(static_cast<unsigned>(button));
}

bool commandForKey(Key key, bool alt, Command& command) {
    // Alt chords are tried first and win over a binding of the same key. If Return is bound to
    // ScaleUp, Alt+Return still gives Fullscreen and Return alone gives ScaleUp. The second loop
    // ignores Alt, so Alt+P pauses just as P does by default.
    for (const CommandKey& k : kCommandKeys) {
        if (k.withAlt && alt && k.key == key) {
            command = k.command;
            return true;
        }
    }
    for (const CommandAction& c : kCommandActions) {
        // Reads the bindings in use, so a rebound command answers to its new key at once. If two
        // commands share a key, the earlier row of kCommandActions wins.
        for (Key bound : bindingsInUse().of(c.action)) {
            if (bound == key) {
                command = c.command;
                return true;
            }
        }
    }
    return false;
}
