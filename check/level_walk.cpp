#include "check/level_walk.h"

#include "world/level.h"
#include "objects/object.h"
#include "objects/player.h"
#include "world/hud_panel.h"
#include "world/rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace levelwalk {

namespace {

struct Step {
    int i, j;  // steps from the hero's start, along x and y
};

// The few objects the walk asks about at every place (pits, pick-ups, signs,
// doors), by the tiles from which the hero's box could meet them: a place
// whose tile has none of a kind near needs no question about that kind. The
// level's query answers the rest, so its answers are the walk's.
class NearMap {
public:
    NearMap(const cLevel& level, const cObject& hero)
        : columns_(int(level.levelWidth / kTileWidth) + 1),
          rows_(int(level.levelHeight / kTileHeight) + 1),
          near_(std::size_t(columns_) * std::size_t(rows_), 0) {
        for (const cObject* o : level.objects) {
            const std::uint8_t bit = bitOf(o->kind);
            if (bit == 0) continue;
            // His box at x meets the object's box only when x lies within
            // [o.boxX + o.boxLeft - hero.boxRight, o.boxX + o.boxRight - hero.boxLeft),
            // and so for y; a tile to spare each way.
            const int c0 = int(std::floor((o->boxX + o->boxLeft - hero.boxRight) / kTileWidth)) - 1;
            const int c1 = int(std::floor((o->boxX + o->boxRight - hero.boxLeft) / kTileWidth)) + 1;
            const int r0 = int(std::floor((o->boxY + o->boxTop - hero.boxBottom) / kTileHeight)) - 1;
            const int r1 = int(std::floor((o->boxY + o->boxBottom - hero.boxTop) / kTileHeight)) + 1;
            for (int r = std::max(r0, 0); r <= std::min(r1, rows_ - 1); ++r)
                for (int c = std::max(c0, 0); c <= std::min(c1, columns_ - 1); ++c)
                    near_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)] |= bit;
        }
    }
    // Whether an object of `kind` may meet his box at (x, y).
    bool may(ObjectKind kind, double x, double y) const {
        const int c = int(std::floor(x / kTileWidth)), r = int(std::floor(y / kTileHeight));
        if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return true;
        return near_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)] & bitOf(kind);
    }

private:
    static std::uint8_t bitOf(std::int32_t kind) {
        switch (kind) {
            case Hole: return 1;
            case Brain: return 2;
            case Heart: return 4;
            case Sign: return 8;
            case Door: return 16;
            default: return 0;
        }
    }
    int columns_, rows_;
    std::vector<std::uint8_t> near_;
};

}  // namespace

Walls::Walls(cLevel& level, int columns, int rows)
    : level_(level), columns_(columns), rows_(rows), tiles_(std::size_t(columns) * std::size_t(rows), 0) {}

Walls::~Walls() = default;

void Walls::add(int column, int row) {
    if (!probe_) probe_ = std::make_unique<cBrick>(0, 0, &level_);
    unsigned char& tile = tiles_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
    count_ += tile == 0;
    tile = 1;
}

cBrick& Walls::standIn(int column, int row) {
    // As the builder places a wall: at its tile, its box and depth from there.
    cBrick& wall = *probe_;
    wall.x = wall.boxX = double(column) * kTileWidth;
    wall.y = wall.boxY = double(row) * kTileHeight;
    wall.depth = kBrickRule.depthAt(wall.y);
    return wall;
}

bool Walls::blocks(const cObject& hero, double x, double y) {
    if (count_ == 0) return false;
    // The tiles whose wall box could meet his, with a tile to spare each way;
    // the box test itself decides.
    const cBrick& box = *probe_;
    const int c0 = std::max(int(std::floor((x + hero.boxLeft - box.boxRight) / kTileWidth)) - 1, 0);
    const int c1 = std::min(int(std::floor((x + hero.boxRight - box.boxLeft) / kTileWidth)) + 1, columns_ - 1);
    const int r0 = std::max(int(std::floor((y + hero.boxTop - box.boxBottom) / kTileHeight)) - 1, 0);
    const int r1 = std::min(int(std::floor((y + hero.boxBottom - box.boxTop) / kTileHeight)) + 1, rows_ - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (tiles_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)] &&
                boxesOverlap(hero, x, y, standIn(c, r)))
                return true;
    return false;
}

