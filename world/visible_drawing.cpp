// Drawing only what the view may show, in the draw list's order, without
// walking the draw list: the objects filed in the grid cells around the view
// are gathered and put in order by their keys. An acting object out of sight
// still runs its draw (a ghost moves in its draw), with nothing sent to the
// renderer.
#include "world/object_index.h"

#include "world/level.h"
#include "objects/object.h"
#include "objects/player.h"

#include <algorithm>

void cObjectIndex::drawVisible(cLevel& level, float left, float top, float right, float bottom, double reach) {
    drawn.clear();
    const double lowX = left - reach, highX = right + reach;
    const double lowY = top - reach, highY = bottom + reach;
    forStaticsIn(lowX, highX, lowY, highY, [this](const Entry& e) {
        if (e.object) drawn.push_back(Drawn{e.object->depth, e.drawSeq, 1, 0, e.object});
    });
    // Acting objects standing near the view are drawn in order with the rest.
    auto candidate = [this](std::size_t k) {
        Actor& a = actors[k];
        if (!a.object || a.drawnIn == frame) return;
        a.drawnIn = frame;
        if (a.order.displaced) {
            drawn.push_back(Drawn{a.object->depth, a.order.beforeSeq, 0, a.order.drawIndex, a.object});
        } else {
            drawn.push_back(Drawn{a.object->depth, a.drawSeq, 1, 0, a.object});
        }
    };
    forActorsIn(lowX, highX, lowY, highY, candidate);
    for (std::size_t k : everyFrameActors) {
        const cObject* o = actors[k].object;
        if (o && o->x >= lowX && o->x <= highX && o->y >= lowY && o->y <= highY) candidate(k);
    }
    // Every-frame actors out of sight still run their draw; a ghost only where
    // its draw can change something: near the hero (or all, after a rebuild).
    if (runEveryActor) {
        for (std::size_t k = 0; k < actors.size(); ++k) drawUnseen(level, k);
    } else {
        for (std::size_t k : everyFrameActors) drawUnseen(level, k);
        if (level.player) {
            const double hx = level.player->x, hy = level.player->y;
            forActorsIn(hx - kGhostReach, hx + kGhostReach, hy - kGhostReach, hy + kGhostReach,
                        [this, &level](std::size_t k) { drawUnseen(level, k); });
        }
    }
    runEveryActor = false;  // the frame after a rebuild is over
    std::sort(drawn.begin(), drawn.end(), [](const Drawn& p, const Drawn& q) {
        if (p.depth != q.depth) return p.depth < q.depth;
        if (p.seq != q.seq) return p.seq < q.seq;
        if (p.rank != q.rank) return p.rank < q.rank;
        return p.drawIndex < q.drawIndex;
    });
    for (const Drawn& d : drawn) {
        d.object->draw();
        if (d.object->removed) noteRemoved(d.object);
    }
}

// Runs the draw of an acting object out of sight, with nothing sent to the renderer.
void cObjectIndex::drawUnseen(cLevel& level, std::size_t k) {
    Actor& a = actors[k];
    if (!a.object || a.drawnIn == frame) return;
    a.drawnIn = frame;
    level.batch.discard = true;
    a.object->draw();
    level.batch.discard = false;
    if (a.object->removed) noteRemoved(a.object);
}
