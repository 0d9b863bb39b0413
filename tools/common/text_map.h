// Level maps as text: one character per tile, the form media/src/levels keeps
// the shipped levels in. mkmedia turns them into the level images, and
// levelcheck --from-text does the same for an author's own map.
#pragma once

#include "world/level_format.h"

namespace textmap {

// Map characters and the tiles they stand for. Floor is stored transparent.
struct MapKey {
    char c;
    Tile tile;
};
inline constexpr MapKey kMapKeys[] = {
    {'.', Tile::Floor}, {'#', Tile::Brick}, {'@', Tile::Player},      {'O', Tile::Hole}, {'B', Tile::Brain},
    {'G', Tile::ZombieGhost}, {'D', Tile::Door}, {'H', Tile::Heart}, {'S', Tile::Sign},
};

// The key of a map character; null for a character that stands for nothing.
inline const MapKey* keyOf(char c) {
    for (const MapKey& k : kMapKeys)
        if (k.c == c) return &k;
    return nullptr;
}

// A line of a map file that holds no row: empty, or a comment starting with ';'.
inline bool isComment(const std::string& line) { return line.empty() || line[0] == ';'; }

}  // namespace textmap
