#include "objects/player.h"

#include "app/assets.h"
#include "app/assists.h"
#include "app/bindings.h"
#include "app/platform.h"
#include "world/level.h"
#include "world/rules.h"
#include "world/run.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::int32_t kNever = 3600000;       // one hour ahead stands for never
constexpr std::int32_t kHurtMillis = 1500;     // invulnerable after a hurt
constexpr std::int32_t kBlinkMillis = 125;     // blink half-period while hurt
constexpr std::int32_t kVanishMillis = 750;    // a falling hero vanishes
constexpr std::int32_t kFallMillis = 1500;     // a fall ends, next level
constexpr std::int32_t kScrambleMillis = 3000; // beat of the key shuffle
constexpr int kScrambleSwaps = 25;
constexpr double kWalkAnimSpeed = 0.087;
constexpr double kWalkFrames = 4;
constexpr double kBubbleOffsetX = 12;
constexpr double kBubbleOffsetY = -kBubbleRise;
constexpr std::int32_t kShuffleCueMillis = 600;  // the shuffle sign flashes this long after a shuffle

// The level's edge is a wall: a step that would take the hero's tile (the
// 64 x 45 cell at his position) out of the level's rectangle is blocked,
// whatever the image holds at its border. Only a step outwards is judged.
bool stepLeavesLevel(const cObject& hero, double px, double py) {
    const double width = hero.level->levelWidth, height = hero.level->levelHeight;
    return (px < hero.x && px < 0) || (px > hero.x && px + kTileWidth > width) || (py < hero.y && py < 0) ||
           (py > hero.y && py + kTileHeight > height);
}

}  // namespace

cPlayer::cPlayer(double x, double y, cLevel* level) : cObject(x, y, level, Player, kPlayerRule) {
    depth = kPlayerBuiltDepth;
    const std::int32_t now = level->run().clock.now();
    invulnerableUntil = now + kNever;
    nextBlink = now + kNever;
    vanishAt = now + kNever;
    fallEndAt = now + kNever;
    // Below the surface the hero starts with shuffled keys until he has his brain.
    if (level->run().levelNumber() > kSurfaceLevel && !level->run().holdsBrain()) nextScramble = now;
}

cObject* cPlayer::findCollision(ObjectKind wanted, double px, double py) {
    return level->findCollision(*this, wanted, px, py);
}

void cPlayer::update() {
    animSpeed = 0;
    if (falling) {
        updateFall(level->run().clock.now());
        return;  // nothing else happens while falling; the object may be gone
    }
    if (nextScramble != -1 && level->run().clock.now() >= nextScramble) scrambleKeys();
    if (!reading) move();
    touchGhost(level->run().clock.now());
    touchHeart();
    touchBrain();
    touchHole(level->run().clock.now());
    blink(level->run().clock.now());
    endHurt(level->run().clock.now());
    handleSigns();
    handleDoors(level->run().clock.now());
    animPhase += animSpeed;
    boxX = x;
    boxY = y;
    depth = kPlayerRule.depthAt(y);
}

void cPlayer::updateFall(std::int32_t now) {
    if (visible && now >= vanishAt) {
        visible = false;
        level->run().playSound(fallSound);
    }
    if (level->run().clock.now() >= fallEndAt) level->run().fallFinished();  // deletes this object
}

void cPlayer::scrambleKeys() {
    nextScramble += kScrambleMillis;
    if (level->run().assists.noShuffle) return;  // the arrows keep their places
    sf::Keyboard::Key keys[4] = {sf::Keyboard::Left, sf::Keyboard::Up, sf::Keyboard::Right, sf::Keyboard::Down};
    for (int i = 0; i < kScrambleSwaps; ++i) {
        const int r = static_cast<int>(level->run().randomSource.next() % 4);
        std::swap(keys[0], keys[r]);
    }
    keyLeft = keys[0];
    keyUp = keys[1];
    keyRight = keys[2];
    keyDown = keys[3];
    if (level->run().assists.showShuffle) {
        shuffleCueUntil = level->run().clock.now() + kShuffleCueMillis;
        level->run().playSound(chaseSound);
    }
}

