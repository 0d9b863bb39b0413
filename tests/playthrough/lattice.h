// The spots the hero can stand on in a level and the ways between them, worked
// out from the level's own objects with the game's own box rule. The hero
// starts on a tile corner and moves in whole 4-pixel steps, so every spot he
// can ever reach is his start plus whole steps: one cell of this lattice.
#pragma once

#include "app/settings.h"

#include "app/assists.h"
#include "game/game.h"
#include "objects/object.h"
#include "world/rules.h"

#include <functional>
#include <vector>

// The hero's step in a frame at the game's speed: the lattice's spacing.
inline double heroStep() { return stepAtSpeed(kHeroStep, userSettings().assists); }  // as every run begins

namespace playthrough {

// One frame's worth of arrow keys: -1, 0 or +1 steps on each axis.
struct Step {
    int di;
    int dj;
};

// Every way the hero can go in one frame, standing still included.
inline constexpr Step kSteps[9] = {{0, 0},  {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                   {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

inline constexpr int kUnknown = -1;

class Lattice {
public:
    double originX = 0, originY = 0;  // the hero's start
    int minI = 0, minJ = 0, columns = 0, rows = 0;
    // The hero's box would overlap a wall, a sign or a door there: he cannot step in.
    std::vector<char> wall;

    // Lays the lattice over the level as it stands, around the hero's start.
    void build(const cGame& game, double startX, double startY);
    // Marks the walls again after doors were broken.
    void markWalls(const cGame& game);

    int size() const { return columns * rows; }
    bool inside(int i, int j) const { return i >= minI && j >= minJ && i < minI + columns && j < minJ + rows; }
    int index(int i, int j) const { return (j - minJ) * columns + (i - minI); }
    int cellI(int cell) const { return cell % columns + minI; }
    int cellJ(int cell) const { return cell / columns + minJ; }
    double px(int i) const { return originX + i * heroStep(); }
    double py(int j) const { return originY + j * heroStep(); }
    // The cell the hero stands on, or kUnknown when he is off the lattice.
    int cellAt(double x, double y) const;
    bool open(int i, int j) const { return inside(i, j) && !wall[index(i, j)]; }

    // Whether the arrow keys of `step` take the hero from (i, j) the whole way
    // in one frame: the game moves him across first, then up or down.
    bool canStep(int i, int j, Step step) const;

    // Calls `mark` for every cell whose box origin satisfies `test`, scanning
    // only the cells within `reach` pixels of (x, y).
    void forCellsNear(double x, double y, double reach, const std::function<bool(double, double)>& test,
                      const std::function<void(int)>& mark) const;
};

// Frames to the nearest of `goals` from every cell (kUnknown where there is no
// way), walking only on open cells that are not `banned`; goals may be banned.
std::vector<int> framesToGoals(const Lattice& lattice, const std::vector<int>& goals, const std::vector<char>& banned);

// Frames from `start` to every cell, on the same terms.
std::vector<int> framesFrom(const Lattice& lattice, int start, const std::vector<char>& banned);

// Costs to the goals from the cells within `radius` steps of `centre`, where
// stepping into a cell costs 1 + extra[cell]. Beyond the window the plain
// `farFrames` take over: a cell on its edge costs what they say. Cells outside
// the window, banned, or with no way on are kUnknown.
std::vector<int> costsNear(const Lattice& lattice, const std::vector<int>& farFrames, const std::vector<char>& isGoal,
                           const std::vector<char>& banned, const std::vector<unsigned char>& extra, int centre,
                           int radius);

}  // namespace playthrough
