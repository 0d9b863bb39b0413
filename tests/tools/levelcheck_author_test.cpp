// levelcheck for authors: given a file or a pack it checks exactly that, and
// every problem names the file, the pixel and what to do. Small fixture
// levels are written byte by byte into a scratch folder and the real tool is
// run on them.
#include "tests/support/png_bytes.h"
#include "tests/tools/tool_run.h"
#include "world/level_format.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace fs = std::filesystem;
using testing_support::pngFile;
using testing_support::PngRgba;
using tool_tests::runIn;
using tool_tests::ScratchDir;

namespace {

// Run as from a build in the source tree, which finds the game's pictures
// for the previews beside its build folder.
const std::string kLevelcheck = tool_tests::inSourceTree(QUORVELLE_LEVELCHECK);
// The repository root serves as a working folder for the tool and as the place where the preview
// tests find the game's own pictures to compare with.
const fs::path kRepo = QUORVELLE_SOURCE_DIR;

using Map = std::vector<std::string>;

// The map characters of the shipped level sources; any other character is
// looked up in `extra` (a colour painted at that place).
sf::Color colourFor(char c, const std::map<char, sf::Color>& extra) {
    // Colours come from colourOf, so the fixtures follow the game's colour key instead of
    // repeating it. '.' is deliberately not in the map: it falls through to transparent, which is
    // read as floor.
    static const std::map<char, Tile> tiles = {{'#', Tile::Brick},  {'@', Tile::Player},      {'O', Tile::Hole},
                                               {'B', Tile::Brain},  {'G', Tile::ZombieGhost}, {'D', Tile::Door},
                                               {'H', Tile::Heart},  {'S', Tile::Sign}};
    // `extra` is asked first, so it can repaint a character that has a meaning of its own. The
    // pack test uses this to give every '.' the colour #0000fd.
    if (extra.count(c)) return extra.at(c);
    // An unknown character raises no error and becomes transparent floor, so a mistyped letter in
    // a fixture shows up only as a different verdict from the tool.
    return tiles.count(c) ? colourOf(tiles.at(c)) : sf::Color::Transparent;
}

// A level file: one RGBA pixel per map character.
std::string levelPng(const Map& rows, const std::map<char, sf::Color>& extra = {}) {
    // Samples run row by row from the top, four bytes a pixel. The width is taken from the first
    // row alone, so a map needs at least one row and all its rows must be equally long: a shorter
    // row would pull the pixels after it out of place and leave the sample count short of width x
    // height x 4.
    std::string samples;
    for (const std::string& row : rows)
        for (char c : row) {
            // Character n of row m becomes pixel (n, m), both counted from zero, which is why the
            // expected messages can be read straight off the maps.
            const sf::Color p = colourFor(c, extra);
            // The byte order has to match PngRgba. The casts are needed because a braced list of
            // char does not accept sf::Color's unsigned bytes without them.
            samples += {char(p.r), char(p.g), char(p.b), char(p.a)};
        }
    return pngFile(std::uint32_t(rows[0].size()), std::uint32_t(rows.size()), 8, PngRgba, samples);
}

// A closed level that can be finished, clear of the heads-up panel.
const Map kGood = {
    "#######",
    "#######",
    "#######",
    "#.....#",
    "#.@.O.#",
    "#######",
};

// Runs the tool with `dir` as working folder, so file names in `args` are relative to it and come
// back in the messages as they were given. Only the program's path is quoted here; `args` goes to
// the shell as it stands, which lets one string hold several arguments, but a path with spaces
// must bring its own quotes.
tool_tests::RunResult levelcheck(const fs::path& dir, const std::string& args) {
    return runIn(dir, "'" + kLevelcheck + "' " + args);
}

// A plain substring search, so an expected text may be just the telling part of a longer message.
// It does not show that the message came once, or that no others came with it.
bool has(const tool_tests::RunResult& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

TEST(LevelcheckAuthor, GivenAFileItChecksThatFileNotTheShippedLevels) {
    // Run from the repository root, where the shipped levels are all fine.
    ScratchDir dir;
    // This level has a pit but no '@', so the fault to be reported is known. The file is given by
    // its absolute path below because the tool runs from the repository root and not from the
    // scratch folder.
    tool_tests::writeFile(dir.path() / "nohero.png", levelPng({"#####", "#.O.#", "#####"}));
    const auto run = runIn(kRepo, "'" + kLevelcheck + "' '" + (dir.path() / "nohero.png").string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    // The expected text starts at the file's own name, since the message quotes the whole path and
    // the scratch folder's part of it differs from run to run.
    EXPECT_TRUE(has(run, "nohero.png\": has no hero")) << run.output;
    // The verdict on the shipped levels must not appear: with a file named on the command line,
    // being run from the repository root makes no difference.
    EXPECT_FALSE(has(run, "all levels can be finished")) << run.output;
    EXPECT_FALSE(has(run, "Oh noez")) << run.output;
}

// Each case is a small map with one thing changed, the exit status it must give and the texts that
// must be in the output. Status 1 means that the level has errors. Status 0 does not by itself
// mean silence, as the field too large to walk shows, so the cases with nothing wrong also ask for
// "no problems found".
TEST(LevelcheckAuthor, NamesEveryProblemWithItsPixel) {
    struct Case {
        const char* what;
        Map rows;
        // Colours for letters that the map key does not know, such as 'h' or 'w', painted where
        // the letter stands.
        std::map<char, sf::Color> extra;
        int status;
        // Every one of these must be found in the output, in whatever order; further messages do
        // not fail the case.
        std::vector<std::string> says;
    };
    Map twoHeroes = kGood;
    // The row comes first in the map but the column first in messages: [3][5] is pixel (5, 3). The
    // hero of kGood stays at (2, 4), so the level now has two.
    twoHeroes[3][5] = '@';
    // Several cases come in pairs that sit on either side of a limit. A red of 31 still counts as
    // close to black, while 32 is plain floor. The panel is 216 pixels wide with 3 heart slots and
    // 312 with 5, which is 48 a slot: one heart of the level's own makes 264, short of the 288
    // where the hero is kept, and two go past it. When changing a limit, move both halves of its
    // pair.
    const Case cases[] = {
        {"a good level", kGood, {}, 0, {"no problems found"}},
        {"a hero one step off red",
         {"#######", "#######", "#######", "#.....#", "#.h.O.#", "#######"},
         {{'h', sf::Color(0xfe, 0, 0)}},
         1,
         {"\"level.png\": pixel (2, 4) is #fe0000, close to the hero's #ff0000; it is read as floor. Paint it "
          "exactly #ff0000",
          "\"level.png\": has no hero"}},
        {"a hero not quite opaque",
         {"#######", "#######", "#######", "#.....#", "#.@.O.#", "####h##"},
         {{'h', sf::Color(0, 0, 0, 200)}},
         1,
         {"pixel (4, 5) is #000000 at alpha 200, close to the wall's #000000; it is read as floor",
          "pixel (4, 5) is floor, an opening in the outer wall"}},
        {"an almost-black hole in the outer wall",
         {"#######", "#######", "#######", "w.....#", "#.@.O.#", "#######"},
         {{'w', sf::Color(1, 0, 0)}},
         1,
         {"pixel (0, 3) is #010000, close to the wall's #000000",
          "pixel (0, 3) is floor, an opening in the outer wall. Paint it black, #000000"}},
        {"a far colour is plain floor", {"#######", "#######", "#######", "#.w...#", "#.@.O.#", "#######"},
         {{'w', sf::Color::White}}, 0, {"no problems found"}},
        {"two heroes", twoHeroes, {}, 1,
         {"pixel (2, 4) is a hero start too", "pixel (5, 3) is a hero start too", "would start him at pixel (5, 3)"}},
        {"no pit", {"#######", "#######", "#######", "#.....#", "#.@...#", "#######"}, {}, 1, {"has no pit"}},
        {"a pit walled in", {"#######", "#######", "#######", "#..#..#", "#.@#O.#", "#######"}, {}, 1,
         {"pixel (4, 4), a pit, cannot be reached, and no other pit can"}},
        {"a door reached from above only breaks from below",
         {"#####", "#####", "#####", "#.@.#", "#...#", "##D##", "#.O.#", "#####"}, {}, 1,
         {"pixel (2, 5), a door, can never be broken: it can be broken only from below, and the hero comes to it "
          "only from above",
          "pixel (2, 6), a pit, cannot be reached"}},
        {"a heart, a sign and the brain out of reach",
         {"##########", "##########", "##########", "#.@.O#HSB#", "##########"}, {}, 1,
         {"pixel (6, 3), a heart, cannot be reached", "pixel (7, 3), a sign, cannot be reached",
          "pixel (8, 3), the brain, cannot be reached"}},
        {"the hero under the heads-up panel", {"#######", "#.....#", "#.....#", "#.@.O.#", "#######"}, {}, 1,
         {"pixel (1, 1): the hero can walk here, where the heads-up panel (3 heart slots, 216 pixels wide) covers "
          "him"}},
        // Row 2 under a walled row 1 looks the same in the game whichever row
        // he starts in, though his 4-pixel steps reach it a pixel higher from row 3.
        {"row 2 below the panel, starting in row 3", {"#######", "#######", "#.....#", "#.@.O.#", "#######"}, {},
         0, {"no problems found"}},
        {"row 2 below the panel, starting in row 4",
         {"#######", "#######", "#.....#", "#.....#", "#.@.O.#", "#######"}, {}, 0, {"no problems found"}},
        // Two hearts of the level's own make 5 slots, 312 pixels: wider than
        // the 288 pixels the camera keeps him from the view's left edge.
        {"the panel widened by the level's own hearts",
         {"##########", "#####.####", "#........#", "#.@HH..O.#", "##########"}, {}, 1,
         {"pixel (5, 1): the hero can walk here, where the heads-up panel (5 heart slots, 312 pixels wide)"}},
        {"one heart of its own leaves the panel short of him",
         {"##########", "#####.####", "#........#", "#.@H...O.#", "##########"}, {}, 0, {"no problems found"}},
        {"a colour just close enough to a key colour", {"#######", "#######", "#######", "#.w...#", "#.@.O.#", "#######"},
         {{'w', sf::Color(31, 0, 0)}}, 1, {"pixel (2, 3) is #1f0000, close to the wall's #000000"}},
        {"a colour just too far from every key colour",
         {"#######", "#######", "#######", "#.w...#", "#.@.O.#", "#######"}, {{'w', sf::Color(32, 0, 0)}}, 0,
         {"no problems found"}},
        {"an opening at the bottom-right corner", {"#######", "#######", "#######", "#.....#", "#.@.O.#", "######."},
         {}, 1, {"pixel (6, 5) is floor, an opening in the outer wall"}},
    };
    // A field too open to walk step by step is said so, not walked for minutes.
    Map field(160, "#" + std::string(158, '.') + "#");
    // The three wall rows on top keep the field clear of the heads-up panel, as in kGood. That
    // leaves rows 3 to 158, 156 rows of 158 open tiles, or 24648, the number the message must
    // give. The hero's and the pit's tiles are counted among them.
    field[0] = field[1] = field[2] = field[159] = std::string(160, '#');
    // With a hero and a pit in place, neither can be reported missing, and the skipped walk is all
    // that is left to mention. It is no error, so the expected status is 0.
    field[5][5] = '@';
    field[150][150] = 'O';
    // The table is an array and cannot grow, so it is copied to a vector that can also take the
    // field, which is built by code and not written out.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({"a field too large to walk", field, {}, 0,
                   {"has 24648 open tiles, more than the 22000 the hero's walk is checked over"}});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the files of one case, such as a level.txt, from being
        // found by the next.
        ScratchDir dir;
        tool_tests::writeFile(dir.path() / "level.png", levelPng(c.rows, c.extra));
        const auto run = levelcheck(dir.path(), "level.png");
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& text : c.says) EXPECT_TRUE(has(run, text)) << text << "\n" << run.output;
    }
}

