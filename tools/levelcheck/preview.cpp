// --preview: the whole level drawn by the game's own objects, with the game's
// pictures, into a picture file.
#include "app/assets.h"
#include "app/display.h"
#include "app/media_path.h"
#include "game/game.h"
#include "objects/object.h"
#include "tools/levelcheck/author_check.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <cmath>

namespace authorcheck {

bool writePreview(const std::string& levelPath, const sf::Image& image, bool surface, const std::string& outPath,
                  Report& report) {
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
    loadAssets();
    if (brickImage.getSize().x == 0 || grassImage.getSize().x == 0) {
        report.error(outPath, "was not drawn: the game's pictures could not be read from " +
                                  inQuotes(mediaPath("gfx")) + ".");
        return false;
    }

    cGame game(nullptr);
    buildImage(game, image, surface, "");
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
    game.sortDrawList();
    game.batch.begin(picture, 0, 0, worldWidth, worldHeight);
    game.drawFloor();
    for (cObject* o : game.drawList) o->draw();
    game.batch.end();
    picture.display();
    game.window = nullptr;
    if (!picture.getTexture().copyToImage().saveToFile(outPath)) {
        report.error(outPath, "could not be written. Check the folder and the name (it must end in .png).");
        return false;
    }
    (void)levelPath;
    return true;
}

}  // namespace authorcheck
