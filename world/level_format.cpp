/*
 * Translates between pixels and tiles through one colour key, and loads level images from disk. A
 * load by name first checks the name, then passes the path to the reader, which fetches the bytes,
 * checks them as a PNG and only then decodes them. A refusal travels back as a fault value and is
 * turned into a message; only the load by name and the error helper end the game with it.
 */
#include "world/level_format.h"

#include "app/files.h"
#include "app/media_path.h"
#include "app/platform.h"
#include "world/level_png.h"

#include <vector>

const char* tileName(Tile tile) {
    switch (tile) {
        case Tile::Floor: return "floor";
        case Tile::Brick: return "wall";
        case Tile::Player: return "hero";
        case Tile::Hole: return "pit";
        case Tile::Brain: return "brain";
        case Tile::ZombieGhost: return "ghost";
        case Tile::Door: return "door";
        case Tile::Heart: return "heart";
        case Tile::Sign: return "sign";
    }
    return "?";
}

Tile tileOf(const sf::Color& pixel) {
    for (const TileColour& key : kColourKey) {
        // Alpha counts too: black at alpha 255 is a wall, while black at alpha 254 matches no
        // entry and becomes floor.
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
    // Separators of both kinds are refused, as are the two dot names, so the name joined to the
    // level folder stays directly inside it.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

}  // namespace

// Control characters (a NUL, a tab, an escape sequence) are written as \xNN.
std::string printableName(const std::string& name) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 names, are not negative and taken
    // for control characters. A tab, 0x09, has the halves 0 and 9 and comes out as \x09.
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

void levelFileError(const std::string& what, const std::string& name) { fatalError(what + printableName(name)); }

LevelFileFault readLevelFile(const std::string& path, sf::Image& image, std::vector<unsigned char>* bytes) {
    std::vector<unsigned char> scratch;
    // The caller's buffer is filled directly when there is one, so it still holds the bytes when a
    // later check refuses them.
    std::vector<unsigned char>& read = bytes ? *bytes : scratch;
    read.clear();
    if (!readRegularFile(path, read, kMaxLevelFileBytes)) {
        // Told apart only after the read failed: what kind of file stood in the way.
        const PathStatus status = pathStatus(path);
        if (status.kind == PathKind::Missing) return LevelFileFault::Missing;
        if (status.kind == PathKind::Unknown) return LevelFileFault::Unreadable;  // there, but not to be looked at
        if (status.kind != PathKind::Regular) return LevelFileFault::NotRegular;
        if (status.size > kMaxLevelFileBytes) return LevelFileFault::TooManyBytes;
        return LevelFileFault::Unreadable;
    }
    // Must come before the decoder, which then meets only files whose header and image data passed
    // the check.
    const LevelPngVerdict verdict = checkLevelPng(read);
    if (verdict == LevelPngVerdict::NotPng) return LevelFileFault::NotPng;
    if (verdict == LevelPngVerdict::TooLarge) return LevelFileFault::TooLarge;
    if (!image.loadFromMemory(read.data(), read.size())) return LevelFileFault::Undecodable;
    // The size limit is tested again on the decoded picture, so it does not rest on the header
    // alone.
    if (image.getSize().x > kMaxLevelSide || image.getSize().y > kMaxLevelSide) return LevelFileFault::TooLarge;
    return LevelFileFault::None;
}

std::string levelFileMessage(LevelFileFault fault, const std::string& shownName) {
    // A file beyond either size limit is named as such; anything else unreadable is not loaded.
    const bool tooLarge = fault == LevelFileFault::TooManyBytes || fault == LevelFileFault::TooLarge;
    return (tooLarge ? "Level file is too large: " : "Could not load level file: ") + printableName(shownName);
}

bool readLevelFile(const std::string& path, const std::string& shownName, sf::Image& image, std::string& error) {
    const LevelFileFault fault = readLevelFile(path, image);
    if (fault == LevelFileFault::None) return true;
    error = levelFileMessage(fault, shownName);
    return false;
}

void loadLevelImage(const std::string& name, sf::Image& image) {
    // Does not return for a refused name, so no path is ever built from it.
    if (!isPlainFileName(name)) levelFileError("Could not load level file: ", name);
    std::string error;
    if (!readLevelFile(mediaPath(kLevelDirectory + name), name, image, error)) fatalError(error);
}
