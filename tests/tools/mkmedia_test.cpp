// The committed media are exactly what mkmedia makes from media/src, and what
// it makes fits the game: picture sizes, font cells, level colours, sound format.
#include "tests/tools/tool_run.h"
#include "world/level_format.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <set>
#include <vector>

namespace fs = std::filesystem;
using tool_tests::readFile;
using tool_tests::runIn;
using tool_tests::ScratchDir;

namespace {

// Source-tree paths below start from this folder, so reading the committed files does not depend
// on where the test program was started.
const fs::path kRepo = QUORVELLE_SOURCE_DIR;
const std::string kMkmedia = QUORVELLE_MKMEDIA;
// The folders compared one level deep. Packs hold folders of their own and are compared with
// filesUnder, and icon.png has its own test.
const char* const kOutputDirs[] = {"gfx", "sfx", "music", "data"};

// The names directly inside `dir`, folders included: the icon test depends on that, as its entries
// are size folders such as 16x16. A missing folder gives an empty set, so it shows up as missing
// names and not as an exception from directory_iterator.
std::set<std::string> fileNames(const fs::path& dir) {
    std::set<std::string> names;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Every file under `dir`, by its path inside it.
std::set<std::string> filesUnder(const fs::path& dir) {
    // Names are kept relative to `dir` so that the committed tree and the scratch tree can be
    // compared as sets. Folders themselves are not listed, so an empty one makes no difference.
    std::set<std::string> names;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), dir).string());
    return names;
}

TEST(Mkmedia, RegeneratesTheCommittedMediaByteForByte) {
    ScratchDir out;
    const auto run = runIn(kRepo, "'" + kMkmedia + "' media/src '" + out.path().string() + "'");
    // Without a finished run there is nothing to compare with, and each committed file would be
    // reported as no longer generated.
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* dir : kOutputDirs) {
        const std::set<std::string> committed = fileNames(kRepo / "media" / dir), made = fileNames(out.path() / dir);
        for (const std::string& name : committed) {
            EXPECT_TRUE(made.count(name)) << "media/" << dir << "/" << name << " is committed but no longer generated";
        }
        for (const std::string& name : made) {
            if (!committed.count(name)) {
                ADD_FAILURE() << "media/" << dir << "/" << name << " is generated but not committed";
                // There is no committed file to read for this name, and its failure is already
                // recorded.
                continue;
            }
            // The comparison sits inside EXPECT_TRUE because EXPECT_EQ would print both files,
            // mostly binary, into the failure message.
            EXPECT_TRUE(readFile(kRepo / "media" / dir / name) == readFile(out.path() / dir / name))
                << "media/" << dir << "/" << name << " differs from what media/src makes; "
                << "run build/mkmedia media/src media and commit the result";
        }
    }
    // The shipped packs: each pack's level images, levels.txt, sign texts and pack.ini.
    const std::set<std::string> committed = filesUnder(kRepo / "media/packs"), made = filesUnder(out.path() / "packs");
    // Two empty sets are equal and the loop below would then run zero times, so the test would
    // pass without having compared a single pack file.
    EXPECT_FALSE(made.empty()) << "media/src/packs makes no pack";
    EXPECT_EQ(committed, made) << "media/packs and what media/src/packs makes hold different files; "
                               << "run build/mkmedia media/src media and commit the result";
    for (const std::string& name : made) {
        // The set comparison above has already reported a file that is on one side only.
        if (!committed.count(name)) continue;
        EXPECT_TRUE(readFile(kRepo / "media/packs" / name) == readFile(out.path() / "packs" / name))
            << "media/packs/" << name << " differs from what media/src makes; "
            << "run build/mkmedia media/src media and commit the result";
    }
}

