// Turns a level image into the objects of a level.
#include "app/assets.h"
#include "objects/object.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"
#include "world/level.h"
#include "world/level_format.h"
#include "world/rules.h"
#include "world/run.h"
#include "world/sign_texts.h"

namespace {

// Reads the image one pixel per tile: the colour gives the tile, the tile the object, and the
// pixel's column and row its place in the world. Marks carry state into the new level by world
// position, and change what becomes of hearts and signs.
bool marked(const std::vector<LevelMark>& marks, std::int32_t x, std::int32_t y) {
    for (const LevelMark& mark : marks) {
        if (mark.x == x && mark.y == y) return true;
    }
    return false;
}

}  // namespace

// The view is reset even without a window; a window has to be given it again, since it draws with
// its own copy.
void cLevel::resetPlayView() {
    view.reset(kScreenRect);
    if (window_) window_->setView(view);
}

void cLevel::placeTile(Tile tile, double x, double y, const std::string& signText, bool marked) {
    switch (tile) {
        case Tile::Brick: addObject(new cBrick(x, y, this)); break;
        // The level keeps a pointer to the hero besides the object list; with several player
        // tiles, the last one placed is kept.
        case Tile::Player: player = static_cast<cPlayer*>(addObject(new cPlayer(x, y, this))); break;
        case Tile::Hole: addObject(new cHole(x, y, this)); break;
        case Tile::Brain: addObject(new cBrain(x, y, this)); break;
        case Tile::ZombieGhost: addObject(new cZombieGhost(x, y, this)); break;
        case Tile::Door: addObject(new cDoor(x, y, this)); break;
        case Tile::Heart:
            // A marked heart is left out, while a marked sign is still placed and told of its
            // mark.
            if (!marked) addObject(new cHeart(x, y, this));
            break;
        case Tile::Sign: addObject(new cSign(x, y, signText, marked, this)); break;
        case Tile::Floor: break;
    }
}

void cLevel::placeLevel(const sf::Image& image, const std::vector<LevelMark>& marks, const SignTexts& signTexts) {
    const sf::Vector2u size = image.getSize();
    // Objects are created column by column, each from top to bottom.
    for (unsigned c = 0; c < size.x; ++c) {
        for (unsigned r = 0; r < size.y; ++r) {
            const double x = c * kTileWidth;
            const double y = r * kTileHeight;
            // Marks are compared in whole world units, sign texts are looked up by column and row.
            const auto ix = static_cast<std::int32_t>(x);
            const auto iy = static_cast<std::int32_t>(y);
            const std::string& signText = signTexts.textFor(static_cast<int>(c), static_cast<int>(r));
            placeTile(tileOf(image.getPixel(c, r)), x, y, signText, marked(marks, ix, iy));
        }
    }

    levelWidth = static_cast<double>(size.x) * kTileWidth;
    levelHeight = static_cast<double>(size.y) * kTileHeight;
    groundSprite = run_->levelNumber() == kSurfaceLevel ? grassSprite : underGrassSprite;
}
