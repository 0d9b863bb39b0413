// --preview: the whole level drawn by the game's own objects (one wall object
// standing in for every wall), with the game's pictures, into a picture file.
// The objects draw as in the game; their sprites are put together in memory,
// so no display is needed. At full size the pixels are those the game's
// window shows (drawFullSize draws them so, for the tests to compare); the
// shrink samples that picture by the rule in author_check.h.
#include "app/assets.h"
#include "app/media_path.h"
#include "app/png_write.h"
#include "check/level_host.h"
#include "objects/object.h"
#include "check/level_walk.h"
#include "check/author_check.h"
#include "world/rules.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

namespace authorcheck {

namespace {

// As the picture library's writer, which the checker used before: the name
// must end in ".png", in any case. Large and looked at once: packed fast.
bool savePng(const sf::Image& picture, const std::string& path) {
    std::string why;
    return pngFileName(path) && writePngFile(path, picture, why, PngPacking::Fast);
}

}  // namespace

namespace {

// The size of the preview of `level`: the whole level, shrunk by a
// whole factor until it fits.
struct PreviewSize {
    int shrink;
    unsigned width, height;
    float worldWidth, worldHeight;
};

PreviewSize previewSize(const cLevel& level, int shrink) {
    const double longer = std::max(level.levelWidth, level.levelHeight);
    PreviewSize size;
    size.shrink = shrink > 0 ? shrink : std::max(1, int(std::ceil(longer / kMaxPreviewSide)));
    size.width = unsigned(std::ceil(level.levelWidth / size.shrink));
    size.height = unsigned(std::ceil(level.levelHeight / size.shrink));
    size.worldWidth = float(size.width) * float(size.shrink);
    size.worldHeight = float(size.height) * float(size.shrink);
    return size;
}

// Draws the floor and every object of the level, with its walls, through the
// game's drawing into `target` (its sprite batch, begun or recording), in the
// game's order.
void drawLevel(cLevelHost& host, levelwalk::Walls& walls, sf::RenderTarget& target, const PreviewSize& size) {
    host.window = &target;
    cLevel& level = host.level;
    const float worldWidth = size.worldWidth, worldHeight = size.worldHeight;
    level.orderDrawList();
    // Sent in runs, so that a large level never gathers all its corners at once.
    constexpr std::size_t kRun = 4096;
    // The floor a band at a time: the game draws it for the cells its view
    // covers, and the bands' edges fall between cells.
    constexpr float kBand = kFloorCell * 16;
    for (float top = 0; top < worldHeight; top += kBand) {
        level.view = sf::View(sf::FloatRect(0, top, worldWidth, std::min(kBand, worldHeight - top)));
        level.drawFloor();
        level.batch.flush();
    }
    level.view = sf::View(sf::FloatRect(0, 0, worldWidth, worldHeight));
    // The draw list holds everything but the walls, in the game's draw order:
    // by depth, equal depths in the order the builder made them, column by
    // column down each. The walls go in among them by the same rule, as if
    // they were in the list.
    std::size_t drawn = 0;
    auto draw = [&](cObject& object) {
        object.draw();
        if (++drawn % kRun == 0) level.batch.flush();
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
            while (next < level.drawList.size() &&
                   (level.drawList[next]->depth < depth ||
                    (level.drawList[next]->depth == depth && madeBefore(*level.drawList[next], c, r))))
                draw(*level.drawList[next++]);
            draw(walls.standIn(c, r));
        }
    }
    while (next < level.drawList.size()) draw(*level.drawList[next++]);
    level.batch.end();
    host.window = nullptr;
    level.view = sf::View(sf::FloatRect(0, 0, kViewWidth, kViewHeight));  // as the level builder leaves it
}

// A target the game may draw to that no pixel ever reaches: every sprite is
// handed to the batch's recorder before it would be sent.
class NoTarget : public sf::RenderTarget {
public:
    sf::Vector2u getSize() const override { return sf::Vector2u(0, 0); }
};

// Puts sprites together in memory as the game's window shows them at full
// size, at the pixels the shrink keeps: pixel i of the preview (across or
// down) is the full-size pixel i * shrink + (shrink - 1) / 2.
// Past the level's edge there is nothing: a block that reaches beyond it
// with its middle pixel stays black.
struct Compositor {
    sf::Image* picture;
    int shrink;
    const PreviewImages* images;
    long columns = 0, rows = 0;  // the preview's pixels whose middle pixel lies in the level
    bool missing = false;
};

std::uint8_t blendChannel(unsigned src, unsigned dst, unsigned alpha) {
    // Each product rounded to 8 bits, then added, as the drawing in the window does.
    const unsigned a = src * alpha, b = dst * (255 - alpha);
    const unsigned ra = (a + 128 + ((a + 128) >> 8)) >> 8, rb = (b + 128 + ((b + 128) >> 8)) >> 8;
    return std::uint8_t(std::min(255u, ra + rb));
}

// The texel a pixel centre takes, `along` of the way across a rectangle of
// the picture from `start` over `length` texels, reckoned as the card does:
// in coordinates scaled to the picture's size, in single precision.
long texel(int start, int length, unsigned size, float along) {
    const float scale = 1.0f / float(size);
    const float from = float(start) * scale, to = float(start + length) * scale;
    const float at = (from + (to - from) * along) * float(size);
    return long(std::floor(at));
}

// The centre of the full-size pixel that preview pixel `i` shows.
float sampleCentre(long i, int shrink) { return float(i * shrink + (shrink - 1) / 2) + 0.5f; }

// The preview pixels [first, last) whose sampled centres lie inside the
// full-size span from `low` to `high`: a centre on `low` is inside and one on
// `high` is not (`lowInside`), or the other way round.
void sampledSpan(float low, float high, int shrink, long count, bool lowInside, long& first, long& last) {
    auto inside = [&](long i) {
        const float c = sampleCentre(i, shrink);
        return lowInside ? (c >= low && c < high) : (c > low && c <= high);
    };
    // A guess from the arithmetic, then moved onto the exact test.
    first = std::clamp(long(std::floor(low / float(shrink))) - 1, 0L, count);
    while (first < count && !inside(first) && sampleCentre(first, shrink) <= high) ++first;
    last = first;
    while (last < count && inside(last)) ++last;
}

void composite(void* context, sf::Sprite* sprite, double, double, bool mirrored) {
    Compositor& c = *static_cast<Compositor*>(context);
    const auto found = c.images->find(sprite);
    if (found == c.images->end()) {
        c.missing = true;
        return;
    }
    const sf::Image& image = found->second;
    const sf::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0) return;
    sf::IntRect rect = sprite->getTextureRect();
    if (mirrored) {  // as the batch mirrors it, and leaves the sprite
        rect = sf::IntRect(int(size.x), 0, -int(size.x), int(size.y));
        sprite->setTextureRect(sf::IntRect(0, 0, int(size.x), int(size.y)));
    }
    const float width = float(std::abs(rect.width)), height = float(std::abs(rect.height));
    const sf::Transform& transform = sprite->getTransform();
    const sf::Vector2f p0 = transform.transformPoint(0, 0), p3 = transform.transformPoint(width, height);
    const sf::Vector2u out = c.picture->getSize();
    const float ax = p0.x, bx = p3.x, ay = p0.y, by = p3.y;
    const float x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
    if (x1 <= x0 || y1 <= y0) return;
    // Pixels whose centres lie inside: a centre on the left edge or the
    // bottom edge is inside, one on the right or the top edge is not (the
    // card's rule; the game's pictures stand on whole pixels, so it decides
    // nothing in the game's levels).
    long i0, i1, j0, j1;
    sampledSpan(x0, x1, c.shrink, c.columns, true, i0, i1);
    sampledSpan(y0, y1, c.shrink, c.rows, false, j0, j1);
    const sf::Color tint = sprite->getColor();
    const std::uint8_t* texels = image.getPixelsPtr();
    std::uint8_t* pixels = const_cast<std::uint8_t*>(c.picture->getPixelsPtr());
    for (long j = j0; j < j1; ++j) {
        const float cy = sampleCentre(j, c.shrink);
        const long ty = std::clamp(texel(rect.top, rect.height, size.y, (cy - ay) / (by - ay)), 0L,
                                   long(size.y) - 1);
        for (long i = i0; i < i1; ++i) {
            const float cx = sampleCentre(i, c.shrink);
            const long tx = std::clamp(texel(rect.left, rect.width, size.x, (cx - ax) / (bx - ax)), 0L,
                                       long(size.x) - 1);
            const std::uint8_t* t = texels + (std::size_t(ty) * size.x + std::size_t(tx)) * 4;
            unsigned r = t[0], g = t[1], b = t[2], a = t[3];
            if (tint != sf::Color::White) {
                r = (r * tint.r + 127) / 255;
                g = (g * tint.g + 127) / 255;
                b = (b * tint.b + 127) / 255;
                a = (a * tint.a + 127) / 255;
            }
            if (a == 0) continue;
            std::uint8_t* p = pixels + (std::size_t(j) * out.x + std::size_t(i)) * 4;
            if (a == 255) {
                p[0] = std::uint8_t(r), p[1] = std::uint8_t(g), p[2] = std::uint8_t(b), p[3] = 255;
                continue;
            }
            p[0] = blendChannel(r, p[0], a);
            p[1] = blendChannel(g, p[1], a);
            p[2] = blendChannel(b, p[2], a);
            p[3] = std::uint8_t(std::min(255u, a + ((p[3] * (255 - a) + 128 + ((p[3] * (255 - a) + 128) >> 8)) >> 8)));
        }
    }
}

}  // namespace

