#include "world/object_index.h"

#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"
#include "world/rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Cells per side at most; objects spread wider share wider cells than a tile.
constexpr double kMaxCellsPerSide = 1100;
constexpr std::uint64_t kNoSplit = std::numeric_limits<std::uint64_t>::max();
// A ghost farther than this from the hero neither starts nor stops chasing
// him this frame: its chase range, plus what he can move in a frame (a
// diagonal step, under one and a half steps) and what it can, plus a tile of
// slack.
constexpr double kGhostReach = kChaseRange + 1.5 * kHeroStep + kChaseStep + kTileWidth;

bool validKind(std::int32_t kind) { return kind >= 0 && kind < 16; }

bool acts(cObject* object) { return dynamic_cast<cStaticObject*>(object) == nullptr; }

// Where an object's own tile cell begins along one axis of the grid.
int clampedCell(double value, double origin, double size, int count) {
    const double cell = std::floor((value - origin) / size);
    if (!(cell >= 0)) return 0;  // also NaN
    if (cell >= count - 1) return count - 1;
    return static_cast<int>(cell);
}

}  // namespace

void cObjectIndex::clear() {
    statics.clear();
    cellStart.clear();
    actors.clear();
    actorHead.clear();
    moved.clear();
    displacedActors.clear();
    removals.clear();
    drawn.clear();
    std::fill(std::begin(actorsOfKind), std::end(actorsOfKind), 0);
    others.clear();
    planned.clear();
    stale = true;
}

void cObjectIndex::ensure(cGame& game) {
    if (stale || game.objects.size() != knownObjects || game.drawList.size() != knownDrawn) rebuild(game);
}

int cObjectIndex::column(double x) const { return clampedCell(x, originX, cellWidth, columns); }
int cObjectIndex::row(double y) const { return clampedCell(y, originY, cellHeight, rows); }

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

