// The table of kinds: boxes and depths, the surface or underground picture
// of walls and pits, and where each static kind draws its pictures.
#include "objects/object.h"

#include "app/assets.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"
#include "tests/objects/object_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace object_tests;

namespace {

// The map behind each test here. A test builds its own Playfield from it, creates objects straight
// through their constructors with a pointer to that field's level, then compares their fields, or
// the position their sprites are left at after a draw, with expected values. The objects under
// test come from those constructor calls, not from marks in the map.
const std::vector<std::string> kPlain = {
    "....",
    ".@..",
    "....",
};

TEST(StaticObjects, EveryKindHasItsBoxAndDepth) {
    Playfield f(kPlain);
    cLevel* level = &f.level;
    // The fractions show that construction keeps the position untruncated. Both are exact in
    // binary, so exact comparison works: the wall's depth is 90.25 + 20 = 110.25.
    const double x = 128.5, y = 90.25;
    struct Case {
        const char* name;
        // A factory rather than a finished object, so each is built inside the loop, under its own
        // trace name, and owned there by a unique_ptr.
        std::function<cObject*()> make;
        ObjectKind kind;
        // Box edges are offsets from the object's position, while depth is the final value: some
        // kinds add to y, but pit, hero and ghost have fixed depths.
        double left, top, right, bottom, depth;
    };
    const Case cases[] = {
        {"wall", [&] { return new cBrick(x, y, level); }, Brick, 0, 20, 64, 64, y + 20},
        {"pit", [&] { return new cHole(x, y, level); }, Hole, 30, 30, 34, 34, -1000000},
        {"brain", [&] { return new cBrain(x, y, level); }, Brain, 12, 44, 52, 64, y + 44},
        {"heart", [&] { return new cHeart(x, y, level); }, Heart, 12, 44, 52, 64, y + 34},
        {"door", [&] { return new cDoor(x, y, level); }, Door, 20, 0, 42, 64, y + 44},
        {"sign", [&] { return new cSign(x, y, "hi", false, level); }, Sign, 22, 44, 39, 64, y + 20},
        {"hero", [&] { return new cPlayer(x, y, level); }, Player, 12, 48, 52, 64, 0},
        {"ghost", [&] { return new cZombieGhost(x, y, level); }, ZombieGhost, 20, 48, 44, 64, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<cObject> object(c.make());
        EXPECT_EQ(object->kind, c.kind);
        EXPECT_EQ(object->x, x);
        EXPECT_EQ(object->y, y);
        EXPECT_EQ(object->boxX, x);
        EXPECT_EQ(object->boxY, y);
        EXPECT_EQ(object->boxLeft, c.left);
        EXPECT_EQ(object->boxTop, c.top);
        EXPECT_EQ(object->boxRight, c.right);
        EXPECT_EQ(object->boxBottom, c.bottom);
        EXPECT_EQ(object->depth, c.depth);
        EXPECT_FALSE(object->removed);
        EXPECT_EQ(object->level, level);
    }
}

TEST(StaticObjects, WallsAndPitsTakeTheSurfacePicturesOnlyOnLevelOne) {
    Playfield f(kPlain);
    for (int number : {1, 2, 5}) {
        SCOPED_TRACE(number);
        // Must come before the constructors: the sprite is read below with no draw in between, so
        // it is already chosen by then.
        f.run.level = number;
        cBrick wall(0, 0, &f.level);
        cHole pit(0, 0, &f.level);
        EXPECT_EQ(wall.sprite, number == 1 ? brickSprite : underBrickSprite);
        EXPECT_EQ(pit.sprite, number == 1 ? holeSprite : underHoleSprite);
    }
}

TEST(StaticObjects, PicturesGoToTheTruncatedPositionPlusTheirOffsets) {
    Playfield f(kPlain);
    cLevel* level = &f.level;
    // Rounding would give (129, 91), so these values tell truncation from rounding. The heart adds
    // 8 each way: (136, 98).
    const double x = 128.9, y = 90.6;  // drawn from (128, 90)
    TwoToneSprite wallPicture(brickSprite, sf::Color::Red), brainPicture(brainSprite, sf::Color::Green),
        heartPicture(heartSprite, sf::Color::Blue), doorPicture(doorSprite, sf::Color::Yellow),
        signPicture(signSprite, sf::Color::Cyan), shadow(shadowSprite, sf::Color::Magenta);
    struct Case {
        const char* name;
        std::function<cObject*()> make;
        TwoToneSprite* picture;
        sf::Vector2f at;
        bool shadow;
    };
    const Case cases[] = {
        {"wall", [&] { return new cBrick(x, y, level); }, &wallPicture, {128, 90}, false},
        {"brain", [&] { return new cBrain(x, y, level); }, &brainPicture, {128, 90}, true},
        {"heart", [&] { return new cHeart(x, y, level); }, &heartPicture, {136, 98}, true},
        {"door", [&] { return new cDoor(x, y, level); }, &doorPicture, {128, 90}, false},
        {"sign", [&] { return new cSign(x, y, "hi", false, level); }, &signPicture, {128, 90}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wall case watches brickSprite, which walls use only on level 1.
        f.run.level = 1;
        std::unique_ptr<cObject> object(c.make());
        // Parked far away so a position left by an earlier case cannot pass, and an undrawn shadow
        // is still found at (-500, -500).
        c.picture->sprite().setPosition(-500, -500);
        shadow.sprite().setPosition(-500, -500);
        object->draw();
        EXPECT_EQ(c.picture->sprite().getPosition(), c.at);
        EXPECT_EQ(shadow.sprite().getPosition(), c.shadow ? sf::Vector2f(128, 90) : sf::Vector2f(-500, -500));
        // Checked in the cases without a shadow too, so the rectangle must already hold when the
        // wall, which comes first, is drawn.
        EXPECT_EQ(shadow.sprite().getTextureRect(), sf::IntRect(0, 0, 16, 16));
    }
}

}  // namespace