bool cPlayer::keysShuffled() const {
    return !level->run().assists.noShuffle && nextScramble != -1 && !level->run().holdsBrain();
}

bool cPlayer::blockedAt(double px, double py) {
    return stepLeavesLevel(*this, px, py) || findCollision(Brick, px, py) || findCollision(Sign, px, py) ||
           findCollision(Door, px, py);
}

// keyLeft and the others name directions by their arrows; the keys the
// player bound to each direction move the hero.
void cPlayer::move() {
    const double step = stepAtSpeed(kHeroStep, level->run().assists);
    if (level->run().directionHeld(keyLeft)) {
        facingLeft = true;
        if (!blockedAt(x - step, y)) x -= step;
        else slideAround(-step, 0);
        animSpeed = stepAtSpeed(kWalkAnimSpeed, level->run().assists);
    }
    if (level->run().directionHeld(keyRight)) {
        facingLeft = false;
        if (!blockedAt(x + step, y)) x += step;
        else slideAround(step, 0);
        animSpeed = stepAtSpeed(kWalkAnimSpeed, level->run().assists);
    }
    if (level->run().directionHeld(keyUp)) {
        if (!blockedAt(x, y - step)) y -= step;
        else slideAround(0, -step);
        animSpeed = stepAtSpeed(kWalkAnimSpeed, level->run().assists);
    }
    if (level->run().directionHeld(keyDown)) {
        if (!blockedAt(x, y + step)) y += step;
        else slideAround(0, step);
        animSpeed = stepAtSpeed(kWalkAnimSpeed, level->run().assists);
    }
}

// The step (dx, dy) is blocked. With the slide assist, if moving aside by
// at most the slide reach would let the same step through, and the way aside
// is clear, he takes one step aside towards that opening (a whole step, so
// that he keeps to his walking pace; the opening is wider than a step). The
// nearer opening wins; two equally near (a wall met square on) do not move him.
void cPlayer::slideAround(double dx, double dy) {
    if (!level->run().assists.slideCorners) return;
    const double step = std::abs(dx + dy);
    const double reach = dx != 0 ? kSlideReachY : kSlideReachX;
    const double ax = dy != 0 ? 1 : 0, ay = dx != 0 ? 1 : 0;  // the axis aside
    auto openingAt = [&](double sign) -> double {
        for (double off = 1; off <= reach; ++off) {
            const double ox = x + sign * ax * off, oy = y + sign * ay * off;
            if (blockedAt(ox, oy)) return 0;  // the way aside is walled
            if (!blockedAt(ox + dx, oy + dy)) return off;
        }
        return 0;
    };
    const double before = openingAt(-1), after = openingAt(1);
    double sign = 0;
    if (before > 0 && (after == 0 || before < after)) sign = -1;
    else if (after > 0 && (before == 0 || after < before)) sign = 1;
    if (sign == 0 || blockedAt(x + sign * ax * step, y + sign * ay * step)) return;
    x += sign * ax * step;
    y += sign * ay * step;
}

void cPlayer::touchGhost(std::int32_t now) {
    if (invulnerable) return;
    cObject* ghost = findCollision(ZombieGhost, x, y);
    if (!ghost) return;
    level->run().playSound(hurtSound);
    if (!level->run().assists.invincible) level->run().hurt();
    level->markRemoved(ghost);  // each ghost hurts once and is gone
    invulnerable = true;
    invulnerableUntil = now + kHurtMillis;
    nextBlink = now + kBlinkMillis;
}

void cPlayer::touchHeart() {
    cObject* heart = findCollision(Heart, x, y);
    if (!heart) return;
    level->run().playSound(getHeartSound);
    level->run().heartTaken(heart->x, heart->y);  // stays taken if the level is rebuilt
    level->markRemoved(heart);
}

void cPlayer::touchBrain() {
    cObject* brain = findCollision(Brain, x, y);
    if (!brain) return;
    level->run().playSound(getBrainSound);
    nextScramble = -1;
    level->run().brainTaken();
    level->markRemoved(brain);
    keyLeft = sf::Keyboard::Left;
    keyUp = sf::Keyboard::Up;
    keyRight = sf::Keyboard::Right;
    keyDown = sf::Keyboard::Down;
}

