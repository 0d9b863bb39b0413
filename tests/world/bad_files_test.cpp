// Hand-edited level files of every kind of wrong: each either ends the game
// with its message in the box and status 1, or the game plays on through
// every listed level. Nothing may hang, crash or throw.
#include "app/platform.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "tests/support/png_bytes.h"
#include "tests/support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kHeroOnly = {"@"};
const std::vector<std::string> kSmallLevel = {"#####", "#@HS#", "#GBO#", "#####"};

std::string dataPath(const LevelDir& dir, const std::string& name) { return dir.root() + "/media/data/" + name; }

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A good level written by the image writer, then cut after `keep` bytes.
void writeTruncated(const LevelDir& dir, const std::string& name, std::size_t keep) {
    dir.writeLevel("whole.png", kSmallLevel);
    dir.writeFile(name, fileBytes(dataPath(dir, "whole.png")).substr(0, keep));
}

// An 8-bit RGBA PNG of one row whose pixels are `rgba` (4 bytes each).
std::string rgbaRow(const std::string& rgba) { return pngFile(std::uint32_t(rgba.size() / 4), 1, 8, PngRgba, rgba); }

std::string rgba(int r, int g, int b, int a) { return {char(r), char(g), char(b), char(a)}; }

// A walled 256 × 256 level, the hero top left and every kind of tile strewn
// over it in a fixed pattern. tests/fixtures/interlaced-256.png holds this
// map written interlaced by ImageMagick (its pixels as raw RGBA, then
// `convert -size 256x256 -depth 8 rgba:map.rgba -strip -interlace PNG PNG32:interlaced-256.png`).
std::vector<std::string> strewnLevel() {
    std::vector<std::string> rows(256, std::string(256, '.'));
    for (int r = 0; r < 256; ++r) {
        for (int c = 0; c < 256; ++c) {
            char& tile = rows[std::size_t(r)][std::size_t(c)];
            if (r == 0 || c == 0 || r == 255 || c == 255) {
                tile = '#';
            } else if ((r * 7 + c * 13) % 29 == 0) {
                tile = "#OBGDHS"[(r + c) % 7];
            }
        }
    }
    rows[1][1] = '@';
    return rows;
}

std::string interlacedFixture() { return fileBytes(QUORVELLE_SOURCE_DIR "/tests/fixtures/interlaced-256.png"); }

// The strewn level as a PNG whose one image data chunk holds only the first
// half of its zlib stream: every chunk whole, the stream cut short.
std::string strewnLevelCutInHalf() {
    const sf::Image image = levelImage(strewnLevel());
    std::string rows;
    for (unsigned y = 0; y < 256; ++y) {
        rows += '\0';  // filter: none
        rows.append(reinterpret_cast<const char*>(image.getPixelsPtr()) + y * 256 * 4, 256 * 4);
    }
    std::string packed(compressBound(rows.size()), '\0');
    uLongf packedSize = packed.size();
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
                  rows.size(), 9) != Z_OK) {
        ADD_FAILURE() << "compress2 failed";
        return "";
    }
    return pngFileWithData(256, 256, 8, PngRgba, packed.substr(0, packedSize / 2));
}

// A good level followed by zeros up to `size` bytes: decoders stop at the end chunk.
void writePadded(const LevelDir& dir, const std::string& name, std::size_t size) {
    dir.writeLevel("whole.png", kSmallLevel);
    std::string bytes = fileBytes(dataPath(dir, "whole.png"));
    bytes.resize(size, '\0');
    dir.writeFile(name, bytes);
}

// A 24-bit BMP header claiming `side` x `side` pixels, with almost no pixel data.
std::string bmpClaiming(std::uint32_t side) {
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::string file = "BM" + le32(154) + le32(0) + le32(54);
    file += le32(40) + le32(side) + le32(side) + std::string{1, 0, 24, 0} + le32(0) + le32(0) + le32(2835) +
            le32(2835) + le32(0) + le32(0);
    return file + std::string(100, '\0');
}