bool loadPreviewImages(PreviewImages& images, std::string& error) {
    if (!chooseMediaRoot()) {
        error = "the game's pictures were not found. Install the game, or run this from the game's folder.";
        return false;
    }
    bool ok = true;
    auto load = [&](const char* file, sf::Sprite*& sprite) {
        sf::Image image;
        if (!image.loadFromFile(mediaPath(std::string("gfx/") + file))) {
            ok = false;
            return;
        }
        // Without a display the sprites have no texture: they show the whole
        // picture, as a sprite made from its texture does.
        if (!sprite) {
            sprite = new sf::Sprite;
            sprite->setTextureRect(sf::IntRect(0, 0, int(image.getSize().x), int(image.getSize().y)));
        }
        images[sprite] = std::move(image);
    };
#define QUORVELLE_LOAD_IMAGE(file, stem) load(file, stem##Sprite);
    QUORVELLE_IMAGES(QUORVELLE_LOAD_IMAGE)
#undef QUORVELLE_LOAD_IMAGE
    if (!ok) error = "the game's pictures could not be read from " + inQuotes(mediaPath("gfx")) + ".";
    return ok;
}

bool composePreview(cLevelHost& host, levelwalk::Walls& walls, bool surface, const PreviewImages& images,
                    sf::Image& out, int shrink) {
    cLevel& level = host.level;
    level.groundSprite = surface ? grassSprite : underGrassSprite;
    const PreviewSize size = previewSize(host.level, shrink);
    if (size.width == 0 || size.height == 0) return false;
    out.create(size.width, size.height, sf::Color::Black);
    Compositor compositor{&out, size.shrink, &images};
    const float fullWidth = float(std::ceil(level.levelWidth)), fullHeight = float(std::ceil(level.levelHeight));
    while (compositor.columns < long(size.width) && sampleCentre(compositor.columns, size.shrink) < fullWidth)
        ++compositor.columns;
    while (compositor.rows < long(size.height) && sampleCentre(compositor.rows, size.shrink) < fullHeight)
        ++compositor.rows;
    NoTarget target;
    level.batch.record = composite;
    level.batch.recordContext = &compositor;
    level.batch.active = true;
    drawLevel(host, walls, target, size);
    level.batch.record = nullptr;
    level.batch.recordContext = nullptr;
    return !compositor.missing;
}

