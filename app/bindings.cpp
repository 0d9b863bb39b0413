#include "app/bindings.h"

#include "app/controls.h"
#include "app/input_frame.h"
#include "app/ini_file.h"
#include "app/platform.h"

namespace {

using Key = sf::Keyboard::Key;

struct NamedAction {
    Action action;
    const char* name;
    const char* label;  // as the menus show it
    KeyList keys;     // today's keys
    Key padStandIn;   // what the gamepad's control for it reports, or Unknown
};

const NamedAction kActions[kActionCount] = {
    {Action::Up, "up", "Up", {Key::Up}, Key::Up},
    {Action::Down, "down", "Down", {Key::Down}, Key::Down},
    {Action::Left, "left", "Left", {Key::Left}, Key::Left},
    {Action::Right, "right", "Right", {Key::Right}, Key::Right},
    {Action::Act, "action", "Action", {Key::Space}, Key::Space},
    {Action::Sound, "sound", "Sound", {Key::S}, Key::S},
    {Action::Continue, "continue", "Continue", {Key::C}, Key::Unknown},
    {Action::Pause, "pause", "Pause", {}, kPauseKey},  // the commands' keys come from their table
    {Action::Fullscreen, "fullscreen", "Fullscreen", {}, Key::Unknown},
    {Action::ScaleUp, "scale_up", "Scale up", {}, Key::Unknown},
    {Action::ScaleDown, "scale_down", "Scale down", {}, Key::Unknown},
    {Action::Options, "options", "Options", {Key::O}, Key::Unknown},
    {Action::Packs, "packs", "Packs", {Key::L}, Key::Unknown},
};

// The action of each command beside play.
struct CommandAction {
    Command command;
    Action action;
};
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

KeyBindings makeDefaults() {
    KeyBindings bindings;
    for (const NamedAction& a : kActions) bindings.of(a.action) = a.keys;
    for (const CommandKey& k : kCommandKeys) {
        if (k.withAlt) continue;  // the Alt chords are not bindings
        for (const CommandAction& c : kCommandActions) {
            if (c.command == k.command) bindings.of(c.action).push_back(k.key);
        }
    }
    return bindings;
}

KeyBindings& bindingsInUse() {
    static KeyBindings bindings = makeDefaults();
    return bindings;
}

}  // namespace

const char* actionName(Action action) { return kActions[static_cast<int>(action)].name; }

const char* actionLabel(Action action) { return kActions[static_cast<int>(action)].label; }

const char* padControlName(Action action) {
    switch (kActions[static_cast<int>(action)].padStandIn) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right: return "D-pad";
        case Key::Space: return "Pad A";
        case Key::S: return "Pad Y";
        case kPauseKey: return "Start";
        default: return "";
    }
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
    if (from != action && bindings.of(from).empty()) bindings.of(from) = bindings.of(action);
    bindings.of(action) = KeyList{key};
    return from;
}

bool actionFromName(const std::string& name, Action& action) {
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
    const Key padStandIn = kActions[static_cast<int>(action)].padStandIn;
    return padStandIn != Key::Unknown && gamepadHeld(padStandIn);
}

bool commandForKey(Key key, bool alt, Command& command) {
    for (const CommandKey& k : kCommandKeys) {
        if (k.withAlt && alt && k.key == key) {
            command = k.command;
            return true;
        }
    }
    for (const CommandAction& c : kCommandActions) {
        for (Key bound : bindingsInUse().of(c.action)) {
            if (bound == key) {
                command = c.command;
                return true;
            }
        }
    }
    return false;
}