// Makes `name` readable by nobody, and the folders up to it reachable, so
// that a process without root's privileges is refused only by the file.
void makeUnreadable(const LevelDir& dir, const std::string& name) {
    fs::permissions(dir.root(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.root() + "/media", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.root() + "/media/data",
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dataPath(dir, name), fs::perms::none);
}

// Root reads files whatever their permissions: give that up for this process.
void dropRootPrivileges() {
    if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) {
        std::fprintf(stderr, "cannot drop root privileges\n");
        std::_Exit(3);
    }
}

// Reading at address 0 of the process's own memory fails with an I/O error.
void linkToIoError(const LevelDir& dir, const std::string& name) {
    fs::create_symlink("/proc/self/mem", dataPath(dir, name));
}

struct BadInput {
    const char* label;
    void (*setUp)(const LevelDir& dir);
    // The box text (status 1); empty: the game plays on through `levels` levels.
    std::string message;
    std::size_t levels = 0;
    // Runs after start-up, before the levels are entered.
    void (*afterStartUp)(const LevelDir& dir) = nullptr;
    bool withoutRoot = false;
};

// The list names one good level and then `second`, written as `bytes`.
void listGoodThen(const LevelDir& dir, const std::string& second) {
    dir.writeLevel("good.png", kHeroOnly);
    dir.writeList({"good.png", second});
}

const BadInput kLevelLists[] = {
    {"list missing", [](const LevelDir&) {}, "Could not load level list: levels.txt"},
    {"list empty", [](const LevelDir& d) { d.writeFile("levels.txt", ""); }, "", 0},
    {"list of line breaks only", [](const LevelDir& d) { d.writeFile("levels.txt", "\n\r\n\n\r\r"); }, "", 0},
    {"NUL inside a name",
     [](const LevelDir& d) { d.writeFile("levels.txt", std::string("good.png\0x\n", 11)); },
     "Could not load level file: good.png\\x00x"},
    {"binary bytes",
     [](const LevelDir& d) { d.writeFile("levels.txt", "\x01\xff\xfe\x1b[2J\x7f\n"); },
     "Could not load level file: \\x01\xff\xfe\\x1b[2J\\x7f"},
    {"a 1 MB name",
     [](const LevelDir& d) { d.writeFile("levels.txt", std::string(1 << 20, 'n') + "\n"); },
     "Could not load level file: " + std::string(1000, 'n')},
    {"a 1 MB line without a line break",
     [](const LevelDir& d) { d.writeFile("levels.txt", std::string(1 << 20, 'n')); },
     "Could not load level file: " + std::string(1000, 'n')},
    {"100 000 lines",
     [](const LevelDir& d) {
         d.writeLevel("a.png", kHeroOnly);
         std::string list;
         for (int i = 0; i < 100000; ++i) list += "a.png\n";
         d.writeFile("levels.txt", list);
     },
     "", 100000},
    {"parent folder", [](const LevelDir& d) { listGoodThen(d, "../data/good.png"); },
     "Could not load level file: ../data/good.png"},
    {"absolute path", [](const LevelDir& d) { listGoodThen(d, "/etc/hostname"); },
     "Could not load level file: /etc/hostname"},
    {"trailing space, file has none", [](const LevelDir& d) { listGoodThen(d, "good.png "); },
     "Could not load level file: good.png "},
    {"no final line break",
     [](const LevelDir& d) {
         d.writeLevel("good.png", kHeroOnly);
         d.writeFile("levels.txt", "good.png\nmissing.png");
     },
     "Could not load level file: missing.png"},
    {"list is a folder", [](const LevelDir& d) { fs::create_directory(dataPath(d, "levels.txt")); },
     "Could not load level list: levels.txt"},
    {"list is a fifo", [](const LevelDir& d) { ASSERT_EQ(mkfifo(dataPath(d, "levels.txt").c_str(), 0600), 0); },
     "Could not load level list: levels.txt"},
    {"list unreadable",
     [](const LevelDir& d) {
         listGoodThen(d, "good.png");
         makeUnreadable(d, "levels.txt");
     },
     "Could not load level list: levels.txt", 0, nullptr, true},
    {"list read fails", [](const LevelDir& d) { linkToIoError(d, "levels.txt"); },
     "Could not load level list: levels.txt"},
};

