// mkmedia: turns the text sources under media/src into the game's pictures,
// sounds and level images. Everything here is deterministic: the same sources
// give byte-identical files on every run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mkmedia {

// One colour with alpha.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
bool operator==(const Rgba& p, const Rgba& q);

// The palette: one character per colour ('.' is always transparent).
using Palette = std::map<char, Rgba>;

// Pixel art as palette characters, at art resolution.
struct Art {
    int w = 0, h = 0;
    std::vector<char> px;
    // A wall drawn in two parts: art rows >= splitRow start at output pixel
    // splitPixel (and the row above stretches to meet them). 0 = no split.
    int splitRow = 0, splitPixel = 0;
    char at(int x, int y) const { return px[y * w + x]; }
};

// A true-colour picture (art or output resolution), straight alpha.
struct Pic {
    int w = 0, h = 0;
    std::vector<Rgba> px;
    Pic() = default;
    Pic(int width, int height, Rgba fill = {});
    Rgba& at(int x, int y) { return px[y * w + x]; }
    const Rgba& at(int x, int y) const { return px[y * w + x]; }
    // "Over" compositing of one pixel; ignores pixels outside.
    void blend(int x, int y, Rgba c);
    void set(int x, int y, Rgba c) {
        if (x >= 0 && y >= 0 && x < w && y < h) at(x, y) = c;
    }
};

[[noreturn]] void fail(const std::string& message);

// Text sources.
std::vector<std::string> readLines(const std::string& path);
Palette loadPalette(const std::string& path);
// Reads every "sprite" block of a file into `sprites` (see media/src/README.md).
void loadSprites(const std::string& path, const Palette& palette, std::map<std::string, Art>& sprites);

// Art to pictures.
Pic render(const Art& art, const Palette& palette);
Pic scaleUp(const Pic& pic, int factor);
Pic renderScaled(const Art& art, const Palette& palette, int factor);  // honours splitRow
void blit(Pic& dst, const Pic& src, int x, int y, bool mirror = false);
void savePng(const Pic& pic, const std::string& path);
Pic loadPng(const std::string& path);

// The parts of the job, each in its own file.
struct Sources {
    std::string dir;
    Palette palette;
    std::map<std::string, Art> sprites;
    std::map<char, Art> glyphs;  // 8x8 font glyphs with outline already added
};
const Art& sprite(const Sources& src, const std::string& name);
Rgba colour(const Sources& src, char key);

void loadFont(const std::string& path, const Palette& palette, std::map<char, Art>& glyphs);
Pic makeFontSheet(const Sources& src);
// Writes font text into a picture at (x, y), each glyph pixel `scale` pixels wide.
void artText(Pic& pic, const Sources& src, const std::string& text, int x, int y, int scale);

void makeScreens(const Sources& src, const std::string& gfxDir);
// The synthesiser the effects and the music share: one voice, mixed into
// `mix` (mono, kSoundRate samples a second) from its start; whatever falls
// past the end of `mix` is dropped.
inline constexpr int kSoundRate = 44100;
struct Voice {
    std::string wave;                 // square, triangle or noise
    double at = 0, len = 0;           // start and length, seconds
    double from = 440, to = 440;      // pitch (noise: clock rate), Hz
    bool expSlide = true;             // slide evenly in pitch, or linearly in Hz
    double vol = 1, duty = 0.5;
    double attack = 0.004, release = 0.02, decay = 0;  // decay: per second, exponential
    double vibRate = 0, vibDepth = 0;  // vibrato: Hz, fraction of the pitch
};
void addVoice(std::vector<double>& mix, const Voice& v);
// A number from a source file; `where` (file:line) names the line when it is not one.
double number(const std::string& text, const std::string& where);

void makeSounds(const std::string& srcPath, const std::string& sfxDir);
// The music: every media/src/music/NAME.txt becomes <musicDir>/NAME.ogg (docs/MUSIC.md).
void makeMusic(const std::string& musicSrcDir, const std::string& musicDir);
void makeLevels(const std::string& levelSrcDir, const std::string& dataDir);
// The shipped packs: media/src/packs/NAME becomes <out>/packs/NAME.
void makePacks(const std::string& packsSrcDir, const std::string& packsDir);
void makeDocs(const Sources& src, const std::string& outDir, const std::string& docsDir);

// The colour key for paint programs, beside the level images.
inline constexpr const char* kPaletteFile = "quorvelle.gpl";
void makePalette(const std::string& dataDir);
// One small swatch per key colour, docs/key/<tile>.png (floor as checks).
void makeSwatches(const Sources& src, const std::string& docsDir);

}  // namespace mkmedia
