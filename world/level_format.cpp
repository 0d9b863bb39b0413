#include "world/level_format.h"

#include "app/media_path.h"
#include "app/platform.h"

#include <fstream>
#include <iterator>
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

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// A PNG states its size in its header: refuse a huge one before decoding it.
bool pngHeaderTooLarge(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24) return false;
    for (int i = 0; i < 8; ++i) {
        if (bytes[i] != signature[i]) return false;
    }
    return bigEndian32(&bytes[16]) > kMaxLevelSide || bigEndian32(&bytes[20]) > kMaxLevelSide;
}

}  // namespace

void loadLevelImage(const std::string& name, sf::Image& image) {
    if (!isPlainFileName(name)) fatalError("Could not load level file: " + name);

    std::ifstream file(mediaPath(kLevelDirectory + name), std::ios::binary);
    std::vector<unsigned char> bytes;
    if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.is_open() || bytes.empty()) fatalError("Could not load level file: " + name);

    if (pngHeaderTooLarge(bytes)) fatalError("Level file is too large: " + name);
    if (!image.loadFromMemory(bytes.data(), bytes.size())) fatalError("Could not load level file: " + name);
    if (image.getSize().x > kMaxLevelSide || image.getSize().y > kMaxLevelSide) {
        fatalError("Level file is too large: " + name);
    }
}
