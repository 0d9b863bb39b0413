// Contact sheets for docs/MEDIA.md: every picture, the screens and the levels.
#include "tools/mkmedia/mkmedia.h"

#include <algorithm>

#include "world/level_format.h"
#include "world/rules.h"

namespace mkmedia {

namespace {

// A picture shrunk by an integer factor, each output pixel the average of its block.
Pic shrink(const Pic& pic, int factor) {
    Pic out(pic.w / factor, pic.h / factor);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const Rgba& p = pic.at(x * factor + dx, y * factor + dy);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            if (a == 0) continue;
            out.at(x, y) = Rgba{std::uint8_t(r / a), std::uint8_t(g / a), std::uint8_t(b / a),
                                std::uint8_t(a / (factor * factor))};
        }
    return out;
}

// A checkerboard of two middle greys, so that outlines and translucent pictures show.
Pic backdrop(int w, int h, const Sources& src) {
    Pic pic(w, h);
    const Rgba dark = colour(src, '7'), darker = colour(src, '3');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pic.at(x, y) = ((x / 8 + y / 8) % 2) ? dark : darker;
    return pic;
}

const char* const kSheetPictures[] = {
    "player0", "player1", "player2", "player_hasbrain0", "player_hasbrain1", "player_hasbrain2", "zombie_ghost",
    "shadow", "brain", "heart", "heart_fade", "door", "sign", "exclaim", "question", "brainbubble",
    "sound_on", "sound_off", "grass", "undergrass", "brick", "underbrick", "hole", "underhole",
};

// The depth of a kind's object made at y, as the game first draws it.
double depthOf(Tile tile, double y) {
    switch (tile) {
        case Tile::Brick: return kBrickRule.depthAt(y);
        case Tile::Player: return kPlayerRule.depthAt(y);  // after his first update
        case Tile::Hole: return kHoleRule.depthAt(y);
        case Tile::Brain: return kBrainRule.depthAt(y);
        case Tile::ZombieGhost: return kGhostRule.depthAt(y);
        case Tile::Door: return kDoorRule.depthAt(y);
        case Tile::Heart: return kHeartRule.depthAt(y);
        case Tile::Sign: return kSignRule.depthAt(y);
        case Tile::Floor: break;
    }
    return 0;
}

// One level as the game shows it, in world pixels: floor, then every object in
// the game's depth order (pits first, ghosts last; equal depths keep scan order).
Pic renderLevel(const std::string& gfx, const Pic& map, bool surface) {
    auto load = [&](const std::string& name) { return loadPng(gfx + name + ".png"); };
    const Pic floor = load(surface ? "grass" : "undergrass"), wall = load(surface ? "brick" : "underbrick"),
              pit = load(surface ? "hole" : "underhole"), shadow = load("shadow"), hero = load("player0"),
              ghost = load("zombie_ghost"), brain = load("brain"), heart = load("heart"), door = load("door"),
              sign = load("sign");
    Pic world(map.w * kTileWidth, map.h * kTileHeight);
    const int floorCell = int(kFloorCell);
    for (int y = 0; y < world.h; y += floorCell)
        for (int x = 0; x < world.w; x += floorCell) blit(world, floor, x, y);
    struct Thing {
        double depth;
        Tile tile;
        int x, y;
    };
    std::vector<Thing> things;
    for (int c = 0; c < map.w; ++c)
        for (int r = 0; r < map.h; ++r) {
            const Rgba p = map.at(c, r);
            const Tile tile = tileOf(sf::Color(p.r, p.g, p.b, p.a));
            if (tile == Tile::Floor) continue;
            const int x = c * kTileWidth, y = r * kTileHeight;
            things.push_back({depthOf(tile, y), tile, x, y});
        }
    std::stable_sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.depth < b.depth; });
    for (const Thing& t : things) {
        switch (t.tile) {
            case Tile::Brick: blit(world, wall, t.x, t.y); break;
            case Tile::Hole: blit(world, pit, t.x, t.y); break;
            case Tile::Brain: blit(world, brain, t.x, t.y), blit(world, shadow, t.x, t.y); break;
            case Tile::Heart: {
                const int inset = int(kHeartInset);
                blit(world, heart, t.x + inset, t.y + inset), blit(world, shadow, t.x, t.y);
                break;
            }
            case Tile::Door: blit(world, door, t.x, t.y); break;
            case Tile::Sign: blit(world, sign, t.x, t.y); break;
            case Tile::Player: blit(world, hero, t.x, t.y), blit(world, shadow, t.x, t.y); break;
            case Tile::ZombieGhost: blit(world, ghost, t.x, t.y - int(kGhostHover)), blit(world, shadow, t.x, t.y); break;
            case Tile::Floor: break;
        }
    }
    return world;
}

}  // namespace

void makeDocs(const Sources& src, const std::string& outDir, const std::string& docsDir) {
    const std::string gfx = outDir + "/gfx/";
    // Sprites: eight to a row on 72-pixel cells, then the font sheet.
    {
        const int cell = 72, perRow = 8;
        const int count = int(std::size(kSheetPictures));
        const int rows = (count + perRow - 1) / perRow;
        Pic sheet = backdrop(cell * perRow + 8, cell * rows + 8 + 264, src);
        for (int i = 0; i < count; ++i) {
            const Pic pic = loadPng(gfx + kSheetPictures[i] + ".png");
            blit(sheet, pic, 8 + (i % perRow) * cell + (64 - pic.w) / 2, 8 + (i / perRow) * cell + (64 - pic.h) / 2);
        }
        blit(sheet, loadPng(gfx + "font.png"), 8, 8 + rows * cell);
        savePng(sheet, docsDir + "/sprites.png");
    }
    // Screens at half size, two to a row.
    {
        const char* const screens[] = {"title", "story1", "story2", "lose", "win", "win_hasbrain", "gamefinished"};
        const int count = int(std::size(screens));
        Pic sheet = backdrop(2 * 328 + 8, ((count + 1) / 2) * 248 + 8, src);
        for (int i = 0; i < count; ++i) {
            const Pic pic = shrink(loadPng(gfx + screens[i] + ".png"), 2);
            blit(sheet, pic, 8 + (i % 2) * 328, 8 + (i / 2) * 248);
        }
        savePng(sheet, docsDir + "/screens.png");
    }
    // Levels: the first at half size, then all of them at a quarter, one under another.
    {
        std::vector<std::string> names;
        for (const std::string& line : readLines(outDir + "/data/levels.txt")) names.push_back(line);
        std::vector<Pic> worlds;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int level = int(i) + 1;
            worlds.push_back(renderLevel(gfx, loadPng(outDir + "/data/" + names[i]), level == kSurfaceLevel));
        }
        if (!worlds.empty()) savePng(shrink(worlds[0], 2), docsDir + "/level1.png");
        int width = 0, height = 8;
        std::vector<Pic> small;
        for (const Pic& world : worlds) {
            small.push_back(shrink(world, 4));
            width = std::max(width, small.back().w + 16);
            height += small.back().h + 24;
        }
        Pic sheet = backdrop(width, height, src);
        int y = 8;
        for (std::size_t i = 0; i < small.size(); ++i) {
            Pic label(64, 8);
            artText(label, src, "LEVEL " + std::to_string(i + 1), 0, 0, 1);
            blit(sheet, label, 8, y);
            blit(sheet, small[i], 8, y + 12);
            y += small[i].h + 24;
        }
        savePng(sheet, docsDir + "/levels.png");
    }
}

}  // namespace mkmedia
