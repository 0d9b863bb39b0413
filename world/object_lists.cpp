// The level's objects, held in update order and in draw order.
#include "game/game.h"
#include "objects/object.h"

#include <utility>

cObject* cGame::addObject(cObject* object) {
    objects.push_back(object);
    drawList.push_back(object);
    index.invalidate();
    return object;
}

namespace {

bool outOfOrder(const std::vector<cObject*>& list) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i + 1]->depth < list[i]->depth) return true;
    }
    return false;
}

// The plain sort: bubble passes until a check finds the list in order.
void bubbleSort(std::vector<cObject*>& list) {
    while (list.size() > 1 && outOfOrder(list)) {
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            if (list[i + 1]->depth < list[i]->depth) std::swap(list[i], list[i + 1]);
        }
    }
}

using Keyed = cObjectIndex::Keyed;

// The end of the run of non-decreasing depths that starts at `from`.
std::size_t runEnd(const std::vector<Keyed>& keys, std::size_t from) {
    std::size_t end = from + 1;
    while (end < keys.size() && !(keys[end].depth < keys[end - 1].depth)) ++end;
    return end;
}

// One pass: merges each pair of neighbouring runs of `in` into `out`, taking
// from the earlier run on equal depths. Returns how many runs are left.
std::size_t mergeRuns(const std::vector<Keyed>& in, std::vector<Keyed>& out) {
    std::size_t runs = 0;
    std::size_t at = 0;
    while (at < in.size()) {
        const std::size_t middle = runEnd(in, at);
        const std::size_t end = middle < in.size() ? runEnd(in, middle) : middle;
        std::size_t a = at, b = middle, o = at;
        while (a < middle && b < end) out[o++] = in[b].depth < in[a].depth ? in[b++] : in[a++];
        while (a < middle) out[o++] = in[a++];
        while (b < end) out[o++] = in[b++];
        ++runs;
        at = end;
    }
    return runs;
}

}  // namespace

// A natural merge sort: one walk when the list is in order (the usual frame),
// O(n log n) at worst, and stable, so it gives exactly the bubble sort's
// order. Its buffers are kept for the next sort.
bool cGame::mergeSortDrawList() {
    if (!outOfOrder(drawList)) return false;
    std::vector<Keyed>& keys = index.sortKeys;
    std::vector<Keyed>& scratch = index.sortScratch;
    keys.resize(drawList.size());
    scratch.resize(drawList.size());
    for (std::size_t i = 0; i < drawList.size(); ++i) keys[i] = Keyed{drawList[i]->depth, drawList[i]};
    while (mergeRuns(keys, scratch) > 1) keys.swap(scratch);
    for (std::size_t i = 0; i < drawList.size(); ++i) drawList[i] = scratch[i].object;
    return true;
}

// Equal depths are never swapped, so objects of equal depth keep their order.
void cGame::sortDrawList() {
    if (referencePaths) {
        bubbleSort(drawList);
    } else if (mergeSortDrawList()) {
        index.invalidate();
    }
}

void cGame::markRemoved(cObject* object) {
    object->removed = true;
    if (!referencePaths) index.noteRemoved(object);
}

void cGame::objectsChanged() { index.invalidate(); }

void cGame::removeMarkedObjects() {
    bool erased = false;
    for (std::size_t i = 0; i < objects.size();) {
        if (objects[i]->removed) {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            erased = true;
        } else {
            ++i;
        }
    }
    for (std::size_t i = 0; i < drawList.size();) {
        if (drawList[i]->removed) {
            cObject* gone = drawList[i];
            drawList.erase(drawList.begin() + static_cast<std::ptrdiff_t>(i));
            delete gone;
            erased = true;
        } else {
            ++i;
        }
    }
    if (erased) index.clear();  // it held some of them
}

void cGame::deleteAllObjects() {
    for (cObject* object : objects) delete object;
    objects.clear();
    drawList.clear();
    index.clear();
    player = nullptr;  // the hero went with the rest
}
