// The level's edge is a wall: a hero who finds an opening in the outer wall
// (or a level with no wall at all) stops at the level's rectangle instead of
// walking out into the void. Closed levels play exactly as before.
#include "tests/objects/object_fixture.h"

using namespace object_tests;

namespace {

TEST(LevelEdge, TheHeroStopsAtTheLevelsRectangle) {
    struct Case {
        const char* label;
        sf::Keyboard::Key key;
        double x, y;  // where he stops
    };
    const Case cases[] = {
        {"left", sf::Keyboard::Left, 0, 45},
        {"right", sf::Keyboard::Right, 128, 45},
        {"up", sf::Keyboard::Up, 64, 1},  // steps of 4 from row 1 (y 45)
        {"down", sf::Keyboard::Down, 64, 89},
    };
    for (bool plain : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (plain ? " (plain paths)" : ""));
            Playfield field({"...", ".@.", "..."});
            field.level.usePlainPaths = plain;
            Playfield::hold({c.key});
            for (int frame = 0; frame < 60; ++frame) field.step();
            EXPECT_EQ(field.hero().x, c.x);
            EXPECT_EQ(field.hero().y, c.y);
        }
    }
}

TEST(LevelEdge, AnOpeningInTheWallLeadsToTheEdgeAndNoFurther) {
    Playfield field({"#####", "#@...", "#####"});
    Playfield::hold({sf::Keyboard::Right});
    for (int frame = 0; frame < 100; ++frame) field.step();
    EXPECT_EQ(field.hero().x, field.level.levelWidth - 64);
    // He still walks along the edge, and back in.
    Playfield::hold({sf::Keyboard::Left});
    field.step();
    EXPECT_EQ(field.hero().x, field.level.levelWidth - 68);
}

}  // namespace
