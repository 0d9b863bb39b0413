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

using Map = std::vector<std::string>;

// Writes the maps as media/data/level1.png, level2.png, ... with their level
// list, then runs levelcheck.
tool_tests::RunResult checkLevels(const std::vector<Map>& maps) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "media/data");
    std::string list;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const Map& rows = maps[i];
        sf::Image image;
        image.create(unsigned(rows[0].size()), unsigned(rows.size()), sf::Color::Transparent);
        for (unsigned y = 0; y < rows.size(); ++y)
            for (unsigned x = 0; x < rows[y].size(); ++x) image.setPixel(x, y, colourOf(tileFor(rows[y][x])));
        const std::string name = "level" + std::to_string(i + 1) + ".png";
        image.saveToFile((dir.path() / "media/data" / name).string());
        list += name + "\n";
    }
    tool_tests::writeFile(dir.path() / "media/data/levels.txt", list);
    return runIn(dir.path(), "'" + kLevelcheck + "'");
}

// Two more rows of wall on top keep the hero's picture clear of the heads-up
// panel in the view's top-left corner, which most of these maps are not about.
Map belowThePanel(Map rows) {
    rows.insert(rows.begin(), 2, std::string(rows[0].size(), '#'));
    return rows;
}

tool_tests::RunResult check(const Map& rows) { return checkLevels({belowThePanel(rows)}); }

TEST(Levelcheck, FinishesALevelThroughADoorBrokenFromTheSide) {
    const auto run = check({
        "#########",
        "#@H.#...#",
        "#...D.O.#",
        "#.S.#...#",
        "#########",
    });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("9x7 tiles"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit reachable (1 doors broken), brain 0/0, hearts 1/1, signs 1/1"), std::string::npos)
        << run.output;
}

TEST(Levelcheck, FailsLevelsThatCannotBeFinished) {
    struct Case {
        const char* what;
        Map rows;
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

TEST(Levelcheck, FailsALevelThatLetsTheHeroWalkUnderTheHeadsUpPanel) {
    // From row 3 he walks up into row 1, where with the camera at the top the
    // panel covers the upper part of his picture.
    const auto run = checkLevels({{
        "#######",
        "#.....#",
        "#.....#",
        "#.@.O.#",
        "#######",
    }});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("FAIL: level1.png: the hero can stand at x 52, y 19 (column 1, row 1), where the "
                              "heads-up panel covers his picture"),
              std::string::npos)
        << run.output;
}

TEST(Levelcheck, ThePanelWidensWithEveryHeartOfTheRunSoFar) {
    // A room at the far right of a wide level: the camera stops at the level's
    // right edge, and the left wall keeps the hero's picture 308 pixels into the
    // view. The panel is 72 pixels plus 48 per heart slot; a run starts with 3.
    const Map room = {
        "##############################",
        "#########################....#",
        "#########################....#",
        "#########################.@O.#",
        "#########################....#",
        "##############################",
    };
    Map roomWithHeart = room;
    roomWithHeart[4][28] = 'H';
    const Map twoHearts = belowThePanel({"#######", "#@HH.O#", "#######"});
    struct Case {
        const char* what;
        std::vector<Map> levels;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"3 slots", {room}, 0, "level1.png: 30x6 tiles"},
        {"a heart of its own: 4 slots", {roomWithHeart}, 0, "up to 4 heart slots, 264 pixels wide"},
        {"after two hearts: 5 slots", {twoHearts, room}, 1,
         "level2.png: the hero can stand at x 1588, y 19 (column 25, row 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = checkLevels(c.levels);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(Levelcheck, AMissingLevelFileIsReportedNotShownInAWindow) {
    ScratchDir dir;
    tool_tests::writeFile(dir.path() / "media/data/levels.txt", "nowhere.png\n");
    const auto run = runIn(dir.path(), "'" + kLevelcheck + "'");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("Could not load level file: nowhere.png"), std::string::npos) << run.output;
}

}  // namespace