void cObjectIndex::rebuild(cGame& game) {
    const std::vector<cObject*>& objects = game.objects;
    const std::vector<cObject*>& drawList = game.drawList;
    statics.clear();
    actors.clear();
    moved.clear();
    others.clear();
    displacedActors.clear();
    std::fill(std::begin(actorsOfKind), std::end(actorsOfKind), 0);
    everyActor = true;
    layGrid(objects);

    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    cellStart.assign(cells + 1, 0);
    actorHead.assign(cells, -1);
    std::vector<char> acting(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        acting[i] = acts(objects[i]);
        if (!acting[i]) ++cellStart[static_cast<std::size_t>(cellOf(objects[i]->boxX, objects[i]->boxY)) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
    statics.resize(cellStart[cells]);
    std::vector<std::uint32_t> cursor(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        cObject* o = objects[i];
        const auto seq = static_cast<std::uint32_t>(i);
        if (acting[i]) {
            const bool ghost = dynamic_cast<cZombieGhost*>(o) != nullptr;
            actors.push_back(
                Actor{o, seq, seq, o->kind, -1, -1, o->boxX, o->boxY, o->depth, false, 0, kNoSplit, ghost, 0});
            link(actors.size() - 1);
            if (!ghost) others.push_back(actors.size() - 1);
            if (validKind(o->kind)) ++actorsOfKind[o->kind];
        } else {
            statics[cursor[static_cast<std::size_t>(cellOf(o->boxX, o->boxY))]++] = Entry{o, seq, seq, o->kind};
        }
    }

    // Equal depths are drawn in the order the draw list holds them now. Just
    // after a level is built that is the update order.
    if (drawList != objects) {
        std::vector<std::pair<const cObject*, std::uint32_t>> places(drawList.size());
        for (std::size_t p = 0; p < drawList.size(); ++p) places[p] = {drawList[p], static_cast<std::uint32_t>(p)};
        std::sort(places.begin(), places.end());
        auto placeOf = [&places](const cObject* o) {
            auto it = std::lower_bound(places.begin(), places.end(), std::make_pair(o, std::uint32_t(0)));
            return it != places.end() && it->first == o ? it->second : std::uint32_t(0);
        };
        for (Entry& e : statics) e.drawSeq = placeOf(e.object);
        for (Actor& a : actors) a.drawSeq = placeOf(a.object);
    }

    // Room for what a frame gathers, so that steady play allocates nothing.
    planned.reserve(actors.size());
    removals.reserve(removals.size() + 64);
    moved.reserve(actors.size());
    displacedActors.reserve(others.size() + 1);
    knownObjects = objects.size();
    knownDrawn = drawList.size();
    stale = false;
    needsFullSort = true;  // the order may be any: the next sort checks it all
}

void cObjectIndex::link(std::size_t i) {
    Actor& a = actors[i];
    a.cell = cellOf(a.boxX, a.boxY);
    a.next = actorHead[static_cast<std::size_t>(a.cell)];
    actorHead[static_cast<std::size_t>(a.cell)] = static_cast<std::int32_t>(i);
}

void cObjectIndex::unlink(std::size_t i) {
    std::int32_t* slot = &actorHead[static_cast<std::size_t>(actors[i].cell)];
    while (*slot != -1 && *slot != static_cast<std::int32_t>(i)) slot = &actors[static_cast<std::size_t>(*slot)].next;
    if (*slot != -1) *slot = actors[i].next;
    actors[i].next = -1;
}

// ---- Queries ---------------------------------------------------------------

cObject* cObjectIndex::findCollision(cGame& game, cPlayer& hero, std::int32_t kind, double px, double py) {
    ensure(game);
    const double savedX = hero.boxX, savedY = hero.boxY;
    hero.boxX = px;
    hero.boxY = py;
    // Origins of boxes that can overlap the hero's box at (px, py).
    const double mL = px + hero.boxLeft, mR = px + hero.boxRight;
    const double mT = py + hero.boxTop, mB = py + hero.boxBottom;
    const int c0 = column(mL - maxRight), c1 = column(mR - minLeft);
    const int r0 = row(mT - maxBottom), r1 = row(mB - minTop);

    cObject* found = nullptr;
    std::uint32_t foundSeq = std::numeric_limits<std::uint32_t>::max();
    auto consider = [&](cObject* o, std::uint32_t seq) {
        if (seq < foundSeq && boxesOverlap(hero, px, py, *o)) {
            found = o;
            foundSeq = seq;
        }
    };
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r * columns + c);
            for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                const Entry& e = statics[k];
                if (e.kind == kind && e.object) consider(e.object, e.seq);
            }
        }
    }
    if (validKind(kind) && actorsOfKind[kind] > 0) {
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                for (std::int32_t k = actorHead[static_cast<std::size_t>(r * columns + c)]; k != -1;
                     k = actors[static_cast<std::size_t>(k)].next) {
                    const Actor& a = actors[static_cast<std::size_t>(k)];
                    if (a.kind == kind && a.object) consider(a.object, a.seq);
                }
            }
        }
        // The hero is filed where he stood; asked about his own kind he meets
        // himself at the probe point.
        if (hero.kind == kind) {
            for (const Actor& a : actors) {
                if (a.object == &hero) consider(a.object, a.seq);
            }
        }
    }
    hero.boxX = savedX;
    hero.boxY = savedY;
    return found;
}

cObject* cObjectIndex::firstWithin(cGame& game, const cObject& from, std::int32_t kind, double reach) {
    ensure(game);
    cObject* found = nullptr;
    std::uint32_t foundSeq = std::numeric_limits<std::uint32_t>::max();
    // A static object's position is its box origin.
    const int c0 = column(from.x - reach), c1 = column(from.x + reach);
    const int r0 = row(from.y - reach), r1 = row(from.y + reach);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r * columns + c);
            for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                const Entry& e = statics[k];
                if (e.kind == kind && e.object && e.seq < foundSeq && distanceBetween(from, *e.object) < reach) {
                    found = e.object;
                    foundSeq = e.seq;
                }
            }
        }
    }
    // Acting objects are not where their box is filed between update and draw: ask each.
    if (validKind(kind) && actorsOfKind[kind] > 0) {
        for (const Actor& a : actors) {
            if (a.object && a.kind == kind && a.seq < foundSeq && distanceBetween(from, *a.object) < reach) {
                found = a.object;
                foundSeq = a.seq;
            }
        }
    }
    return found;
}

