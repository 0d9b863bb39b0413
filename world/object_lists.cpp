// The level's objects, held in update order and in draw order, and what the
// objects ask about one another. Each question is answered by the plain walk
// or by the index, as the record's switch says; the objects never see which.
#include "game/game.h"
#include "objects/object.h"

cObject* cGame::addObject(cObject* object) {
    objects.push_back(object);
    drawList.push_back(object);
    index.invalidate();
    return object;
}

void cGame::deleteAllObjects() {
    for (cObject* object : objects) delete object;
    objects.clear();
    drawList.clear();
    index.clear();
    player = nullptr;  // the hero went with the rest
}

void cGame::markRemoved(cObject* object) {
    object->removed = true;
    if (!usePlainPaths) index.noteRemoved(object);
}

void cGame::objectsChanged() { index.invalidate(); }

void cGame::eraseMarkedObjects() {
    if (usePlainPaths) {
        removeMarkedObjects();
    } else {
        index.removeMarked(*this);
    }
}

// The index's merge sort gives the bubble sort's order, in O(n log n).
void cGame::orderDrawList() {
    if (usePlainPaths) {
        sortDrawList();
    } else {
        index.sortByDepth(drawList);
        index.invalidate();  // its numbering of equal depths may have changed
    }
}

cObject* cGame::findCollision(cObject& mover, ObjectKind kind, double px, double py) {
    if (usePlainPaths) return findCollisionPlain(mover, kind, px, py);
    return index.findCollision(*this, mover, kind, px, py);
}

cObject* cGame::firstWithin(const cObject& from, ObjectKind kind, double reach) {
    if (usePlainPaths) return firstWithinPlain(from, kind, reach);
    return index.firstWithin(*this, from, kind, reach);
}