// The desktop icons are committed outside media/ (the game loads only a copy
// of one, below) and must also be what the art makes, each at the size its
// folder names.
TEST(Mkmedia, RegeneratesTheCommittedIconsAtTheirSizes) {
    ScratchDir out;
    const auto run = runIn(kRepo, "'" + kMkmedia + "' --icons media/src '" + out.path().string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // These names are the size folders, not the pictures: each holds one quorvelle.png.
    const std::set<std::string> committed = fileNames(kRepo / "packaging/icons"), made = fileNames(out.path());
    EXPECT_EQ(committed, made);
    // Equal sets do not prove that the sizes are there, as both sides could lack the same one. The
    // two ends of the range are therefore asked for by name.
    EXPECT_TRUE(made.count("16x16") && made.count("256x256")) << "the menu needs 16x16 up to 256x256";
    for (const std::string& size : made) {
        const fs::path icon = fs::path(size) / "quorvelle.png";
        EXPECT_TRUE(readFile(kRepo / "packaging/icons" / icon) == readFile(out.path() / icon))
            << "packaging/icons/" << icon.string() << " differs from what media/src makes; "
            << "run build/mkmedia --icons media/src packaging/icons and commit the result";
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile((out.path() / icon).string())) << icon;
        // The folder's name is the expected size: a picture of 64 by 64 pixels gives the text
        // "64x64", which must be the name of the folder it was found in.
        EXPECT_EQ(std::to_string(image.getSize().x) + "x" + std::to_string(image.getSize().y), size);
    }
}

// The window shows the package's own icon: media/icon.png is what mkmedia
// makes, and the same file as the 64x64 desktop icon.
TEST(Mkmedia, TheWindowIconIsTheDesktopIcon) {
    ScratchDir out;
    const auto run = runIn(kRepo, "'" + kMkmedia + "' media/src '" + out.path().string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string made = readFile(out.path() / "icon.png");
    // Guards the comparisons below, where empty content on both sides would count as equal.
    EXPECT_FALSE(made.empty());
    EXPECT_TRUE(readFile(kRepo / "media/icon.png") == made)
        << "media/icon.png differs from what media/src makes; run build/mkmedia media/src media and commit it";
    // This compares the fresh window icon with the committed desktop icon. Together with the icon
    // test above, it ties the outputs of the two mkmedia modes to each other.
    EXPECT_TRUE(readFile(kRepo / "packaging/icons/64x64/quorvelle.png") == made);
}

// ASSERT_ macros return without a value and cannot be used in a function that returns an image. A
// failed load is therefore recorded here and the caller goes on with the image it gets.
sf::Image committedImage(const std::string& relative) {
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile((kRepo / relative).string())) << relative;
    return image;
}

TEST(Mkmedia, PicturesHaveTheSizesTheGameDrawsThemAt) {
    struct Case {
        const char* name;
        unsigned width, height;
    };
    const Case cases[] = {
        {"player0.png", 64, 64},    {"player_hasbrain2.png", 64, 64}, {"zombie_ghost.png", 64, 64},
        {"brick.png", 64, 64},      {"underhole.png", 64, 64},        {"shadow.png", 64, 64},
        {"heart.png", 48, 48},      {"heart_fade.png", 48, 48},       {"exclaim.png", 40, 40},
        {"brainbubble.png", 40, 40}, {"sound_off.png", 40, 40},       {"font.png", 256, 256},
        {"title.png", 640, 480},    {"gamefinished.png", 640, 480},   {"win_hasbrain.png", 640, 480},
    };
    // Counts the whole folder, while the table names only some of its pictures. Adding or removing
    // a picture means changing this number too.
    EXPECT_EQ(fileNames(kRepo / "media/gfx").size(), 32u);
    for (const Case& c : cases) {
        const sf::Image image = committedImage(std::string("media/gfx/") + c.name);
        EXPECT_EQ(image.getSize(), sf::Vector2u(c.width, c.height)) << c.name;
    }
}

// Whether any pixel of the 32x32 font cell is not fully transparent.
bool cellUsed(const sf::Image& sheet, int cell) {
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x)
            if (sheet.getPixel(unsigned(cell % 8) * 32 + x, unsigned(cell / 8) * 32 + y).a != 0) return true;
    return false;
}