// ---- Following the acting objects ------------------------------------------

void cObjectIndex::followActors() {
    for (std::size_t i = 0; i < actors.size(); ++i) {
        Actor& a = actors[i];
        if (!a.object || (a.object->boxX == a.boxX && a.object->boxY == a.boxY)) continue;
        unlink(i);
        a.boxX = a.object->boxX;
        a.boxY = a.object->boxY;
        link(i);
    }
}

template <class Visit>
void cObjectIndex::forActorsIn(double lowX, double highX, double lowY, double highY, Visit visit) {
    const int c0 = column(lowX), c1 = column(highX);
    const int r0 = row(lowY), r1 = row(highY);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            for (std::int32_t k = actorHead[static_cast<std::size_t>(r * columns + c)]; k != -1;
                 k = actors[static_cast<std::size_t>(k)].next) {
                visit(static_cast<std::size_t>(k));
            }
        }
    }
}

// A ghost's update turns it toward the hero and files its box where it
// stands. One that has not moved since its last update, and whose x the hero
// did not pass since the update before, would do nothing.
void cObjectIndex::planUpdates(cGame& game) {
    ++frame;
    planned.clear();
    const cPlayer* hero = game.player;
    if (!hero || hero->x != heroX || hero->y != heroY) everyActor = true;  // moved outside play
    if (everyActor) {
        followActors();
        for (std::size_t i = 0; i < actors.size(); ++i) {
            if (actors[i].object) planned.push_back(i);
        }
        return;
    }
    planned = others;
    auto plan = [this](std::size_t k) {
        if (actors[k].ghost && actors[k].object) planned.push_back(k);
    };
    forActorsIn(heroX - kGhostReach, heroX + kGhostReach, heroY - kGhostReach, heroY + kGhostReach, plan);
    // The strip of x values the hero passed that a ghost may look across.
    const double low = std::min(heroX, heroXBefore) - kHeroStep, high = std::max(heroX, heroXBefore) + kHeroStep;
    forActorsIn(low, high, originY, originY + cellHeight * rows, plan);
    std::sort(planned.begin(), planned.end());
    planned.erase(std::unique(planned.begin(), planned.end()), planned.end());
}

void cObjectIndex::afterUpdatePass(const cGame& game) {
    heroXBefore = heroX;
    if (game.player) {
        heroX = game.player->x;
        heroY = game.player->y;
    }
    if (everyActor) heroXBefore = heroX;
}

void cObjectIndex::afterUpdate(std::size_t i) {
    Actor& a = actors[i];
    if (!a.object) return;
    if (a.object->boxX != a.boxX || a.object->boxY != a.boxY) {
        unlink(i);
        a.boxX = a.object->boxX;
        a.boxY = a.object->boxY;
        link(i);
    }
    if (!needsFullSort && a.object->depth != a.depth) moved.push_back(i);
}

// ---- Draw order ------------------------------------------------------------
//
// Objects whose depth never changed since the index was built stand in the
// draw list in the order of (depth, drawSeq). An acting object whose depth
// changes (the hero) is "displaced": its place among equal depths depends on
// where it came from, so the index keeps its place in the list and the
// drawSeq of the first equal-depth object after it.

void cObjectIndex::fullSort(cGame& game) {
    game.mergeSortDrawList();
    for (Actor& a : actors) {
        if (!a.object) continue;
        a.depth = a.object->depth;
        a.displaced = false;
        a.split = kNoSplit;
    }
    displacedActors.clear();
    needsFullSort = false;
}

void cObjectIndex::sortMoved(cGame& game) {
    if (needsFullSort) {
        fullSort(game);
    } else if (moved.size() == 1) {
        reposition(game, moved[0]);
    } else if (moved.size() > 1) {
        // Several heroes changed depth at once: renumber from the list and sort it all.
        rebuild(game);
        fullSort(game);
    }
    moved.clear();
}

