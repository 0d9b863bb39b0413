/*
 * Builds, counts and draws what stands in a level, and holds the geometry by which objects meet. A
 * constructor takes its box and depth from the kind's rule, and the draws here truncate the
 * position and go through drawSprite to the level. The static kinds only hold state; cPlayer finds
 * them through the level and acts on them.
 */
#include "objects/object.h"

#include "app/assets.h"
#include "world/level.h"
#include "world/rules.h"
#include "world/run.h"

#include <cmath>

namespace {

std::int64_t liveObjects = 0;

}  // namespace

double wholePixels(double value) { return std::trunc(value); }

// The mover's place comes from px, py and not from its boxX, boxY, so a step can be tried before
// it is taken. A mover's right edge at 100 meets a left edge at 100; his left edge at 100 misses a
// right edge at 100.
bool boxesOverlap(const cObject& mover, double px, double py, const cObject& other) {
    const double mL = px + mover.boxLeft, mR = px + mover.boxRight;
    const double mT = py + mover.boxTop, mB = py + mover.boxBottom;
    const double oL = other.boxX + other.boxLeft, oR = other.boxX + other.boxRight;
    const double oT = other.boxY + other.boxTop, oB = other.boxY + other.boxBottom;
    return mL < oR && mR >= oL && mT < oB && mB >= oT;
}

double distanceBetween(const cObject& a, const cObject& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

cObject::cObject(double x, double y, cLevel* level, ObjectKind kind, const KindRule& rule)
    : x(x),
      y(y),
      depth(rule.depthAt(y)),
      boxX(x),
      boxY(y),
      boxLeft(rule.boxLeft),
      boxTop(rule.boxTop),
      boxRight(rule.boxRight),
      boxBottom(rule.boxBottom),
      kind(kind),
      level(level),
      removed(false) {
    ++liveObjects;
}

cObject::~cObject() { --liveObjects; }

std::int64_t liveObjectCount() { return liveObjects; }

// An object without a level draws nothing.
void cObject::drawSprite(sf::Sprite* sprite, double px, double py, bool mirrored) const {
    if (level) level->drawInLevel(sprite, px, py, mirrored);
}

void cTileObject::draw() { drawSprite(sprite, wholePixels(x), wholePixels(y)); }

// The picture is chosen once, so the run must already hold the new level's number when its bricks
// are built.
cBrick::cBrick(double x, double y, cLevel* level) : cTileObject(x, y, level, Brick, kBrickRule) {
    sprite = level->run().levelNumber() == kSurfaceLevel ? brickSprite : underBrickSprite;
}

cHole::cHole(double x, double y, cLevel* level) : cTileObject(x, y, level, Hole, kHoleRule) {
    sprite = level->run().levelNumber() == kSurfaceLevel ? holeSprite : underHoleSprite;
}

cBrain::cBrain(double x, double y, cLevel* level) : cStaticObject(x, y, level, Brain, kBrainRule) {}

void cBrain::draw() {
    drawSprite(brainSprite, wholePixels(x), wholePixels(y));
    drawSprite(shadowSprite, wholePixels(x), wholePixels(y));
}

cHeart::cHeart(double x, double y, cLevel* level) : cStaticObject(x, y, level, Heart, kHeartRule) {}

// The inset shifts only the heart's picture; shadow and box stay at the position.
void cHeart::draw() {
    drawSprite(heartSprite, wholePixels(x) + kHeartInset, wholePixels(y) + kHeartInset);
    drawSprite(shadowSprite, wholePixels(x), wholePixels(y));
}

cDoor::cDoor(double x, double y, cLevel* level) : cStaticObject(x, y, level, Door, kDoorRule) {}

void cDoor::draw() { drawSprite(doorSprite, wholePixels(x), wholePixels(y)); }

// A sign built with alreadyRead set is not reported to the run again, since handleSigns reports
// only unread ones.
cSign::cSign(double x, double y, std::string text, bool alreadyRead, cLevel* level)
    : cStaticObject(x, y, level, Sign, kSignRule), text(std::move(text)), alreadyRead(alreadyRead) {}

void cSign::draw() { drawSprite(signSprite, wholePixels(x), wholePixels(y)); }
