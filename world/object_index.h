// The fast paths: what makes a level of any size cheap to play. The index is a
// cache of the level's two lists, and its work is split by job:
//
//   object_index.cpp     keeping it in step with the lists (rebuild, invalidate)
//   object_grid.cpp      the grid of the level's objects and the hero's queries
//   update_plan.cpp      which acting objects are updated this frame
//   draw_order.cpp       keeping the draw list in order without walking it
//   visible_drawing.cpp  drawing only what the view may show
//   removal.cpp          erasing and deleting the objects marked removed
//
// The index rebuilds itself from the lists whenever they changed behind its
// back (their sizes differ from what it last saw, an object was added, or
// someone called `cLevel::objectsChanged`). Within play it follows every change
// the game itself makes: static objects never move, an acting object's box
// moves only in its own update, depth changes only there too, and objects
// leave through `cLevel::markRemoved`.
//
// What it must give is exactly what the plain paths (world/plain_paths.cpp)
// give: tests/world/fast_paths_test.cpp plays both side by side.
#pragma once

#include "world/rules.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cLevel;
class cObject;

class cObjectIndex {
public:
    // ---- Keeping in step with the lists (object_index.cpp) ----
    // Forgets the level (its objects are being deleted).
    void clear();
    // The lists changed in a way the index did not follow: rebuild before next use.
    void invalidate() { stale = true; }
    // Rebuilds from the level's lists if they changed since the index was made.
    void rebuildIfStale(cLevel& level);

    // ---- The grid and its queries (object_grid.cpp) ----
    // The first object of `kind` in update order whose box overlaps `mover`'s
    // box placed at (px, py), as the plain walk finds it.
    cObject* findCollision(cLevel& level, cObject& mover, std::int32_t kind, double px, double py);
    // The first object of `kind` in update order nearer than `reach` to `from`.
    cObject* firstWithin(cLevel& level, const cObject& from, std::int32_t kind, double reach);

    // ---- The update plan (update_plan.cpp) ----
    // Picks the acting objects whose update can change anything this frame,
    // in update order: every hero and unknown kind, and the ghosts near the
    // hero or in the strip his x swept (a ghost far off only turns when he
    // passes its x). The first frame after a rebuild takes them all.
    void planUpdates(cLevel& level);
    std::size_t plannedCount() const { return planned.size(); }
    std::size_t plannedAt(std::size_t k) const { return planned[k]; }
    cObject* actorAt(std::size_t i) const { return actors[i].object; }
    // After actor i's update: refile it if its box moved, note a depth change.
    void afterUpdate(std::size_t i);
    // After the update pass: remembers where the hero went.
    void afterUpdatePass(const cLevel& level);

    // ---- The draw order (draw_order.cpp) ----
    // Brings drawList into order, moving only the objects whose depth changed.
    void sortMoved(cLevel& level);
    // Sorts `list` by depth, keeping equal depths in their order (the order
    // the bubble sort gives), in one walk when it is in order already.
    void sortByDepth(std::vector<cObject*>& list);

    // ---- Visible drawing (visible_drawing.cpp) ----
    // Draws, in draw order, the objects standing within `reach` of the view
    // rectangle; acting objects farther out still run their draw with nothing
    // sent to the renderer.
    void drawVisible(cLevel& level, float left, float top, float right, float bottom, double reach);

    // ---- Removal (removal.cpp) ----
    // Remembers an object marked removed.
    void noteRemoved(cObject* object) { removals.push_back(object); }
    // Erases and deletes the objects marked removed this frame.
    void removeMarked(cLevel& level);

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // More removals than this at once go through one pass over each list.
    static constexpr std::size_t kFewRemovals = 16;
    // A ghost farther than this from the hero neither starts nor stops chasing
    // him this frame: its chase range, plus what he can move in a frame (a
    // diagonal step, under one and a half steps) and what it can, plus a tile
    // of slack. Out there its update and its draw are left out.
    static constexpr double kGhostReach = kChaseRange + 1.5 * kHeroStep + kChaseStep + kTileWidth;
    // The drawSeq of "no object": an actor with nothing of its depth after it.
    static constexpr std::uint64_t kNothingAfter = static_cast<std::uint64_t>(-1);

    // A static object (one that never acts), filed in the grid under its box origin.
    struct Entry {
        cObject* object;        // null once erased
        std::uint32_t seq;      // its place in update order
        std::uint32_t drawSeq;  // its place among equal depths in draw order
        std::int32_t kind;
    };
    // Where an acting object is filed in the grid: the cell of the box origin
    // it had at its last update, in that cell's chain of actors.
    struct GridPlace {
        std::int32_t cell;
        std::int32_t next;  // the next actor in the cell, or -1
        double boxX, boxY;
    };
    // An acting object's part in keeping the draw order (see draw_order.cpp).
    struct DrawPlace {
        double depth;            // its depth at the last sort
        bool displaced;          // its depth changed since it was sorted in by key
        std::size_t drawIndex;   // its place in drawList while displaced
        std::uint64_t beforeSeq; // the drawSeq of the equal-depth object it stands before
    };
    // An object that acts (the hero, the ghosts), in update order.
    struct Actor {
        cObject* object;        // null once erased
        std::uint32_t seq;
        std::uint32_t drawSeq;
        std::int32_t kind;
        bool ghost;             // a zombie ghost: its update and draw are known
        GridPlace filed;        // object_grid.cpp
        DrawPlace order;        // draw_order.cpp
        std::uint32_t drawnIn;  // visible_drawing.cpp: the frame it was last drawn in
    };
    // How the index holds an object: as static entry `entry`, as actor
    // `actor`, or (both kNone) not at all.
    struct Holding {
        std::size_t entry = kNone;
        std::size_t actor = kNone;
    };