// Where a not yet displaced actor stands: among the objects of its old depth.
std::size_t cObjectIndex::locate(const cGame& game, const Actor& actor) const {
    const std::vector<cObject*>& list = game.drawList;
    auto depthOf = [&actor](const cObject* o) { return o == actor.object ? actor.depth : o->depth; };
    auto first = std::lower_bound(list.begin(), list.end(), actor.depth,
                                  [&](const cObject* o, double d) { return depthOf(o) < d; });
    for (auto it = first; it != list.end() && depthOf(*it) == actor.depth; ++it) {
        if (*it == actor.object) return static_cast<std::size_t>(it - list.begin());
    }
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), actor.object) - list.begin());
}

// Moves one actor whose depth changed to where a stable sort puts it: after
// every lower depth, before every higher one, and among equal depths on the
// same side of each as before.
void cObjectIndex::reposition(cGame& game, std::size_t i) {
    std::vector<cObject*>& list = game.drawList;
    Actor& a = actors[i];
    const std::size_t from = a.displaced ? a.drawIndex : locate(game, a);
    const double d = a.object->depth;
    std::size_t to = from;
    if (from > 0 && d < list[from - 1]->depth) {
        auto it = std::upper_bound(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(from), d,
                                   [](double v, const cObject* o) { return v < o->depth; });
        to = static_cast<std::size_t>(it - list.begin());
        std::rotate(it, list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(from) + 1);
        for (std::size_t k : displacedActors) {
            if (k != i && actors[k].drawIndex >= to && actors[k].drawIndex < from) ++actors[k].drawIndex;
        }
    } else if (from + 1 < list.size() && list[from + 1]->depth < d) {
        auto it = std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(from) + 1, list.end(), d,
                                   [](const cObject* o, double v) { return o->depth < v; });
        to = static_cast<std::size_t>(it - list.begin()) - 1;
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(from) + 1, it);
        for (std::size_t k : displacedActors) {
            if (k != i && actors[k].drawIndex > from && actors[k].drawIndex <= to) --actors[k].drawIndex;
        }
    }
    a.depth = d;
    a.drawIndex = to;
    if (!a.displaced) {
        a.displaced = true;
        displacedActors.push_back(i);
    }
    updateSplits(game);
}

bool cObjectIndex::isDisplaced(const cObject* object) const {
    for (std::size_t k : displacedActors) {
        if (actors[k].object == object) return true;
    }
    return false;
}

std::uint64_t cObjectIndex::drawSeqOf(const cObject* object) const {
    const std::size_t cell = static_cast<std::size_t>(cellOf(object->boxX, object->boxY));
    for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
        if (statics[k].object == object) return statics[k].drawSeq;
    }
    for (const Actor& a : actors) {
        if (a.object == object) return a.drawSeq;
    }
    for (const Entry& e : statics) {
        if (e.object == object) return e.drawSeq;
    }
    return kNoSplit;
}

void cObjectIndex::updateSplits(const cGame& game) {
    const std::vector<cObject*>& list = game.drawList;
    for (std::size_t k : displacedActors) {
        Actor& a = actors[k];
        a.split = kNoSplit;
        for (std::size_t j = a.drawIndex + 1; j < list.size(); ++j) {
            if (isDisplaced(list[j])) continue;
            if (list[j]->depth == a.depth) a.split = drawSeqOf(list[j]);
            break;
        }
    }
}

// ---- Drawing ---------------------------------------------------------------