TEST(Mkmedia, FontSheetHasGlyphsExactlyInTheCellsTextUses) {
    const sf::Image sheet = committedImage("media/gfx/font.png");
    for (int cell = 0; cell < 64; ++cell) {
        // Cells 36 to 54 must be empty, so a glyph drawn in the wrong place fails as surely as one
        // left out.
        const bool used = cell <= 35 || cell >= 55;  // digits, letters, then ? . ! - > / : , '
        EXPECT_EQ(cellUsed(sheet, cell), used) << "cell " << cell;
    }
    // Light faces with a dark outline: the brightest and the darkest opaque pixel of "A".
    int lightest = 0, darkest = 255 * 3;
    // "A" is cell 10, after the ten digits, which puts it at x 64 to 95 and y 32 to 63.
    for (unsigned y = 32; y < 64; ++y)
        for (unsigned x = 64; x < 96; ++x) {
            const sf::Color p = sheet.getPixel(x, y);
            // Partly transparent pixels would blur the measure. If the cell had no opaque pixel at
            // all, lightest would stay 0 and darkest 765, and both checks below would fail.
            if (p.a != 255) continue;
            lightest = std::max(lightest, p.r + p.g + p.b);
            darkest = std::min(darkest, p.r + p.g + p.b);
        }
    EXPECT_GT(lightest, 600);
    EXPECT_LT(darkest, 120);
    // Lines are set exactly one cell apart and letters one cell wide: the last art
    // pixel row and column (4 sheet pixels) of every cell stay empty, so neither
    // lines nor neighbours run together.
    for (int cell = 0; cell < 64; ++cell)
        for (unsigned i = 0; i < 32; ++i)
            for (unsigned edge = 28; edge < 32; ++edge) {
                const unsigned left = unsigned(cell % 8) * 32, top = unsigned(cell / 8) * 32;
                // ASSERT stops at the first stray pixel, where a misplaced glyph could otherwise
                // report dozens of them.
                ASSERT_EQ(sheet.getPixel(left + i, top + edge).a, 0) << "cell " << cell << ", bottom row";
                ASSERT_EQ(sheet.getPixel(left + edge, top + i).a, 0) << "cell " << cell << ", right column";
            }
}

TEST(Mkmedia, LevelImagesUseOnlyTheColourKeyAndTransparentFloor) {
    const std::string list = readFile(kRepo / "media/data/levels.txt");
    // Must come before back(), which is undefined on an empty string.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back(), '\n');
    // Names are cut at '\n' alone, so a carriage return would stay on the end of each name and
    // "level1.png" would no longer match.
    EXPECT_EQ(list.find('\r'), std::string::npos);
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find('\n', start);
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(names.size(), 7u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], "level" + std::to_string(i + 1) + ".png");
        const sf::Image level = committedImage("media/data/" + names[i]);
        int heroes = 0;
        for (unsigned x = 0; x < level.getSize().x; ++x)
            for (unsigned y = 0; y < level.getSize().y; ++y) {
                const sf::Color p = level.getPixel(x, y);
                // The tile is read with the game's own tileOf, so what counts as a hero or floor
                // here is what the level format says it is.
                const Tile tile = tileOf(p);
                heroes += tile == Tile::Player;
                if (tile == Tile::Floor) {
                    // A pixel that reads as floor must also be exactly (0, 0, 0, 0). This catches
                    // a stray colour that tileOf takes for floor, and colour left behind in a
                    // fully transparent pixel.
                    EXPECT_EQ(p, sf::Color::Transparent) << names[i] << " at " << x << "," << y;
                }
            }
        EXPECT_EQ(heroes, 1) << names[i];
    }
}

