/*
 * Checks how pixels become tiles and how start-up scans the listed levels. The first test asks
 * tileOf directly; the others write images and a list, start a game and look at the heart and sign
 * totals, or expect the process to end with status 1 and a message naming the level. The refused
 * levels share one parameterised test, with a row in the table for each reason.
 */
#include "app/platform.h"
#include "app/window.h"
#include "game/game.h"
#include "tests/support/test_support.h"
#include "world/level_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace testing_support;

namespace {

// The near misses differ from a real key by a single step in one channel, so any tolerance in the
// matching, or ignoring alpha, would fail here.
TEST(ColourKey, ExactMatchOnlyEverythingElseIsFloor) {
    struct Case {
        sf::Color pixel;
        Tile tile;
    };
    const Case cases[] = {
        {{0, 0, 0, 255}, Tile::Brick},        {{255, 0, 0, 255}, Tile::Player},
        {{128, 128, 128, 255}, Tile::Hole},   {{255, 0, 255, 255}, Tile::Brain},
        {{0, 255, 0, 255}, Tile::ZombieGhost}, {{128, 128, 0, 255}, Tile::Door},
        {{0, 0, 255, 255}, Tile::Heart},      {{128, 64, 0, 255}, Tile::Sign},
        {{0, 0, 255, 254}, Tile::Floor},      // alpha one short
        {{1, 0, 255, 255}, Tile::Floor},      // red one off
        {{0, 0, 0, 0}, Tile::Floor},          // transparent black is not a wall
        {{127, 128, 128, 255}, Tile::Floor},  {{128, 64, 1, 255}, Tile::Floor},
        {{255, 255, 255, 255}, Tile::Floor},
    };
    // The channels are cast to int for the message because they are 8-bit values that a stream
    // would print as characters.
    for (const Case& c : cases) {
        EXPECT_EQ(tileOf(c.pixel), c.tile) << int(c.pixel.r) << "," << int(c.pixel.g) << "," << int(c.pixel.b)
                                           << "," << int(c.pixel.a);
    }
}

TEST(LevelScan, CountsHeartsAndSignsOverEveryListedLevel) {
    FakePlatform platform;
    LevelDir dir;
    // Hearts add up as 3 + 2 + 4 = 9 and signs as 1 + 2 + 0 = 3 over the three levels.
    dir.writeLevel("one.png", {"#####", "#@HH#", "#HS.#", "#####"});
    dir.writeLevel("two.png", {"####", "#@H#", "#HS#", "#SO#"});
    dir.writeLevel("last.png", {"#@HHHH#"});  // listed without a final line break: counted too
    // Written as a raw file so that the text ends right after the last name, with no line break.
    dir.writeFile("levels.txt", "one.png\ntwo.png\nlast.png");
    std::unique_ptr<cGame> game(startedGame());
    EXPECT_EQ(game->heartsTotal, 9u);
    EXPECT_EQ(game->signsTotal, 3u);
    EXPECT_TRUE(game->level.objects.empty());  // counting builds nothing
}

TEST(LevelScan, NearMissColoursAreNotCounted) {
    FakePlatform platform;
    LevelDir dir;
    // Of the three hearts only the one at x = 1 keeps the exact colour; the next two are altered
    // in alpha and in red, leaving a total of 1.
    sf::Image image = levelImage({"@HHH"});
    image.setPixel(2, 0, sf::Color(0, 0, 255, 254));
    image.setPixel(3, 0, sf::Color(1, 0, 255, 255));
    ASSERT_TRUE(image.saveToFile(dir.root() + "/media/data/a.png"));
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    EXPECT_EQ(game->heartsTotal, 1u);
}

TEST(LevelScan, NameWithTrailingSpaceIsLookedUpWithTheSpace) {
    FakePlatform platform;
    LevelDir dir;
    // The file name itself ends in a space, so a reader that trimmed the listed name would look
    // for a different file and refuse the level.
    dir.writeLevel("a.png ", {"@H"});
    dir.writeList({"a.png "});
    std::unique_ptr<cGame> game(startedGame());
    EXPECT_EQ(game->heartsTotal, 1u);
}

// Each refused level ends the program at start-up with status 1 and names it.
struct RefusedLevel {
    // Serves both as the failure text and, through refusedName, as part of the test's name, so
    // labels must stay different from each other.
    const char* label;
    std::string listed;
    // Looked for as a literal part of the error output, not as a pattern.
    std::string message;
};

class LevelScanDeathTest : public ::testing::TestWithParam<RefusedLevel> {};

// A failure names the case by its label.
void PrintTo(const RefusedLevel& c, std::ostream* os) { *os << c.label; }

// GoogleTest accepts only letters, digits and underscores in these names, so "not an image"
// becomes not_an_image. The cast to unsigned char is needed because isalnum is undefined for
// negative values.
std::string refusedName(const ::testing::TestParamInfo<RefusedLevel>& info) {
    std::string name;
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

TEST_P(LevelScanDeathTest, RefusedLevelEndsTheProgram) {
    const RefusedLevel& c = GetParam();
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("good.png", {"@"});
    dir.writeLevel("noplayer.png", {"#H#"});
    dir.writeFile("garbage.png", "this is not an image");
    sf::Image huge;
    // The red pixel is a hero, so the image cannot be refused for lacking one and the size is the
    // only reason left.
    huge.create(1025, 2, sf::Color::White);
    huge.setPixel(0, 0, sf::Color::Red);
    ASSERT_TRUE(huge.saveToFile(dir.root() + "/media/data/huge.png"));
    // The missing level is listed after a good one and never reached in play,
    // yet it is refused at start-up.
    dir.writeList({"good.png", c.listed});
    // HasSubstr compares literally; a plain string would be read as a regular expression, in which
    // the dots and backslashes of the listed paths have their own meaning.
    EXPECT_EXIT(
        {
            cGame game(&mainWindow);
            game.startUp();
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr(c.message))
        << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, LevelScanDeathTest,
    ::testing::Values(RefusedLevel{"missing", "missing.png", "Could not load level file: missing.png"},
                      RefusedLevel{"not an image", "garbage.png", "Could not load level file: garbage.png"},
                      RefusedLevel{"no hero", "noplayer.png", "Level file has no hero: noplayer.png"},
                      RefusedLevel{"too large", "huge.png", "Level file is too large: huge.png"},
                      RefusedLevel{"parent folder", "../data/good.png", "Could not load level file: ../data/good.png"},
                      RefusedLevel{"absolute path", "/etc/passwd", "Could not load level file: /etc/passwd"},
                      RefusedLevel{"backslash", "..\\good.png", "Could not load level file: ..\\good.png"},
                      RefusedLevel{"dot dot", "..", "Could not load level file: .."}),
    refusedName);

TEST(LevelScan, FatalErrorShowsTheBoxWithTheCaption) {
    // The box is shown before the process ends: replace it with one that
    // reports what it was given, and end the child from there.
    FakePlatform platform;
    LevelDir dir;
    dir.writeList({"missing.png"});
    // The replacement is set before the child process starts, so the child has it too, and its
    // output goes to stderr, where the death test looks for its match.
    setMessageBoxForTesting([](const std::string& text, const std::string& caption) {
        std::fprintf(stderr, "box[%s|%s]\n", caption.c_str(), text.c_str());
    });
    // This expected text is a regular expression, so the brackets and the bar are escaped; a bare
    // bar would mean "either side" and let half of the text pass.
    EXPECT_EXIT(
        {
            cGame game(&mainWindow);
            game.startUp();
        },
        ::testing::ExitedWithCode(1), "box\\[Division by Zero!! Oh noez\\|Could not load level file: missing.png\\]");
}

}  // namespace
