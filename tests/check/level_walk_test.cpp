// The walk the level checker and mkmedia use, against the plainest walk that
// says the same: walk everywhere the level lets him, break every door within
// reach of a place reached, take those doors out of the level, and walk again
// from the start, until no door is left in reach.
#include "check/level_host.h"
#include "objects/object.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"
#include "check/level_walk.h"
#include "world/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Place = std::pair<double, double>;

// A level of `width` x `height` tiles: a wall all round, and inside walls,
// doors (often stacked or side by side, so that their boxes meet), pits,
// hearts, signs, a brain and a ghost strewn at random; the hero near the
// top left.
std::vector<std::string> randomLevel(std::mt19937& random, int width, int height) {
    std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width), '.'));
    std::uniform_int_distribution<int> roll(0, 99);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            char& tile = rows[std::size_t(r)][std::size_t(c)];
            if (r == 0 || c == 0 || r == height - 1 || c == width - 1) {
                tile = '#';
                continue;
            }
            const int n = roll(random);
            tile = n < 22 ? '#' : n < 34 ? 'D' : n < 36 ? 'O' : n < 38 ? 'H' : n < 40 ? 'S' : '.';
            // Doors run on downwards or sideways now and then.
            if (r > 1 && rows[std::size_t(r) - 1][std::size_t(c)] == 'D' && n % 2 == 0) tile = 'D';
            if (c > 1 && rows[std::size_t(r)][std::size_t(c) - 1] == 'D' && n % 3 == 0) tile = 'D';
        }
    rows[2][2] = '@';
    rows[3][2] = '.';
    rows[2][3] = '.';
    rows[std::size_t(height) / 2][std::size_t(width) / 2] = 'B';
    rows[std::size_t(height) - 2][std::size_t(width) - 2] = 'G';
    return rows;
}

void build(cLevelHost& host, const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const double x = double(c) * kTileWidth, y = double(r) * kTileHeight;
            switch (rows[r][c]) {
                case '#': host.level.addObject(new cBrick(x, y, &host.level)); break;
                case '@': host.level.player = static_cast<cPlayer*>(host.level.addObject(new cPlayer(x, y, &host.level))); break;
                case 'O': host.level.addObject(new cHole(x, y, &host.level)); break;
                case 'B': host.level.addObject(new cBrain(x, y, &host.level)); break;
                case 'G': host.level.addObject(new cZombieGhost(x, y, &host.level)); break;
                case 'D': host.level.addObject(new cDoor(x, y, &host.level)); break;
                case 'H': host.level.addObject(new cHeart(x, y, &host.level)); break;
                case 'S': host.level.addObject(new cSign(x, y, "hello", false, &host.level)); break;
                default: break;
            }
        }
    host.level.levelWidth = double(rows[0].size()) * kTileWidth;
    host.level.levelHeight = double(rows.size()) * kTileHeight;
}

struct Outcome {
    std::set<Place> spots, brains, hearts, pits, brokenDoors;
    bool exit = false;
    std::vector<Place> left;  // the objects left in the level, in update order
};

std::set<Place> placesOf(const std::set<const cObject*>& objects) {
    std::set<Place> out;
    for (const cObject* o : objects) out.insert({o->x, o->y});
    return out;
}

std::vector<Place> objectsLeft(const cLevelHost& host) {
    std::vector<Place> out;
    for (const cObject* o : host.level.objects) out.push_back({o->x, o->y});
    return out;
}