// The palette for paint programs holds the game's colour key, every colour
// exactly and in the key's order, one named entry per line after the header
// (the byte-for-byte test above keeps it what mkmedia makes).
TEST(Mkmedia, ThePaletteFileIsTheColourKey) {
    const std::string text = readFile(kRepo / "media/data/quorvelle.gpl");
    // rfind with position 0 can match only at the very start, which makes it a "starts with" test.
    ASSERT_EQ(text.rfind("GIMP Palette\n", 0), 0u) << text;
    std::vector<sf::Color> colours;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // A last line without a newline ends the loop here, since npos + 1 would wrap round to 0
        // and start again from the top.
        start = end == std::string::npos ? text.size() : end + 1;
        int r, g, b;
        char name[32];
        // Only a line with three numbers and a name gives four conversions. Header lines stop at
        // the first %d, and an entry without a name gives three, is skipped and then fails the
        // count below. %31s leaves room in `name` for the closing zero.
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%d %d %d %31s", &r, &g, &b, name) != 4)
            continue;
        colours.push_back(sf::Color(sf::Uint8(r), sf::Uint8(g), sf::Uint8(b)));
    }
    // Must be fatal: the loop below uses the same index for kColourKey, so the two lengths have to
    // agree first.
    ASSERT_EQ(colours.size(), std::size(kColourKey));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The colours read above were given no alpha and are opaque, so the key's colours must be
        // opaque as well to compare equal.
        EXPECT_EQ(colours[i], colourOf(kColourKey[i].tile)) << "entry " << i;
    }
}

// The zeros double as the sign of an unreadable file: readWav returns them untouched when the
// header is not RIFF/WAVE, and the format check then fails.
struct Wav {
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::vector<std::int16_t> samples;
};

// Reads `size` bytes, at most 4, lowest byte first, by starting from the last one: 44 AC gives AC,
// then AC44, which is 44100. The cast to uint8_t matters because char may be signed, and a byte of
// 80 or more would then set all the higher bits. The caller makes sure the bytes exist.
std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return v;
}

Wav readWav(const fs::path& path) {
    const std::string bytes = readFile(path);
    Wav wav;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wav;
    // Walks the chunks after the 12-byte file header. Each has a 4-byte id and a 4-byte size
    // before its content, and ids other than the two below are stepped over.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = little(bytes, at + 4, 4);
        if (id == "fmt ") {
            wav.format = std::uint16_t(little(bytes, at + 8, 2));
            wav.channels = std::uint16_t(little(bytes, at + 10, 2));
            wav.rate = little(bytes, at + 12, 4);
            wav.bits = std::uint16_t(little(bytes, at + 22, 2));
        } else if (id == "data") {
            // The first condition keeps a sample inside the chunk, the second keeps its upper byte
            // inside the file. A chunk of 5 bytes gives two samples, at 0 and 2, and the odd byte
            // is left out.
            for (std::size_t i = 0; i + 1 < size && at + 9 + i < bytes.size(); i += 2)
                wav.samples.push_back(std::int16_t(little(bytes, at + 8 + i, 2)));
        }
        // Chunks start at even offsets, so an odd size is followed by one padding byte: a size of
        // 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wav;
}

TEST(Mkmedia, SoundsAreMono16BitWithFadesAndPeaksNearMinus3Db) {
    for (const char* name : {"chase.wav", "fall.wav", "getheart.wav", "getbrain.wav", "hurt.wav", "destroy.wav"}) {
        SCOPED_TRACE(name);
        const Wav wav = readWav(kRepo / "media/sfx" / name);
        // Format 1 is plain PCM.
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        // With one channel, samples divided by rate is the length in seconds. Being fatal, this
        // also guarantees at least one sample for front() and back() below.
        ASSERT_GT(wav.samples.size(), wav.rate / 10);  // at least a tenth of a second
        int peak = 0;
        // Widened to int first, because 32768, the size of the lowest sample, does not fit in 16
        // bits.
        for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(int(s)));
        // Full scale is 0 dB, so the limits below allow peaks from about 20,700 to 24,600. A
        // silent file gives minus infinity and fails the lower limit.
        const double peakDb = 20 * std::log10(peak / 32768.0);
        EXPECT_GT(peakDb, -4.0);
        EXPECT_LT(peakDb, -2.5);
        // The fades: the very first and last samples are (almost) silent.
        EXPECT_LT(std::abs(int(wav.samples.front())), 200);
        // A sound that starts or stops far from zero is heard with a click; 200 is under one
        // percent of full scale.
        EXPECT_LT(std::abs(int(wav.samples.back())), 200);
    }
}

