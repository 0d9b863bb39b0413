// --preview: the whole level drawn by the game's own objects (one wall object
// standing in for every wall), with the game's pictures, into a picture file.
#include "app/assets.h"
#include "app/display.h"
#include "app/media_path.h"
#include "game/game.h"
#include "objects/object.h"
#include "check/level_walk.h"
#include "check/author_check.h"
#include "world/rules.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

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

// Writes `picture` as a PNG file with libpng's defaults. The picture
// library's own writer takes three to four times as long (a quarter of a
// second for a 2048 x 2048 preview) and writes two to six times the bytes.
// Nothing is left behind when the writing fails.
bool writePngFile(const sf::Image& picture, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, picture.getSize().x, picture.getSize().y, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const unsigned char* row = picture.getPixelsPtr();
        for (unsigned y = 0; y < picture.getSize().y; ++y, row += std::size_t(picture.getSize().x) * 4)
            png_write_row(png, row);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    written = std::fclose(file) == 0 && written;
    if (!written) std::remove(path);
    return written;
}

// As the picture library's writer, which the checker used before: the name
// must end in ".png", in any case.
bool savePng(const sf::Image& picture, const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png" && picture.getSize().x > 0 && writePngFile(picture, path.c_str());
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

bool drawPreview(cGame& game, levelwalk::Walls& walls, bool surface, sf::Image& out) {
    game.level.groundSprite = surface ? grassSprite : underGrassSprite;
    // The whole level, shrunk by a whole factor until it fits.
    const double longer = std::max(game.level.levelWidth, game.level.levelHeight);
    const int shrink = std::max(1, int(std::ceil(longer / kMaxPreviewSide)));
    const unsigned width = unsigned(std::ceil(game.level.levelWidth / shrink));
    const unsigned height = unsigned(std::ceil(game.level.levelHeight / shrink));
    sf::RenderTexture picture;
    if (!picture.create(width, height)) return false;
    const float worldWidth = float(width) * float(shrink), worldHeight = float(height) * float(shrink);
    game.window = &picture;
    game.level.view = sf::View(sf::FloatRect(0, 0, worldWidth, worldHeight));
    picture.setView(game.level.view);
    picture.clear(sf::Color::Black);
    game.level.orderDrawList();
    game.level.batch.begin(picture, 0, 0, worldWidth, worldHeight);
    // Sent in runs, so that a large level never gathers all its corners at once.
    constexpr std::size_t kRun = 4096;
    // The floor a band at a time: the game draws it for the cells its view
    // covers, and the bands' edges fall between cells.
    constexpr float kBand = kFloorCell * 16;
    for (float top = 0; top < worldHeight; top += kBand) {
        game.level.view = sf::View(sf::FloatRect(0, top, worldWidth, std::min(kBand, worldHeight - top)));
        game.level.drawFloor();
        game.level.batch.flush();
    }
    game.level.view = sf::View(sf::FloatRect(0, 0, worldWidth, worldHeight));
    // The draw list holds everything but the walls, in the game's draw order:
    // by depth, equal depths in the order the builder made them, column by
    // column down each. The walls go in among them by the same rule, as if
    // they were in the list.
    std::size_t drawn = 0;
    auto draw = [&](cObject& object) {
        object.draw();
        if (++drawn % kRun == 0) game.level.batch.flush();
    };
    const long rows = walls.rows();
    auto madeBefore = [rows](const cObject& o, long column, long row) {
        return std::lround(o.x / kTileWidth) * rows + std::lround(o.y / kTileHeight) < column * rows + row;
    };
    std::size_t next = 0;
    for (int r = 0; r < walls.rows() && !walls.empty(); ++r) {
        const double depth = kBrickRule.depthAt(r * kTileHeight);
        for (int c = 0; c < walls.columns(); ++c) {
            if (!walls.at(c, r)) continue;
            while (next < game.level.drawList.size() &&
                   (game.level.drawList[next]->depth < depth ||
                    (game.level.drawList[next]->depth == depth && madeBefore(*game.level.drawList[next], c, r))))
                draw(*game.level.drawList[next++]);
            draw(walls.standIn(c, r));
        }
    }
    while (next < game.level.drawList.size()) draw(*game.level.drawList[next++]);
    game.level.batch.end();
    picture.display();
    game.window = nullptr;
    game.level.view = sf::View(sf::FloatRect(0, 0, kViewWidth, kViewHeight));  // as the level builder leaves it
    out = picture.getTexture().copyToImage();
    return true;
}

bool writePreview(cGame& game, levelwalk::Walls& walls, bool surface, const std::string& outPath, Report& report) {
    sf::Image picture;
    if (!drawPreview(game, walls, surface, picture)) {
        const double longer = std::max(game.level.levelWidth, game.level.levelHeight);
        const int shrink = std::max(1, int(std::ceil(longer / kMaxPreviewSide)));
        report.error(outPath, "was not drawn: no " + std::to_string(unsigned(std::ceil(game.level.levelWidth / shrink))) +
                                  " x " + std::to_string(unsigned(std::ceil(game.level.levelHeight / shrink))) +
                                  " picture could be made on this display.");
        return false;
    }
    const bool saved = savePng(picture, outPath);
    if (!saved) {
        report.error(outPath, "could not be written. Check the folder and the name (it must end in .png).");
        return false;
    }
    return true;
}

}  // namespace authorcheck
