/*
 * Turns the lines of an ini file into Settings, holds the process's one copy and writes changes
 * back. readSettings sends each entry to the reader of its section, which records who holds each
 * key and button; the two fill functions then give defaults to the actions no line has settled.
 * loadSettingsFile adds reading the file and deciding whether it may be written. The store joins
 * both ends: loadUserSettings fills it, and each remember function changes its settings first and
 * then passes the new lines to remember, which saves only after a load.
 */
#include "app/settings.h"

#include "app/assets.h"
#include "app/files.h"
#include "app/numbers.h"
#include "app/text.h"

#include <cstdio>

namespace {

using Key = sf::Keyboard::Key;

// Reports for one file: "quorvelle: PATH: line N: WHAT".
struct Reporter {
    const std::string& path;
    std::vector<std::string>& warnings;
    void at(int line, const std::string& what) const {
        warnings.push_back("quorvelle: " + path + ": line " + std::to_string(line) + ": " + what);
    }
};

// On failure `value` is left as it was. The readers rely on that: a field still holding its
// default keeps it after a bad entry, which is what the warning then says.
bool switchValue(const std::string& text, bool& value) {
    const std::string v = lowerCase(text);
    if (v == "on" || v == "yes" || v == "true" || v == "1") {
        value = true;
        return true;
    }
    if (v == "off" || v == "no" || v == "false" || v == "0") {
        value = false;
        return true;
    }
    return false;
}

const char* onOff(bool on) { return on ? "on" : "off"; }

void readGameEntry(const IniLine& line, Settings& settings, const Reporter& report) {
    const Settings defaults;
    if (line.name == "sound" || line.name == "fullscreen") {
        bool& field = line.name == "sound" ? settings.sound : settings.fullscreen;
        const bool fallback = line.name == "sound" ? defaults.sound : defaults.fullscreen;
        if (!switchValue(line.value, field)) {
            report.at(line.number, "bad value '" + line.value + "' for " + line.name + " (on or off); using " +
                                       onOff(fallback));
        }
    } else if (line.name == "volume" || line.name == "music_volume") {
        int& field = line.name == "volume" ? settings.volume : settings.musicVolume;
        const int fallback = line.name == "volume" ? defaults.volume : defaults.musicVolume;
        if (!wholeNumber(line.value, 0, kFullVolume, field)) {
            // Set back by hand, so the result does not hang on what wholeNumber leaves in `field`
            // when it fails: `volume = 150` gives 100, `music_volume = 150` gives 70.
            field = fallback;
            report.at(line.number, "bad value '" + line.value + "' for " + line.name + " (a whole number from 0 to " +
                                       std::to_string(kFullVolume) + "); using " + std::to_string(fallback));
        }
    } else if (line.name == "escape") {
        const std::string v = lowerCase(line.value);
        if (v == "quit" || v == "pause") {
            settings.escapePauses = v == "pause";
        } else {
            report.at(line.number, "bad value '" + line.value + "' for escape (quit or pause); using quit");
        }
    } else if (line.name == "scale") {
        if (!scaleFromText(line.value, settings.scale)) {
            report.at(line.number, "bad value '" + line.value + "' for scale (a whole number from " +
                                       scaleRangeText() + "); using " +
                                       std::to_string(defaults.scale));
        }
    } else {
        report.at(line.number, "unknown setting '" + line.name + "' (kept, not used)");
    }
}

void readAssistEntry(const IniLine& line, Assists& assists, const Reporter& report) {
    const Assists defaults;
    // Stays null for `speed` and for unknown names, which the later branches sort out. A new
    // on/off assist needs a line here and one in rememberAssists.
    bool Assists::*field = nullptr;
    if (line.name == "show_shuffle") field = &Assists::showShuffle;
    if (line.name == "slide_corners") field = &Assists::slideCorners;
    if (line.name == "wide_pits") field = &Assists::widePits;
    if (line.name == "no_shuffle") field = &Assists::noShuffle;
    if (line.name == "invincible") field = &Assists::invincible;
    if (field) {
        if (!switchValue(line.value, assists.*field)) {
            report.at(line.number, "bad value '" + line.value + "' for " + line.name + " (on or off); using " +
                                       onOff(defaults.*field));
        }
    } else if (line.name == "speed") {
        int speed = 0;
        // The number goes through a local, so a speed that is in range but not allowed never
        // reaches `assists`.
        if (wholeNumber(line.value, 1, 100, speed) && assistSpeedAllowed(speed)) {
            assists.speed = speed;
        } else {
            report.at(line.number, "bad value '" + line.value + "' for speed (100, 75 or 50); using " +
                                       std::to_string(defaults.speed));
        }
    } else {
        report.at(line.number, "unknown setting '" + line.name + "' (kept, not used)");
    }
}

// Which action holds each key, and on which line, as the file is read.
struct KeyOwner {
    bool owned = false;
    Action action = Action::Up;
    int line = 0;
};

void readKeyEntry(const IniLine& line, KeyBindings& bound, bool (&set)[kActionCount], KeyOwner (&owners)[Key::KeyCount],
                  const Reporter& report) {
    Action action;
    if (!actionFromName(line.name, action)) {
        report.at(line.number, "unknown action '" + line.name + "' (kept, not used)");
        return;
    }
    const int a = static_cast<int>(action);
    KeyList keys;
    for (const std::string& name : commaList(line.value)) {
        // `A,,Left` therefore gives two keys without a warning, while an entirely empty value
        // reaches the check for no usable key below.
        if (name.empty()) continue;
        Key key;
        if (!keyFromName(name, key)) {
            const bool escape = lowerCase(name) == "escape" || lowerCase(name) == "esc";
            report.at(line.number, escape ? "Escape always quits and cannot be bound; left out of " + line.name
                                          : "unknown key name '" + name + "' for " + line.name + "; left out");
            continue;
        }
        KeyOwner& owner = owners[key];
        if (owner.owned && owner.action != action) {
            report.at(line.number, std::string("key ") + keyName(key) + " is already bound to " +
                                       actionName(owner.action) + " on line " + std::to_string(owner.line) +
                                       "; it stays there");
            continue;
        }
        if (owner.owned) continue;  // the same key twice for one action
        owner = KeyOwner{true, action, line.number};
        keys.push_back(key);
    }
    // Leaving before `set` is marked is what hands the action to fillDefaults. This line has
    // recorded no owner either, so it does not block its own defaults.
    if (keys.empty()) {
        report.at(line.number, std::string("no usable key for ") + line.name + "; using its default keys");
        return;
    }
    bound.of(action) = keys;
    set[a] = true;
}

// Which action holds each pad button, and on which line.
void readPadEntry(const IniLine& line, KeyBindings& bound, bool (&set)[kActionCount],
                  KeyOwner (&owners)[kPadButtonCount], const Reporter& report) {
    Action action;
    if (!actionFromName(line.name, action)) {
        report.at(line.number, "unknown action '" + line.name + "' (kept, not used)");
        return;
    }
    const int a = static_cast<int>(action);
    int button = kNoPadButton;
    if (!padButtonFromName(line.value, button)) {
        report.at(line.number, "bad pad button '" + line.value + "' for " + line.name +
                                   " (a, b, x, y, lb, rb, select, start, guide, left_stick, right_stick, "
                                   "button0 to button31, or none); using " +
                                   padButtonName(defaultBindings().padOf(action)));
        return;
    }
    // kNoPadButton claims no owner, so several actions can be without a button; the test also
    // keeps it from being used as an index.
    if (button != kNoPadButton) {
        KeyOwner& owner = owners[button];
        if (owner.owned) {
            report.at(line.number, "pad button " + padButtonName(button) + " is already bound to " +
                                       actionName(owner.action) + " on line " + std::to_string(owner.line) +
                                       "; it stays there, and " + line.name + " has none");
            button = kNoPadButton;
        } else {
            owner = KeyOwner{true, action, line.number};
        }
    }
    bound.padOf(action) = button;
    // An action whose button was taken is marked as set too, so it ends with none; unlike a key
    // line that came to nothing, it does not fall back to its default.
    set[a] = true;
}

// Actions the file leaves out keep their default pad button, unless the file gave it to another action.
void fillPadDefaults(KeyBindings& bound, const bool (&set)[kActionCount], const KeyOwner (&owners)[kPadButtonCount],
                     const std::string& path, std::vector<std::string>& warnings) {
    for (int a = 0; a < kActionCount; ++a) {
        if (set[a]) continue;
        const Action action = static_cast<Action>(a);
        const int button = defaultBindings().padOf(action);
        bound.padOf(action) = button;
        // The test for kNoPadButton comes first so that it is not used as an index. An owner found
        // here is another action, as one that claimed a button was marked as set and skipped
        // above.
        if (button == kNoPadButton || !owners[button].owned) continue;
        bound.padOf(action) = kNoPadButton;
        warnings.push_back("quorvelle: " + path + ": line " + std::to_string(owners[button].line) + ": pad button " +
                           padButtonName(button) + " is bound to " + actionName(owners[button].action) + ", so " +
                           actionName(action) + " no longer has it");
    }
}

// Actions the file leaves out keep their default keys, less those the file gave to another action.
void fillDefaults(KeyBindings& bound, const bool (&set)[kActionCount], const KeyOwner (&owners)[Key::KeyCount],
                  const std::string& path, std::vector<std::string>& warnings) {
    for (int a = 0; a < kActionCount; ++a) {
        if (set[a]) continue;
        const Action action = static_cast<Action>(a);
        // If an action has no line and its defaults were Left and A, another line that claims A
        // leaves it with Left alone. If every default is claimed, the list stays empty and the
        // action has no key.
        KeyList keys;
        for (Key key : defaultBindings().of(action)) {
            const KeyOwner& owner = owners[key];
            if (!owner.owned) {
                keys.push_back(key);
                continue;
            }
            warnings.push_back("quorvelle: " + path + ": line " + std::to_string(owner.line) + ": key " +
                               keyName(key) + " is bound to " + actionName(owner.action) + ", so " +
                               actionName(action) + " no longer has it");
        }
        bound.of(action) = keys;
    }
}

// `file.settings` holds the values in use and `file.ini` the text to write back; a change has to
// reach both, or the file and the game part ways.
struct Store {
    bool loaded = false;
    SettingsFile file;
    bool toldNotSaved = false;  // why changes are not kept is said once
};

Store& store() {
    static Store s;
    return s;
}

// Writes the file with these lines of `section` set; nothing when it may not be written.
void remember(const char* section, const std::vector<std::pair<std::string, std::string>>& entries) {
    Store& s = store();
    if (!s.loaded) return;
    if (s.file.path.empty() || !s.file.writable) {
        if (!s.toldNotSaved && s.file.path.empty()) {
            std::fprintf(stderr, "quorvelle: settings not saved: neither XDG_CONFIG_HOME nor HOME names a folder\n");
        } else if (!s.toldNotSaved) {
            std::fprintf(stderr, "quorvelle: %s: not saved, as the file could not be read\n", s.file.path.c_str());
        }
        s.toldNotSaved = true;
        return;
    }
    // The lines are changed in memory before the write is tried. After a failed write they stay
    // changed, so the next write that succeeds saves them too.
    for (const auto& [name, value] : entries) s.file.ini.set(section, name, value);
    std::string why;
    if (!writeUserFileAtomically(s.file.path, s.file.ini.text(), why)) {
        std::fprintf(stderr, "quorvelle: %s: settings not saved: %s\n", s.file.path.c_str(), why.c_str());
    }
}

}  // namespace