bool drawFullSize(cLevelHost& host, levelwalk::Walls& walls, bool surface, sf::Image& out) {
    cLevel& level = host.level;
    level.groundSprite = surface ? grassSprite : underGrassSprite;
    const PreviewSize size = previewSize(host.level, 1);
    sf::RenderTexture picture;
    if (!picture.create(size.width, size.height)) return false;
    picture.setView(sf::View(sf::FloatRect(0, 0, size.worldWidth, size.worldHeight)));
    picture.clear(sf::Color::Black);
    level.batch.begin(picture, 0, 0, size.worldWidth, size.worldHeight);
    drawLevel(host, walls, picture, size);
    picture.display();
    out = picture.getTexture().copyToImage();
    return true;
}

bool writePreview(cLevelHost& host, levelwalk::Walls& walls, bool surface, const PreviewImages& images,
                  const std::string& outPath, Report& report) {
    sf::Image picture;
    if (!composePreview(host, walls, surface, images, picture)) {
        report.error(outPath, "was not drawn: a picture of the game's is missing from " + inQuotes(mediaPath("gfx")) +
                                  ".");
        return false;
    }
    if (!savePng(picture, outPath)) {
        report.error(outPath, "could not be written. Check the folder and the name (it must end in .png).");
        return false;
    }
    return true;
}

}  // namespace authorcheck
