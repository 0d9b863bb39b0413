// The level's objects, held in update order and in draw order.
#include "game/game.h"
#include "objects/object.h"

#include <utility>

cObject* cGame::addObject(cObject* object) {
    objects.push_back(object);
    drawList.push_back(object);
    return object;
}

namespace {

bool outOfOrder(const std::vector<cObject*>& list) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i + 1]->depth < list[i]->depth) return true;
    }
    return false;
}

}  // namespace

// Nearly always already sorted (only moving objects change depth), so one
// check walk is the usual cost; equal depths are never swapped.
void cGame::sortDrawList() {
    while (drawList.size() > 1 && outOfOrder(drawList)) {
        for (std::size_t i = 0; i + 1 < drawList.size(); ++i) {
            if (drawList[i + 1]->depth < drawList[i]->depth) std::swap(drawList[i], drawList[i + 1]);
        }
    }
}

void cGame::removeMarkedObjects() {
    for (std::size_t i = 0; i < objects.size();) {
        if (objects[i]->removed) {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (std::size_t i = 0; i < drawList.size();) {
        if (drawList[i]->removed) {
            cObject* gone = drawList[i];
            drawList.erase(drawList.begin() + static_cast<std::ptrdiff_t>(i));
            delete gone;
        } else {
            ++i;
        }
    }
}

void cGame::deleteAllObjects() {
    for (cObject* object : objects) delete object;
    objects.clear();
    drawList.clear();
    player = nullptr;  // the hero went with the rest
}
