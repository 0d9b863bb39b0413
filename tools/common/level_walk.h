// Where the hero can stand in a level, found by walking him over it with the
// game's own collision query, and whether the heads-up panel hides him there.
// Shared by levelcheck, which checks the level images, and mkmedia, which
// refuses a level map before it becomes one.
#pragma once

#include <set>
#include <string>
#include <vector>

class cGame;
class cObject;

namespace levelwalk {

// One position of the hero (his `x`, `y`).
struct Spot {
    double x, y;
};

struct Walk {
    std::vector<Spot> spots;  // every position he can reach, falling into a pit included
    bool exit = false;        // a pit can be reached
    int doorsBroken = 0;
    std::set<const cObject*> brains, hearts;  // picked up on the way
    std::set<const cObject*> pits;            // every pit he can fall into
    std::vector<Spot> brokenDoors;            // where the doors he broke stood
};

// Walks the hero of a built level (`game.player`) from his start the way the
// arrow keys move him: 4 pixels per step along one axis, never into a wall,
// sign or door box, and no further from a pit he falls into. Every door within
// breaking reach of a reached position is broken (deleted from the level) and
// the walk goes on, until no door is left in reach.
Walk walkHero(cGame& game);

// The width of the heads-up panel with `heartSlots` heart slots, in pixels.
double panelWidth(int heartSlots);

// The highest (then leftmost) reached position at which the hero's picture, with the camera
// following him there, lies at least partly under a heads-up panel of
// `heartSlots` slots; null when there is none. Moves the game's camera.
const Spot* firstSpotUnderPanel(cGame& game, const Walk& walk, int heartSlots);

// "x 64, y 19 (column 1, row 1)": a position and the tile his feet are on.
std::string describe(const Spot& spot);

// The column and row of the level tile under the middle of his box at `spot`
// (where his feet are), not clamped to the level.
struct FeetTile {
    int column, row;
};
FeetTile feetTile(const Spot& spot);

}  // namespace levelwalk