const BadInput kLevelImages[] = {
    {"image missing", [](const LevelDir& d) { listGoodThen(d, "missing.png"); },
     "Could not load level file: missing.png"},
    {"zero bytes",
     [](const LevelDir& d) {
         d.writeFile("zero.png", "");
         listGoodThen(d, "zero.png");
     },
     "Could not load level file: zero.png"},
    {"truncated in the header",
     [](const LevelDir& d) {
         writeTruncated(d, "cut.png", 20);
         listGoodThen(d, "cut.png");
     },
     "Could not load level file: cut.png"},
    {"truncated in the pixels",
     [](const LevelDir& d) {
         writeTruncated(d, "cut.png", 60);
         listGoodThen(d, "cut.png");
     },
     "Could not load level file: cut.png"},
    {"text named .png",
     [](const LevelDir& d) {
         d.writeFile("text.png", "@@@@\n#@H#\n");
         listGoodThen(d, "text.png");
     },
     "Could not load level file: text.png"},
    {"a BMP named .png, claiming 16000 x 16000",
     [](const LevelDir& d) {
         d.writeFile("bmp.png", bmpClaiming(16000));
         listGoodThen(d, "bmp.png");
     },
     "Could not load level file: bmp.png"},
    {"1 x 1 holding only the hero", [](const LevelDir& d) { listGoodThen(d, "good.png"); }, "", 2},
    {"no hero",
     [](const LevelDir& d) {
         d.writeLevel("nohero.png", {"#H#", "SOB"});
         listGoodThen(d, "nohero.png");
     },
     "Level file has no hero: nohero.png"},
    {"two heroes",
     [](const LevelDir& d) {
         d.writeLevel("two.png", {"@.@", "#O#"});
         listGoodThen(d, "two.png");
     },
     "", 2},
    {"1025 pixels wide",
     [](const LevelDir& d) {
         d.writeLevel("wide.png", {"@" + std::string(1024, '.')});
         listGoodThen(d, "wide.png");
     },
     "Level file is too large: wide.png"},
    {"1024 x 1024 is the largest",
     [](const LevelDir& d) {
         std::vector<std::string> rows(1024, std::string(1024, '.'));
         rows[1023][1023] = '@';
         d.writeLevel("largest.png", rows);
         listGoodThen(d, "largest.png");
     },
     "", 2},
    {"header claiming 100000 x 100000",
     [](const LevelDir& d) {
         d.writeFile("claims.png", pngFile(100000, 100000, 8, PngRgba, rgba(255, 0, 0, 255)));
         listGoodThen(d, "claims.png");
     },
     "Level file is too large: claims.png"},
    {"image data inflating to 32 MB behind a 1 x 1 header",
     [](const LevelDir& d) {
         const std::string zeros(32u << 20, '\0');
         std::string packed(compressBound(zeros.size()), '\0');
         uLongf packedSize = packed.size();
         ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                             reinterpret_cast<const Bytef*>(zeros.data()), zeros.size(), 9),
                   Z_OK);
         packed.resize(packedSize);
         d.writeFile("bomb.png", pngFileWithData(1, 1, 8, PngRgba, packed));
         listGoodThen(d, "bomb.png");
     },
     "Could not load level file: bomb.png"},
    {"an interlaced 256 x 256 level plays on",
     [](const LevelDir& d) {
         d.writeFile("interlaced.png", interlacedFixture());
         listGoodThen(d, "interlaced.png");
     },
     "", 2},
    {"image data cut in half inside a whole chunk",
     [](const LevelDir& d) {
         d.writeFile("halved.png", strewnLevelCutInHalf());
         listGoodThen(d, "halved.png");
     },
     "Could not load level file: halved.png"},
    {"16 MiB is the largest file",
     [](const LevelDir& d) {
         writePadded(d, "padded.png", 16u << 20);
         listGoodThen(d, "padded.png");
     },
     "", 2},
    {"16 MiB + 1 bytes",
     [](const LevelDir& d) {
         writePadded(d, "padded.png", (16u << 20) + 1);
         listGoodThen(d, "padded.png");
     },
     "Level file is too large: padded.png"},
    {"all transparent",
     [](const LevelDir& d) {
         d.writeFile("clear.png", rgbaRow(rgba(255, 0, 0, 0) + rgba(0, 0, 0, 0) + rgba(0, 0, 255, 0)));
         listGoodThen(d, "clear.png");
     },
     "Level file has no hero: clear.png"},
    {"16-bit RGBA",
     [](const LevelDir& d) {
         // 0xffff, 0x0000, 0x0000, 0xffff: the hero once reduced to 8 bits.
         d.writeFile("deep.png", pngFile(1, 1, 16, PngRgba, std::string("\xff\xff\0\0\0\0\xff\xff", 8)));
         listGoodThen(d, "deep.png");
     },
     "", 2},
    {"palette",
     [](const LevelDir& d) {
         // Black, red, grey: a wall, the hero and a pit.
         const std::string palette("\0\0\0\xff\0\0\x80\x80\x80", 9);
         d.writeFile("palette.png", pngFile(3, 1, 8, PngPalette, std::string("\0\1\2", 3), palette));
         listGoodThen(d, "palette.png");
     },
     "", 2},
    {"image is a folder",
     [](const LevelDir& d) {
         fs::create_directory(dataPath(d, "dir.png"));
         listGoodThen(d, "dir.png");
     },
     "Could not load level file: dir.png"},
    {"image is a fifo",
     [](const LevelDir& d) {
         ASSERT_EQ(mkfifo(dataPath(d, "fifo.png").c_str(), 0600), 0);
         listGoodThen(d, "fifo.png");
     },
     "Could not load level file: fifo.png"},
    {"image unreadable",
     [](const LevelDir& d) {
         listGoodThen(d, "good.png");
         d.writeLevel("locked.png", kHeroOnly);
         d.writeList({"good.png", "locked.png"});
         makeUnreadable(d, "locked.png");
     },
     "Could not load level file: locked.png", 0, nullptr, true},
    {"image read fails",
     [](const LevelDir& d) {
         linkToIoError(d, "io.png");
         listGoodThen(d, "io.png");
     },
     "Could not load level file: io.png"},
};

