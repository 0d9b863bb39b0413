#include "game/game.h"
#include "objects/object.h"
#include "world/rules.h"

#include <gtest/gtest.h>

namespace {

int deletions = 0;

// A level object that only carries a depth and counts its deletions.
struct Probe : cStaticObject {
    Probe(double depth, cLevel* level) : cStaticObject(0, 0, level, Brick, KindRule{0, 0, 0, 0, depth, false}) {}
    ~Probe() override { ++deletions; }
    void draw() override {}
};

std::vector<double> depths(const std::vector<cObject*>& list) {
    std::vector<double> out;
    for (cObject* o : list) out.push_back(o->depth);
    return out;
}

TEST(ObjectLists, AddObjectAppendsToBothListsAndReturnsThePointer) {
    cGame game(nullptr);
    game.level.addObject(new Probe(9, &game.level));
    Probe* probe = new Probe(1, &game.level);
    EXPECT_EQ(game.level.addObject(probe), probe);
    EXPECT_EQ(game.level.objects.back(), probe);
    EXPECT_EQ(game.level.drawList.back(), probe);  // no sorting on the way in
}

TEST(ObjectLists, SortIsStableAndComplete) {
    struct Case {
        std::vector<double> in;
        std::vector<double> out;
    };
    const Case cases[] = {
        {{}, {}},
        {{4}, {4}},
        {{5, 5, 3}, {3, 5, 5}},
        {{6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6}},
        {{1, 2, 2, 3}, {1, 2, 2, 3}},
        {{-1000000, 100000, 20, -1000000}, {-1000000, -1000000, 20, 100000}},
    };
    for (const Case& c : cases) {
        cGame game(nullptr);
        for (double d : c.in) game.level.addObject(new Probe(d, &game.level));
        game.level.sortDrawList();
        EXPECT_EQ(depths(game.level.drawList), c.out);
        EXPECT_EQ(depths(game.level.objects), c.in);  // update order untouched
    }
}

TEST(ObjectLists, EqualDepthsKeepTheirOrder) {
    cGame game(nullptr);
    cObject* first = game.level.addObject(new Probe(5, &game.level));
    cObject* second = game.level.addObject(new Probe(5, &game.level));
    cObject* low = game.level.addObject(new Probe(3, &game.level));
    game.level.sortDrawList();
    EXPECT_EQ(game.level.drawList, (std::vector<cObject*>{low, first, second}));
}

// Equal depths must keep their order as objects, not only as values: a sort
// that swaps equal neighbours can still end with the right depth sequence.
TEST(ObjectLists, SortKeepsEqualDepthObjectsInTheirOrder) {
    cGame game(nullptr);
    cObject* a = game.level.addObject(new Probe(2, &game.level));
    cObject* b = game.level.addObject(new Probe(1, &game.level));
    cObject* c = game.level.addObject(new Probe(2, &game.level));
    cObject* d = game.level.addObject(new Probe(0, &game.level));
    game.level.sortDrawList();
    EXPECT_EQ(game.level.drawList, (std::vector<cObject*>{d, b, a, c}));
    game.level.sortDrawList();  // a sorted list stays as it is
    EXPECT_EQ(game.level.drawList, (std::vector<cObject*>{d, b, a, c}));
}

TEST(ObjectLists, RemovalErasesAdjacentMarksFromBothListsAndDeletesEachOnce) {
    deletions = 0;
    {
        cGame game(nullptr);
        std::vector<cObject*> made;
        for (int i = 0; i < 6; ++i) made.push_back(game.level.addObject(new Probe(10 - i, &game.level)));
        game.level.sortDrawList();  // draw order differs from update order
        made[1]->removed = made[2]->removed = made[3]->removed = true;
        made[5]->removed = true;
        game.level.removeMarkedObjects();
        EXPECT_EQ(deletions, 4);
        EXPECT_EQ(game.level.objects, (std::vector<cObject*>{made[0], made[4]}));
        EXPECT_EQ(game.level.drawList, (std::vector<cObject*>{made[4], made[0]}));
    }
    EXPECT_EQ(deletions, 6);  // the level deletes the rest once
}

}  // namespace
