// The grid of the level's objects, and the hero's queries answered from it.
// Static objects are filed once, grouped by the cell of their box origin;
// acting objects sit in a chain per cell and are filed anew when their box
// moves. A query looks only at the cells its answer can lie in.
#include "world/object_index.h"

#include "world/level.h"
#include "objects/object.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cells per side at most; objects spread wider share wider cells than a tile.
constexpr double kMaxCellsPerSide = 1100;

bool acts(cObject* object) { return dynamic_cast<cStaticObject*>(object) == nullptr; }

// Where a value's cell begins along one axis of the grid, clamped to the grid.
int clampedCell(double value, double origin, double size, int count) {
    const double cell = std::floor((value - origin) / size);
    if (!(cell >= 0)) return 0;  // also NaN
    if (cell >= count - 1) return count - 1;
    return static_cast<int>(cell);
}

}  // namespace

int cObjectIndex::column(double x) const { return clampedCell(x, originX, cellWidth, columns); }
int cObjectIndex::row(double y) const { return clampedCell(y, originY, cellHeight, rows); }

std::size_t cObjectIndex::cellOf(double x, double y) const {
    return static_cast<std::size_t>(row(y) * columns + column(x));
}

// The grid covers the box origins of every object; its cells are tiles
// unless the objects spread so far that tiles would make too many.
void cObjectIndex::layGrid(const std::vector<cObject*>& objects) {
    double lowX = 0, highX = 0, lowY = 0, highY = 0;
    minLeft = maxRight = minTop = maxBottom = 0;
    bool first = true;
    for (const cObject* o : objects) {
        if (!std::isfinite(o->boxX) || !std::isfinite(o->boxY)) continue;
        if (first) {
            lowX = highX = o->boxX;
            lowY = highY = o->boxY;
            minLeft = maxRight = o->boxLeft;
            minTop = maxBottom = o->boxTop;
            first = false;
        }
        lowX = std::min(lowX, o->boxX);
        highX = std::max(highX, o->boxX);
        lowY = std::min(lowY, o->boxY);
        highY = std::max(highY, o->boxY);
        minLeft = std::min({minLeft, o->boxLeft, o->boxRight});
        maxRight = std::max({maxRight, o->boxLeft, o->boxRight});
        minTop = std::min({minTop, o->boxTop, o->boxBottom});
        maxBottom = std::max({maxBottom, o->boxTop, o->boxBottom});
    }
    originX = lowX;
    originY = lowY;
    cellWidth = std::max<double>(kTileWidth, (highX - lowX) / kMaxCellsPerSide);
    cellHeight = std::max<double>(kTileHeight, (highY - lowY) / kMaxCellsPerSide);
    columns = static_cast<int>(std::floor((highX - lowX) / cellWidth)) + 1;
    rows = static_cast<int>(std::floor((highY - lowY) / cellHeight)) + 1;
}

