// Everything that stands in a level derives from cObject. The static kinds
// (walls, pits, pick-ups, doors, signs) do nothing on their own; the hero's
// update does all the interacting.
#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <cstdint>
#include <string>

class cLevel;
struct KindRule;

enum ObjectKind : std::int32_t {
    Player = 2,
    Brick = 3,
    Hole = 4,
    ZombieGhost = 5,
    Brain = 6,
    Sign = 7,
    Door = 8,
    Heart = 9,
};

class cObject {
public:
    double x;
    double y;
    double depth;
    double boxX;
    double boxY;
    double boxLeft;
    double boxTop;
    double boxRight;
    double boxBottom;
    std::int32_t kind;
    cLevel* level;
    bool removed;

    virtual void update() = 0;
    virtual void draw() = 0;
    virtual ~cObject();

protected:
    // Sets the position, the kind, and the box (origin at the position) and
    // depth that the kind's rule gives.
    cObject(double x, double y, cLevel* level, ObjectKind kind, const KindRule& rule);

    // Draws a shared sprite at a world position truncated to whole pixels,
    // optionally mirrored, and leaves the sprite unmirrored.
    void drawSprite(sf::Sprite* sprite, double px, double py, bool mirrored = false) const;
};

// The kinds that never act on their own share one empty update. It is final,
// so the fast play step can leave out the update of every object of these kinds.
class cStaticObject : public cObject {
public:
    void update() final {}

protected:
    using cObject::cObject;
};

// Walls and pits draw one picture, chosen at construction by level.
class cTileObject : public cStaticObject {
public:
    sf::Sprite* sprite = nullptr;
    void draw() override;

protected:
    using cStaticObject::cStaticObject;
};

// A wall block; its picture depends on whether the level is the surface one.
class cBrick : public cTileObject {
public:
    cBrick(double x, double y, cLevel* level);
};

// A pit: the only way out of a level.
class cHole : public cTileObject {
public:
    cHole(double x, double y, cLevel* level);
};

class cBrain : public cStaticObject {
public:
    cBrain(double x, double y, cLevel* level);
    void draw() override;
};

class cHeart : public cStaticObject {
public:
    cHeart(double x, double y, cLevel* level);
    void draw() override;
};

class cDoor : public cStaticObject {
public:
    cDoor(double x, double y, cLevel* level);
    void draw() override;
};

class cSign : public cStaticObject {
public:
    std::string text;
    bool alreadyRead;
    cSign(double x, double y, std::string text, bool alreadyRead, cLevel* level);
    void draw() override;
};

// How many objects exist right now: each construction counts one up, each
// destruction one down. Tests use it to prove every object is deleted once.
std::int64_t liveObjectCount();

// Truncates a world coordinate toward zero, as every drawn position is.
double wholePixels(double value);

// Whether the boxes overlap, the mover's box placed at (px, py). Touching on
// the mover's right or bottom side counts; on his left or top side it does not.
bool boxesOverlap(const cObject& mover, double px, double py, const cObject& other);

// Straight-line distance between two objects' positions.
double distanceBetween(const cObject& a, const cObject& b);