Settings readSettings(const IniFile& file, const std::string& path, std::vector<std::string>& warnings) {
    Settings settings;
    const Reporter report{path, warnings};
    bool keySet[kActionCount] = {};
    KeyOwner owners[Key::KeyCount];
    bool padSet[kActionCount] = {};
    KeyOwner padOwners[kPadButtonCount];
    std::vector<std::string> seen;  // "section/name" of every entry read, to spot repeats
    for (const IniLine& line : file.lines) {
        switch (line.kind) {
            case IniLine::Blank:
            case IniLine::Comment:
                break;
            case IniLine::Bad:
                report.at(line.number, "not a setting (name = value, or [section]); kept, not used");
                break;
            case IniLine::Section:
                if (line.name != kGameSection && line.name != kKeysSection && line.name != kAssistSection &&
                    line.name != kPadSection) {
                    report.at(line.number, "unknown section [" + line.name + "] (kept, not used)");
                }
                break;
            case IniLine::Entry: {
                if (line.section != kGameSection && line.section != kKeysSection && line.section != kAssistSection &&
                    line.section != kPadSection) {
                    // An entry under an unknown heading is passed over in silence, because the
                    // heading itself was already reported.
                    if (line.section.empty()) report.at(line.number, "'" + line.name + "' stands outside any section (kept, not used)");
                    break;
                }
                const std::string id = line.section + "/" + line.name;
                bool repeated = false;
                for (const std::string& s : seen) repeated = repeated || s == id;
                if (repeated) {
                    const IniLine* first = file.find(line.section, line.name);
                    report.at(line.number, line.name + " is set again; the first one, on line " +
                                               std::to_string(first->number) + ", counts");
                    break;
                }
                seen.push_back(id);
                if (line.section == kGameSection) {
                    readGameEntry(line, settings, report);
                } else if (line.section == kAssistSection) {
                    readAssistEntry(line, settings.assists, report);
                } else if (line.section == kPadSection) {
                    readPadEntry(line, settings.keys, padSet, padOwners, report);
                } else {
                    readKeyEntry(line, settings.keys, keySet, owners, report);
                }
                break;
            }
        }
    }
    // Only now is it known which keys and buttons the file claims; filling in earlier could give
    // an action a default that a later line takes.
    fillDefaults(settings.keys, keySet, owners, path, warnings);
    fillPadDefaults(settings.keys, padSet, padOwners, path, warnings);
    return settings;
}

