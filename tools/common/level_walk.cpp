#include "tools/common/level_walk.h"

#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "world/level_format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace levelwalk {

namespace {

constexpr double kStep = 4;        // hero pixels per frame and key
constexpr double kDoorReach = 52;  // breaking distance

// The play view and the heads-up panel drawn in its top-left corner: 72 pixels
// for the sound icon and margins, 48 per heart slot, 64 tall.
constexpr double kHalfViewWidth = 320, kHalfViewHeight = 240;
constexpr double kPanelBase = 72, kPanelSlot = 48, kPanelHeight = 64;
// The hero's 64x64 picture is drawn with its top-left corner at his position;
// his box is its bottom 16 rows, so the picture reaches 48 pixels above it.
constexpr double kPictureSize = 64;
constexpr double kFeetBelow = 56;  // the middle of his box, below his position

struct Step {
    int i, j;  // steps from the hero's start, along x and y
};

// Erases an object from both lists of the record and deletes it.
void removeObject(cGame& game, cObject* object) {
    game.objects.erase(std::find(game.objects.begin(), game.objects.end(), object));
    game.drawList.erase(std::find(game.drawList.begin(), game.drawList.end(), object));
    delete object;
}

}  // namespace

Walk walkHero(cGame& game) {
    cPlayer& hero = *game.player;
    const double x0 = hero.x, y0 = hero.y;
    const int minI = int(std::floor((-64 - x0) / kStep)), maxI = int(std::ceil((game.levelWidth - x0) / kStep));
    const int minJ = int(std::floor((-64 - y0) / kStep)), maxJ = int(std::ceil((game.levelHeight - y0) / kStep));
    const int columns = maxI - minI + 1;
    std::vector<char> seen(std::size_t(columns) * std::size_t(maxJ - minJ + 1), 0);
    auto index = [&](Step s) { return std::size_t(s.j - minJ) * std::size_t(columns) + std::size_t(s.i - minI); };
    auto px = [&](Step s) { return x0 + s.i * kStep; };
    auto py = [&](Step s) { return y0 + s.j * kStep; };
    auto blocked = [&](double x, double y) {
        return hero.findCollision(Brick, x, y) || hero.findCollision(Sign, x, y) || hero.findCollision(Door, x, y);
    };
    std::vector<Step> frontier;
    auto stepOn = [&](Step s) {
        const Step next[] = {{s.i - 1, s.j}, {s.i + 1, s.j}, {s.i, s.j - 1}, {s.i, s.j + 1}};
        for (const Step& n : next) {
            if (n.i < minI || n.i > maxI || n.j < minJ || n.j > maxJ || seen[index(n)]) continue;
            if (blocked(px(n), py(n))) continue;
            seen[index(n)] = 1;
            frontier.push_back(n);
        }
    };

    Walk walk;
    std::vector<Step> reached;
    std::vector<char> falls;  // per reached step: he drops into a pit there
    frontier.push_back(Step{0, 0});
    seen[index(Step{0, 0})] = 1;
    while (true) {
        // Walk everywhere the hero can go without breaking anything more.
        while (!frontier.empty()) {
            const Step s = frontier.back();
            frontier.pop_back();
            const double x = px(s), y = py(s);
            reached.push_back(s);
            walk.spots.push_back(Spot{x, y});
            if (cObject* o = hero.findCollision(Brain, x, y)) walk.brains.insert(o);
            if (cObject* o = hero.findCollision(Heart, x, y)) walk.hearts.insert(o);
            const cObject* pit = hero.findCollision(Hole, x, y);
            const bool fall = pit != nullptr;
            if (fall) walk.pits.insert(pit);
            falls.push_back(fall);
            if (fall) {
                walk.exit = true;
                continue;  // he falls here: no step goes on from this spot
            }
            stepOn(s);
        }
        // Break every door in reach of a spot reached so far.
        std::vector<cObject*> broken;
        for (cObject* o : game.objects) {
            if (o->kind != Door) continue;
            for (const Spot& s : walk.spots) {
                if (std::hypot(s.x - o->x, s.y - o->y) < kDoorReach) {
                    broken.push_back(o);
                    break;
                }
            }
        }
        if (broken.empty()) break;
        for (cObject* door : broken) {
            walk.brokenDoors.push_back(Spot{door->x, door->y});
            removeObject(game, door);
        }
        walk.doorsBroken += int(broken.size());
        // Walk on from every spot reached so far into what the broken doors freed.
        for (std::size_t k = 0; k < reached.size(); ++k)
            if (!falls[k]) stepOn(reached[k]);
    }
    return walk;
}

double panelWidth(int heartSlots) { return kPanelBase + kPanelSlot * heartSlots; }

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
        const bool under = x < left + width && x + kPictureSize > left && y < top + kPanelHeight &&
                           y + kPictureSize > top;
        // Report the highest such place (then the leftmost): where he hides most.
        if (under && (!found || s.y < found->y || (s.y == found->y && s.x < found->x))) found = &s;
    }
    hero.x = startX;
    hero.y = startY;
    game.moveCamera();
    return found;
}

std::string describe(const Spot& spot) {
    const int column = int(std::floor((spot.x + kPictureSize / 2) / kTileWidth));
    const int row = int(std::floor((spot.y + kFeetBelow) / kTileHeight));
    char text[96];
    std::snprintf(text, sizeof text, "x %g, y %g (column %d, row %d)", spot.x, spot.y, column, row);
    return text;
}

}  // namespace levelwalk
