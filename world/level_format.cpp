#include "world/level_format.h"

#include "app/files.h"
#include "app/media_path.h"
#include "app/platform.h"
#include "world/level_png.h"

#include <sys/stat.h>
#include <vector>

Tile tileOf(const sf::Color& pixel) {
    for (const TileColour& key : kColourKey) {
        if (pixel.r == key.r && pixel.g == key.g && pixel.b == key.b && pixel.a == key.a) return key.tile;
    }
    return Tile::Floor;
}

sf::Color colourOf(Tile tile) {
    for (const TileColour& key : kColourKey) {
        if (key.tile == tile) return sf::Color(key.r, key.g, key.b, key.a);
    }
    return sf::Color(0, 0, 0, 0);
}

namespace {

// The game reads only its own media: a listed name is a plain file name.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

// A name as messages show it: control characters (a NUL, a tab, an escape
// sequence) are written as \xNN so that the message stays one readable line.
std::string shownName(const std::string& name) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

bool isOversizedFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           static_cast<unsigned long long>(info.st_size) > kMaxLevelFileBytes;
}

}  // namespace

void levelFileError(const std::string& what, const std::string& name) { fatalError(what + shownName(name)); }

void loadLevelImage(const std::string& name, sf::Image& image) {
    if (!isPlainFileName(name)) levelFileError("Could not load level file: ", name);

    std::vector<unsigned char> bytes;
    if (!readRegularFile(mediaPath(kLevelDirectory + name), bytes, kMaxLevelFileBytes)) {
        // A file beyond the size limit is named as such; anything unreadable is not loaded.
        if (isOversizedFile(mediaPath(kLevelDirectory + name))) levelFileError("Level file is too large: ", name);
        levelFileError("Could not load level file: ", name);
    }

    const LevelPngVerdict verdict = checkLevelPng(bytes);
    if (verdict == LevelPngVerdict::NotPng) levelFileError("Could not load level file: ", name);
    if (verdict == LevelPngVerdict::TooLarge) levelFileError("Level file is too large: ", name);
    if (!image.loadFromMemory(bytes.data(), bytes.size())) levelFileError("Could not load level file: ", name);
    if (image.getSize().x > kMaxLevelSide || image.getSize().y > kMaxLevelSide) {
        levelFileError("Level file is too large: ", name);
    }
}
