// The plain paths: the game's algorithms in their plainest form, walking
// everything. A frame updates every object in creation order, bubble-sorts
// the draw list, draws every object, and walks both lists for the objects
// marked removed; a question about other objects walks them in update order.
//
// They are the reference. The fast paths (the index, world/object_index.h)
// must give the very same object states and pixels, which
// tests/world/fast_paths_test.cpp checks by playing both side by side.
#include "objects/object.h"
#include "objects/player.h"
#include "world/level.h"

#include <utility>

void cLevel::playStepPlain() {
    levelChanged = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i]->update();
        if (levelChanged) return;  // the objects being walked are gone
    }
    moveCamera();
    sortDrawList();
    drawFloor();
    for (std::size_t i = 0; i < drawList.size(); ++i) drawList[i]->draw();
    drawHud();
    drawSignBox();
    removeMarkedObjects();
}

bool outOfOrder(const std::vector<cObject*>& list) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i + 1]->depth < list[i]->depth) return true;
    }
    return false;
}

// Bubble passes until a check finds the list in order. Equal depths are never
// swapped, so objects of equal depth keep their order.
void cLevel::sortDrawList() {
    while (drawList.size() > 1 && outOfOrder(drawList)) {
        for (std::size_t i = 0; i + 1 < drawList.size(); ++i) {
            if (drawList[i + 1]->depth < drawList[i]->depth) std::swap(drawList[i], drawList[i + 1]);
        }
    }
}

// Erases the marked objects from `objects`, then from `drawList`, deleting
// each as it leaves the second.
void cLevel::removeMarkedObjects() {
    bool erased = false;
    for (std::size_t i = 0; i < objects.size();) {
        if (objects[i]->removed) {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            erased = true;
        } else {
            ++i;
        }
    }
    for (std::size_t i = 0; i < drawList.size();) {
        if (drawList[i]->removed) {
            cObject* gone = drawList[i];
            drawList.erase(drawList.begin() + static_cast<std::ptrdiff_t>(i));
            delete gone;
            erased = true;
        } else {
            ++i;
        }
    }
    if (erased) index.clear();  // it held some of them
}

cObject* cLevel::findCollisionPlain(cObject& mover, ObjectKind kind, double px, double py) {
    const double savedX = mover.boxX, savedY = mover.boxY;
    mover.boxX = px;
    mover.boxY = py;
    cObject* found = nullptr;
    for (cObject* object : objects) {
        if (object->kind == kind && boxesOverlap(mover, px, py, *object)) {
            found = object;
            break;
        }
    }
    mover.boxX = savedX;
    mover.boxY = savedY;
    return found;
}

cObject* cLevel::firstWithinPlain(const cObject& from, ObjectKind kind, double reach) {
    for (cObject* object : objects) {
        if (object->kind == kind && distanceBetween(from, *object) < reach) return object;
    }
    return nullptr;
}
