// Which acting objects are updated this frame. Every hero (and any kind the
// index knows nothing of) is; a ghost only where its update can change
// something. A ghost's update turns it toward the hero and files its box
// where it stands: one that has not moved since its last update, and whose x
// the hero did not pass since the update before, would do nothing.
#include "world/object_index.h"

#include "world/level.h"
#include "objects/object.h"
#include "objects/player.h"

#include <algorithm>

void cObjectIndex::startPlanOver() {
    everyFrameActors.clear();
    for (std::size_t i = 0; i < actors.size(); ++i) {
        if (!actors[i].ghost) everyFrameActors.push_back(i);
    }
    runEveryActor = true;
    planned.reserve(actors.size());  // so that steady play allocates nothing
}

void cObjectIndex::planUpdates(cLevel& level) {
    ++frame;
    planned.clear();
    const cPlayer* hero = level.player;
    if (!hero || hero->x != heroX || hero->y != heroY) runEveryActor = true;  // moved outside play
    if (runEveryActor) {
        for (std::size_t i = 0; i < actors.size(); ++i) refile(i);
        for (std::size_t i = 0; i < actors.size(); ++i) {
            if (actors[i].object) planned.push_back(i);
        }
        return;
    }
    planned = everyFrameActors;
    auto plan = [this](std::size_t k) {
        if (actors[k].ghost && actors[k].object) planned.push_back(k);
    };
    forActorsIn(heroX - kGhostReach, heroX + kGhostReach, heroY - kGhostReach, heroY + kGhostReach, plan);
    // The strip of x values the hero passed that a ghost may look across.
    const double low = std::min(heroX, heroXBefore) - kHeroStep, high = std::max(heroX, heroXBefore) + kHeroStep;
    forActorsIn(low, high, originY, originY + cellHeight * rows, plan);
    std::sort(planned.begin(), planned.end());
    planned.erase(std::unique(planned.begin(), planned.end()), planned.end());
}

void cObjectIndex::afterUpdate(std::size_t i) {
    if (!actors[i].object) return;
    refile(i);
    noteDepthChange(i);
}

void cObjectIndex::afterUpdatePass(const cLevel& level) {
    heroXBefore = heroX;
    if (level.player) {
        heroX = level.player->x;
        heroY = level.player->y;
    }
    if (runEveryActor) heroXBefore = heroX;
}
