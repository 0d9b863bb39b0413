#include "tools/common/level_walk.h"

#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "world/rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace levelwalk {

namespace {

struct Step {
    int i, j;  // steps from the hero's start, along x and y
};

}  // namespace

Walk walkHero(cGame& game) {
    cPlayer& hero = *game.player;
    const double x0 = hero.x, y0 = hero.y;
    // A cell beyond the level's left and top edges, where his box may still be.
    const int minI = int(std::floor((-kObjectCell - x0) / kHeroStep));
    const int maxI = int(std::ceil((game.levelWidth - x0) / kHeroStep));
    const int minJ = int(std::floor((-kObjectCell - y0) / kHeroStep));
    const int maxJ = int(std::ceil((game.levelHeight - y0) / kHeroStep));
    const int columns = maxI - minI + 1;
    // One bit per position: a large level has hundreds of millions of them.
    std::vector<bool> seen(std::size_t(columns) * std::size_t(maxJ - minJ + 1), false);
    auto index = [&](Step s) { return std::size_t(s.j - minJ) * std::size_t(columns) + std::size_t(s.i - minI); };
    auto px = [&](Step s) { return x0 + s.i * kHeroStep; };
    auto py = [&](Step s) { return y0 + s.j * kHeroStep; };
    // The doors not yet broken, by tile, to find those within breaking reach
    // of a position or in the hero's way.
    const int tileColumns = int(game.levelWidth / kTileWidth) + 1, tileRows = int(game.levelHeight / kTileHeight) + 1;
    std::vector<std::vector<cObject*>> doorsByTile(std::size_t(tileColumns) * std::size_t(tileRows));
    auto tileOfPoint = [&](double x, double y, int& c, int& r) {
        c = int(std::floor(x / kTileWidth));
        r = int(std::floor(y / kTileHeight));
    };
    for (cObject* o : game.objects) {
        if (o->kind != Door) continue;
        int c, r;
        tileOfPoint(o->x, o->y, c, r);
        if (c >= 0 && r >= 0 && c < tileColumns && r < tileRows)
            doorsByTile[std::size_t(r) * std::size_t(tileColumns) + std::size_t(c)].push_back(o);
    }
    // A broken door is marked removed at once and taken out of the level when
    // the walk ends, in one go: taking each out as it breaks would pass over
    // every object of a large level for every door. Until then the level's
    // query still finds it, so a door it finds that is broken is looked past,
    // at the unbroken doors whose boxes could meet his.
    auto doorInTheWay = [&](double x, double y) {
        const cObject* door = hero.findCollision(Door, x, y);
        if (!door || !door->removed) return door != nullptr;
        int c0, r0, c1, r1;
        tileOfPoint(x + hero.boxLeft - door->boxRight, y + hero.boxTop - door->boxBottom, c0, r0);
        tileOfPoint(x + hero.boxRight - door->boxLeft, y + hero.boxBottom - door->boxTop, c1, r1);
        for (int r = std::max(r0 - 1, 0); r <= std::min(r1 + 1, tileRows - 1); ++r)
            for (int c = std::max(c0 - 1, 0); c <= std::min(c1 + 1, tileColumns - 1); ++c)
                for (const cObject* other : doorsByTile[std::size_t(r) * std::size_t(tileColumns) + std::size_t(c)])
                    if (boxesOverlap(hero, x, y, *other)) return true;
        return false;
    };
    auto blocked = [&](double x, double y) {
        return hero.findCollision(Brick, x, y) || hero.findCollision(Sign, x, y) || doorInTheWay(x, y);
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
            if (cObject* o = hero.findCollision(Brain, x, y)) walk.brains.insert(o);
            if (cObject* o = hero.findCollision(Heart, x, y)) walk.hearts.insert(o);
            const cObject* pit = hero.findCollision(Hole, x, y);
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
                for (int r = r0 - 2; r <= r0 + 2; ++r) {
                    if (c < 0 || r < 0 || c >= tileColumns || r >= tileRows) continue;
                    std::vector<cObject*>& doors = doorsByTile[std::size_t(r) * std::size_t(tileColumns) + std::size_t(c)];
                    for (std::size_t k = 0; k < doors.size();) {
                        if (std::hypot(s.x - doors[k]->x, s.y - doors[k]->y) < kDoorReach) {
                            broken.push_back(doors[k]);
                            doors.erase(doors.begin() + std::ptrdiff_t(k));
                        } else {
                            ++k;
                        }
                    }
                }
        }
        if (broken.empty()) break;
        for (cObject* door : broken) {
            walk.brokenDoors.push_back(Spot{door->x, door->y});
            game.markRemoved(door);
        }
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
    game.eraseMarkedObjects();  // the broken doors
    return walk;
}

double panelWidth(int heartSlots) { return kHudPanelBase + kHudHeartSpacing * heartSlots; }

const Spot* firstSpotUnderPanel(cGame& game, const Walk& walk, int heartSlots) {
    cPlayer& hero = *game.player;
    const double startX = hero.x, startY = hero.y;
    const double width = panelWidth(heartSlots);
    const Spot* found = nullptr;
    for (const Spot& s : walk.spots) {
        // Let the game's own camera follow him there; the panel sits in the
        // view's top-left corner, his picture at his whole-pixel position.
        hero.x = s.x;
        hero.y = s.y;
        game.moveCamera();
        const double left = game.view.getCenter().x - kHalfViewWidth;
        const double top = game.view.getCenter().y - kHalfViewHeight;
        const double x = wholePixels(s.x), y = wholePixels(s.y);
        const bool under = x < left + width && x + kObjectCell > left && y < top + kHudPanelHeight &&
                           y + kObjectCell > top;
        // Report the highest such place (then the leftmost): where he hides most.
        if (under && (!found || s.y < found->y || (s.y == found->y && s.x < found->x))) found = &s;
    }
    hero.x = startX;
    hero.y = startY;
    game.moveCamera();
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