// Each round a breadth-first walk from the start over the level as it stands.
Outcome plainWalk(cLevelHost& host) {
    cPlayer& hero = *host.level.player;
    const double x0 = hero.x, y0 = hero.y;
    Outcome out;
    while (true) {
        std::set<std::pair<int, int>> seen{{0, 0}};
        std::deque<std::pair<int, int>> queue{{0, 0}};
        std::vector<Place> reached;
        while (!queue.empty()) {
            const auto [i, j] = queue.front();
            queue.pop_front();
            const double x = x0 + i * kHeroStep, y = y0 + j * kHeroStep;
            reached.push_back({x, y});
            if (cObject* o = hero.findCollision(Brain, x, y)) out.brains.insert({o->x, o->y});
            if (cObject* o = hero.findCollision(Heart, x, y)) out.hearts.insert({o->x, o->y});
            if (cObject* o = hero.findCollision(Hole, x, y)) {
                out.pits.insert({o->x, o->y});
                out.exit = true;
                continue;
            }
            for (const auto& [di, dj] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const std::pair<int, int> next{i + di, j + dj};
                const double nx = x0 + next.first * kHeroStep, ny = y0 + next.second * kHeroStep;
                if (nx < -kObjectCell - kHeroStep || ny < -kObjectCell - kHeroStep ||
                    nx > host.level.levelWidth + kHeroStep || ny > host.level.levelHeight + kHeroStep || seen.count(next))
                    continue;
                if (hero.findCollision(Brick, nx, ny) || hero.findCollision(Sign, nx, ny) ||
                    hero.findCollision(Door, nx, ny))
                    continue;
                seen.insert(next);
                queue.push_back(next);
            }
        }
        out.spots.insert(reached.begin(), reached.end());
        std::vector<cObject*> broken;
        for (cObject* o : host.level.objects) {
            if (o->kind != Door) continue;
            for (const Place& s : reached)
                if (std::hypot(s.first - o->x, s.second - o->y) < kDoorReach) {
                    broken.push_back(o);
                    break;
                }
        }
        if (broken.empty()) break;
        for (cObject* door : broken) {
            out.brokenDoors.insert({door->x, door->y});
            host.level.markRemoved(door);
        }
        host.level.eraseMarkedObjects();
    }
    out.left = objectsLeft(host);
    return out;
}

Outcome walkOf(cLevelHost& host) {
    const levelwalk::Walk walk = levelwalk::walkHero(host.level);
    Outcome out;
    for (const levelwalk::Spot& s : walk.spots) out.spots.insert({s.x, s.y});
    out.brains = placesOf(walk.brains);
    out.hearts = placesOf(walk.hearts);
    out.pits = placesOf(walk.pits);
    for (const levelwalk::Spot& s : walk.brokenDoors) out.brokenDoors.insert({s.x, s.y});
    EXPECT_EQ(std::size_t(walk.doorsBroken), out.brokenDoors.size());
    EXPECT_EQ(walk.spots.size(), out.spots.size());  // each place once
    out.exit = walk.exit;
    out.left = objectsLeft(host);
    return out;
}

TEST(LevelWalk, ReachesWhatThePlainWalkReachesAndBreaksTheSameDoors) {
    int doorsBroken = 0, heroesHemmedInByDoors = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> side(6, 16);
        const std::vector<std::string> rows = randomLevel(random, side(random), side(random));
        cLevelHost walked, plain;
        build(walked, rows);
        build(plain, rows);
        plain.level.usePlainPaths = seed % 2 == 0;  // either of the level's paths is the same level
        const Outcome fast = walkOf(walked), reference = plainWalk(plain);
        EXPECT_EQ(fast.spots, reference.spots);
        EXPECT_EQ(fast.brains, reference.brains);
        EXPECT_EQ(fast.hearts, reference.hearts);
        EXPECT_EQ(fast.pits, reference.pits);
        EXPECT_EQ(fast.exit, reference.exit);
        EXPECT_EQ(fast.brokenDoors, reference.brokenDoors);
        EXPECT_EQ(fast.left, reference.left);
        doorsBroken += int(reference.brokenDoors.size());
        heroesHemmedInByDoors += reference.brokenDoors.empty() ? 0 : 1;
    }
    // The levels must put doors in his way, many of them touching.
    EXPECT_GT(doorsBroken, 100);
    EXPECT_GT(heroesHemmedInByDoors, 20);
}

}  // namespace