// A copy of media/src with one file replaced, run through mkmedia.
tool_tests::RunResult runOnBrokenSource(const std::string& file, const std::string& text, const ScratchDir& dir) {
    // The rest of the tree stays as committed, so a refusal comes from the one replaced file.
    // `dir` must be fresh: without an overwrite option, fs::copy throws on files that already
    // exist.
    fs::copy(kRepo / "media/src", dir.path() / "src", fs::copy_options::recursive);
    tool_tests::writeFile(dir.path() / "src" / file, text);
    return runIn(dir.path(), "'" + kMkmedia + "' src out");
}

TEST(Mkmedia, RefusesBrokenSourcesNamingTheFile) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    };
    // `says` only has to occur somewhere in the output. The first five maps also put the hero in
    // row 1, so a complaint about the panel may stand beside the expected one.
    const Case cases[] = {
        {"levels/level2.txt", "#####\n#@.O#\n####\n", "rows differ"},
        {"levels/level2.txt", "#####\n#@@O#\n#####\n", "exactly one hero"},
        {"levels/level2.txt", "#####\n#@..#\n#####\n", "needs a pit"},
        {"levels/level2.txt", "#####\n#@.O.\n#####\n", "border"},
        {"levels/level2.txt", "#####\n#@xO#\n#####\n", "unknown map character"},
        {"levels/level2.txt", "#####\n#...#\n#.@.#\n#.O.#\n#...#\n#####\n", "clear of the heads-up panel"},
        // He starts low enough but can walk up into row 1, under the panel.
        {"levels/level2.txt", "#####\n#...#\n#...#\n#.@.#\n#.O.#\n#####\n",
         "level2.txt: the hero can walk to x 52, y 19 (column 1, row 1), where the heads-up panel"},
        // A pack's maps, under the same rules, counted from the pack's own first level.
        {"packs/chapelroad/gate.map", "#####\n#@.O#\n####\n", "gate.map: map rows differ"},
        {"packs/chapelroad/scramble.map", "#####\n#####\n#...#\n#...#\n#.@.#\n#...#\n#####\n", "scramble.map: a level needs a pit"},
        {"packs/chapelroad/levels.txt", "gate.map\nscramble.png\n", "scramble.png is not a .map"},
        {"packs/chapelroad/levels.txt", "; nothing\n", "the pack lists no level"},
        {"font.txt", "glyph A\n........\n..###...\n.#...#..\n.#####..\n.#...#..\n.#...#..\n.#...#..\n.#...#..\n",
         "keeps off the cell's edge"},
        {"sprites/ghost.txt", "sprite zombie_ghost\n..Q.\n", "not in the palette"},
        {"sprites/ghost.txt", "sprite zombie_ghost\n....\n....\n", "the game wants 64x64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchDir dir;
        const auto run = runOnBrokenSource(c.file, c.text, dir);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

// A folder or a fifo in place of a source is reported at once, not read as
// empty and not waited on.
TEST(Mkmedia, RefusesAFolderOrFifoInPlaceOfASource) {
    for (const bool fifo : {false, true}) {
        ScratchDir dir;
        fs::copy(kRepo / "media/src", dir.path() / "src", fs::copy_options::recursive);
        const fs::path palette = dir.path() / "src/palette.txt";
        // Has to go first, as mkfifo fails on a path that already exists and create_directory does
        // not replace a file.
        fs::remove(palette);
        if (fifo) ASSERT_EQ(mkfifo(palette.c_str(), 0600), 0);
        else fs::create_directory(palette);
        // Opening a fifo that nobody writes to can block for good. In that case timeout ends the
        // run with status 124, which fails the check for 1 below; otherwise it passes on mkmedia's
        // own status.
        const auto run = runIn(dir.path(), "timeout 60 '" + kMkmedia + "' src out");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("cannot read src/palette.txt"), std::string::npos) << run.output;
    }
}

}  // namespace
