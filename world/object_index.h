// What makes a level of any size cheap to play: a grid of the level's objects
// for the hero's queries and for drawing only what the view shows, the short
// list of objects that act, and the bookkeeping that keeps the draw list in
// order without walking it every frame.
//
// The index is a cache of the record's two lists. It rebuilds itself from them
// whenever they changed behind its back (their sizes differ from what it last
// saw, an object was added, or someone called `cGame::objectsChanged`). Within
// play it follows every change the game itself makes: static objects never
// move, an acting object's box moves only in its own update, depth changes only
// there too, and objects leave through `cGame::markRemoved`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cGame;
class cObject;
class cPlayer;

class cObjectIndex {
public:
    // Forget the level (its objects are being deleted).
    void clear();
    // The lists changed in a way the index did not follow: rebuild before next use.
    void invalidate() { stale = true; }
    // Rebuilds from the record's lists if they changed since the index was made.
    void ensure(cGame& game);

    // The first object of `kind` in update order whose box overlaps the
    // hero's box placed at (px, py), as the plain walk finds it.
    cObject* findCollision(cGame& game, cPlayer& hero, std::int32_t kind, double px, double py);
    // The first object of `kind` in update order nearer than `reach` to `from`.
    cObject* firstWithin(cGame& game, const cObject& from, std::int32_t kind, double reach);

    // ---- The fast play step's stages (world/play_step.cpp) ----
    // Picks the acting objects whose update can change anything this frame,
    // in update order: every hero and unknown kind, and the ghosts near the
    // hero or in the strip his x swept (a ghost far off only turns when he
    // passes its x). The first frame after a rebuild takes them all.
    void planUpdates(cGame& game);
    std::size_t plannedCount() const { return planned.size(); }
    std::size_t plannedAt(std::size_t k) const { return planned[k]; }
    cObject* actorAt(std::size_t i) const { return actors[i].object; }
    // After the update pass: remembers where the hero went.
    void afterUpdatePass(const cGame& game);
    // After actor i's update: refile it if its box moved, note a depth change.
    void afterUpdate(std::size_t i);
    // Brings drawList into order, moving only the objects whose depth changed.
    void sortMoved(cGame& game);
    // Draws, in draw order, the objects standing within `reach` of the view
    // rectangle; acting objects farther out still run their draw with nothing
    // sent to the renderer.
    void drawVisible(cGame& game, float left, float top, float right, float bottom, double reach);
    // Erases and deletes the objects marked removed this frame.
    void removeMarked(cGame& game);
    // Remembers an object marked removed.
    void noteRemoved(cObject* object) { removals.push_back(object); }

    // Draw list sort scratch, kept so that steady play allocates nothing.
    struct Keyed {
        double depth;
        cObject* object;
    };
    std::vector<Keyed> sortKeys;
    std::vector<Keyed> sortScratch;

private:
    // A static object filed in the grid under its box origin.
    struct Entry {
        cObject* object;      // null once erased
        std::uint32_t seq;    // its place in update order
        std::uint32_t drawSeq;  // its place among equal depths in draw order
        std::int32_t kind;
    };
    // An object that acts (the hero, the ghosts): filed in its own chains.
    struct Actor {
        cObject* object;      // null once erased
        std::uint32_t seq;
        std::uint32_t drawSeq;
        std::int32_t kind;
        std::int32_t cell;    // grid cell it is filed in
        std::int32_t next;    // next actor in that cell, or -1
        double boxX, boxY;    // the origin it is filed under
        double depth;         // its depth at the last sort
        bool displaced;       // its depth changed since it was sorted in by key
        std::size_t drawIndex;  // its place in drawList while displaced
        std::uint64_t split;  // drawSeq of the first equal-depth object after it
        bool ghost;           // a zombie ghost: its update and draw are known
        std::uint32_t drawnIn;  // the frame it was last drawn in
    };
    // One object to draw, with a key that orders the view's objects as drawList does.
    struct Drawn {
        double depth;
        std::uint64_t after;  // drawSeq, or a displaced actor's split
        std::uint32_t rank;   // a displaced actor goes before the object at its split
        std::size_t drawIndex;
        cObject* object;
    };

    void rebuild(cGame& game);
    void layGrid(const std::vector<cObject*>& objects);
    int column(double x) const;
    int row(double y) const;
    int cellOf(double x, double y) const { return row(y) * columns + column(x); }
    void link(std::size_t actor);
    void unlink(std::size_t actor);
    std::size_t locate(const cGame& game, const Actor& actor) const;
    void reposition(cGame& game, std::size_t actor);
    void fullSort(cGame& game);
    void updateSplits(const cGame& game);
    std::uint64_t drawSeqOf(const cObject* object) const;
    bool isDisplaced(const cObject* object) const;
    void forget(cObject* object);
    void followActors();
    template <class Visit>
    void forActorsIn(double lowX, double highX, double lowY, double highY, Visit visit);
    void drawUnseen(cGame& game, std::size_t i);

    bool stale = true;
    bool needsFullSort = true;
    std::size_t knownObjects = 0;
    std::size_t knownDrawn = 0;

    // Grid: cells of cellWidth × cellHeight world pixels from (originX, originY).
    double originX = 0, originY = 0;
    double cellWidth = 64, cellHeight = 45;
    int columns = 1, rows = 1;
    // How far an object's box reaches from its origin, over all objects.
    double minLeft = 0, maxRight = 0, minTop = 0, maxBottom = 0;

    std::vector<Entry> statics;             // grouped by cell
    std::vector<std::uint32_t> cellStart;   // statics of cell c: [cellStart[c], cellStart[c+1])
    std::vector<Actor> actors;              // update order
    std::vector<std::int32_t> actorHead;    // first actor of each cell, or -1
    std::int32_t actorsOfKind[16] = {};

    std::vector<std::size_t> moved;         // actors whose depth changed this frame
    std::vector<std::size_t> planned;       // actors to update this frame, in order
    std::vector<std::size_t> others;        // actors that are not ghosts
    bool everyActor = true;                 // update and draw every actor this frame
    double heroX = 0, heroY = 0;            // the hero after the last update pass
    double heroXBefore = 0;                 // ... and after the one before
    std::uint32_t frame = 0;
    std::vector<std::size_t> displacedActors;
    std::vector<cObject*> removals;
    std::vector<Drawn> drawn;
};