    // ---- object_index.cpp ----
    void rebuild(cLevel& level);
    bool listsChanged(const cLevel& level) const;
    static bool validKind(std::int32_t kind) { return kind >= 0 && kind < 16; }

    bool stale = true;
    std::size_t knownObjects = 0;
    std::size_t knownDrawn = 0;
    std::vector<Actor> actors;           // update order
    std::int32_t actorsOfKind[16] = {};  // actors not yet erased, by kind

    // ---- object_grid.cpp ----
    void layGrid(const std::vector<cObject*>& objects);
    void fileObjects(const std::vector<cObject*>& objects);
    int column(double x) const;
    int row(double y) const;
    std::size_t cellOf(double x, double y) const;
    void link(std::size_t actor);
    void unlink(std::size_t actor);
    // Files an actor anew where its box now stands, if it moved.
    void refile(std::size_t actor);
    Holding holdingOf(const cObject* object) const;

    // The one walk over the grid: visit(cell) for every cell that the
    // rectangle [lowX, highX] × [lowY, highY] touches, clamped to the grid,
    // row by row.
    template <class Visit>
    void forCellsIn(double lowX, double highX, double lowY, double highY, Visit visit) const {
        const int c0 = column(lowX), c1 = column(highX);
        const int r0 = row(lowY), r1 = row(highY);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r * columns + c));
        }
    }
    // visit(entry) for the static objects filed in those cells.
    template <class Visit>
    void forStaticsIn(double lowX, double highX, double lowY, double highY, Visit visit) const {
        forCellsIn(lowX, highX, lowY, highY, [&](std::size_t cell) {
            for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) visit(statics[k]);
        });
    }
    // visit(actor number) for the acting objects filed in those cells.
    template <class Visit>
    void forActorsIn(double lowX, double highX, double lowY, double highY, Visit visit) const {
        forCellsIn(lowX, highX, lowY, highY, [&](std::size_t cell) {
            for (std::int32_t k = actorHead[cell]; k != -1; k = actors[static_cast<std::size_t>(k)].filed.next) {
                visit(static_cast<std::size_t>(k));
            }
        });
    }

    // Cells of cellWidth × cellHeight world pixels from (originX, originY).
    double originX = 0, originY = 0;
    double cellWidth = kTileWidth, cellHeight = kTileHeight;
    int columns = 1, rows = 1;
    // How far an object's box reaches from its origin, over all objects.
    double minLeft = 0, maxRight = 0, minTop = 0, maxBottom = 0;
    std::vector<Entry> statics;            // grouped by cell
    std::vector<std::uint32_t> cellStart;  // statics of cell c: [cellStart[c], cellStart[c+1])
    std::vector<std::int32_t> actorHead;   // first actor of each cell, or -1

    // ---- update_plan.cpp ----
    void startPlanOver();
    std::vector<std::size_t> planned;          // actors to update this frame, in order
    std::vector<std::size_t> everyFrameActors; // actors that are not ghosts: always updated and drawn
    bool runEveryActor = true;                 // update and draw every actor this frame
    double heroX = 0, heroY = 0;               // the hero after the last update pass
    double heroXBefore = 0;                    // ... and after the one before
    std::uint32_t frame = 0;                   // counts the frames planned

    // ---- draw_order.cpp ----
    void startDrawOrderOver(const cLevel& level);
    void noteDepthChange(std::size_t actor);
    void fullSort(cLevel& level);
    std::size_t locate(const cLevel& level, const Actor& actor) const;
    void reposition(cLevel& level, std::size_t actor);
    void notePlacesAmongEqualDepths(const cLevel& level);
    std::uint64_t drawSeqOf(const cObject* object) const;
    bool isDisplaced(const cObject* object) const;

    bool needsFullSort = true;
    std::vector<std::size_t> moved;            // actors whose depth changed this frame
    std::vector<std::size_t> displacedActors;
    // The sort's keys and scratch, kept so that steady play allocates nothing.
    struct Keyed {
        double depth;
        cObject* object;
    };
    std::vector<Keyed> sortKeys;
    std::vector<Keyed> sortScratch;

    // ---- visible_drawing.cpp ----
    // One object to draw, with a key that orders the view's objects as drawList does.
    struct Drawn {
        double depth;
        std::uint64_t seq;     // drawSeq, or a displaced actor's beforeSeq...
        std::uint32_t rank;    // ...and 0 then, so that it goes before the object holding that drawSeq
        std::size_t drawIndex; // among displaced actors: their order in drawList
        cObject* object;
    };
    void drawUnseen(cLevel& level, std::size_t actor);
    std::vector<Drawn> drawn;

    // ---- removal.cpp ----
    void forget(cObject* object);
    void removeManyMarked(cLevel& level);
    std::vector<cObject*> removals;
};
