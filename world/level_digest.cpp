/*
 * Reduces a level to values that two runs can be compared by: a running hash over the objects in
 * update order and then the hero, and his position in whole pixels.
 */
#include "world/level_digest.h"

#include "app/digest.h"
#include "objects/object.h"
#include "objects/player.h"
#include "world/level.h"

namespace {

std::int32_t pixelsOf(double v) {
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0;
    // casting a double that the integer cannot hold is undefined.
    if (!(v > -2e9 && v < 2e9)) return 0;
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::uint32_t levelStateDigest(const cLevel& level, std::uint32_t digest) {
    Fnv1a32 d{digest};
    d.add(static_cast<std::uint64_t>(level.objects.size()));
    for (const cObject* o : level.objects) {
        d.add(static_cast<std::int32_t>(o->kind));
        // At x = 10.3 this adds 164 (164.8 truncated), so a move of a sixteenth of a pixel can
        // change the digest.
        d.add(pixelsOf(o->x * 16));  // sixteenths of a pixel: a ghost's drift shows
        d.add(pixelsOf(o->y * 16));
        d.add(o->removed);
    }
    if (const cPlayer* hero = level.player) {
        d.add(hero->falling);
        d.add(hero->reading);
        d.add(hero->invulnerable);
        d.add(hero->visible);
        d.add(hero->blinkOn);
        d.add(hero->facingLeft);
        d.add(hero->nextScramble);
        d.add(static_cast<std::int32_t>(hero->keyLeft));
        d.add(static_cast<std::int32_t>(hero->keyUp));
        d.add(static_cast<std::int32_t>(hero->keyRight));
        d.add(static_cast<std::int32_t>(hero->keyDown));
    }
    return d.h;
}

bool heroPixels(const cLevel& level, std::int32_t& x, std::int32_t& y) {
    if (!level.player) return false;
    x = pixelsOf(level.player->x);
    y = pixelsOf(level.player->y);
    return true;
}