// The two sources are not mixed: when the command line names a scale, the fullscreen setting is
// ignored as well. Otherwise a fresh GameOptions takes just these two values from the settings.
GameOptions windowOptions(const ParsedOptions& parsed, const Settings& settings) {
    if (parsed.windowGiven) return parsed.options;
    GameOptions options;
    options.scale = settings.scale;
    options.fullscreen = settings.fullscreen;
    return options;
}

SettingsFile loadSettingsFile(const std::string& path) {
    SettingsFile file;
    file.path = path;
    if (path.empty()) return file;
    std::vector<unsigned char> bytes;
    std::string why;
    file.state = readUserFile(path, bytes, kMaxSettingsBytes, why);
    // Only Unreadable stops here. A Missing file goes on to be parsed, so that it can end up
    // writable and the first remembered change can create it.
    if (file.state == FileRead::Unreadable) {
        file.warnings.push_back("quorvelle: " + path + ": " + why +
                                "; playing with the default settings, and the file is left alone");
        return file;
    }
    file.ini = parseIni(std::string(bytes.begin(), bytes.end()), IniComments::AfterValues);
    if (file.ini.binary) {
        file.warnings.push_back("quorvelle: " + path +
                                ": not a text file; playing with the default settings, and the file is left alone");
        file.ini = IniFile();
        return file;
    }
    file.writable = true;
    file.settings = readSettings(file.ini, path, file.warnings);
    return file;
}

