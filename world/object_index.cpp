// Keeping the index in step with the record's lists: it is rebuilt from them,
// each job starting over, whenever they changed behind its back.
#include "world/object_index.h"

#include "game/game.h"

#include <algorithm>

void cObjectIndex::clear() {
    statics.clear();
    cellStart.clear();
    actors.clear();
    actorHead.clear();
    std::fill(std::begin(actorsOfKind), std::end(actorsOfKind), 0);
    planned.clear();
    everyFrameActors.clear();
    moved.clear();
    displacedActors.clear();
    drawn.clear();
    removals.clear();
    stale = true;
}

bool cObjectIndex::listsChanged(const cGame& game) const {
    return stale || game.objects.size() != knownObjects || game.drawList.size() != knownDrawn;
}

void cObjectIndex::rebuildIfStale(cGame& game) {
    if (listsChanged(game)) rebuild(game);
}

void cObjectIndex::rebuild(cGame& game) {
    fileObjects(game.objects);  // the grid, and the table of actors
    startPlanOver();
    startDrawOrderOver(game);
    removals.reserve(removals.size() + 64);  // room for a frame's removals
    knownObjects = game.objects.size();
    knownDrawn = game.drawList.size();
    stale = false;
}
