// --preview: the whole level drawn by the game's own objects, with the game's
// pictures, into a picture file.
#include "app/assets.h"
#include "app/display.h"
#include "app/media_path.h"
#include "game/game.h"
#include "objects/object.h"
#include "tools/levelcheck/author_check.h"
#include "world/rules.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <cmath>

namespace authorcheck {

namespace {

// Loads one of the game's pictures into the sprite its objects draw with. The
// textures live as long as the process, as the game's own do.
bool loadPicture(const char* file, sf::Sprite*& sprite) {
    auto* texture = new sf::Texture;
    if (!texture->loadFromFile(mediaPath(std::string("gfx/") + file))) return false;
    sprite = new sf::Sprite(*texture);
    return true;
}

// Only the pictures: a checker has no use for the sounds, nor for an audio device.
bool loadPictures() {
    bool ok = true;
#define QUORVELLE_LOAD_PICTURE(file, stem) ok = loadPicture(file, stem##Sprite) && ok;
    QUORVELLE_IMAGES(QUORVELLE_LOAD_PICTURE)
#undef QUORVELLE_LOAD_PICTURE
    return ok;
}

}  // namespace

bool loadPreviewPictures(const std::string& outPath, Report& report) {
    if (!displayAvailable()) {
        report.error(outPath, "was not drawn: drawing a preview needs a display (run it on your desktop, or under "
                              "xvfb-run).");
        return false;
    }
    if (!chooseMediaRoot()) {
        report.error(outPath, "was not drawn: the game's pictures were not found. Install the game, or run this "
                              "from the game's folder.");
        return false;
    }
    if (!loadPictures()) {
        report.error(outPath, "was not drawn: the game's pictures could not be read from " +
                                  inQuotes(mediaPath("gfx")) + ".");
        return false;
    }
    return true;
}

bool writePreview(cGame& game, bool surface, const std::string& outPath, Report& report) {
    game.groundSprite = surface ? grassSprite : underGrassSprite;
    // The whole level, shrunk by a whole factor until it fits.
    const double longer = std::max(game.levelWidth, game.levelHeight);
    const int shrink = std::max(1, int(std::ceil(longer / kMaxPreviewSide)));
    const unsigned width = unsigned(std::ceil(game.levelWidth / shrink));
    const unsigned height = unsigned(std::ceil(game.levelHeight / shrink));
    sf::RenderTexture picture;
    if (!picture.create(width, height)) {
        report.error(outPath, "was not drawn: no " + std::to_string(width) + " x " + std::to_string(height) +
                                  " picture could be made on this display.");
        return false;
    }
    const float worldWidth = float(width) * float(shrink), worldHeight = float(height) * float(shrink);
    game.window = &picture;
    game.view = sf::View(sf::FloatRect(0, 0, worldWidth, worldHeight));
    picture.setView(game.view);
    picture.clear(sf::Color::Black);
    game.orderDrawList();
    game.batch.begin(picture, 0, 0, worldWidth, worldHeight);
    // Sent in runs, so that a large level never gathers all its corners at once.
    constexpr std::size_t kRun = 4096;
    // The floor a band at a time: the game draws it for the cells its view
    // covers, and the bands' edges fall between cells.
    constexpr float kBand = kFloorCell * 16;
    for (float top = 0; top < worldHeight; top += kBand) {
        game.view = sf::View(sf::FloatRect(0, top, worldWidth, std::min(kBand, worldHeight - top)));
        game.drawFloor();
        game.batch.flush();
    }
    game.view = sf::View(sf::FloatRect(0, 0, worldWidth, worldHeight));
    for (std::size_t i = 0; i < game.drawList.size(); ++i) {
        game.drawList[i]->draw();
        if (i % kRun == kRun - 1) game.batch.flush();
    }
    game.batch.end();
    picture.display();
    game.window = nullptr;
    game.view = sf::View(sf::FloatRect(0, 0, kViewWidth, kViewHeight));  // as the level builder leaves it
    if (!picture.getTexture().copyToImage().saveToFile(outPath)) {
        report.error(outPath, "could not be written. Check the folder and the name (it must end in .png).");
        return false;
    }
    return true;
}

}  // namespace authorcheck
