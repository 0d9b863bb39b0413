// levelcheck for authors: one level file or a whole pack, every problem found
// told with the file, the pixel, the tile and what to do about it. The
// checks live here, where the editor finds them too; the program's own
// commands (--from-text, --to-text, --new-pack, --preview), declared at the
// end, are defined in tools/levelcheck/.
#pragma once

#include "world/level_format.h"
#include "world/level_source.h"
#include "world/rules.h"
#include "world/sign_texts.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <string>
#include <vector>

class cLevelHost;
namespace levelwalk {
class Walls;
}

namespace authorcheck {

enum class Severity { Error, Warning };

struct Problem {
    Severity severity;
    std::string file;  // as given on the command line, or inside the pack's folder
    std::string text;  // where, what, and what to do
};

// Collects problems and prints each as it is found.
class Report {
public:
    explicit Report(std::FILE* out) : out_(out) {}
    void error(const std::string& file, const std::string& text) { add(Severity::Error, file, text); }
    void warning(const std::string& file, const std::string& text) { add(Severity::Warning, file, text); }
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }
    const std::vector<Problem>& problems() const { return problems_; }

private:
    void add(Severity severity, const std::string& file, const std::string& text);
    std::FILE* out_;
    std::vector<Problem> problems_;
    int errors_ = 0, warnings_ = 0;
};

// A name shown in double quotes, control characters written as \xNN, so that a
// trailing space or a tab in a name is plain to see.
std::string inQuotes(const std::string& name);

// Reads a level file as the game does: a regular file within the size limit,
// a PNG whose size is within bounds. Reports why not and returns false.
bool loadLevelFile(const std::string& path, sf::Image& image, Report& report);

// Reports why the game refuses a level file (`fault`, with the `bytes` read
// from it) under the name `path`; true when it does not.
bool reportLevelFile(LevelFileFault fault, const std::vector<unsigned char>& bytes, const std::string& path,
                     Report& report);

// What a level needs from where it stands in a run.
struct Placement {
    bool surface = true;  // the first level of its list: grass and surface walls
    int heartSlots = kStartHealth;  // the panel's heart slots before this level's hearts
    // Called with the level's objects and walls once they are built, before
    // the walk breaks any door (the preview draws them there).
    std::function<void(cLevelHost&, levelwalk::Walls&)> built;
    // Each wall made an object in the level, as the game makes them: the
    // plain way the map of walls must agree with (tests compare the two).
    bool wallObjects = false;
};

// What a level's signs say, as the game reads it.
struct SignWords {
    SignWords(const char* words) : texts(words) {}  // words of the game's own: every letter in the font
    SignWords(std::string words) : texts(std::move(words)) {}
    SignWords(SignTexts words) : texts(std::move(words)) {}
    SignTexts texts;                            // what each sign box shows, line for line
    std::vector<SignTextMissingGlyph> missing;  // characters of the file the font lacks, shown as '?'
    std::vector<int> nearHeaders;               // lines of the file nearly a section's header
    std::string file;                           // the text file the game looks for; empty: beside `path`
    bool fromFile = false;                      // `text` is what `file` says (else the game's table)
};

// Checks one level image (already loaded from `path`). `sign` is what its
// signs will say. Returns the number of hearts the level holds.
int checkLevel(const std::string& path, const sf::Image& image, const SignWords& sign, const Placement& where,
               Report& report);

// The sign words of the level listed as `name` in `source`, read by the
// game's own reading (the text file beside the image, else the game's table).
// Problems with the file are reported.
SignWords signWordsOf(const LevelSource& source, const std::string& name, Report& report);

// Makes the objects of a level image into the level of `host` (without a
// window), as the game's level builder does, each sign with its text of
// `signTexts`. The walls go into `walls` when it is given, else into the
// level as objects.
void buildImage(cLevelHost& host, const sf::Image& image, bool surface, const SignTexts& signTexts,
                levelwalk::Walls* walls = nullptr);

// Checks the level file at `path` (alone: the first and only level of a run).
// `built` as in Placement; `surface` only changes the pictures the objects
// take. Returns false when the file cannot be read.
bool checkFile(const std::string& path, Report& report,
               const std::function<void(cLevelHost&, levelwalk::Walls&)>& built = {}, bool surface = true);

// Checks a pack: its levels.txt and every level it lists, in order.
void checkPack(const std::string& dir, Report& report);

// Turns the text map at `mapPath` into a level image at `outPath`. Reports a
// map it cannot turn and returns false.
bool levelFromText(const std::string& mapPath, const std::string& outPath, Report& report);

// Turns the level image at `pngPath` back into a text map at `mapPath`, the
// way --from-text reads it: every pixel the character of its tile, floor and
// colours of no tile '.'. Reports what stands in the way and returns false.
bool levelToText(const std::string& pngPath, const std::string& mapPath, Report& report);

// Where --new-pack looks for the starter pack for the program at
// `programPath`, in order: the working folder's docs/examples/starter, the
// source tree's beside a build folder, and the installed doc folder's.
std::vector<std::string> starterPackCandidates(const std::string& programPath);

// Copies the first starter pack among `candidates` into the folder `dir`,
// made for it; a folder that is there already must be empty. Reports what
// stands in the way and returns false.
bool newPack(const std::string& dir, const std::vector<std::string>& candidates, Report& report);

// The preview: the built level in `game`, with its `walls`, as the game
// draws it, with the game's pictures, shrunk by a whole factor (the smallest
// that brings its longer side to at most kMaxPreviewSide pixels).
//
// The rule of the shrink: a level shrunk k times shows, for each k x k block
// of the level's picture at full size, the pixel in the middle of the block;
// for an even k, whose middle falls between four pixels, the upper left one
// of them. At full size a pixel shows the texel under its centre (no
// smoothing), blended over what is below it by its alpha, as the game's
// window shows it.
inline constexpr unsigned kMaxPreviewSide = 2048;

// The game's pictures as images, by the sprite that shows each, for a
// preview put together in memory: no display is needed. Sprites not made yet
// are made, without a texture. False with `error` when they cannot be read.
using PreviewImages = std::unordered_map<const sf::Sprite*, sf::Image>;
bool loadPreviewImages(PreviewImages& images, std::string& error);

// The preview put together in memory from `images`, without a display or a
// window. `shrink` 0 picks the factor as above; tests name one. False when a
// sprite drawn has no image.
bool composePreview(cLevelHost& host, levelwalk::Walls& walls, bool surface, const PreviewImages& images,
                    sf::Image& picture, int shrink = 0);

// The same level drawn at full size through the graphics card, with the
// pictures loaded as textures (the objects must have been built after they
// were loaded, as they take their pictures when they are made): what the
// game's window shows, for the tests to hold the preview to. Needs a display;
// false when no picture could be made.
bool drawFullSize(cLevelHost& host, levelwalk::Walls& walls, bool surface, sf::Image& picture);

// composePreview into `outPath`. Reports what stands in the way and returns false.
bool writePreview(cLevelHost& host, levelwalk::Walls& walls, bool surface, const PreviewImages& images,
                  const std::string& outPath, Report& report);

}  // namespace authorcheck
