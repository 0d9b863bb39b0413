/*
 * Turns the ghost towards the hero and, while the run holds the brain, walks it at him. update()
 * sets the facing and the box; draw() paints, then calls chase(), which moves. A step therefore
 * reaches boxX and boxY only at the next update().
 */
#include "objects/zombie_ghost.h"

#include "app/assets.h"
#include "app/assists.h"
#include "objects/player.h"
#include "world/level.h"
#include "world/rules.h"
#include "world/run.h"

#include <cmath>

namespace {

constexpr double kMarkOffsetX = 12;
constexpr double kMarkOffsetY = -48;

}  // namespace

cZombieGhost::cZombieGhost(double x, double y, cLevel* level)
    : cObject(x, y, level, ZombieGhost, kGhostRule) {}

void cZombieGhost::update() {
    const cPlayer* hero = level->player;
    if (hero) {
        // Level with the hero neither branch runs, so the last facing stays.
        if (hero->x + kCellCentre < x + kCellCentre) facingLeft = true;
        else if (hero->x + kCellCentre > x + kCellCentre) facingLeft = false;
    }
    boxX = x;
    boxY = y;
}

void cZombieGhost::draw() {
    drawSprite(zombieGhostSprite, wholePixels(x), wholePixels(y) - kGhostHover, facingLeft);
    drawSprite(shadowSprite, wholePixels(x), wholePixels(y), facingLeft);
    if (!level->run().holdsBrain()) {
        wasChasing = chasing;
        return;
    }
    chase();
}

void cZombieGhost::chase() {
    const cPlayer* hero = level->player;
    if (!hero) return;
    const double dx = hero->x - x;
    const double dy = hero->y - y;
    if (std::sqrt(dx * dx + dy * dy) >= kChaseRange) {
        chasing = false;
        wasChasing = false;
        return;
    }
    chasing = true;
    // Sounds once per chase: wasChasing turns true below, and leaving the range clears it.
    if (!wasChasing) level->run().playSound(chaseSound);
    drawSprite(exclaimSprite, wholePixels(x) + kMarkOffsetX, wholePixels(y) + kMarkOffsetY);
    // Across first, then up or down aimed again from the new x.
    const double step = stepAtSpeed(kChaseStep, level->run().assists);
    // With a step of 1 and the hero 30 right and 40 down, x gains 0.6, then y about 0.806, aimed
    // from 29.4.
    x += step * std::cos(std::atan2(hero->y - y, hero->x - x));
    y += step * std::sin(std::atan2(hero->y - y, hero->x - x));
    wasChasing = chasing;
}
