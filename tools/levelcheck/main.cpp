// levelcheck: can every listed level be finished?
//
// Run from the repository root. Reads media/data/levels.txt, builds each level
// with the game's own builder and walks the hero over it with the game's own
// collision query, the way the arrow keys move him: 4 pixels per step along one
// axis, never into a wall, sign or door box. Doors within reach of any spot he
// gets to are broken and the walk goes on. Prints each level's size, what it
// holds and what can be reached; exits with status 1 when a level's pit, its
// brain, a heart or a sign cannot be reached, or a level has no single hero.
#include "app/media_path.h"
#include "app/platform.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kStep = 4;           // hero pixels per frame and key
constexpr double kSignReach = 64;     // reading distance
constexpr double kDoorReach = 52;     // breaking distance

double distance(double ax, double ay, const cObject& o) { return std::hypot(ax - o.x, ay - o.y); }

struct Spot {
    int i, j;  // steps from the hero's start, along x and y
};

struct Report {
    int walls = 0, heroes = 0, pits = 0, doors = 0, signs = 0, hearts = 0, ghosts = 0, brains = 0;
    bool exit = false;
    int doorsBroken = 0;
    int brainsReached = 0, heartsReached = 0, signsRead = 0;
};

// Erases an object from both lists of the record and deletes it.
void removeObject(cGame& game, cObject* object) {
    game.objects.erase(std::find(game.objects.begin(), game.objects.end(), object));
    game.drawList.erase(std::find(game.drawList.begin(), game.drawList.end(), object));
    delete object;
}

Report checkLevel(cGame& game, int level) {
    game.deleteAllObjects();
    game.buildLevel(level);
    Report report;
    for (cObject* o : game.objects) {
        switch (o->kind) {
            case Brick: ++report.walls; break;
            case Player: ++report.heroes; break;
            case Hole: ++report.pits; break;
            case Door: ++report.doors; break;
            case Sign: ++report.signs; break;
            case Heart: ++report.hearts; break;
            case ZombieGhost: ++report.ghosts; break;
            case Brain: ++report.brains; break;
            default: break;
        }
    }
    if (report.heroes != 1) return report;
    cPlayer& hero = *game.player;
    const double x0 = hero.x, y0 = hero.y;
    const int minI = int(std::floor((-64 - x0) / kStep)), maxI = int(std::ceil((game.levelWidth - x0) / kStep));
    const int minJ = int(std::floor((-64 - y0) / kStep)), maxJ = int(std::ceil((game.levelHeight - y0) / kStep));
    const int columns = maxI - minI + 1;
    std::vector<char> seen(std::size_t(columns) * (maxJ - minJ + 1), 0);
    auto index = [&](Spot s) { return std::size_t(s.j - minJ) * columns + std::size_t(s.i - minI); };
    auto px = [&](Spot s) { return x0 + s.i * kStep; };
    auto py = [&](Spot s) { return y0 + s.j * kStep; };
    auto blocked = [&](double x, double y) {
        return hero.findCollision(Brick, x, y) || hero.findCollision(Sign, x, y) || hero.findCollision(Door, x, y);
    };

    std::vector<Spot> reached, frontier{Spot{0, 0}};
    seen[index(Spot{0, 0})] = 1;
    std::set<const cObject*> brains, hearts, signs;
    while (true) {
        // Walk everywhere the hero can go without breaking anything more.
        while (!frontier.empty()) {
            const Spot s = frontier.back();
            frontier.pop_back();
            reached.push_back(s);
            const double x = px(s), y = py(s);
            if (cObject* o = hero.findCollision(Brain, x, y)) brains.insert(o);
            if (cObject* o = hero.findCollision(Heart, x, y)) hearts.insert(o);
            if (hero.findCollision(Hole, x, y)) {
                report.exit = true;
                continue;  // he falls here: no step goes on from this spot
            }
            const Spot next[] = {{s.i - 1, s.j}, {s.i + 1, s.j}, {s.i, s.j - 1}, {s.i, s.j + 1}};
            for (const Spot& n : next) {
                if (n.i < minI || n.i > maxI || n.j < minJ || n.j > maxJ || seen[index(n)]) continue;
                if (blocked(px(n), py(n))) continue;
                seen[index(n)] = 1;
                frontier.push_back(n);
            }
        }
        // Break every door in reach of a spot reached so far, then walk on from all spots.
        std::vector<cObject*> broken;
        for (cObject* o : game.objects) {
            if (o->kind != Door) continue;
            for (const Spot& s : reached) {
                if (distance(px(s), py(s), *o) < kDoorReach) {
                    broken.push_back(o);
                    break;
                }
            }
        }
        if (broken.empty()) break;
        for (cObject* door : broken) removeObject(game, door);
        report.doorsBroken += int(broken.size());
        // Walk on from every spot reached so far into what the broken doors freed.
        for (const Spot& s : reached) {
            if (hero.findCollision(Hole, px(s), py(s))) continue;
            const Spot next[] = {{s.i - 1, s.j}, {s.i + 1, s.j}, {s.i, s.j - 1}, {s.i, s.j + 1}};
            for (const Spot& n : next) {
                if (n.i < minI || n.i > maxI || n.j < minJ || n.j > maxJ || seen[index(n)]) continue;
                if (blocked(px(n), py(n))) continue;
                seen[index(n)] = 1;
                frontier.push_back(n);
            }
        }
    }
    for (cObject* o : game.objects) {
        if (o->kind != Sign) continue;
        for (const Spot& s : reached)
            if (distance(px(s), py(s), *o) < kSignReach) {
                signs.insert(o);
                break;
            }
    }
    report.brainsReached = int(brains.size());
    report.heartsReached = int(hearts.size());
    report.signsRead = int(signs.size());
    return report;
}

void printMessage(const std::string&, const std::string&) {}

}  // namespace

int main() {
    setMessageBoxForTesting(printMessage);  // fatalError has printed the text already
    cGame game(nullptr);
    game.readLevelList();
    if (game.levelNames.empty()) {
        std::printf("levelcheck: %s lists no levels\n", mediaPath(kLevelListPath).c_str());
        return 1;
    }
    bool ok = true;
    for (int level = 1; level <= int(game.levelNames.size()); ++level) {
        const Report r = checkLevel(game, level);
        const std::string& name = game.levelNames[std::size_t(level - 1)];
        const double width = game.levelWidth / 64, height = game.levelHeight / 45;
        std::printf("%s: %gx%g tiles, %d walls, %d pits, %d doors, %d signs, %d hearts, %d ghosts, %d brain\n",
                    name.c_str(), width, height, r.walls, r.pits, r.doors, r.signs, r.hearts, r.ghosts, r.brains);
        if (r.heroes != 1) {
            std::printf("  FAIL: %d hero starts, needs exactly one\n", r.heroes);
            ok = false;
            continue;
        }
        const bool good = r.exit && r.brainsReached == r.brains && r.heartsReached == r.hearts && r.signsRead == r.signs;
        std::printf("  exit %s (%d doors broken), brain %d/%d, hearts %d/%d, signs %d/%d%s\n",
                    r.exit ? "reachable" : "NOT REACHABLE", r.doorsBroken, r.brainsReached, r.brains,
                    r.heartsReached, r.hearts, r.signsRead, r.signs, good ? "" : "  FAIL");
        ok = ok && good;
    }
    std::printf(ok ? "all levels can be finished\n" : "levelcheck: some levels cannot be finished\n");
    return ok ? 0 : 1;
}
