/*
 * Turns a level into a grid of hero positions and searches that grid for the shortest or cheapest
 * ways. Build fixes the grid's bounds and marks the walls; the searches then work on cell numbers,
 * and depend on canStep to say which moves the game allows. Two of them count frames
 * breadth-first, one outwards from a start and one backwards from the goals. The third weighs
 * cells by extra cost inside a small window and relies on frame counts worked out beforehand for
 * everything beyond it.
 */
#include "tests/playthrough/lattice.h"

#include "objects/player.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <queue>

namespace playthrough {

namespace {

// How far outside the level the lattice reaches: a hero cell, since his box
// sits in its lower part.
constexpr double kBorder = kObjectCell;

bool blocksWalking(const cObject& object) {
    return !object.removed && (object.kind == Brick || object.kind == Sign || object.kind == Door);
}

}  // namespace

// The spacing isn't stored: px, py and cellAt ask heroStep() afresh, so it must stay the same for
// as long as the lattice is used.
void Lattice::build(const cGame& game, double startX, double startY) {
    originX = startX;
    originY = startY;
    // Rounding down here and up for the far side keeps the whole border inside. With a border of
    // 32, a start at 64 and steps of 4, minI is floor(-96 / 4) = -24.
    minI = static_cast<int>(std::floor((-kBorder - startX) / heroStep()));
    minJ = static_cast<int>(std::floor((-kBorder - startY) / heroStep()));
    const int maxI = static_cast<int>(std::ceil((game.level.levelWidth + kBorder - startX) / heroStep()));
    const int maxJ = static_cast<int>(std::ceil((game.level.levelHeight + kBorder - startY) / heroStep()));
    columns = maxI - minI + 1;
    rows = maxJ - minJ + 1;
    markWalls(game);
}

void Lattice::markWalls(const cGame& game) {
    // Starting from all zeros is what reopens the cells of a door since removed. The bounds stay
    // as they were, so cell numbers held elsewhere remain valid.
    wall.assign(static_cast<std::size_t>(size()), 0);
    const cPlayer& hero = *game.level.player;
    for (const cObject* object : game.level.objects) {
        if (!blocksWalking(*object)) continue;
        // The game's own rule decides; the scan only has to cover every cell
        // whose box could touch this object's box.
        const double cx = object->boxX + (object->boxLeft + object->boxRight) / 2;
        const double cy = object->boxY + (object->boxTop + object->boxBottom) / 2;
        forCellsNear(
            cx, cy, kBorder + kCellCentre, [&](double x, double y) { return boxesOverlap(hero, x, y, *object); },
            [&](int cell) { wall[static_cast<std::size_t>(cell)] = 1; });
    }
}

int Lattice::cellAt(double x, double y) const {
    const double fi = (x - originX) / heroStep(), fj = (y - originY) / heroStep();
    const int i = static_cast<int>(std::lround(fi)), j = static_cast<int>(std::lround(fj));
    // The tolerance is in steps, not pixels, and only absorbs floating-point error. With steps of
    // 4, an x 8 pixels from the origin gives column 2, while 10 pixels gives 2.5 and so kUnknown.
    if (!inside(i, j) || std::fabs(fi - i) > 1e-6 || std::fabs(fj - j) > 1e-6) return kUnknown;
    return index(i, j);
}

bool Lattice::canStep(int i, int j, Step step) const {
    // A diagonal needs the cell beside him as well as the target, but not the one above or below.
    // From (2, 3), step {1, 1} needs (3, 3) and (3, 4); the way back needs (2, 4) instead, so a
    // step may be possible in one direction only.
    if (step.di != 0 && !open(i + step.di, j)) return false;
    return open(i + step.di, j + step.dj);
}

void Lattice::forCellsNear(double x, double y, double reach, const std::function<bool(double, double)>& test,
                           const std::function<void(int)>& mark) const {
    // Box origins are the hero's top-left corner; his box and his reach are
    // measured from there, so scan a square around the point.
    const int i0 = static_cast<int>(std::floor((x - reach - originX) / heroStep()));
    const int i1 = static_cast<int>(std::ceil((x + reach - originX) / heroStep()));
    const int j0 = static_cast<int>(std::floor((y - reach - originY) / heroStep()));
    const int j1 = static_cast<int>(std::ceil((y + reach - originY) / heroStep()));
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            // The inside check comes first because the square may hang over the lattice's edge,
            // where index would give a wrong cell.
            if (inside(i, j) && test(px(i), py(j))) mark(index(i, j));
        }
    }
}