void cObjectIndex::drawVisible(cGame& game, float left, float top, float right, float bottom, double reach) {
    drawn.clear();
    const double lowX = left - reach, highX = right + reach;
    const double lowY = top - reach, highY = bottom + reach;
    const int c0 = column(lowX), c1 = column(highX);
    const int r0 = row(lowY), r1 = row(highY);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r * columns + c);
            for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                const Entry& e = statics[k];
                if (e.object) drawn.push_back(Drawn{e.object->depth, e.drawSeq, 1, 0, e.object});
            }
        }
    }
    // Acting objects standing near the view are drawn in order with the rest.
    auto candidate = [this](std::size_t k) {
        Actor& a = actors[k];
        if (!a.object || a.drawnIn == frame) return;
        a.drawnIn = frame;
        if (a.displaced) {
            drawn.push_back(Drawn{a.object->depth, a.split, 0, a.drawIndex, a.object});
        } else {
            drawn.push_back(Drawn{a.object->depth, a.drawSeq, 1, 0, a.object});
        }
    };
    forActorsIn(lowX, highX, lowY, highY, candidate);
    for (std::size_t k : others) {
        const cObject* o = actors[k].object;
        if (o && o->x >= lowX && o->x <= highX && o->y >= lowY && o->y <= highY) candidate(k);
    }
    // The others still run their draw out of sight; a ghost only where its
    // draw can change something: near the hero (or all, after a rebuild).
    if (everyActor) {
        for (std::size_t k = 0; k < actors.size(); ++k) drawUnseen(game, k);
    } else {
        for (std::size_t k : others) drawUnseen(game, k);
        if (game.player) {
            const double hx = game.player->x, hy = game.player->y;
            forActorsIn(hx - kGhostReach, hx + kGhostReach, hy - kGhostReach, hy + kGhostReach,
                        [this, &game](std::size_t k) { drawUnseen(game, k); });
        }
    }
    everyActor = false;
    std::sort(drawn.begin(), drawn.end(), [](const Drawn& p, const Drawn& q) {
        if (p.depth != q.depth) return p.depth < q.depth;
        if (p.after != q.after) return p.after < q.after;
        if (p.rank != q.rank) return p.rank < q.rank;
        return p.drawIndex < q.drawIndex;
    });
    for (const Drawn& d : drawn) {
        d.object->draw();
        if (d.object->removed) noteRemoved(d.object);
    }
}

// Runs the draw of an acting object out of sight, with nothing sent to the renderer.
void cObjectIndex::drawUnseen(cGame& game, std::size_t k) {
    Actor& a = actors[k];
    if (!a.object || a.drawnIn == frame) return;
    a.drawnIn = frame;
    game.batch.discard = true;
    a.object->draw();
    game.batch.discard = false;
    if (a.object->removed) noteRemoved(a.object);
}

// ---- Removal ---------------------------------------------------------------

void cObjectIndex::forget(cObject* object) {
    const std::size_t cell = static_cast<std::size_t>(cellOf(object->boxX, object->boxY));
    for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
        if (statics[k].object == object) {
            statics[k].object = nullptr;
            return;
        }
    }
    for (std::size_t i = 0; i < actors.size(); ++i) {
        if (actors[i].object != object) continue;
        unlink(i);
        if (validKind(actors[i].kind)) --actorsOfKind[actors[i].kind];
        actors[i].object = nullptr;
        displacedActors.erase(std::remove(displacedActors.begin(), displacedActors.end(), i), displacedActors.end());
        return;
    }
    for (Entry& e : statics) {
        if (e.object == object) e.object = nullptr;
    }
}

void cObjectIndex::removeMarked(cGame& game) {
    if (removals.empty()) return;
    std::vector<cObject*>& objects = game.objects;
    std::vector<cObject*>& drawList = game.drawList;
    if (stale || objects.size() != knownObjects || drawList.size() != knownDrawn) {
        // The lists changed behind the index's back: the plain walk is exact.
        removals.clear();
        game.removeMarkedObjects();
        return;
    }
    std::sort(removals.begin(), removals.end());
    removals.erase(std::unique(removals.begin(), removals.end()), removals.end());
    for (cObject* object : removals) {
        auto inObjects = std::find(objects.begin(), objects.end(), object);
        auto inDrawList = std::find(drawList.begin(), drawList.end(), object);
        if (!object->removed || inObjects == objects.end() || inDrawList == drawList.end()) continue;
        const std::size_t place = static_cast<std::size_t>(inDrawList - drawList.begin());
        objects.erase(inObjects);
        drawList.erase(inDrawList);
        forget(object);
        for (std::size_t k : displacedActors) {
            if (actors[k].drawIndex > place) --actors[k].drawIndex;
        }
        delete object;
    }
    removals.clear();
    knownObjects = objects.size();
    knownDrawn = drawList.size();
    updateSplits(game);
}
