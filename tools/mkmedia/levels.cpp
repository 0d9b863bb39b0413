// Levels: character maps in media/src/levels become one-pixel-per-tile PNGs
// with the game's exact colour key, listed in order in levels.txt.
#include "tools/mkmedia/mkmedia.h"

#include "check/level_host.h"
#include "check/level_walk.h"
#include "tools/common/text_map.h"
#include "world/level_format.h"
#include "world/rules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace mkmedia {

namespace {

// Play starts with the camera at the level's top-left corner, where the
// heads-up panel covers the top of the view (and, with many hearts, most of its
// width). From this row down (counted from the top border row, 0) neither the
// hero nor the bubble above his head reaches under it.
constexpr int kFirstHeroRow = int((kHudPanelHeight + kBubbleRise + kTileHeight - 1) / kTileHeight);

Rgba keyColour(Tile tile) {
    const sf::Color c = colourOf(tile);
    return Rgba{c.r, c.g, c.b, c.a};
}

// The objects of a map, made the way the game's level builder makes them from
// the picture, into a level hosted without a window.
void buildMap(cLevelHost& host, const Pic& pic, int level) {
    host.number = level;
    for (int x = 0; x < pic.w; ++x)
        for (int y = 0; y < pic.h; ++y) {
            const double wx = x * kTileWidth, wy = y * kTileHeight;
            const Rgba& p = pic.at(x, y);
            host.level.placeTile(tileOf(sf::Color(p.r, p.g, p.b, p.a)), wx, wy, "", false);
        }
    host.level.levelWidth = double(pic.w) * kTileWidth;
    host.level.levelHeight = double(pic.h) * kTileHeight;
}

Pic levelPicture(const std::string& path, int level, int& heartSlots) {
    std::vector<std::string> rows;
    for (const std::string& line : readLines(path))
        if (!textmap::isComment(line)) rows.push_back(line);
    if (rows.empty()) fail(path + ": empty map");
    const int w = int(rows[0].size()), h = int(rows.size());
    Pic pic(w, h);
    int heroes = 0, pits = 0, hearts = 0, heroRow = 0;
    for (int y = 0; y < h; ++y) {
        if (int(rows[y].size()) != w) fail(path + ": map rows differ in length (row " + std::to_string(y + 1) + ")");
        for (int x = 0; x < w; ++x) {
            const char c = rows[y][x];
            const textmap::MapKey* key = textmap::keyOf(c);
            if (!key) fail(path + ": unknown map character '" + std::string(1, c) + "'");
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (border && key->tile != Tile::Brick) fail(path + ": the border must be wall all round");
            if (key->tile == Tile::Player) {
                ++heroes;
                heroRow = y;
            }
            pits += key->tile == Tile::Hole;
            hearts += key->tile == Tile::Heart;
            pic.at(x, y) = keyColour(key->tile);
        }
    }
    if (heroes != 1) fail(path + ": a level needs exactly one hero start '@'");
    if (pits < 1) fail(path + ": a level needs a pit 'O'");
    if (heroRow < kFirstHeroRow)
        fail(path + ": the hero starts in row " + std::to_string(heroRow) + "; start him in row " +
             std::to_string(kFirstHeroRow) + " or lower, clear of the heads-up panel");
    // Nor may he walk anywhere that puts his picture under the panel, reckoned
    // at its widest: a slot for every heart of the run so far, these included.
    heartSlots += hearts;
    cLevelHost host;
    buildMap(host, pic, level);
    const levelwalk::Walk walk = levelwalk::walkHero(host.level);
    if (const levelwalk::Spot* spot = levelwalk::firstSpotUnderPanel(host.level, walk, heartSlots))
        fail(path + ": the hero can walk to " + levelwalk::describe(*spot) + ", where the heads-up panel (" +
             std::to_string(heartSlots) + " heart slots) covers his picture; wall him off from the top rows");
    return pic;
}

}  // namespace

// levels/levels.txt lists the map files in playing order, one name per line.
void makeLevels(const std::string& levelSrcDir, const std::string& dataDir) {
    std::ofstream list(dataDir + "/levels.txt", std::ios::binary);
    // Every heart taken at full health adds a heart slot for the rest of the run.
    int level = 0, heartSlots = kStartHealth;
    for (const std::string& line : readLines(levelSrcDir + "/levels.txt")) {
        if (line.empty() || line[0] == ';') continue;
        const std::string stem = line.substr(0, line.rfind('.'));
        savePng(levelPicture(levelSrcDir + "/" + line, ++level, heartSlots), dataDir + "/" + stem + ".png");
        list << stem << ".png\n";
    }
    if (!list) fail("cannot write " + dataDir + "/levels.txt");
}

namespace {

void copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) fail("cannot read " + from);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    if (!out) fail("cannot write " + to);
}

}  // namespace

// packs/NAME/levels.txt lists the pack's maps (NAME.map) in playing order.
// Each map becomes NAME.png; its sign texts (NAME.txt) and the pack.ini are
// copied as they are. A pack's first level is the surface, as in the game.
void makePacks(const std::string& packsSrcDir, const std::string& packsDir) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(packsSrcDir)) return;
    std::vector<fs::path> packs;
    for (const auto& entry : fs::directory_iterator(packsSrcDir))
        if (entry.is_directory()) packs.push_back(entry.path());
    std::sort(packs.begin(), packs.end());
    for (const fs::path& src : packs) {
        const fs::path out = fs::path(packsDir) / src.filename();
        std::error_code error;
        fs::create_directories(out, error);
        if (error || !fs::is_directory(out)) fail("cannot create " + out.string());
        std::ofstream list(out / "levels.txt", std::ios::binary);
        int level = 0, heartSlots = kStartHealth;
        for (const std::string& line : readLines((src / "levels.txt").string())) {
            if (textmap::isComment(line)) continue;
            if (fs::path(line).extension() != ".map") fail((src / "levels.txt").string() + ": " + line + " is not a .map");
            const std::string stem = fs::path(line).stem().string();
            savePng(levelPicture((src / line).string(), ++level, heartSlots), (out / (stem + ".png")).string());
            if (fs::exists(src / (stem + ".txt"))) copyFile((src / (stem + ".txt")).string(), (out / (stem + ".txt")).string());
            list << stem << ".png\n";
        }
        if (level == 0) fail((src / "levels.txt").string() + ": the pack lists no level");
        if (!list) fail("cannot write " + (out / "levels.txt").string());
        if (fs::exists(src / "pack.ini")) copyFile((src / "pack.ini").string(), (out / "pack.ini").string());
    }
}

}  // namespace mkmedia
