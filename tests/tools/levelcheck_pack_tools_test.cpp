// The checker's pack tools run as an author runs them: packs by name, the
// starter pack and --new-pack, and --to-text, the way back from an image to
// a text map.
#include "world/level_list.h"
#include "tests/tools/tool_run.h"
#include "tools/common/text_map.h"
#include "check/author_check.h"
#include "world/level_format.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace fs = std::filesystem;
using tool_tests::runIn;
using tool_tests::ScratchDir;

namespace {

// Here the program is run from where it was built. Only the test of --new-pack goes through
// inSourceTree, because that option must find the starter pack from the program's own place.
const std::string kLevelcheck = QUORVELLE_LEVELCHECK;
const fs::path kRepo = QUORVELLE_SOURCE_DIR;
// The pack that --new-pack copies, read here straight from the source tree as the standard to
// compare with.
const fs::path kStarter = kRepo / "docs/examples/starter";

// `env` is written before the command, so the shell sets the variable for this one run and the
// test's own environment stays as it is. Left empty, it adds only a space.
tool_tests::RunResult levelcheck(const fs::path& dir, const std::string& args, const std::string& env = "") {
    return runIn(dir, env + " '" + kLevelcheck + "' " + args);
}

bool has(const tool_tests::RunResult& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

// Puts the size and the raw pixels in one string, so that a single comparison covers both. The
// size is needed because images of 2 x 8 and 4 x 4 have equally many bytes. The length is given
// because pixel data contains zero bytes. Colours of transparent pixels count too, which makes
// this stricter than comparing tiles.
std::string sizeAndPixels(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    return std::to_string(size.x) + "x" + std::to_string(size.y) + ":" +
           std::string(reinterpret_cast<const char*>(image.getPixelsPtr()), std::size_t(size.x) * size.y * 4);
}

// Reads the list with the game's own readLevelNames, in binary so that line breaks arrive
// unchanged. A file that did not open is not reported here, so callers check that enough names
// came back.
std::vector<std::string> listOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> names;
    readLevelNames(in, names);
    return names;
}

TEST(LevelcheckPackTools, FindsAPackByNameAsTheGameDoes) {
    ScratchDir dir;
    const fs::path packs = dir.path() / "data/quorvelle/packs";
    fs::create_directories(packs);
    // Without options this copies the files directly in the folder and would leave out subfolders.
    fs::copy(kStarter, packs / "starter");
    // Even an empty folder is named among the packs there, and the expected list is in
    // alphabetical order.
    fs::create_directories(packs / "other");
    fs::create_directories(dir.path() / "here");
    tool_tests::writeFile(dir.path() / "here/levels.txt", "missing.png\n");  // a folder here wins, as for the game
    // The data folder is moved to the scratch folder, so packs installed by whoever runs the tests
    // can neither help nor disturb.
    const std::string env = "XDG_DATA_HOME='" + (dir.path() / "data").string() + "'";
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    // What the argument looks like decides what a miss means. A bare word is taken for a pack's
    // name and gives status 2 with a list of those there; one ending in .png, in either case, or
    // containing a slash is taken for a file and gives status 1.
    const Case cases[] = {
        {"starter", 0, "no problems found"},
        {"nosuch", 2, "no pack named 'nosuch' in " },
        {"nosuch", 2, "; the packs there: other, starter"},
        {"here", 1, "\"here/missing.png\": cannot be read"},
        {"nosuch.png", 1, "\"nosuch.png\": cannot be read: there is no such file"},
        {"NOSUCH.PNG", 1, "\"NOSUCH.PNG\": cannot be read: there is no such file"},
        {"./nosuch", 1, "\"./nosuch\": cannot be read: there is no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = levelcheck(dir.path(), c.args, env);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(has(run, c.says)) << run.output;
    }
    const auto run = levelcheck(dir.path(), "nosuch", "XDG_DATA_HOME='" + (dir.path() / "nowhere").string() + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(has(run, "there are no packs there")) << run.output;
}

TEST(LevelcheckPackTools, TheStarterPackPassesShowsEveryTileAndHasSignTexts) {
    authorcheck::Report report(nullptr);
    authorcheck::checkPack(kStarter.string(), report);
    // Warnings fail the test as well as errors, since the starter pack is what authors begin from.
    for (const authorcheck::Problem& p : report.problems()) ADD_FAILURE() << p.file << ": " << p.text;

    // Gathered over all levels of the pack: together they must show every tile of the map key, but
    // no single level has to.
    std::set<Tile> tiles;
    const std::vector<std::string> names = listOf(kStarter / "levels.txt");
    ASSERT_GE(names.size(), 2u);
    for (const std::string& name : names) {
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile((kStarter / name).string())) << name;
        bool signs = false;
        for (unsigned x = 0; x < image.getSize().x; ++x)
            for (unsigned y = 0; y < image.getSize().y; ++y) {
                tiles.insert(tileOf(image.getPixel(x, y)));
                signs = signs || tileOf(image.getPixel(x, y)) == Tile::Sign;
            }
        // Only a level with a sign needs a text file beside it.
        if (signs) {
            EXPECT_TRUE(fs::is_regular_file(kStarter / signTextFileName(name))) << name;
        }
        // Each level is its text map, made with --from-text.
        const fs::path map = (kStarter / name).replace_extension(".map");
        ASSERT_TRUE(fs::is_regular_file(map)) << map;
        ScratchDir dir;
        const auto run = levelcheck(dir.path(), "--from-text '" + map.string() + "' made.png");
        ASSERT_EQ(run.status, 0) << run.output;
        sf::Image made;
        ASSERT_TRUE(made.loadFromFile((dir.path() / "made.png").string()));
        // The image must match its map byte for byte, so changing one without making the other
        // again fails here.
        EXPECT_EQ(sizeAndPixels(made), sizeAndPixels(image)) << name << " is not what " << map << " makes";
    }
    // A tile added to kMapKeys has to appear in some starter level before this passes again.
    for (const textmap::MapKey& key : textmap::kMapKeys) EXPECT_TRUE(tiles.count(key.tile)) << key.c;
}

TEST(LevelcheckPackTools, NewPackCopiesTheStarterPackAndNeverOverwrites) {
    ScratchDir dir;
    // A new folder, and an empty one, take the pack; from anywhere, the
    // program finds the starter pack beside its build folder.
    const std::string program = tool_tests::inSourceTree(kLevelcheck);
    fs::create_directories(dir.path() / "empty");
    // The three kinds of target that are accepted: a folder not there yet, one that is there but
    // empty, and one whose parent folders are missing too.
    for (const char* target : {"mypack", "empty", "deeper/still/pack"}) {
        SCOPED_TRACE(target);
        const auto run = runIn(dir.path(), "'" + program + "' --new-pack " + target);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(has(run, "made a new pack in")) << run.output;
        for (const auto& entry : fs::directory_iterator(kStarter))
            EXPECT_EQ(tool_tests::readFile(dir.path() / target / entry.path().filename()),
                      tool_tests::readFile(entry.path()))
                << entry.path().filename();
        // The copy must pass the checker by itself, wherever it lies.
        EXPECT_EQ(levelcheck(dir.path(), target).status, 0);
    }
    // Anything there already is left alone.
    tool_tests::writeFile(dir.path() / "full/mine.png", "my own work");
    tool_tests::writeFile(dir.path() / "afile", "my own work");
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--new-pack full", 1, "\"full\": is a folder that is not empty; nothing in it was touched"},
        {"--new-pack afile", 1, "\"afile\": is there already and is not a folder"},
        {"--new-pack", 2, "--new-pack needs the folder"},
        {"--new-pack a --new-pack b", 2, "--new-pack given twice"},
        {"--new-pack a mypack", 2, "--new-pack takes nothing else"},
        {"--new-pack a --to-text x.png x.map", 2, "one of --from-text, --to-text and --new-pack, please"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = levelcheck(dir.path(), c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(has(run, c.says)) << run.output;
    }
    EXPECT_EQ(tool_tests::readFile(dir.path() / "full/mine.png"), "my own work");
    // A single entry means that nothing was added beside mine.png.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "full"), fs::directory_iterator()), 1);
    EXPECT_EQ(tool_tests::readFile(dir.path() / "afile"), "my own work");
    EXPECT_FALSE(fs::exists(dir.path() / "a"));

    // With no starter pack to be found, it says where it looked.
    authorcheck::Report report(nullptr);
    // Called directly, because here the list of places to look can be given: a single folder that
    // does not exist.
    EXPECT_FALSE(authorcheck::newPack((dir.path() / "lost").string(), {(dir.path() / "none").string()}, report));
    // This stops the test when there is no error, since the next line reads the first problem.
    ASSERT_EQ(report.errors(), 1);
    EXPECT_NE(report.problems()[0].text.find("the starter pack is not installed"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "lost"));
}

// The order matters, as the first place is tried first: the working folder, then beside the
// program's folder, then the installed documentation. From /usr/games the last two both start at
// /usr. Without a program path only the working folder is left.
TEST(LevelcheckPackTools, StarterPackIsLookedForAsTheMediaAre) {
    EXPECT_EQ(authorcheck::starterPackCandidates("/usr/games/quorvelle-levelcheck"),
              (std::vector<std::string>{"./docs/examples/starter", "/usr/docs/examples/starter",
                                        "/usr/share/doc/quorvelle/examples/starter"}));
    EXPECT_EQ(authorcheck::starterPackCandidates(""), std::vector<std::string>{"./docs/examples/starter"});
}

// All levels share one scratch folder and the same two file names, so each run has to replace the
// files of the level before.
TEST(LevelcheckPackTools, ToTextThenFromTextGivesEveryShippedLevelBack) {
    ScratchDir dir;
    const std::vector<std::string> names = listOf(kRepo / "media/data/levels.txt");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path level = kRepo / "media/data" / name;
        const auto there = levelcheck(dir.path(), "--to-text '" + level.string() + "' level.map");
        ASSERT_EQ(there.status, 0) << there.output;
        EXPECT_FALSE(has(there, "warning")) << there.output;
        const auto back = levelcheck(dir.path(), "--from-text level.map level.png");
        // A status of 1 is let through, because the check of the finished level may find problems
        // in it while the image is still written; comparing the pixels decides.
        ASSERT_NE(back.status, 2) << back.output;
        sf::Image original, made;
        ASSERT_TRUE(original.loadFromFile(level.string()));
        ASSERT_TRUE(made.loadFromFile((dir.path() / "level.png").string()));
        EXPECT_EQ(sizeAndPixels(made), sizeAndPixels(original));
    }
}

TEST(LevelcheckPackTools, ToTextWritesOneCharacterPerTile) {
    ScratchDir dir;
    sf::Image image;
    // Pixels not set below stay transparent, which is floor's own colour.
    image.create(4, 3, sf::Color::Transparent);
    const struct {
        unsigned x, y;
        sf::Color colour;
    } pixels[] = {
        {0, 0, colourOf(Tile::Brick)}, {1, 0, colourOf(Tile::Player)},  {2, 0, colourOf(Tile::Hole)},
        {3, 0, colourOf(Tile::Brain)}, {0, 1, colourOf(Tile::ZombieGhost)}, {1, 1, colourOf(Tile::Door)},
        {2, 1, colourOf(Tile::Heart)}, {3, 1, colourOf(Tile::Sign)},
        {0, 2, sf::Color(254, 0, 0)},       // a slip of the brush: floor to the game
        {1, 2, sf::Color(0, 0, 255, 128)},  // a heart not fully opaque: floor too
    };
    for (const auto& p : pixels) image.setPixel(p.x, p.y, p.colour);
    ASSERT_TRUE(image.saveToFile((dir.path() / "all.png").string()));
    auto run = levelcheck(dir.path(), "--to-text all.png all.map");
    EXPECT_EQ(run.status, 0) << run.output;
    // The last row is four floors, but only two count as off the key: (0, 2) and (1, 2) have
    // colours that almost match a tile, while (2, 2) and (3, 2) are properly transparent. The slip
    // is mentioned and the status stays 0.
    EXPECT_EQ(tool_tests::readFile(dir.path() / "all.map"), "#@OB\nGDHS\n....\n");
    EXPECT_TRUE(has(run, "\"all.png\": 2 pixel(s) of no tile's colour are floor, written as '.'")) << run.output;

    // This makes all.txt the sign text of all.png. Writing a map over it would lose the author's
    // words, so the first case below must be refused and the file is read again at the end.
    tool_tests::writeFile(dir.path() / "all.txt", "Sign words\n");
    tool_tests::writeFile(dir.path() / "junk.png", "not a picture");
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--to-text all.png all.txt", 1, "\"all.txt\": was not written: it is the sign text the game reads"},
        {"--to-text all.png copy.png", 1, "\"copy.png\": was not written: a map is text"},
        {"--to-text junk.png junk.map", 1, "\"junk.png\": is not a PNG image"},
        {"--to-text nowhere.png n.map", 1, "\"nowhere.png\": cannot be read: there is no such file"},
        {"--to-text all.png", 2, "--to-text needs a level image and the map file to write"},
        {"--to-text all.png a.map all.png", 2, "--to-text takes nothing else"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        run = levelcheck(dir.path(), c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(has(run, c.says)) << run.output;
    }
    EXPECT_EQ(tool_tests::readFile(dir.path() / "all.txt"), "Sign words\n");
    // Refused runs must leave no half-made or empty output behind.
    EXPECT_FALSE(fs::exists(dir.path() / "junk.map"));
    EXPECT_FALSE(fs::exists(dir.path() / "copy.png"));
}

}  // namespace
