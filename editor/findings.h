// The level checker's findings on the level being edited, each placed on its
// tile where it names one, as the checker itself words them.
#pragma once

#include "editor/edit_level.h"

#include <string>
#include <vector>

struct Finding {
    bool error = true;
    int column = -1, row = -1;  // the tile the finding names; -1 for one about the whole level
    std::string text;
};

struct Findings {
    std::vector<Finding> list;
    int errors = 0, warnings = 0;
    // The first finding on the tile, or null.
    const Finding* at(int column, int row) const;
};

// Checks `level` as it stands, as the checker checks the file once saved
// (alone, the surface level, with the sign text the game would read); the
// errors first, in tile words.
Findings checkEditLevel(const cEditLevel& level);

// The checker's words as the editor says them: tiles ("tile 12,3", "a pit,
// the grey tile, key 7,") where the checker names pixels and colours in hex for
// authors who use image editors.
std::string inTileWords(const std::string& text);

// The tile a finding's text starts with ("pixel (12, 3) ..."); false when it names none.
bool findingTile(const std::string& text, int& column, int& row);