TEST(LevelcheckAuthor, ChecksTheSignTextBesideTheLevel) {
    Map rows = kGood;
    // The one sign of this level is at pixel (2, 3), on the hero's way, so that nothing but its
    // text can give a message.
    rows[3][2] = 'S';
    struct Case {
        const char* what;
        const char* text;  // null: no text file
        int status;
        const char* says;
    };
    // Only words that do not fit the box are errors. "Seventeen letters" is 17 characters with its
    // space, one more than a line holds, and the last case but two has one line more than ten.
    // Missing letters in the font and a missing text file are reported with status 0. The lacking
    // characters are expected in order of their codes, '~' before the accented e, although the
    // text has them the other way round.
    const Case cases[] = {
        {"fits", "Sixteen letters!\nline two\n", 0, "no problems found"},
        // The words' faults are the text file's, not the image's.
        {"a line too long", "Fits\nSeventeen letters\n", 1,
         "\"level.txt\": the sign text has 17 characters in line 2; the sign box holds 16 per line"},
        {"too many lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11", 1,
         "\"level.txt\": the sign text has 11 lines; the sign box holds 10"},
        {"letters the font lacks", "Caf\xc3\xa9 ~", 0,
         "\"level.txt\": the sign text uses characters the game's font lacks: \"~\xc3\xa9\""},
        {"no text file", nullptr, 0, "sign(s) will say \"ERROR\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        tool_tests::writeFile(dir.path() / "level.png", levelPng(rows));
        // A null text writes no file at all, which is a different case from an empty file.
        if (c.text) tool_tests::writeFile(dir.path() / "level.txt", c.text);
        const auto run = levelcheck(dir.path(), "level.png");
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(has(run, c.says)) << run.output;
    }
}

TEST(LevelcheckAuthor, ChecksEachSignsOwnSection) {
    Map rows = kGood;
    // Two signs, at pixels (2, 3) and (4, 3), so that a section can serve one and leave the other
    // to the common text before the first section, or to nothing.
    rows[3][2] = 'S';
    rows[3][4] = 'S';
    struct Case {
        const char* what;
        const char* text;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a section for each sign", "[sign 2,3]\nLeft\n\n[sign 4,3]\nRight\n", 0, "no problems found"},
        {"a section with no sign", "Both\n[sign 9,9]\nNowhere\n", 0,
         "\"level.txt\": line 2, [sign 9,9], names no sign: pixel (9, 9) is not a sign"},
        {"a sign left without words", "[sign 2,3]\nLeft\n", 0,
         "\"level.txt\": pixel (4, 3), a sign, has no text: its box shows nothing. Write its words before the first "
         "section, or in a section [sign 4,3]."},
        {"a section's line too long, at the file's line", "Both\n[sign 4,3]\nok\nSeventeen letters\n", 1,
         "\"level.txt\": the text of [sign 4,3] (line 2) has 17 characters in line 4; the sign box holds 16"},
        {"a section of too many lines", "[sign 2,3]\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n[sign 4,3]\nok", 1,
         "the text of [sign 2,3] (line 1) has 11 lines; the sign box holds 10, so line 12 on is too many"},
        {"the common text no sign shows is not measured", "Seventeen letters\n[sign 2,3]\nA\n[sign 4,3]\nB\n", 0,
         "no problems found"},
        {"a header not quite written", "[Sign 2,3]\nBoth\n", 0,
         "\"level.txt\": line 1 is shown as sign text, not read as a section"},
        {"two sections for one sign", "[sign 2,3]\nA\n[sign 2,3]\nB\n[sign 4,3]\nC\n", 0,
         "line 3, [sign 2,3], repeats a section of the same sign; the game shows the first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        tool_tests::writeFile(dir.path() / "level.png", levelPng(rows));
        tool_tests::writeFile(dir.path() / "level.txt", c.text);
        const auto run = levelcheck(dir.path(), "level.png");
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(has(run, c.says)) << run.output;
    }
}

TEST(LevelcheckAuthor, ChecksThePacksIniAsTheGameReadsIt) {
    ScratchDir dir;
    const fs::path pack = dir.path() / "pack";
    // The pack folder is not made beforehand; the test relies on writeFile to make it.
    tool_tests::writeFile(pack / "one.png", levelPng(kGood));
    tool_tests::writeFile(pack / "levels.txt", "one.png\n");
    // A pack.ini with nothing but a title is complete, so the other keys can be left out without a
    // message.
    tool_tests::writeFile(pack / "pack.ini", "title = Fine\n");
    auto run = levelcheck(dir.path(), "pack");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(has(run, "no problems found")) << run.output;

    // One fault on each of three lines: a signature of 11 characters where 6 fit, a line without
    // '=', and a key that is not known. All three must be reported in one run, so the checker may
    // not stop at the first. The new text replaces the good file.
    tool_tests::writeFile(pack / "pack.ini", "signature = -Alexandra-\nwords\nmood = dark\n");
    run = levelcheck(dir.path(), "pack");
    EXPECT_EQ(run.status, 1) << run.output;
    for (const char* says : {"\"pack/pack.ini\": line 1: the signature has 11 characters; 6 fit in the sign box",
                             "\"pack/pack.ini\": line 2: is not an entry (name = value)",
                             "\"pack/pack.ini\": line 3: unknown key 'mood'"})
        EXPECT_TRUE(has(run, says)) << says << "\n" << run.output;
}

// Three files that cannot be used as levels: wrong format, wrong size and not there at all. Each
// gives status 1, as a faulty level does, because the command line itself was in order.
TEST(LevelcheckAuthor, RefusesWhatTheGameRefusesNamingTheFile) {
    ScratchDir dir;
    // A JPEG renamed .png.
    sf::Image image;
    // SFML picks the format from the file name's extension, so the picture has to be saved as .jpg
    // and renamed afterwards; saving it as photo.png would make a real PNG.
    image.create(4, 4, sf::Color::Black);
    ASSERT_TRUE(image.saveToFile((dir.path() / "photo.jpg").string()));
    fs::rename(dir.path() / "photo.jpg", dir.path() / "photo.png");
    // One pixel over the limit of 1024 on a side, and just one row high to keep the file small.
    // The string is built from a count, since its bytes are all zero.
    tool_tests::writeFile(dir.path() / "wide.png", pngFile(1025, 1, 8, PngRgba, std::string(1025 * 4, '\0')));
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"photo.png", "\"photo.png\": is not a PNG image (it is a JPEG image); the game refuses it"},
        {"wide.png", "\"wide.png\": is 1025 x 1 pixels; the game takes at most 1024 on either side"},
        {"nowhere.png", "\"nowhere.png\": cannot be read: there is no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = levelcheck(dir.path(), c.args);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(has(run, c.says)) << run.output;
    }
}

TEST(LevelcheckAuthor, ChecksEveryLevelOfAPackAndItsList) {
    ScratchDir dir;
    const fs::path pack = dir.path() / "pack";
    Map heroless = kGood;
    // This takes away the '@' of kGood and leaves floor in its place, so two.png lacks only its
    // hero.
    heroless[4][2] = '.';
    tool_tests::writeFile(pack / "one.png", levelPng(kGood));
    tool_tests::writeFile(pack / "two.png", levelPng(heroless));
    // A level 30 pixels wide and 6 high with 54 dots: 28 in row 3 and 26 in row 4, where the hero
    // and the pit take two places.
    const Map wide = {std::string(30, '#'), std::string(30, '#'), std::string(30, '#'),
                      "#" + std::string(28, '.') + "#", "#@.O" + std::string(25, '.') + "#", std::string(30, '#')};
    // Every dot is painted #0000fd, two steps from the heart's blue, which gives 54 pixels off the
    // key. The output must end their list with "34 more", so 20 are named one by one and the rest
    // are only counted.
    tool_tests::writeFile(pack / "three.png", levelPng(wide, {{'.', sf::Color(0, 0, 0xfd)}}));
    tool_tests::writeFile(pack / "spare.png", levelPng(kGood));
    // The second entry points outside the pack and has to be refused for that, before it matters
    // whether such a file exists. spare.png is in the folder but left out here, and last.png is
    // listed but never written. One run must report them all.
    tool_tests::writeFile(pack / "levels.txt", "one.png\n../one.png\ntwo.png\nthree.png\nlast.png");
    const auto run = levelcheck(dir.path(), "pack");
    EXPECT_EQ(run.status, 1) << run.output;
    for (const char* text : {
             "\"pack/levels.txt\": level 2, \"../one.png\", leads out of the pack's folder; the game refuses it",
             "\"pack/two.png\": has no hero",
             "\"pack/three.png\": pixel (1, 3) is #0000fd, close to the heart's #0000ff",
             "and 34 more pixels off the colour key like those",
             "\"pack/last.png\": ",  // the last line, without a line break, is read like the others
             "\"pack/spare.png\": is in the pack's folder but not in its levels.txt",
         })
        EXPECT_TRUE(has(run, text)) << text << "\n" << run.output;
    // The refused entry is quoted as "../one.png", so it cannot be mistaken for this text.
    EXPECT_FALSE(has(run, "\"pack/one.png\"")) << "the first level is fine\n" << run.output;
}

// Status 0 means nothing is wrong, 1 that something is wrong with the files, and 2 that the
// command line was not understood. Scripts can tell these apart, so a new option should keep to
// them.
TEST(LevelcheckAuthor, ExitStatusesAndTheCommandLine) {
    ScratchDir dir;
    tool_tests::writeFile(dir.path() / "level.png", levelPng(kGood));
    // The pack lists level.png but does not hold it, while a good level.png lies in the folder
    // above. The last case thus shows that names are looked up inside the pack and not in the
    // working folder.
    tool_tests::writeFile(dir.path() / "pack/levels.txt", "level.png\n");
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--help", 0, "usage: quorvelle-levelcheck [FILE.png | DIR | NAME]"},  // the installed name, in the build too
        {"level.png", 0, "no problems found"},
        {"--bogus level.png", 2, "unknown option \"--bogus\""},
        {"level.png level.png", 2, "one level file or pack folder, please"},
        {"--preview", 2, "--preview needs"},
        {"--preview out.png pack", 2, "--preview draws one level file, not a pack"},
        {"--from-text map.txt", 2, "--from-text needs a map file"},
        {"pack", 1, "\"pack/level.png\": cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = levelcheck(dir.path(), c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(has(run, c.says)) << run.output;
    }
}

TEST(LevelcheckAuthor, TurnsATextMapIntoALevelImage) {
    ScratchDir dir;
    // The comment line must not become a row, and the one line ending in CR LF must not gain a
    // character: either would spoil the 5 x 5 size checked below.
    tool_tests::writeFile(dir.path() / "good.map", "; a comment\n#####\n#####\n#####\r\n#@.O#\n#####\n");
    auto run = levelcheck(dir.path(), "--from-text good.map good.png");
    EXPECT_EQ(run.status, 0) << run.output;
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile((dir.path() / "good.png").string()));
    EXPECT_EQ(image.getSize(), sf::Vector2u(5, 5));
    EXPECT_EQ(image.getPixel(1, 3), colourOf(Tile::Player));
    EXPECT_EQ(image.getPixel(3, 3), colourOf(Tile::Hole));
    EXPECT_EQ(image.getPixel(0, 0), colourOf(Tile::Brick));
    // Floor is written fully transparent, and only the alpha is of interest here.
    EXPECT_EQ(image.getPixel(2, 3).a, 0);

    // Two faults in one map, both to be reported. Lines and columns of a map count from 1, as in
    // an editor, unlike pixels: the 'x' is the third character of the second line.
    tool_tests::writeFile(dir.path() / "bad.map", "#####\n#@x.#\n####\n");
    run = levelcheck(dir.path(), "--from-text bad.map bad.png");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(has(run, "\"bad.map\": line 2, column 3: \"x\" stands for no tile")) << run.output;
    EXPECT_TRUE(has(run, "\"bad.map\": line 3 has 4 characters, the first row 5")) << run.output;
    // A map with faults leaves no image behind, not even of the rows that could be read.
    EXPECT_FALSE(fs::exists(dir.path() / "bad.png"));

    // NAME.txt beside NAME.png is the level's sign text: a map there would be read as one.
    tool_tests::writeFile(dir.path() / "clash.txt", "#####\n#@.O#\n#####\n");
    run = levelcheck(dir.path(), "--from-text clash.txt clash.png");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(has(run, "the game would read the map \"clash.txt\" beside it as the level's sign text"))
        << run.output;
}

