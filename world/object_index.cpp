// Keeping the index in step with the level's lists: it is rebuilt from them,
// each job starting over, whenever they changed behind its back.
#include "world/object_index.h"

#include "world/level.h"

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

bool cObjectIndex::listsChanged(const cLevel& level) const {
    return stale || level.objects.size() != knownObjects || level.drawList.size() != knownDrawn;
}

void cObjectIndex::rebuildIfStale(cLevel& level) {
    if (listsChanged(level)) rebuild(level);
}

void cObjectIndex::rebuild(cLevel& level) {
    fileObjects(level.objects);  // the grid, and the table of actors
    startPlanOver();
    startDrawOrderOver(level);
    removals.reserve(removals.size() + 64);  // room for a frame's removals
    knownObjects = level.objects.size();
    knownDrawn = level.drawList.size();
    stale = false;
}
