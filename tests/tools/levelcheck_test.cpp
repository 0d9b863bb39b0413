// levelcheck walks levels with the game's rules: small maps that can and
// cannot be finished, run through the real tool in a scratch media folder.
#include "tests/tools/tool_run.h"
#include "world/level_format.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <vector>

using tool_tests::runIn;
using tool_tests::ScratchDir;

namespace {

const std::string kLevelcheck = QUORVELLE_LEVELCHECK;

Tile tileFor(char c) {
    switch (c) {
        case '#': return Tile::Brick;
        case '@': return Tile::Player;
        case 'O': return Tile::Hole;
        case 'B': return Tile::Brain;
        case 'G': return Tile::ZombieGhost;
        case 'D': return Tile::Door;
        case 'H': return Tile::Heart;
        case 'S': return Tile::Sign;
        default: return Tile::Floor;
    }
}

// Writes media/data/level1.png from a map and a one-line level list, then runs levelcheck.
tool_tests::RunResult check(const std::vector<std::string>& rows) {
    ScratchDir dir;
    sf::Image image;
    image.create(unsigned(rows[0].size()), unsigned(rows.size()), sf::Color::Transparent);
    for (unsigned y = 0; y < rows.size(); ++y)
        for (unsigned x = 0; x < rows[y].size(); ++x) image.setPixel(x, y, colourOf(tileFor(rows[y][x])));
    std::filesystem::create_directories(dir.path() / "media/data");
    image.saveToFile((dir.path() / "media/data/level1.png").string());
    tool_tests::writeFile(dir.path() / "media/data/levels.txt", "level1.png\n");
    return runIn(dir.path(), "'" + kLevelcheck + "'");
}

TEST(Levelcheck, FinishesALevelThroughADoorBrokenFromTheSide) {
    const auto run = check({
        "#########",
        "#@H.#...#",
        "#...D.O.#",
        "#.S.#...#",
        "#########",
    });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("9x5 tiles"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit reachable (1 doors broken), brain 0/0, hearts 1/1, signs 1/1"), std::string::npos)
        << run.output;
}

TEST(Levelcheck, FailsLevelsThatCannotBeFinished) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        const char* says;
    };
    const Case cases[] = {
        {"pit walled in", {"#######", "#@..#O#", "#######"}, "exit NOT REACHABLE"},
        // Coming from above, the hero stops 65 pixels from a door in a wall row: out of reach.
        {"door only reachable from above", {"#####", "#.@.#", "#...#", "##D##", "#.O.#", "#####"},
         "exit NOT REACHABLE"},
        {"heart in a closed room", {"########", "#@.O#H.#", "########"}, "hearts 0/1"},
        {"brain behind walls", {"########", "#@.O#B.#", "########"}, "brain 0/1"},
        {"sign out of reach", {"##########", "#@.O##S..#", "##########"}, "signs 0/1"},
        {"two heroes", {"######", "#@.@O#", "######"}, "2 hero starts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = check(c.rows);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(Levelcheck, ADoorInAWallRowCanBeBrokenFromBelow) {
    const auto run = check({
        "#####",
        "#.O.#",
        "##D##",
        "#...#",
        "#.@.#",
        "#####",
    });
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(Levelcheck, AMissingLevelFileIsReportedNotShownInAWindow) {
    ScratchDir dir;
    tool_tests::writeFile(dir.path() / "media/data/levels.txt", "nowhere.png\n");
    const auto run = runIn(dir.path(), "'" + kLevelcheck + "'");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("Could not load level file: nowhere.png"), std::string::npos) << run.output;
}

}  // namespace
