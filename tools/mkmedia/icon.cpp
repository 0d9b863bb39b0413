// The desktop icon: the stolen heart on a rounded tile of the title's sky,
// drawn on the 16x16 art grid and scaled up with whole pixels.
#include "tools/mkmedia/icon.h"

#include "tools/mkmedia/mkmedia.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace mkmedia {

namespace {

constexpr int kIconArt = 16;  // the icon is drawn on this grid
// The sizes a desktop looks for; each a whole multiple of the art grid.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256, 512};

// The tile behind the heart, one palette character per art pixel: ink rim,
// sky fill with a lighter top, rounded corners.
constexpr const char* kTile[kIconArt] = {
    "...0000000000...",
    "..0ffffffffff0..",
    ".0ffddddddddff0.",
    "0fddddddddddddf0",
    "0fddddddddddddf0",
    "0ddddddddddddd80",
    "0ddddddddddddd80",
    "0ddddddddddddd80",
    "0ddddddddddddd80",
    "0ddddddddddddd80",
    "0ddddddddddddd80",
    "0ddddddddddddd80",
    "0dddddddddddd880",
    ".08888888888880.",
    "..088888888880..",
    "...0000000000...",
};

Sources loadArt(const fs::path& srcDir) {
    Sources src;
    src.dir = srcDir.string();
    src.palette = loadPalette((srcDir / "palette.txt").string());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(srcDir / "sprites"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) loadSprites(file.string(), src.palette, src.sprites);
    return src;
}

Pic iconArt(const Sources& src) {
    Pic icon(kIconArt, kIconArt);
    for (int y = 0; y < kIconArt; ++y) {
        if (std::string(kTile[y]).size() != kIconArt) fail("icon tile row " + std::to_string(y) + " is not 16 wide");
        for (int x = 0; x < kIconArt; ++x) icon.at(x, y) = colour(src, kTile[y][x]);
    }
    const Art& heart = sprite(src, "heart");
    blit(icon, render(heart, src.palette), (kIconArt - heart.w) / 2, (kIconArt - heart.h) / 2);
    return icon;
}

}  // namespace

Pic iconPicture(const Sources& src, int size) { return scaleUp(iconArt(src), size / kIconArt); }

int makeIcons(const std::string& srcDir, const std::string& iconsDir) {
    const Sources src = loadArt(srcDir);
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path dir = fs::path(iconsDir) / name;
        std::error_code error;
        fs::create_directories(dir, error);
        if (error) fail("cannot create " + dir.string());
        savePng(iconPicture(src, size), (dir / "quorvelle.png").string());
    }
    return 0;
}

}  // namespace mkmedia
