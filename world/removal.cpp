// Erasing and deleting the objects marked removed: the index remembers each
// one as it is marked, so only those are looked for in the lists.
#include "world/object_index.h"

#include "world/level.h"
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

void cObjectIndex::removeMarked(cLevel& level) {
    if (removals.empty()) return;
    std::vector<cObject*>& objects = level.objects;
    std::vector<cObject*>& drawList = level.drawList;
    if (listsChanged(level)) {
        // The lists changed behind the index's back: the plain walk is exact.
        removals.clear();
        level.removeMarkedObjects();
        return;
    }
    std::sort(removals.begin(), removals.end());
    removals.erase(std::unique(removals.begin(), removals.end()), removals.end());
    if (removals.size() > kFewRemovals) {
        removeManyMarked(level);
        return;
    }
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
    notePlacesAmongEqualDepths(level);
}

// Many at once (a tool taking out every door its walk broke): one pass over
// each list instead of a search and an erase for every object. It leaves the
// lists, the index and the deletions as the loop above would.
void cObjectIndex::removeManyMarked(cLevel& level) {
    std::vector<cObject*>& objects = level.objects;
    std::vector<cObject*>& drawList = level.drawList;
    // `removals` is sorted: an object leaves only if it is still marked and
    // stands in both lists.
    auto candidate = [this](const cObject* object) {
        const auto it = std::lower_bound(removals.begin(), removals.end(), object);
        return it != removals.end() && *it == object ? std::size_t(it - removals.begin()) : kNone;
    };
    std::vector<unsigned char> inLists(removals.size(), 0);
    for (const cObject* object : objects) {
        const std::size_t k = candidate(object);
        if (k != kNone && object->removed) inLists[k] |= 1;
    }
    // Where each leaving object stands in the draw list, in increasing order.
    std::vector<std::size_t> places;
    for (std::size_t p = 0; p < drawList.size(); ++p) {
        const std::size_t k = candidate(drawList[p]);
        if (k != kNone && inLists[k] == 1) {
            inLists[k] = 3;
            places.push_back(p);
        }
    }
    auto leaves = [&](const cObject* object) {
        const std::size_t k = candidate(object);
        return k != kNone && inLists[k] == 3;
    };
    objects.erase(std::remove_if(objects.begin(), objects.end(), leaves), objects.end());
    drawList.erase(std::remove_if(drawList.begin(), drawList.end(), leaves), drawList.end());
    for (std::size_t k = 0; k < removals.size(); ++k) {
        if (inLists[k] == 3) forget(removals[k]);
    }
    // Each displaced actor moves up by the number of leaving objects before it.
    for (std::size_t k : displacedActors) {
        std::size_t& drawIndex = actors[k].order.drawIndex;
        drawIndex -= std::size_t(std::lower_bound(places.begin(), places.end(), drawIndex) - places.begin());
    }
    for (std::size_t k = 0; k < removals.size(); ++k) {
        if (inLists[k] == 3) delete removals[k];
    }
    removals.clear();
    knownObjects = objects.size();
    knownDrawn = drawList.size();
    notePlacesAmongEqualDepths(level);
}
