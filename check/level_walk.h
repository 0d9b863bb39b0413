// Where the hero can stand in a level, found by walking him over it with the
// game's own collision query, and whether the heads-up panel hides him there.
// Shared by levelcheck, which checks the level images, and mkmedia, which
// refuses a level map before it becomes one.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

class cBrick;
class cLevel;
class cObject;

namespace levelwalk {

// One position of the hero (his `x`, `y`).
struct Spot {
    double x, y;
};

// The walls of a level kept as a map of tiles, not as one object each: a
// large level has a million of them, and a million objects take seconds to
// make, file and free. One wall object, never added to the level, stands in
// for all: moved onto a tile it answers the game's own questions there (its
// box, its picture), so nothing here restates a rule.
class Walls {
public:
    // An empty map of `columns` x `rows` tiles for `level`.
    Walls(cLevel& level, int columns, int rows);
    ~Walls();
    Walls(const Walls&) = delete;
    Walls& operator=(const Walls&) = delete;

    void add(int column, int row);
    bool at(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns_ && row < rows_ &&
               tiles_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
    }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool empty() const { return count_ == 0; }

    // Whether the hero's box at (x, y) meets a wall's: what the level's
    // collision query says when the walls are objects.
    bool blocks(const cObject& hero, double x, double y);
    // The wall object of the tile, made as the level builder makes it: the
    // same object every call, moved there.
    cBrick& standIn(int column, int row);

private:
    cLevel& level_;
    int columns_, rows_;
    long count_ = 0;
    std::vector<unsigned char> tiles_;
    std::unique_ptr<cBrick> probe_;  // made with the first wall, when the level's number is known
};

struct Walk {
    std::vector<Spot> spots;  // every position he can reach, falling into a pit included
    bool exit = false;        // a pit can be reached
    int doorsBroken = 0;
    std::set<const cObject*> brains, hearts;  // picked up on the way
    std::set<const cObject*> pits;            // every pit he can fall into
    std::vector<Spot> brokenDoors;            // where the doors he broke stood
};

// Walks the hero of a built level (`level.player`) from his start the way the
// arrow keys move him: 4 pixels per step along one axis, never into a wall,
// sign or door box, and no further from a pit he falls into. Every door within
// breaking reach of a reached position is broken (deleted from the level) and
// the walk goes on, until no door is left in reach. `walls`, when given,
// holds the level's walls, and the level then has no wall objects.
Walk walkHero(cLevel& level, Walls* walls = nullptr);

// The highest (then leftmost) reached position whose feet tile the heads-up
// panel of `heartSlots` slots covers (panelCoversTile); null when there is none.
const Spot* firstSpotUnderPanel(const cLevel& level, const Walk& walk, int heartSlots);

// "x 64, y 19 (column 1, row 1)": a position and the tile his feet are on.
std::string describe(const Spot& spot);

// The column and row of the level tile under the middle of his box at `spot`
// (where his feet are), not clamped to the level.
struct FeetTile {
    int column, row;
};
FeetTile feetTile(const Spot& spot);

}  // namespace levelwalk
