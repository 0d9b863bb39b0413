// The player's settings, $XDG_CONFIG_HOME/quorvelle/settings.ini:
//
//   [game]
//   sound = on          # on or off
//   scale = 1           # window scale, kMinScale to kMaxScale
//   fullscreen = off    # on or off
//   volume = 100        # the sounds' volume in percent, 0 to 100
//   music_volume = 70   # the music's volume in percent, 0 to 100
//   escape = quit       # Escape in play: quit the game, or pause (the pause menu)
//   [keys]
//   left = Left, A      # one line per action, its keys separated by commas
//   [pad]
//   options = select    # one line per action: its pad button, or none
//   [assist]
//   show_shuffle = off  # on or off, as are slide_corners, wide_pits,
//                       # no_shuffle and invincible
//   speed = 100         # 100, 75 or 50 (percent)
//
// A comment may follow a value, as above: a `#` or `;` with a space or tab
// before it starts one. Read once at start-up; written back (that one line changed, everything else
// kept byte for byte) whenever the player changes a setting in the game.
#pragma once

#include "app/assists.h"
#include "app/bindings.h"
#include "app/ini_file.h"
#include "app/options.h"
#include "app/user_files.h"

#include <cstddef>
#include <string>
#include <vector>

inline constexpr const char* kSettingsFileName = "settings.ini";
inline constexpr const char* kGameSection = "game";
inline constexpr const char* kKeysSection = "keys";
inline constexpr const char* kAssistSection = "assist";
inline constexpr const char* kPadSection = "pad";
// A settings file is a few hundred bytes; anything past this is not one.
inline constexpr std::size_t kMaxSettingsBytes = 1u << 20;

inline constexpr int kFullVolume = 100;
inline constexpr int kDefaultMusicVolume = 70;

struct Settings {
    bool sound = true;
    int scale = 1;
    bool fullscreen = false;
    int volume = kFullVolume;
    int musicVolume = kDefaultMusicVolume;
    bool escapePauses = false;  // escape = pause: Escape in play opens the pause menu
    KeyBindings keys = defaultBindings();
    Assists assists;
};

// What a settings file says, each bad entry replaced by its default and
// reported in `warnings` (one line each, naming the file and the line).
Settings readSettings(const IniFile& file, const std::string& path, std::vector<std::string>& warnings);

// The window to open: the command line's when it names --scale or
// --fullscreen (for this run only), otherwise the settings'.
GameOptions windowOptions(const ParsedOptions& parsed, const Settings& settings);

// The settings file of this run.
struct SettingsFile {
    std::string path;                // empty when there is no home to keep it in
    FileRead state = FileRead::Missing;
    IniFile ini;
    bool writable = false;           // never true for a file that could not be read
    Settings settings;
    std::vector<std::string> warnings;
};

SettingsFile loadSettingsFile(const std::string& path);

// The process's settings: loadUserSettings reads the file (warnings to
// standard error) and applies its key bindings and assists. Until it is called (as in
// tests of other things) the defaults hold and nothing is ever written.
void loadUserSettings();
const Settings& userSettings();

// The player changed a setting in the game: remember it in the file. Does
// nothing before loadUserSettings; a failed write is one line on standard
// error and the game goes on.
void rememberSound(bool on);
void rememberScale(int scale);
void rememberFullscreen(bool on);
// The volume (0 to 100) is also applied to every sound at once.
void rememberVolume(int percent);
// The music's volume (0 to 100); the music service is told by its caller.
void rememberMusicVolume(int percent);
// What Escape does in play: pause (true) or quit.
void rememberEscapePauses(bool pauses);
// The keys of these actions, each its own line of [keys].
void rememberKeys(const KeyBindings& bindings, const std::vector<Action>& actions);
// The pad buttons of these actions, each its own line of [pad].
void rememberPadButtons(const KeyBindings& bindings, const std::vector<Action>& actions);
// Every assist's line of [assist].
void rememberAssists(const Assists& assists);

// Test hooks: the process's settings as if loaded from `path`, and back to
// nothing loaded.
void loadUserSettingsFrom(const std::string& path);
void forgetUserSettingsForTesting();
