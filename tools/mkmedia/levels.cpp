// Levels: character maps in media/src/levels become one-pixel-per-tile PNGs
// with the game's exact colour key, listed in order in levels.txt.
#include "tools/mkmedia/mkmedia.h"

#include "world/level_format.h"

#include <fstream>

namespace mkmedia {

namespace {

// Map characters and the tiles they stand for. Floor is stored transparent.
struct MapKey {
    char c;
    Tile tile;
};
constexpr MapKey kMapKeys[] = {
    {'.', Tile::Floor}, {'#', Tile::Brick}, {'@', Tile::Player},      {'O', Tile::Hole}, {'B', Tile::Brain},
    {'G', Tile::ZombieGhost}, {'D', Tile::Door}, {'H', Tile::Heart}, {'S', Tile::Sign},
};

constexpr int kFirstHeroRow = 3;  // counted from the top border row, 0

Rgba keyColour(Tile tile) {
    for (const TileColour& key : kColourKey)
        if (key.tile == tile) return Rgba{key.r, key.g, key.b, key.a};
    return Rgba{0, 0, 0, 0};
}

Pic levelPicture(const std::string& path) {
    std::vector<std::string> rows;
    for (const std::string& line : readLines(path))
        if (!line.empty() && line[0] != ';') rows.push_back(line);
    if (rows.empty()) fail(path + ": empty map");
    const int w = int(rows[0].size()), h = int(rows.size());
    Pic pic(w, h);
    int heroes = 0, pits = 0, heroRow = 0;
    for (int y = 0; y < h; ++y) {
        if (int(rows[y].size()) != w) fail(path + ": map rows differ in length (row " + std::to_string(y + 1) + ")");
        for (int x = 0; x < w; ++x) {
            const char c = rows[y][x];
            const MapKey* key = nullptr;
            for (const MapKey& k : kMapKeys)
                if (k.c == c) key = &k;
            if (!key) fail(path + ": unknown map character '" + std::string(1, c) + "'");
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (border && key->tile != Tile::Brick) fail(path + ": the border must be wall all round");
            if (key->tile == Tile::Player) {
                ++heroes;
                heroRow = y;
            }
            pits += key->tile == Tile::Hole;
            pic.at(x, y) = keyColour(key->tile);
        }
    }
    if (heroes != 1) fail(path + ": a level needs exactly one hero start '@'");
    if (pits < 1) fail(path + ": a level needs a pit 'O'");
    // Play starts with the camera at the level's top-left corner, where the
    // heads-up panel covers the top 64 pixels (and, with many hearts, most of the
    // width). From row 3 down (y = 135) neither the hero nor his bubble (32 pixels
    // above him) reaches under it.
    if (heroRow < kFirstHeroRow)
        fail(path + ": the hero starts in row " + std::to_string(heroRow) + "; start him in row " +
             std::to_string(kFirstHeroRow) + " or lower, clear of the heads-up panel");
    return pic;
}

}  // namespace

// levels/levels.txt lists the map files in playing order, one name per line.
void makeLevels(const std::string& levelSrcDir, const std::string& dataDir) {
    std::ofstream list(dataDir + "/levels.txt", std::ios::binary);
    for (const std::string& line : readLines(levelSrcDir + "/levels.txt")) {
        if (line.empty() || line[0] == ';') continue;
        const std::string stem = line.substr(0, line.rfind('.'));
        savePng(levelPicture(levelSrcDir + "/" + line), dataDir + "/" + stem + ".png");
        list << stem << ".png\n";
    }
    if (!list) fail("cannot write " + dataDir + "/levels.txt");
}

}  // namespace mkmedia
