#include "objects/object.h"

#include "app/assets.h"
#include "app/drawing.h"
#include "game/game.h"

#include <cmath>

namespace {

// Depth of every pit: beneath everything else.
constexpr double kHoleDepth = -1000000;
// The heart pick-up is drawn inset in its cell.
constexpr double kHeartInset = 8;
// Level number of the surface level.
constexpr std::int32_t kSurfaceLevel = 1;

std::int64_t liveObjects = 0;

}  // namespace

double wholePixels(double value) { return std::trunc(value); }

cObject::cObject(double x, double y, cGame* game, ObjectKind kind, double boxLeft, double boxTop,
                 double boxRight, double boxBottom, double depth)
    : x(x),
      y(y),
      depth(depth),
      boxX(x),
      boxY(y),
      boxLeft(boxLeft),
      boxTop(boxTop),
      boxRight(boxRight),
      boxBottom(boxBottom),
      kind(kind),
      game(game),
      removed(false) {
    ++liveObjects;
}

cObject::~cObject() { --liveObjects; }

std::int64_t liveObjectCount() { return liveObjects; }

void cObject::drawSprite(sf::Sprite* sprite, double px, double py, bool mirrored) const {
    if (!game || !game->window) return;
    if (game->batch.active) {
        game->batch.add(sprite, px, py, mirrored);
    } else {
        drawSpriteAt(*game->window, sprite, px, py, mirrored);
    }
}

void cTileObject::draw() { drawSprite(sprite, wholePixels(x), wholePixels(y)); }

cBrick::cBrick(double x, double y, cGame* game) : cTileObject(x, y, game, Brick, 0, 20, 64, 64, y + 20) {
    sprite = game->currentLevel == kSurfaceLevel ? brickSprite : underBrickSprite;
}

cHole::cHole(double x, double y, cGame* game) : cTileObject(x, y, game, Hole, 30, 30, 34, 34, kHoleDepth) {
    sprite = game->currentLevel == kSurfaceLevel ? holeSprite : underHoleSprite;
}

cBrain::cBrain(double x, double y, cGame* game) : cStaticObject(x, y, game, Brain, 12, 44, 52, 64, y + 44) {}

void cBrain::draw() {
    drawSprite(brainSprite, wholePixels(x), wholePixels(y));
    drawSprite(shadowSprite, wholePixels(x), wholePixels(y));
}

cHeart::cHeart(double x, double y, cGame* game) : cStaticObject(x, y, game, Heart, 12, 44, 52, 64, y + 34) {}

void cHeart::draw() {
    drawSprite(heartSprite, wholePixels(x) + kHeartInset, wholePixels(y) + kHeartInset);
    drawSprite(shadowSprite, wholePixels(x), wholePixels(y));
}

cDoor::cDoor(double x, double y, cGame* game) : cStaticObject(x, y, game, Door, 20, 0, 42, 64, y + 44) {}

void cDoor::draw() { drawSprite(doorSprite, wholePixels(x), wholePixels(y)); }

cSign::cSign(double x, double y, std::string text, bool alreadyRead, cGame* game)
    : cStaticObject(x, y, game, Sign, 22, 44, 39, 64, y + 20), text(std::move(text)), alreadyRead(alreadyRead) {}

void cSign::draw() { drawSprite(signSprite, wholePixels(x), wholePixels(y)); }
