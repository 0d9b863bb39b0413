// Erasing and deleting the objects marked removed: the index remembers each
// one as it is marked, so only those are looked for in the lists.
#include "world/object_index.h"

#include "game/game.h"
#include "objects/object.h"

#include <algorithm>

void cObjectIndex::forget(cObject* object) {
    const Holding holding = holdingOf(object);
    if (holding.entry != kNone) {
        statics[holding.entry].object = nullptr;
    } else if (holding.actor != kNone) {
        const std::size_t i = holding.actor;
        unlink(i);
        if (validKind(actors[i].kind)) --actorsOfKind[actors[i].kind];
        actors[i].object = nullptr;
        displacedActors.erase(std::remove(displacedActors.begin(), displacedActors.end(), i), displacedActors.end());
    }
}

void cObjectIndex::removeMarked(cGame& game) {
    if (removals.empty()) return;
    std::vector<cObject*>& objects = game.objects;
    std::vector<cObject*>& drawList = game.drawList;
    if (listsChanged(game)) {
        // The lists changed behind the index's back: the plain walk is exact.
        removals.clear();
        game.removeMarkedObjects();
        return;
    }
    std::sort(removals.begin(), removals.end());
    removals.erase(std::unique(removals.begin(), removals.end()), removals.end());
    for (cObject* object : removals) {
        auto inObjects = std::find(objects.begin(), objects.end(), object);
        auto inDrawList = std::find(drawList.begin(), drawList.end(), object);
        if (!object->removed || inObjects == objects.end() || inDrawList == drawList.end()) continue;
        const std::size_t place = static_cast<std::size_t>(inDrawList - drawList.begin());
        objects.erase(inObjects);
        drawList.erase(inDrawList);
        forget(object);
        for (std::size_t k : displacedActors) {
            if (actors[k].order.drawIndex > place) --actors[k].order.drawIndex;
        }
        delete object;
    }
    removals.clear();
    knownObjects = objects.size();
    knownDrawn = drawList.size();
    notePlacesAmongEqualDepths(game);
}