bool cPlayer::overPit() {
    if (!level->run().assists.widePits) return findCollision(Hole, x, y) != nullptr;
    // The middle of his feet over a pit's hole: asked as a collision of a box
    // made for it (see kHeroOverPitRule), his own box put back after.
    const double left = boxLeft, top = boxTop, right = boxRight, bottom = boxBottom;
    boxLeft = kHeroOverPitRule.boxLeft;
    boxTop = kHeroOverPitRule.boxTop;
    boxRight = kHeroOverPitRule.boxRight;
    boxBottom = kHeroOverPitRule.boxBottom;
    const bool over = findCollision(Hole, x, y) != nullptr;
    boxLeft = left;
    boxTop = top;
    boxRight = right;
    boxBottom = bottom;
    return over;
}

void cPlayer::touchHole(std::int32_t now) {
    if (!overPit()) return;
    falling = true;
    vanishAt = now + kVanishMillis;
    fallEndAt = now + kFallMillis;
}

void cPlayer::blink(std::int32_t now) {
    if (now < nextBlink) return;
    blinkOn = !blinkOn;
    nextBlink += kBlinkMillis;
}

void cPlayer::endHurt(std::int32_t now) {
    if (now < invulnerableUntil) return;
    nextBlink = now + kNever;
    // Judged only when the hurt wears off. Health can be below zero here (a
    // hurt carried into the next level by a fall, then another hit): that
    // hero is out of hearts too, so he dies as well.
    if (level->run().heartsLeft() <= 0) level->run().died();
    blinkOn = true;
    invulnerable = false;
}

bool cPlayer::spacePressed() const { return level->run().spacePressed(); }

void cPlayer::handleSigns() {
    currentSign = static_cast<cSign*>(level->firstWithin(*this, Sign, kSignReach));
    nearSign = currentSign != nullptr;
    if (!nearSign || !spacePressed()) return;
    if (!currentSign->alreadyRead) {
        currentSign->alreadyRead = true;
        level->run().signRead(currentSign->x, currentSign->y);
    }
    reading = !reading;
}

void cPlayer::handleDoors(std::int32_t now) {
    currentDoor = static_cast<cDoor*>(level->firstWithin(*this, Door, kDoorReach));
    nearDoor = currentDoor != nullptr;
    if (!nearDoor || !spacePressed()) return;
    level->markRemoved(currentDoor);
    currentDoor = nullptr;
    level->run().playSound(destroySound);
    level->run().doorBroken();
    // Breaking in on the surface without the brain scrambles the keys at once.
    if (level->run().levelNumber() == kSurfaceLevel && !level->run().holdsBrain()) nextScramble = now;
}

void cPlayer::draw() {
    if (visible) {
        if (blinkOn) {
            while (animPhase >= kWalkFrames) animPhase -= kWalkFrames;
            static const int kSheetOfFrame[4] = {0, 1, 0, 2};
            sf::Sprite* const withBrain[3] = {playerHasBrain0Sprite, playerHasBrain1Sprite, playerHasBrain2Sprite};
            sf::Sprite* const without[3] = {player0Sprite, player1Sprite, player2Sprite};
            const int sheet = kSheetOfFrame[static_cast<int>(animPhase)];
            drawSprite(level->run().holdsBrain() ? withBrain[sheet] : without[sheet], wholePixels(x), wholePixels(y), facingLeft);
        }
        if (!falling) drawSprite(shadowSprite, wholePixels(x), wholePixels(y), facingLeft);
    }
    sf::Sprite* bubble = nullptr;
    if (!level->run().holdsBrain() && nextScramble != -1) {
        bubble = brainBubbleSprite;
    } else if (falling) {
        bubble = exclaimSprite;
    } else if (nearSign || nearDoor) {
        bubble = questionSprite;
    }
    if (bubble) drawSprite(bubble, wholePixels(x) + kBubbleOffsetX, wholePixels(y) + kBubbleOffsetY);
}