// From here on `loaded` lets remember write. The bindings and the sound volume are handed on at
// once; the other values stay in the store, to be read through userSettings.
void loadUserSettingsFrom(const std::string& path) {
    Store& s = store();
    s.file = loadSettingsFile(path);
    s.loaded = true;
    for (const std::string& warning : s.file.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    setBindings(s.file.settings.keys);
    setSoundVolume(s.file.settings.volume);
}

void loadUserSettings() {
    const std::string folder = configFolder();
    loadUserSettingsFrom(folder.empty() ? "" : joinPath(folder, kSettingsFileName));
}

void forgetUserSettingsForTesting() {
    store() = Store();
    setSoundVolume(kFullVolume);
    setBindings(defaultBindings());
}

// The reference is into the store, so it shows later changes and reloads; a caller that needs the
// old values must copy them first.
const Settings& userSettings() { return store().file.settings; }

// The store is changed first, so the choice holds for this run even when nothing can be saved.
void rememberSound(bool on) {
    store().file.settings.sound = on;
    remember(kGameSection, {{"sound", onOff(on)}});
}

void rememberScale(int scale) {
    store().file.settings.scale = scale;
    remember(kGameSection, {{"scale", std::to_string(scale)}});
}

void rememberFullscreen(bool on) {
    store().file.settings.fullscreen = on;
    remember(kGameSection, {{"fullscreen", onOff(on)}});
}

void rememberVolume(int percent) {
    store().file.settings.volume = percent;
    // Applied before the file is written, so a failed save does not undo it. The value is not
    // checked here: 120 would be written as it is, then refused at the next load in favour of 100.
    setSoundVolume(percent);
    remember(kGameSection, {{"volume", std::to_string(percent)}});
}

void rememberMusicVolume(int percent) {
    store().file.settings.musicVolume = percent;
    remember(kGameSection, {{"music_volume", std::to_string(percent)}});
}

void rememberEscapePauses(bool pauses) {
    store().file.settings.escapePauses = pauses;
    remember(kGameSection, {{"escape", pauses ? "pause" : "quit"}});
}

// When a key moves between actions, both belong in `actions`: the file would otherwise still name
// the key under its old action, and the upper of the two lines wins at the next load. All the
// lines go out in one write.
void rememberKeys(const KeyBindings& bindings, const std::vector<Action>& actions) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (Action action : actions) {
        store().file.settings.keys.of(action) = bindings.of(action);
        entries.emplace_back(actionName(action), keyListText(bindings.of(action)));
    }
    remember(kKeysSection, entries);
}

// `actions` must again name the action that lost a button as well as the one that gained it; if
// the old line stands first in the file, the new one loads with no button.
void rememberPadButtons(const KeyBindings& bindings, const std::vector<Action>& actions) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (Action action : actions) {
        store().file.settings.keys.padOf(action) = bindings.padOf(action);
        entries.emplace_back(actionName(action), padButtonName(bindings.padOf(action)));
    }
    remember(kPadSection, entries);
}

// Every field is written, changed or not, under the names readAssistEntry knows. The speed must be
// one that assistSpeedAllowed accepts, or the next load goes back to the default.
void rememberAssists(const Assists& assists) {
    store().file.settings.assists = assists;
    remember(kAssistSection, {{"show_shuffle", onOff(assists.showShuffle)},
                              {"slide_corners", onOff(assists.slideCorners)},
                              {"wide_pits", onOff(assists.widePits)},
                              {"no_shuffle", onOff(assists.noShuffle)},
                              {"invincible", onOff(assists.invincible)},
                              {"speed", std::to_string(assists.speed)}});
}