std::vector<int> framesToGoals(const Lattice& lattice, const std::vector<int>& goals, const std::vector<char>& banned) {
    std::vector<int> frames(static_cast<std::size_t>(lattice.size()), kUnknown);
    std::vector<int> queue;
    queue.reserve(static_cast<std::size_t>(lattice.size()));
    for (int goal : goals) {
        // Repeated goals are queued once and walled ones dropped. A banned goal still counts,
        // since bans are checked only on the cells leading to it.
        if (frames[static_cast<std::size_t>(goal)] == kUnknown && !lattice.wall[static_cast<std::size_t>(goal)]) {
            frames[static_cast<std::size_t>(goal)] = 0;
            queue.push_back(goal);
        }
    }
    // Walk backwards: which cells lead here in one frame?
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int to = queue[head];
        const int ti = lattice.cellI(to), tj = lattice.cellJ(to);
        for (const Step& step : kSteps) {
            if (step.di == 0 && step.dj == 0) continue;
            const int fi = ti - step.di, fj = tj - step.dj;
            if (!lattice.open(fi, fj)) continue;
            const int from = lattice.index(fi, fj);
            if (frames[static_cast<std::size_t>(from)] != kUnknown || banned[static_cast<std::size_t>(from)]) continue;
            // Asked from the earlier cell with the forward step, because a diagonal's reverse can
            // pass a different corner.
            if (!lattice.canStep(fi, fj, step)) continue;
            frames[static_cast<std::size_t>(from)] = frames[static_cast<std::size_t>(to)] + 1;
            queue.push_back(from);
        }
    }
    return frames;
}

std::vector<int> framesFrom(const Lattice& lattice, int start, const std::vector<char>& banned) {
    std::vector<int> frames(static_cast<std::size_t>(lattice.size()), kUnknown);
    std::vector<int> queue{start};
    // The start is taken as given, even if walled or banned, so he can find a way out of a banned
    // cell.
    frames[static_cast<std::size_t>(start)] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int from = queue[head];
        // A banned cell can be stepped into (it may be where he wants to end) but not walked through.
        if (from != start && banned[static_cast<std::size_t>(from)]) continue;
        const int fi = lattice.cellI(from), fj = lattice.cellJ(from);
        for (const Step& step : kSteps) {
            if ((step.di == 0 && step.dj == 0) || !lattice.canStep(fi, fj, step)) continue;
            const int to = lattice.index(fi + step.di, fj + step.dj);
            if (frames[static_cast<std::size_t>(to)] != kUnknown) continue;
            frames[static_cast<std::size_t>(to)] = frames[static_cast<std::size_t>(from)] + 1;
            queue.push_back(to);
        }
    }
    return frames;
}

}  // namespace playthrough

namespace playthrough {

std::vector<int> costsNear(const Lattice& lattice, const std::vector<int>& farFrames, const std::vector<char>& isGoal,
                           const std::vector<char>& banned, const std::vector<unsigned char>& extra, int centre,
                           int radius) {
    std::vector<int> cost(static_cast<std::size_t>(lattice.size()), kUnknown);
    const int ci = lattice.cellI(centre), cj = lattice.cellJ(centre);
    // The window is a square: radius 2 covers 5 by 5 cells, less whatever lies off the lattice.
    auto inWindow = [&](int i, int j) { return std::abs(i - ci) <= radius && std::abs(j - cj) <= radius; };
    using Entry = std::pair<int, int>;  // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    // The goals inside cost nothing; the window's edge costs what the plain way on from there does.
    for (int j = cj - radius; j <= cj + radius; ++j) {
        for (int i = ci - radius; i <= ci + radius; ++i) {
            if (!lattice.open(i, j)) continue;
            const int cell = lattice.index(i, j);
            const bool edge = std::abs(i - ci) == radius || std::abs(j - cj) == radius;
            int seed = kUnknown;
            if (isGoal[static_cast<std::size_t>(cell)]) {
                seed = 0;
            } else if (edge && !banned[static_cast<std::size_t>(cell)]) {
                // May itself be kUnknown, when nothing leads on from that edge cell; it then gets
                // no seed. Extra costs beyond the window are not counted in this figure.
                seed = farFrames[static_cast<std::size_t>(cell)];
            }
            if (seed == kUnknown) continue;
            cost[static_cast<std::size_t>(cell)] = seed;
            queue.push({seed, cell});
        }
    }
    while (!queue.empty()) {
        const auto [current, to] = queue.top();
        queue.pop();
        // A cell whose cost drops is queued again rather than updated in place, so an entry that
        // no longer matches the cost is an outdated one.
        if (current != cost[static_cast<std::size_t>(to)]) continue;
        const int ti = lattice.cellI(to), tj = lattice.cellJ(to);
        // Paid on entering `to`: if it costs 5 and its extra is 3, the cell before it gets 5 + 4 =
        // 9. The step is at least 1, so costs only grow along the way and the cheapest entry taken
        // is final.
        const int stepCost = 1 + extra[static_cast<std::size_t>(to)];
        for (const Step& step : kSteps) {
            if (step.di == 0 && step.dj == 0) continue;
            const int fi = ti - step.di, fj = tj - step.dj;
            if (!inWindow(fi, fj) || !lattice.open(fi, fj)) continue;
            const int from = lattice.index(fi, fj);
            if (banned[static_cast<std::size_t>(from)] || !lattice.canStep(fi, fj, step)) continue;
            const int next = current + stepCost;
            const int known = cost[static_cast<std::size_t>(from)];
            // Seeded edge cells can be improved too: one seeded with 12 drops to 9 if a way
            // through the window costs that.
            if (known != kUnknown && known <= next) continue;
            cost[static_cast<std::size_t>(from)] = next;
            queue.push({next, from});
        }
    }
    return cost;
}

}  // namespace playthrough