// Whether the picture shows `sprite` with its top-left corner at (x, y): every
// opaque pixel of its top `rows` rows, except where `over` (drawn on top) is
// not transparent.
bool shows(const sf::Image& picture, const sf::Image& sprite, unsigned x, unsigned y, unsigned rows,
           const sf::Image* over = nullptr) {
    // Counts the pixels really compared, so that a sprite that is hidden or transparent throughout
    // cannot pass for one that is shown.
    int compared = 0;
    for (unsigned sy = 0; sy < rows; ++sy)
        for (unsigned sx = 0; sx < sprite.getSize().x; ++sx) {
            const sf::Color p = sprite.getPixel(sx, sy);
            // Pixels that are not fully opaque are mixed with what lies below them, and those
            // under `over` with what lies above, so neither can be expected unchanged. `over` is
            // read at the sprite's own coordinates and must be at least as large as the part
            // compared; getPixel does not check its bounds.
            if (p.a != 255 || (over && over->getPixel(sx, sy).a != 0)) continue;
            if (picture.getPixel(x + sx, y + sy) != p) return false;
            ++compared;
        }
    return compared > 100;
}

TEST(LevelcheckAuthor, PreviewDrawsTheLevelWithTheGamesPictures) {
    ScratchDir dir;
    tool_tests::writeFile(dir.path() / "level.png", levelPng(kGood));
    // The preview file comes right after its option, and the level is the plain argument that
    // follows.
    const auto run = levelcheck(dir.path(), "--preview out.png level.png");
    ASSERT_EQ(run.status, 0) << run.output;
    sf::Image picture, brick, hero, shadow;
    ASSERT_TRUE(picture.loadFromFile((dir.path() / "out.png").string()));
    ASSERT_TRUE(brick.loadFromFile((kRepo / "media/gfx/brick.png").string()));
    ASSERT_TRUE(hero.loadFromFile((kRepo / "media/gfx/player0.png").string()));
    ASSERT_TRUE(shadow.loadFromFile((kRepo / "media/gfx/shadow.png").string()));
    // Each tile takes 64 x 45 pixels, so the 7 x 6 level gives a picture of 448 x 270.
    EXPECT_EQ(picture.getSize(), sf::Vector2u(7 * 64, 6 * 45));
    // The top-left wall block, down to where the next row's block covers it.
    EXPECT_TRUE(shows(picture, brick, 0, 0, 45));
    // The hero at (2, 4): his picture under his shadow.
    EXPECT_TRUE(shows(picture, hero, 2 * 64, 4 * 45, 45, &shadow));
}

TEST(LevelcheckAuthor, PreviewOfALargeLevelFitsIn2048Pixels) {
    ScratchDir dir;
    Map rows(40, std::string(100, '#'));
    // A hero, one floor tile and a pit are the whole open space. That is enough for a level that
    // can be finished, which the status 0 asked for below depends on.
    rows[20][20] = '@';
    rows[20][21] = '.';
    rows[20][22] = 'O';
    tool_tests::writeFile(dir.path() / "big.png", levelPng(rows));
    const auto run = levelcheck(dir.path(), "--preview out.png big.png");
    ASSERT_EQ(run.status, 0) << run.output;
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile((dir.path() / "out.png").string()));
    // 6400 x 1800 world pixels, shrunk four times.
    EXPECT_EQ(picture.getSize(), sf::Vector2u(1600, 450));
}

}  // namespace
