// The level's objects, held in update order and in draw order, and what the
// objects ask about one another. Each question is answered by the plain walk
// or by the index, as the level's switch says; the objects never see which.
#include "objects/object.h"
#include "world/level.h"

namespace {

// Before start-up hands the camera over, nothing has been placed yet.
const sf::FloatRect kInitialViewRect(0, 0, 1000, 1000);

}  // namespace

cLevel::cLevel(cRun& run, sf::RenderTarget*& window) : view(kInitialViewRect), run_(&run), window_(window) {}

cLevel::~cLevel() { deleteAllObjects(); }

cObject* cLevel::addObject(cObject* object) {
    objects.push_back(object);
    drawList.push_back(object);
    index.invalidate();
    return object;
}

void cLevel::deleteAllObjects() {
    for (cObject* object : objects) delete object;
    objects.clear();
    drawList.clear();
    index.clear();
    player = nullptr;  // the hero went with the rest
}

void cLevel::markRemoved(cObject* object) {
    object->removed = true;
    if (!usePlainPaths) index.noteRemoved(object);
}

void cLevel::objectsChanged() { index.invalidate(); }

void cLevel::eraseMarkedObjects() {
    if (usePlainPaths) {
        removeMarkedObjects();
    } else {
        index.removeMarked(*this);
    }
}

// The index's merge sort gives the bubble sort's order, in O(n log n).
void cLevel::orderDrawList() {
    if (usePlainPaths) {
        sortDrawList();
    } else {
        index.sortByDepth(drawList);
        index.invalidate();  // its numbering of equal depths may have changed
    }
}

cObject* cLevel::findCollision(cObject& mover, ObjectKind kind, double px, double py) {
    if (usePlainPaths) return findCollisionPlain(mover, kind, px, py);
    return index.findCollision(*this, mover, kind, px, py);
}

cObject* cLevel::firstWithin(const cObject& from, ObjectKind kind, double reach) {
    if (usePlainPaths) return firstWithinPlain(from, kind, reach);
    return index.firstWithin(*this, from, kind, reach);
}
