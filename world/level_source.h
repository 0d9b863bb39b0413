// Where a play-through's levels come from: the game's own media, a pack of
// levels in a folder of its own (`--levels`), or one level image (`--level`).
// A pack is a stranger's files: its names must stay inside its folder, and
// every file is read under the same limits as the game's own levels.
#pragma once

#include "world/level_format.h"
#include "world/sign_texts.h"

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <string>
#include <vector>

struct LevelSource {
    enum Kind { Shipped, Pack, Single };
    Kind kind = Shipped;
    // Pack: the folder holding levels.txt and the images, as given.
    // Single: the folder of the one level image ("." for a bare file name).
    std::string folder;
    // Single: the level image's file name inside `folder`.
    std::string single;
    // Pack: the level a run begins in (1-based), or 0 to begin at the title.
    std::int32_t start = 0;
};

// The list file of a pack, inside its folder.
inline constexpr const char* kPackListName = "levels.txt";

// The source for the author options: `levelFile` (--level) or `levels`
// (--levels) with `start` (--start); Shipped when both are empty. A pack given
// by name (no slash, and no folder of that name here) is looked up in
// `<data home>/quorvelle/packs/NAME`.
enum class LevelSourceOutcome {
    Found,
    BadName,     // `levels` is neither a folder nor a pack's name: a bad command line
    NoDataHome,  // a name, but neither XDG_DATA_HOME nor HOME tells where packs are
};
LevelSourceOutcome levelSourceFor(const std::string& levelFile, const std::string& levels, std::int32_t start,
                                  LevelSource& source, std::string& error);

// Whether `name` may name a pack in the packs folder: not empty, no slash,
// not "." or "..", no control characters.
bool isValidPackName(const std::string& name);

// Where named packs live: $XDG_DATA_HOME/quorvelle/packs (an absolute
// XDG_DATA_HOME only), else $HOME/.local/share/quorvelle/packs; empty when
// neither is set.
std::string packsFolder();

// The names of the packs in the folder `packs`, sorted (hidden folders are
// none); none when it cannot be read.
std::vector<std::string> packNames(const std::string& packs);

// Whether `levels` (--levels) named a pack in the packs folder that is not
// there; `error` then names it and lists the packs there are.
bool unknownPackName(const std::string& levels, const LevelSource& source, std::string& error);

// The path of a file of the source as the player would type it: the media
// data folder's file for Shipped, `folder/name` otherwise.
std::string sourceFilePath(const LevelSource& source, const std::string& name);

// A listed name as error messages show it: the name for the game's own
// levels, the path for a pack's or a single level's.
std::string shownLevelName(const LevelSource& source, const std::string& name);

// Whether `name`, listed in the pack at `folder`, stays inside it: not
// absolute, no ".." component, and (when it exists) not a link that leads
// out. On success `path` is the file to read (links resolved); a name whose
// file does not exist passes with the plain path, and reading it fails later.
bool confinedPackFile(const std::string& folder, const std::string& name, std::string& path);

// Reads the level list of a pack (`folder/levels.txt`) into `names`, with the
// game's rules for the list. False with `error` (naming the file) when it
// cannot be read.
bool readPackList(const LevelSource& source, std::vector<std::string>& names, std::string& error);

// Loads the level listed as `name` in `source` with every check of
// loadLevelImage (kind of file, size, PNG, decoding) and, for a pack, the
// name confined to the pack's folder. False with `error` naming the file.
bool readLevelImage(const LevelSource& source, const std::string& name, sf::Image& image, std::string& error);

// The level file behind readLevelImage for a pack or a single level, with
// the reason of a refusal (OutsidePack for a pack's name leading out of its
// folder). `bytes`, when given, receives what was read. The level checker
// reads levels through this, so it refuses exactly what the game refuses.
LevelFileFault readLevelImageFile(const LevelSource& source, const std::string& name, sf::Image& image,
                                  std::vector<unsigned char>* bytes = nullptr);

// The same, ending the game through fatalError on failure.
void loadLevelImage(const LevelSource& source, const std::string& name, sf::Image& image);

// The sign texts of the level listed as `name`: for the game's own levels the
// built-in table; otherwise the UTF-8 text file beside the image (NAME.png ->
// NAME.txt) when there is one, else the table. False with `error` naming the
// file when the text file exists but cannot be used (too large, unreadable,
// leading out of the pack).
bool readLevelSignText(const LevelSource& source, const std::string& name, SignTexts& texts, std::string& error);

// What readLevelSignText found, in full: the level checker reports from it.
struct LevelSignText {
    SignTexts texts;        // what the signs of the level show
    std::string shownFile;  // the text file looked for, as messages show it; empty for the game's own levels
    SignTextFileStatus status = SignTextFileStatus::Absent;
    bool outsidePack = false;                   // its name leads out of the pack's folder: not read
    std::vector<SignTextMissingGlyph> missing;  // characters of the file shown as '?'
    std::vector<int> nearHeaders;               // lines nearly a section's header, shown as text
};
LevelSignText levelSignText(const LevelSource& source, const std::string& name);

// Whether the image has a hero's pixel: a level without one cannot be played.
bool levelHasHero(const sf::Image& image);