Walk walkHero(cLevel& level, Walls* walls) {
    cPlayer& hero = *level.player;
    const double x0 = hero.x, y0 = hero.y;
    // A cell beyond the level's left and top edges, where his box may still be.
    const int minI = int(std::floor((-kObjectCell - x0) / kHeroStep));
    const int maxI = int(std::ceil((level.levelWidth - x0) / kHeroStep));
    const int minJ = int(std::floor((-kObjectCell - y0) / kHeroStep));
    const int maxJ = int(std::ceil((level.levelHeight - y0) / kHeroStep));
    const int columns = maxI - minI + 1;
    // One bit per position: a large level has hundreds of millions of them.
    std::vector<bool> seen(std::size_t(columns) * std::size_t(maxJ - minJ + 1), false);
    auto index = [&](Step s) { return std::size_t(s.j - minJ) * std::size_t(columns) + std::size_t(s.i - minI); };
    auto px = [&](Step s) { return x0 + s.i * kHeroStep; };
    auto py = [&](Step s) { return y0 + s.j * kHeroStep; };
    const NearMap near(level, hero);
    auto ask = [&](ObjectKind kind, double x, double y) {
        return near.may(kind, x, y) ? hero.findCollision(kind, x, y) : nullptr;
    };
    // The doors by tile, to find those within breaking reach of a position or
    // in the hero's way: for each tile the range of its doors in one list.
    const int tileColumns = int(level.levelWidth / kTileWidth) + 1, tileRows = int(level.levelHeight / kTileHeight) + 1;
    auto tileOfPoint = [&](double x, double y, int& c, int& r) {
        c = int(std::floor(x / kTileWidth));
        r = int(std::floor(y / kTileHeight));
    };
    std::vector<std::uint32_t> doorsFrom(std::size_t(tileColumns) * std::size_t(tileRows) + 1, 0);
    std::vector<cObject*> doorList;
    {
        std::vector<std::pair<std::size_t, cObject*>> filed;
        for (cObject* o : level.objects) {
            if (o->kind != Door) continue;
            int c, r;
            tileOfPoint(o->x, o->y, c, r);
            if (c >= 0 && r >= 0 && c < tileColumns && r < tileRows)
                filed.push_back({std::size_t(r) * std::size_t(tileColumns) + std::size_t(c), o});
        }
        std::stable_sort(filed.begin(), filed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [tile, door] : filed) {
            ++doorsFrom[tile + 1];
            doorList.push_back(door);
        }
        for (std::size_t k = 1; k < doorsFrom.size(); ++k) doorsFrom[k] += doorsFrom[k - 1];
    }
    // Calls `f` with each door filed at tile (c, r), broken or not.
    auto forDoorsAt = [&](int c, int r, auto f) {
        if (c < 0 || r < 0 || c >= tileColumns || r >= tileRows) return;
        const std::size_t tile = std::size_t(r) * std::size_t(tileColumns) + std::size_t(c);
        for (std::uint32_t k = doorsFrom[tile]; k < doorsFrom[tile + 1]; ++k) f(doorList[k]);
    };
    // A broken door is marked removed at once and taken out of the level when
    // the walk ends, in one go: taking each out as it breaks would pass over
    // every object of a large level for every door. Until then the level's
    // query still finds it, so a door it finds that is broken is looked past,
    // at the unbroken doors whose boxes could meet his.
    auto doorInTheWay = [&](double x, double y) {
        const cObject* door = ask(Door, x, y);
        if (!door || !door->removed) return door != nullptr;
        int c0, r0, c1, r1;
        tileOfPoint(x + hero.boxLeft - door->boxRight, y + hero.boxTop - door->boxBottom, c0, r0);
        tileOfPoint(x + hero.boxRight - door->boxLeft, y + hero.boxBottom - door->boxTop, c1, r1);
        bool found = false;
        for (int r = r0 - 1; r <= r1 + 1; ++r)
            for (int c = c0 - 1; c <= c1 + 1; ++c)
                forDoorsAt(c, r, [&](const cObject* other) {
                    found = found || (!other->removed && boxesOverlap(hero, x, y, *other));
                });
        return found;
    };
    auto wallInTheWay = [&](double x, double y) {
        return walls ? walls->blocks(hero, x, y) : hero.findCollision(Brick, x, y) != nullptr;
    };
    auto blocked = [&](double x, double y) {
        return wallInTheWay(x, y) || ask(Sign, x, y) || doorInTheWay(x, y);
    };
    std::vector<Step> frontier;
    // Positions a door stood in the way of: once doors are broken, only these
    // can open up (walls and signs stay).
    std::vector<Step> behindDoors;
    auto stepOn = [&](Step s) {
        const Step next[] = {{s.i - 1, s.j}, {s.i + 1, s.j}, {s.i, s.j - 1}, {s.i, s.j + 1}};
        for (const Step& n : next) {
            if (n.i < minI || n.i > maxI || n.j < minJ || n.j > maxJ || seen[index(n)]) continue;
            if (blocked(px(n), py(n))) {
                if (doorInTheWay(px(n), py(n))) behindDoors.push_back(n);
                continue;
            }
            seen[index(n)] = true;
            frontier.push_back(n);
        }
    };

    Walk walk;
    frontier.push_back(Step{0, 0});
    seen[index(Step{0, 0})] = true;
    std::size_t doorChecked = 0;  // spots before this one are out of reach of every door left
    while (true) {
        // Walk everywhere the hero can go without breaking anything more.
        while (!frontier.empty()) {
            const Step s = frontier.back();
            frontier.pop_back();
            const double x = px(s), y = py(s);
            walk.spots.push_back(Spot{x, y});
            if (cObject* o = ask(Brain, x, y)) walk.brains.insert(o);
            if (cObject* o = ask(Heart, x, y)) walk.hearts.insert(o);
            const cObject* pit = ask(Hole, x, y);
            if (pit) {
                walk.pits.insert(pit);
                walk.exit = true;
                continue;  // he falls here: no step goes on from this spot
            }
            stepOn(s);
        }
        // Break every door in reach of a spot reached so far: a door is less
        // than a tile's width and two rows' height from such a spot.
        std::vector<cObject*> broken;
        for (; doorChecked < walk.spots.size(); ++doorChecked) {
            const Spot& s = walk.spots[doorChecked];
            int c0, r0;
            tileOfPoint(s.x, s.y, c0, r0);
            for (int c = c0 - 1; c <= c0 + 1; ++c)
                for (int r = r0 - 2; r <= r0 + 2; ++r)
                    forDoorsAt(c, r, [&](cObject* door) {
                        if (door->removed || std::hypot(s.x - door->x, s.y - door->y) >= kDoorReach) return;
                        level.markRemoved(door);
                        broken.push_back(door);
                    });
        }
        if (broken.empty()) break;
        for (cObject* door : broken) walk.brokenDoors.push_back(Spot{door->x, door->y});
        walk.doorsBroken += int(broken.size());
        // Walk on into what the broken doors freed.
        std::vector<Step> waiting;
        waiting.swap(behindDoors);
        for (const Step& n : waiting) {
            if (seen[index(n)]) continue;
            if (blocked(px(n), py(n))) {
                if (doorInTheWay(px(n), py(n))) behindDoors.push_back(n);
                continue;
            }
            seen[index(n)] = true;
            frontier.push_back(n);
        }
    }
    level.eraseMarkedObjects();  // the broken doors
    return walk;
}

const Spot* firstSpotUnderPanel(const cLevel& level, const Walk& walk, int heartSlots) {
    const Spot* found = nullptr;
    for (const Spot& s : walk.spots) {
        const FeetTile tile = feetTile(s);
        if (!panelCoversTile(tile.column, tile.row, heartSlots, level.levelWidth, level.levelHeight)) continue;
        // Report the highest such place (then the leftmost): where he hides most.
        if (!found || s.y < found->y || (s.y == found->y && s.x < found->x)) found = &s;
    }
    return found;
}

FeetTile feetTile(const Spot& spot) {
    return FeetTile{int(std::floor((spot.x + kCellCentre) / kTileWidth)),
                    int(std::floor((spot.y + kHeroFeet) / kTileHeight))};
}

std::string describe(const Spot& spot) {
    const FeetTile tile = feetTile(spot);
    char text[96];
    std::snprintf(text, sizeof text, "x %g, y %g (column %d, row %d)", spot.x, spot.y, tile.column, tile.row);
    return text;
}

}  // namespace levelwalk
