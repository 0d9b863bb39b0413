// The game's command line: `quorvelle [--scale N] [--fullscreen] [--level FILE]
// [--levels DIR|NAME [--start N]] [--help] [--version]`, and the shared
// packs' `--export-pack NAME FILE`, `--install-pack FILE [--replace]`, `FILE.qpack`.
// With no options the game runs exactly as it always has.
#pragma once

#include <string>

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 8;

// The scale range as every text writes it: "1 to 8".
std::string scaleRangeText();

// A window scale as the player writes it (app/numbers.h), from kMinScale to
// kMaxScale; false, and `scale` left alone, for anything else.
bool scaleFromText(const std::string& text, int& scale);

struct GameOptions {
    int scale = 1;            // whole-pixel size of the window, kMinScale to kMaxScale
    bool fullscreen = false;  // desktop mode, largest whole scale that fits, letterboxed
    // For level authors; empty and 0 when not given.
    std::string levelFile;    // --level: play this one level image at once
    std::string levels;       // --levels: a pack, as a folder or a pack's name
    int startLevel = 0;       // --start: with --levels, begin the run at this level (1-based)
    // The level editor: --edit FILE.png, and --size COLUMNSxROWS for a new level.
    std::string editFile;
    int editColumns = 0, editRows = 0;  // 0: the editor's default size
    // Recordings and records.
    std::string replayFile;   // --replay: play this recording
    bool check = false;       // --check: with --replay, check it without a window
    bool records = false;     // --records: print the records and exit
    // Shared packs (.qpack files): --export-pack NAME FILE, --install-pack FILE
    // [--replace], or a .qpack file alone, which the game opens and offers to install.
    std::string exportPackName, exportPackFile;
    std::string installPackFile;
    bool replacePack = false;
    std::string openPackFile;
};

// A new level's size as the author writes it, "30x20": each side from 3 to
// 1024 tiles. False for anything else.
bool levelSizeFromText(const std::string& text, int& columns, int& rows);

// The largest level number --start accepts (a pack has far fewer levels).
inline constexpr int kMaxStartLevel = 99999;

enum class OptionsOutcome {
    Play,     // run the game with `options`
    Help,     // print the usage on standard output, exit 0
    Version,  // print the version on standard output, exit 0
    Bad,      // print `error` and the usage on standard error, exit 2
};

struct ParsedOptions {
    OptionsOutcome outcome = OptionsOutcome::Play;
    GameOptions options;
    bool windowGiven = false;  // --scale or --fullscreen was given: they decide the window, not the settings
    std::string error;  // what was wrong, when `outcome` is Bad
};

ParsedOptions parseOptions(int argc, const char* const* argv);

// The usage text, ending with a line break.
std::string usageText();

// The `--version` text: "quorvelle <version>" on its first line, then the
// copyright and the licences; no line break at the end.
std::string versionText();
// The game's version alone, "1.0.0": the project's, as the build names it.
std::string gameVersion();

// Runs the options that end the program before the game starts (help, version,
// a bad command line): prints what they print and returns the exit status.
// Returns -1 when the game should be played.
int handleNonPlayOptions(const ParsedOptions& parsed);
