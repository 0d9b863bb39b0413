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

// The font has no plus sign; the keys picture makes one from the minus and
// the minus stood on end, face over outline.
Pic plusGlyph(const Sources& src) {
    const auto minus = src.glyphs.find('-');
    if (minus == src.glyphs.end()) return Pic();
    const Pic flat = render(minus->second, src.palette);
    Rgba face{};  // the brightest colour of the glyph is its face
    for (const Rgba& p : flat.px)
        if (p.a && p.r + p.g + p.b > face.r + face.g + face.b) face = p;
    Pic plus(flat.w, flat.h);
    for (int y = 0; y < flat.h; ++y)
        for (int x = 0; x < flat.w; ++x) {
            const Rgba across = flat.at(x, y), down = flat.at(y, x);
            const auto same = [](const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
            if (same(across, face) || same(down, face)) plus.at(x, y) = face;
            else plus.at(x, y) = across.a ? across : down;
        }
    return plus;
}

// Text as artText writes it, with '+' drawn too.
void keysText(Pic& pic, const Sources& src, const std::string& text, int x, int y, int scale) {
    const Pic plus = scaleUp(plusGlyph(src), scale);
    const int advance = 8 * scale;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            blit(pic, plus, x + int(i) * advance, y);
        } else {
            artText(pic, src, std::string(1, text[i]), x + int(i) * advance, y, scale);
        }
    }
}

// Every key and gamepad control of the game, for the README.
struct KeyLine {
    const char* keys;
    const char* pad;
    const char* does;
};
const KeyLine kKeyLines[] = {
    {"ARROWS", "D-PAD", "WALK, MOVE IN MENUS"},
    {"SPACE", "A", "ACTION, CHOOSE IN MENUS"},
    {"ENTER", "", "CHOOSE IN MENUS"},
    {"S", "Y", "SOUND ON OR OFF"},
    {"P", "START", "PAUSE MENU"},
    {"F11, ALT+ENTER", "", "FULLSCREEN"},
    {"+ AND -", "", "WINDOW SCALE"},
    {"C", "", "CONTINUE THE SAVED RUN"},
    {"O", "", "OPTIONS"},
    {"L", "", "LEVEL PACKS"},
    {"ESCAPE", "", "QUIT, SAVING THE RUN"},
    {"ESCAPE, BACKSPACE", "B", "BACK IN MENUS"},
    {"MOUSE", "", "POINT, CLICK IN MENUS"},
};

void makeKeysPicture(const Sources& src, const std::string& gfx, const std::string& path) {
    const int scale = 2, row = 24, glyph = 8 * scale;
    const int keysX = 24, padX = keysX + 19 * glyph, doesX = padX + 6 * glyph;
    const int top = 72, count = int(std::size(kKeyLines));
    const int width = doesX + 24 * glyph, height = top + (count + 1) * row + 16;
    Pic pic = backdrop(width, height, src);
    // The controls page's picture behind, its mirror image carrying it on to the right.
    const Pic behind = loadPng(gfx + "story2.png");
    blit(pic, behind, 0, 0);
    blit(pic, behind, behind.w, 0, true);
    const Rgba panel{0, 0, 0, 208};  // darker than the game's: a page to read, not a scene
    for (int y = 8; y < height - 8; ++y)
        for (int x = 8; x < width - 8; ++x) pic.blend(x, y, panel);
    artText(pic, src, "KEYS", (width - 4 * 32) / 2, 20, 4);
    artText(pic, src, "KEY", keysX, top, scale);
    artText(pic, src, "PAD", padX, top, scale);
    artText(pic, src, "DOES", doesX, top, scale);
    for (int i = 0; i < count; ++i) {
        const int y = top + (i + 1) * row + 4;
        keysText(pic, src, kKeyLines[i].keys, keysX, y, scale);
        artText(pic, src, kKeyLines[i].pad, padX, y, scale);
        artText(pic, src, kKeyLines[i].does, doesX, y, scale);
    }
    savePng(pic, path);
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
    // The keys and the gamepad's controls.
    makeKeysPicture(src, gfx, docsDir + "/controls.png");
}

}  // namespace mkmedia
