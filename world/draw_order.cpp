// Keeping the draw list in depth order without walking it every frame.
//
// Objects whose depth never changed since the index was built stand in the
// draw list in the order of (depth, drawSeq). Only an acting object's depth
// changes (the hero's), so after the first full sort the list is kept in
// order by moving just that object to where the plain bubble sort would put
// it. Such an object is "displaced": its place among equal depths depends on
// where it came from, so the index keeps its place in the list and the
// drawSeq of the equal-depth object right after it (its beforeSeq), which is
// what visible drawing orders it by.
#include "world/object_index.h"

#include "world/level.h"
#include "objects/object.h"

#include <algorithm>
#include <utility>

namespace {

// The end of the run of non-decreasing depths that starts at `from`.
template <class Keys>
std::size_t runEnd(const Keys& keys, std::size_t from) {
    std::size_t end = from + 1;
    while (end < keys.size() && !(keys[end].depth < keys[end - 1].depth)) ++end;
    return end;
}

// One pass: merges each pair of neighbouring runs of `in` into `out`, taking
// from the earlier run on equal depths. Returns how many runs are left.
template <class Keys>
std::size_t mergeRuns(const Keys& in, Keys& out) {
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
void cObjectIndex::sortByDepth(std::vector<cObject*>& list) {
    if (!outOfOrder(list)) return;
    sortKeys.resize(list.size());
    sortScratch.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) sortKeys[i] = Keyed{list[i]->depth, list[i]};
    while (mergeRuns(sortKeys, sortScratch) > 1) sortKeys.swap(sortScratch);
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = sortScratch[i].object;
}

// Numbers equal depths in the order the draw list holds them now; just after
// a level is built that is the update order. The next sort checks it all.
void cObjectIndex::startDrawOrderOver(const cLevel& level) {
    const std::vector<cObject*>& drawList = level.drawList;
    if (drawList != level.objects) {
        std::vector<std::pair<const cObject*, std::uint32_t>> places(drawList.size());
        for (std::size_t p = 0; p < drawList.size(); ++p) places[p] = {drawList[p], static_cast<std::uint32_t>(p)};
        std::sort(places.begin(), places.end());
        auto placeOf = [&places](const cObject* o) {
            auto it = std::lower_bound(places.begin(), places.end(), std::make_pair(o, std::uint32_t(0)));
            return it != places.end() && it->first == o ? it->second : std::uint32_t(0);
        };
        for (Entry& e : statics) e.drawSeq = placeOf(e.object);
        for (Actor& a : actors) a.drawSeq = placeOf(a.object);
    }
    moved.clear();
    displacedActors.clear();
    moved.reserve(actors.size());  // so that steady play allocates nothing
    displacedActors.reserve(actors.size());
    needsFullSort = true;
}

void cObjectIndex::noteDepthChange(std::size_t i) {
    if (!needsFullSort && actors[i].object->depth != actors[i].order.depth) moved.push_back(i);
}

void cObjectIndex::fullSort(cLevel& level) {
    sortByDepth(level.drawList);
    for (Actor& a : actors) {
        if (!a.object) continue;
        a.order = DrawPlace{a.object->depth, false, a.order.drawIndex, kNothingAfter};
    }
    displacedActors.clear();
    needsFullSort = false;
}

void cObjectIndex::sortMoved(cLevel& level) {
    if (needsFullSort) {
        fullSort(level);
    } else if (moved.size() == 1) {
        reposition(level, moved[0]);
    } else if (moved.size() > 1) {
        // Several heroes changed depth at once: renumber from the list and sort it all.
        rebuild(level);
        fullSort(level);
    }
    moved.clear();
}

// Where a not yet displaced actor stands: among the objects of its old depth.
std::size_t cObjectIndex::locate(const cLevel& level, const Actor& actor) const {
    const std::vector<cObject*>& list = level.drawList;
    const double oldDepth = actor.order.depth;
    auto depthOf = [&actor, oldDepth](const cObject* o) { return o == actor.object ? oldDepth : o->depth; };
    auto first = std::lower_bound(list.begin(), list.end(), oldDepth,
                                  [&](const cObject* o, double d) { return depthOf(o) < d; });
    for (auto it = first; it != list.end() && depthOf(*it) == oldDepth; ++it) {
        if (*it == actor.object) return static_cast<std::size_t>(it - list.begin());
    }
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), actor.object) - list.begin());
}

// Moves one actor whose depth changed to where a stable sort puts it: after
// every lower depth, before every higher one, and among equal depths on the
// same side of each as before.
void cObjectIndex::reposition(cLevel& level, std::size_t i) {
    std::vector<cObject*>& list = level.drawList;
    DrawPlace& place = actors[i].order;
    const std::size_t from = place.displaced ? place.drawIndex : locate(level, actors[i]);
    const double d = actors[i].object->depth;
    const auto at = [&list](std::size_t index) { return list.begin() + static_cast<std::ptrdiff_t>(index); };
    std::size_t to = from;
    if (from > 0 && d < list[from - 1]->depth) {
        auto it = std::upper_bound(list.begin(), at(from), d, [](double v, const cObject* o) { return v < o->depth; });
        to = static_cast<std::size_t>(it - list.begin());
        std::rotate(it, at(from), at(from + 1));
        for (std::size_t k : displacedActors) {
            std::size_t& other = actors[k].order.drawIndex;
            if (k != i && other >= to && other < from) ++other;
        }
    } else if (from + 1 < list.size() && list[from + 1]->depth < d) {
        auto it = std::lower_bound(at(from + 1), list.end(), d, [](const cObject* o, double v) { return o->depth < v; });
        to = static_cast<std::size_t>(it - list.begin()) - 1;
        std::rotate(at(from), at(from + 1), it);
        for (std::size_t k : displacedActors) {
            std::size_t& other = actors[k].order.drawIndex;
            if (k != i && other > from && other <= to) --other;
        }
    }
    place.depth = d;
    place.drawIndex = to;
    if (!place.displaced) {
        place.displaced = true;
        displacedActors.push_back(i);
    }
    notePlacesAmongEqualDepths(level);
}

bool cObjectIndex::isDisplaced(const cObject* object) const {
    for (std::size_t k : displacedActors) {
        if (actors[k].object == object) return true;
    }
    return false;
}

std::uint64_t cObjectIndex::drawSeqOf(const cObject* object) const {
    const Holding holding = holdingOf(object);
    if (holding.entry != kNone) return statics[holding.entry].drawSeq;
    if (holding.actor != kNone) return actors[holding.actor].drawSeq;
    return kNothingAfter;
}

// For each displaced actor, the equal-depth object it stands right before in
// the draw list (other displaced actors passed over), if any: what keeps it on
// the side of equal depths it came from.
void cObjectIndex::notePlacesAmongEqualDepths(const cLevel& level) {
    const std::vector<cObject*>& list = level.drawList;
    for (std::size_t k : displacedActors) {
        DrawPlace& place = actors[k].order;
        place.beforeSeq = kNothingAfter;
        for (std::size_t j = place.drawIndex + 1; j < list.size(); ++j) {
            if (isDisplaced(list[j])) continue;
            if (list[j]->depth == place.depth) place.beforeSeq = drawSeqOf(list[j]);
            break;
        }
    }
}
