// Level images: one pixel per tile, read with an exact colour key.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a level tile holds.
enum class Tile { Floor, Brick, Player, Hole, Brain, ZombieGhost, Door, Heart, Sign };

struct TileColour {
    std::uint8_t r, g, b, a;
    Tile tile;
};

// The colour key, in the order the colours are tried. Anything else is floor.
inline constexpr TileColour kColourKey[] = {
    {0, 0, 0, 255, Tile::Brick},
    {255, 0, 0, 255, Tile::Player},
    {128, 128, 128, 255, Tile::Hole},
    {255, 0, 255, 255, Tile::Brain},
    {0, 255, 0, 255, Tile::ZombieGhost},
    {128, 128, 0, 255, Tile::Door},
    {0, 0, 255, 255, Tile::Heart},
    {128, 64, 0, 255, Tile::Sign},
};

// What an author calls a tile: "wall", "hero", "pit" and so on, as the
// level checker's messages and the palette file name them.
const char* tileName(Tile tile);

// The largest level image the game accepts, in pixels on either side.
inline constexpr unsigned kMaxLevelSide = 1024;

// The largest level file read: far more than any PNG of the largest level
// needs, even 16-bit and uncompressed.
inline constexpr std::size_t kMaxLevelFileBytes = 16u << 20;

// Where level images and the level list live, inside the media folder (see mediaPath).
inline constexpr const char* kLevelDirectory = "data/";

// Exact comparison of all four components against the key.
Tile tileOf(const sf::Color& pixel);

// The key colour of a tile kind (Floor gives transparent black).
sf::Color colourOf(Tile tile);

// Ends the game with `what` followed by a level's name as listed, control
// characters in it written as \xNN.
[[noreturn]] void levelFileError(const std::string& what, const std::string& name);

// A name as messages show it: control characters written as \xNN, so that a
// message stays one readable line.
std::string printableName(const std::string& name);

// Why a level file was refused, when it was.
enum class LevelFileFault {
    None,          // read and decoded
    Missing,       // no such file
    NotRegular,    // a folder, a fifo, a device
    TooManyBytes,  // a regular file of more than kMaxLevelFileBytes
    Unreadable,    // there, but it could not be read
    NotPng,        // another format, or a broken or lying PNG
    TooLarge,      // a PNG wider or taller than kMaxLevelSide
    Undecodable,   // a PNG the image decoder refused
    OutsidePack,   // a pack's name that leads out of the pack's folder
};

// Reads the level image at `path`: a readable regular file of at most
// kMaxLevelFileBytes holding a PNG of at most kMaxLevelSide on a side. Says
// why not otherwise. `bytes`, when given, receives what was read, so that a
// refusal can be described (the level checker names the format it found).
LevelFileFault readLevelFile(const std::string& path, sf::Image& image, std::vector<unsigned char>* bytes = nullptr);

// The game's message for a refused level file: "Could not load level file: "
// or "Level file is too large: " followed by `shownName`, printable.
std::string levelFileMessage(LevelFileFault fault, const std::string& shownName);

// readLevelFile, false with `error` (levelFileMessage) when the file is refused.
bool readLevelFile(const std::string& path, const std::string& shownName, sf::Image& image, std::string& error);

// Loads the level image listed as `name` from the level directory. A name that
// could reach outside it, anything but a readable regular file there, a file
// that is not a PNG image or cannot be decoded, or an image larger than
// kMaxLevelSide on a side or kMaxLevelFileBytes on disk ends the game through
// fatalError.
void loadLevelImage(const std::string& name, sf::Image& image);
