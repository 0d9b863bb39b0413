// The colour key as a palette file for paint programs (GIMP's .gpl, which
// Aseprite and Krita read too), written beside the level images from the
// game's own colour table, and little swatches of it for the docs.
#include "tools/mkmedia/mkmedia.h"

#include "world/level_format.h"

#include <cstdio>
#include <fstream>

namespace mkmedia {

void makePalette(const std::string& dataDir) {
    const std::string path = dataDir + "/" + kPaletteFile;
    std::ofstream out(path, std::ios::binary);
    out << "GIMP Palette\n"
           "Name: Quorvelle levels\n"
           "Columns: 4\n"
           "# The colour key of Quorvelle's level images: paint with exactly these.\n"
           "# Floor is any other colour; leave it transparent.\n";
    for (const TileColour& key : kColourKey) {
        char line[64];
        std::snprintf(line, sizeof line, "%3d %3d %3d\t%s\n", key.r, key.g, key.b, tileName(key.tile));
        out << line;
    }
    if (!out) fail("cannot write " + path);
}

void makeSwatches(const Sources& src, const std::string& docsDir) {
    constexpr int kSize = 20;
    const Rgba edge = colour(src, '7'), light = colour(src, 'f'), dark = colour(src, '3');
    auto swatch = [&](Rgba fill, bool checks) {
        Pic pic(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const bool border = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
                pic.at(x, y) = border ? edge : checks ? (((x / 4 + y / 4) % 2) ? light : dark) : fill;
            }
        return pic;
    };
    for (const TileColour& key : kColourKey)
        savePng(swatch(Rgba{key.r, key.g, key.b, key.a}, false), docsDir + "/key/" + tileName(key.tile) + ".png");
    savePng(swatch(Rgba{}, true), docsDir + "/key/floor.png");
}

}  // namespace mkmedia