void listGoodThenLate(const LevelDir& dir) {
    dir.writeLevel("late.png", kHeroOnly);
    listGoodThen(dir, "late.png");
}

// Files that were fine at start-up and changed before their level is entered.
const BadInput kReplacedImages[] = {
    {"replaced by text", listGoodThenLate, "Could not load level file: late.png",
     0, [](const LevelDir& d) { d.writeFile("late.png", "not a picture any more"); }},
    {"replaced by a heroless level", listGoodThenLate,
     "Level file has no hero: late.png", 0, [](const LevelDir& d) { d.writeLevel("late.png", {"#"}); }},
    {"replaced by a folder", listGoodThenLate,
     "Could not load level file: late.png", 0,
     [](const LevelDir& d) {
         fs::remove(dataPath(d, "late.png"));
         fs::create_directory(dataPath(d, "late.png"));
     }},
    {"replaced by another good level", listGoodThenLate, "", 2,
     [](const LevelDir& d) { d.writeLevel("late.png", kSmallLevel); }},
};

// Enters every listed level in turn, plays a frame in each and reaches the ending.
void playThrough(cGame& game) {
    game.state = Controls;
    while (game.state != Ending) {
        game.nextLevel();
        if (game.state == Playing) runFrame(game);
    }
}

class BadFiles : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadFiles, EndsWithItsMessageOrPlaysOn) {
    const BadInput& c = GetParam();
    FakePlatform platform;
    LevelDir dir;
    c.setUp(dir);
    if (c.message.empty()) {
        std::unique_ptr<cGame> game(startedGame());
        if (c.afterStartUp) c.afterStartUp(dir);
        EXPECT_EQ(game->levelNames.size(), c.levels);
        if (c.levels <= 10) {  // a list of thousands is only read and scanned
            playThrough(*game);
            EXPECT_EQ(game->state, Ending);
        }
        EXPECT_TRUE(shownMessages.empty());
        return;
    }
    EXPECT_EXIT(
        {
            alarm(20);  // a read that blocks ends the child with SIGALRM, failing the test
            if (c.withoutRoot) dropRootPrivileges();
            std::unique_ptr<cGame> game(startedGame());
            if (c.afterStartUp) c.afterStartUp(dir);
            playThrough(*game);
            std::fprintf(stderr, "played on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr(c.message));
}

// A failure names the case by its label.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.label; }

std::string caseName(const ::testing::TestParamInfo<BadInput>& info) {
    std::string name;
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(LevelList, BadFiles, ::testing::ValuesIn(kLevelLists), caseName);
INSTANTIATE_TEST_SUITE_P(LevelImage, BadFiles, ::testing::ValuesIn(kLevelImages), caseName);
INSTANTIATE_TEST_SUITE_P(ReplacedImage, BadFiles, ::testing::ValuesIn(kReplacedImages), caseName);

// Every key colour off by one in each component is floor: a level of such
// pixels around the hero builds the hero alone.
TEST(BadFilesColours, EveryKeyColourOffByOneIsFloor) {
    FakePlatform platform;
    LevelDir dir;
    std::string pixels = rgba(255, 0, 0, 255);
    const int keys[][4] = {{0, 0, 0, 255},   {255, 0, 0, 255}, {128, 128, 128, 255}, {255, 0, 255, 255},
                           {0, 255, 0, 255}, {128, 128, 0, 255}, {0, 0, 255, 255},    {128, 64, 0, 255}};
    for (const auto& key : keys) {
        for (int component = 0; component < 4; ++component) {
            int c[4] = {key[0], key[1], key[2], key[3]};
            c[component] += c[component] == 255 ? -1 : 1;
            pixels += rgba(c[0], c[1], c[2], c[3]);
        }
    }
    dir.writeFile("near.png", rgbaRow(pixels));
    dir.writeList({"near.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    ASSERT_EQ(game->level.objects.size(), 1u);
    EXPECT_EQ(game->level.objects[0]->kind, Player);
    EXPECT_EQ(game->heartsTotal + game->signsTotal, 0u);
}

// An interlaced level written by another encoder builds exactly what the
// same map written plainly builds: every key colour comes through unchanged.
TEST(BadFilesColours, AnInterlacedLevelBuildsWhatItsPlainTwinBuilds) {
    FakePlatform platform;
    LevelDir dir;
    const std::string fixture = interlacedFixture();
    ASSERT_GT(fixture.size(), 29u);
    ASSERT_EQ(fixture[28], 1) << "the fixture is not interlaced";
    dir.writeFile("interlaced.png", fixture);
    dir.writeLevel("plain.png", strewnLevel());
    dir.writeList({"plain.png", "interlaced.png"});
    std::unique_ptr<cGame> game(startedGame());
    auto built = [&game] {
        game->nextLevel();
        std::vector<std::tuple<int, double, double>> objects;
        for (const cObject* o : game->level.objects) objects.emplace_back(o->kind, o->x, o->y);
        return objects;
    };
    const std::vector<std::string> map = strewnLevel();
    std::size_t tiles = 0;
    for (const std::string& row : map) tiles += row.size() - std::size_t(std::count(row.begin(), row.end(), '.'));
    const auto plain = built();
    ASSERT_EQ(plain.size(), tiles);
    EXPECT_EQ(built(), plain);
}

}  // namespace