// Lays the grid over `objects` and files each one: the static ones grouped by
// cell, the acting ones in the table of actors and their cells' chains.
void cObjectIndex::fileObjects(const std::vector<cObject*>& objects) {
    statics.clear();
    actors.clear();
    std::fill(std::begin(actorsOfKind), std::end(actorsOfKind), 0);
    layGrid(objects);

    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    cellStart.assign(cells + 1, 0);
    actorHead.assign(cells, -1);
    std::vector<char> acting(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        acting[i] = acts(objects[i]);
        if (!acting[i]) ++cellStart[cellOf(objects[i]->boxX, objects[i]->boxY) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
    statics.resize(cellStart[cells]);
    std::vector<std::uint32_t> cursor(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        cObject* o = objects[i];
        const auto seq = static_cast<std::uint32_t>(i);
        if (acting[i]) {
            const bool ghost = dynamic_cast<cZombieGhost*>(o) != nullptr;
            const GridPlace filed{-1, -1, o->boxX, o->boxY};
            const DrawPlace order{o->depth, false, 0, kNothingAfter};
            actors.push_back(Actor{o, seq, seq, o->kind, ghost, filed, order, 0});
            link(actors.size() - 1);
            if (validKind(o->kind)) ++actorsOfKind[o->kind];
        } else {
            statics[cursor[cellOf(o->boxX, o->boxY)]++] = Entry{o, seq, seq, o->kind};
        }
    }
}

void cObjectIndex::link(std::size_t i) {
    GridPlace& filed = actors[i].filed;
    filed.cell = static_cast<std::int32_t>(cellOf(filed.boxX, filed.boxY));
    filed.next = actorHead[static_cast<std::size_t>(filed.cell)];
    actorHead[static_cast<std::size_t>(filed.cell)] = static_cast<std::int32_t>(i);
}

void cObjectIndex::unlink(std::size_t i) {
    std::int32_t* slot = &actorHead[static_cast<std::size_t>(actors[i].filed.cell)];
    while (*slot != -1 && *slot != static_cast<std::int32_t>(i)) {
        slot = &actors[static_cast<std::size_t>(*slot)].filed.next;
    }
    if (*slot != -1) *slot = actors[i].filed.next;
    actors[i].filed.next = -1;
}

void cObjectIndex::refile(std::size_t i) {
    Actor& a = actors[i];
    if (!a.object || (a.object->boxX == a.filed.boxX && a.object->boxY == a.filed.boxY)) return;
    unlink(i);
    a.filed.boxX = a.object->boxX;
    a.filed.boxY = a.object->boxY;
    link(i);
}

// Looks in the object's own cell first; an object moved behind the index's
// back is found by a walk over all.
cObjectIndex::Holding cObjectIndex::holdingOf(const cObject* object) const {
    Holding holding;
    const std::size_t cell = cellOf(object->boxX, object->boxY);
    for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
        if (statics[k].object == object) {
            holding.entry = k;
            return holding;
        }
    }
    for (std::size_t i = 0; i < actors.size(); ++i) {
        if (actors[i].object == object) {
            holding.actor = i;
            return holding;
        }
    }
    for (std::size_t k = 0; k < statics.size(); ++k) {
        if (statics[k].object == object) {
            holding.entry = k;
            return holding;
        }
    }
    return holding;
}

// ---- Queries ---------------------------------------------------------------

cObject* cObjectIndex::findCollision(cLevel& level, cObject& mover, std::int32_t kind, double px, double py) {
    rebuildIfStale(level);
    const double savedX = mover.boxX, savedY = mover.boxY;
    mover.boxX = px;
    mover.boxY = py;
    // Where the origins of the boxes that can overlap the mover's lie.
    const double mL = px + mover.boxLeft, mR = px + mover.boxRight;
    const double mT = py + mover.boxTop, mB = py + mover.boxBottom;
    const double lowX = mL - maxRight, highX = mR - minLeft;
    const double lowY = mT - maxBottom, highY = mB - minTop;

    cObject* found = nullptr;
    std::uint32_t foundSeq = std::numeric_limits<std::uint32_t>::max();
    auto consider = [&](cObject* o, std::uint32_t seq) {
        if (seq < foundSeq && boxesOverlap(mover, px, py, *o)) {
            found = o;
            foundSeq = seq;
        }
    };
    forStaticsIn(lowX, highX, lowY, highY, [&](const Entry& e) {
        if (e.kind == kind && e.object) consider(e.object, e.seq);
    });
    if (validKind(kind) && actorsOfKind[kind] > 0) {
        forActorsIn(lowX, highX, lowY, highY, [&](std::size_t k) {
            const Actor& a = actors[k];
            if (a.kind == kind && a.object) consider(a.object, a.seq);
        });
        // The mover is filed where it stood; asked about its own kind it
        // meets itself at the probe point.
        if (mover.kind == kind) {
            for (const Actor& a : actors) {
                if (a.object == &mover) consider(a.object, a.seq);
            }
        }
    }
    mover.boxX = savedX;
    mover.boxY = savedY;
    return found;
}

cObject* cObjectIndex::firstWithin(cLevel& level, const cObject& from, std::int32_t kind, double reach) {
    rebuildIfStale(level);
    cObject* found = nullptr;
    std::uint32_t foundSeq = std::numeric_limits<std::uint32_t>::max();
    auto consider = [&](cObject* o, std::uint32_t seq) {
        if (seq < foundSeq && distanceBetween(from, *o) < reach) {
            found = o;
            foundSeq = seq;
        }
    };
    // A static object's position is its box origin.
    forStaticsIn(from.x - reach, from.x + reach, from.y - reach, from.y + reach, [&](const Entry& e) {
        if (e.kind == kind && e.object) consider(e.object, e.seq);
    });
    // Acting objects are not where their box is filed between update and draw: ask each.
    if (validKind(kind) && actorsOfKind[kind] > 0) {
        for (const Actor& a : actors) {
            if (a.object && a.kind == kind) consider(a.object, a.seq);
        }
    }
    return found;
}
