#include "tests/playthrough/bot.h"

#include "app/assists.h"
#include "app/platform.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"
#include "tests/support/test_support.h"
#include "world/rules.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace playthrough {

namespace {

constexpr double kPickupScan = 80;  // around a pick-up's box, every spot where the hero's box can touch it

constexpr int kReadingFrames = 20;      // he stops to read each sign this long
constexpr double kGhostWatch = 300;     // ghosts farther than this cannot reach him before he sees them coming
constexpr int kGhostWindow = 50;        // steps: routes round the ghosts are planned this far around him
constexpr int kGhostMapFrames = 2;      // frames a route round moving ghosts is kept
constexpr double kGhostKeepOff = 12;    // never end a step closer than this to a ghost's touch
constexpr double kGhostBerth = 48;      // routes pay extra for passing closer than this
constexpr std::int32_t kHurtSlack = 400;  // stop trusting a hurt's protection this long before it ends
constexpr std::int32_t kDodgeMillis = 8000; // then walk on through the ghosts
constexpr unsigned kMostDeathsPerLevel = 3;
constexpr int kHeartsInHand = 1;  // dying on purpose: spare hearts kept for ghosts in the way on the next level

bool alive(const cGame& game, const cObject* object) {
    for (const cObject* o : game.level.objects) {
        if (o == object) return !o->removed;
    }
    return false;
}

const char* kindName(std::int32_t kind) {
    switch (kind) {
        case Heart: return "heart";
        case Sign: return "sign";
        case Door: return "door";
        case Brain: return "brain";
        case Hole: return "pit";
        case ZombieGhost: return "ghost";
        default: return "object";
    }
}

// How far outside the touch of `ghost` the hero's box would be with its origin at (x, y).
double gapToGhost(const cObject& hero, double x, double y, const cObject& ghost) {
    const double dx = x - ghost.x, dy = y - ghost.y;
    const double loX = ghost.boxLeft - hero.boxRight, hiX = ghost.boxRight - hero.boxLeft;
    const double loY = ghost.boxTop - hero.boxBottom, hiY = ghost.boxBottom - hero.boxTop;
    const double gapX = std::max({0.0, loX - dx, dx - hiX});
    const double gapY = std::max({0.0, loY - dy, dy - hiY});
    return std::max(gapX, gapY);
}

}  // namespace

void Bot::tap(sf::Keyboard::Key key) {
    // A press is a frame with the key down after a frame with it up.
    if (!spaceHeld_) testing_support::heldKeys.insert(key);
}

void Bot::chooseKeys(const cGame& game, std::int32_t now) {
    testing_support::heldKeys.clear();
    switch (game.state) {
        case Title:
        case Story1:
        case Story2:
        case Controls:
        case PackIntro:
        case Dead:
            tap(sf::Keyboard::Space);
            break;
        case Ending:
            if (tally.playEnd < 0) tally.playEnd = now;
            tap(sf::Keyboard::Space);
            break;
        case Won:
            break;  // the results are the test's to read
        case Playing:
            play(game, now);
            break;
    }
    spaceHeld_ = testing_support::heldKeys.count(sf::Keyboard::Space) > 0;
}

void Bot::observe(const cGame& game, std::int32_t now) {
    const GameState state = game.state;
    if (state != lastState_) noteProgress(now);
    if (lastState_ == Controls && state != Controls) tally.playStart = now;
    if (lastState_ == Playing && state == Dead) {
        if (++tally.deaths == 1) {
            tally.deathLevel = game.currentLevel;
            tally.heartsBeforeDeath = levelHearts_;
            tally.signsBeforeDeath = levelSigns_;
        }
        if (std::count(deathLevels_.begin(), deathLevels_.end(), game.currentLevel) + 1 > kMostDeathsPerLevel)
            stuckReason = "died " + std::to_string(kMostDeathsPerLevel + 1) + " times on this level";
        deathLevels_.push_back(game.currentLevel);
    }
    if (state == Playing && game.level.levelChanged) {
        enterBuild(game);
        noteProgress(now);
    } else if ((state == Playing || state == Dead) && game.level.player) {
        const Counts seen = countObjects(game);
        if (seen.hearts < counts_.hearts) {
            tally.hearts += unsigned(counts_.hearts - seen.hearts);
            levelHearts_ += unsigned(counts_.hearts - seen.hearts);
        }
        if (seen.doors < counts_.doors) {
            tally.doors += unsigned(counts_.doors - seen.doors);
            wallsChanged_ = true;
        }
        if (seen.signsRead > counts_.signsRead) {
            tally.signs += unsigned(seen.signsRead - counts_.signsRead);
            levelSigns_ += unsigned(seen.signsRead - counts_.signsRead);
        }
        if (seen.brains < counts_.brains) tally.tookBrain = true;
        if (seen.ghosts < counts_.ghosts) tally.hurts += unsigned(counts_.ghosts - seen.ghosts);
        if (!sameCounts(seen, counts_)) noteProgress(now);
        counts_ = seen;
        for (const cObject* o : game.level.objects) {
            if (o->kind == ZombieGhost && static_cast<const cZombieGhost*>(o)->chasing) {
                ++tally.chaseFrames;
                break;
            }
        }
    }
    if (state == Playing && stuckReason.empty() && now - lastProgress_ > kStuckMillis) {
        std::ostringstream text;
        text << "no progress for " << kStuckMillis / 1000 << " s" << describeTarget();
        if (game.level.player) {
            text << "; hero at (" << game.level.player->x << ", " << game.level.player->y << "), health " << game.health;
        }
        stuckReason = text.str();
    }
    lastState_ = state;
}

bool Bot::sameCounts(const Counts& a, const Counts& b) {
    return a.hearts == b.hearts && a.doors == b.doors && a.signs == b.signs && a.signsRead == b.signsRead &&
           a.brains == b.brains && a.ghosts == b.ghosts;
}

Bot::Counts Bot::countObjects(const cGame& game) const {
    Counts c;
    for (const cObject* o : game.level.objects) {
        if (o->removed) continue;
        switch (o->kind) {
            case Heart: ++c.hearts; break;
            case Door: ++c.doors; break;
            case Brain: ++c.brains; break;
            case ZombieGhost: ++c.ghosts; break;
            case Sign:
                ++c.signs;
                if (static_cast<const cSign*>(o)->alreadyRead) ++c.signsRead;
                break;
            default: break;
        }
    }
    return c;
}

void Bot::enterBuild(const cGame& game) {
    const cPlayer& hero = *game.level.player;
    lattice_.build(game, hero.x, hero.y);
    banned_.assign(static_cast<std::size_t>(lattice_.size()), 0);
    for (const cObject* o : game.level.objects) {
        const bool keepAway = o->kind == Hole || (o->kind == Brain && !plan_.takeBrain);
        if (!keepAway) continue;
        for (int cell : goalsFor(game, *o)) banned_[static_cast<std::size_t>(cell)] = 1;
    }
    counts_ = countObjects(game);
    target_ = Target{};
    ghostCostsCentre_ = kUnknown;
    wallsChanged_ = false;
    readingFrames_ = 0;
    missedNoted_ = false;
    nothingToDo_ = false;
    if (std::find(levelsSeen_.begin(), levelsSeen_.end(), game.currentLevel) == levelsSeen_.end()) {
        levelsSeen_.push_back(game.currentLevel);
        ++tally.levelsEntered;
        tally.heartsInLevels += unsigned(counts_.hearts);
        tally.signsInLevels += unsigned(counts_.signs);
        heartsAtEntry_ = counts_.hearts;
        levelHearts_ = levelSigns_ = 0;
    } else if (tally.deaths == 1 && game.currentLevel == tally.deathLevel) {
        // Rebuilt after the first death: what it kept of the hero's doings there.
        tally.heartsRemembered = unsigned(heartsAtEntry_ - counts_.hearts);
        tally.signsRemembered = unsigned(counts_.signsRead);
    }
}

std::vector<int> Bot::goalsFor(const cGame& game, const cObject& object) const {
    const cPlayer& hero = *game.level.player;
    std::vector<int> goals;
    auto keep = [&](int cell) { goals.push_back(cell); };
    if (object.kind == Sign || object.kind == Door) {
        const double reach = object.kind == Sign ? kSignReach : kDoorReach;
        auto within = [&](double x, double y) { return std::hypot(x - object.x, y - object.y) < reach; };
        lattice_.forCellsNear(object.x, object.y, reach, within, keep);
    } else if (object.kind == Hole && game.assists.widePits) {
        // Wide pits take him when the middle of his feet is over the hole.
        auto over = [&](double x, double y) {
            const double fx = x + kHeroFeetX, fy = y + kHeroFeet;
            return fx >= object.x + kPitHoleLeft && fx < object.x + kPitHoleRight && fy >= object.y + kPitHoleTop &&
                   fy < object.y + kPitHoleBottom;
        };
        lattice_.forCellsNear(object.x + kCellCentre, object.y + kCellCentre, kObjectCell, over, keep);
    } else {
        const double cx = object.boxX + (object.boxLeft + object.boxRight) / 2;
        const double cy = object.boxY + (object.boxTop + object.boxBottom) / 2;
        lattice_.forCellsNear(cx, cy, kPickupScan, [&](double x, double y) { return boxesOverlap(hero, x, y, object); },
                              keep);
    }
    goals.erase(std::remove_if(goals.begin(), goals.end(), [&](int cell) { return lattice_.wall[std::size_t(cell)]; }),
                goals.end());
    return goals;
}

void Bot::chooseTarget(const cGame& game, int heroCell) {
    target_ = Target{};
    ghostCostsCentre_ = kUnknown;
    // Errands he can reach without touching a ghost come first.
    std::vector<char> clearOfGhosts = banned_;
    for (const cObject* o : game.level.objects) {
        if (o->kind != ZombieGhost || o->removed) continue;
        lattice_.forCellsNear(
            o->x, o->y, kGhostBerth + kObjectCell,
            [&](double x, double y) { return gapToGhost(*game.level.player, x, y, *o) < kGhostKeepOff; },
            [&](int cell) { clearOfGhosts[std::size_t(cell)] = 1; });
    }
    const std::vector<int> anyWay = framesFrom(lattice_, heroCell, banned_);
    const std::vector<int> clearWay = framesFrom(lattice_, heroCell, clearOfGhosts);
    auto reach = [&](const cObject& o, const std::vector<int>& frames) {
        int best = kUnknown;
        for (int cell : goalsFor(game, o)) {
            const int f = frames[std::size_t(cell)];
            if (f != kUnknown && (best == kUnknown || f < best)) best = f;
        }
        return best;
    };
    // The nearest object that `wanted` accepts, by frames of walking.
    auto nearest = [&](auto wanted, bool& anyLeft, const std::vector<int>& frames = {}) {
        const cObject* pick = nullptr;
        int pickFrames = kUnknown;
        anyLeft = false;
        for (const cObject* o : game.level.objects) {
            if (o->removed || !wanted(*o)) continue;
            anyLeft = true;
            const int f = reach(*o, frames.empty() ? anyWay : frames);
            if (f != kUnknown && (pickFrames == kUnknown || f < pickFrames)) {
                pick = o;
                pickFrames = f;
            }
        }
        return pick;
    };
    auto errand = [&](const cObject& o) {
        return o.kind == Heart || (o.kind == Sign && !static_cast<const cSign&>(o).alreadyRead) ||
               (o.kind == Brain && plan_.takeBrain);
    };
    bool errandsLeft = false, ghostsLeft = false, doorsLeft = false, pitsLeft = false;
    auto door = [&] { return nearest([](const cObject& o) { return o.kind == Door; }, doorsLeft); };
    const cObject* pick = nearest(errand, errandsLeft, clearWay);
    if (!pick) pick = nearest(errand, errandsLeft);
    // Errands out of reach: break a way through, or give them up.
    if (!pick && errandsLeft) {
        pick = door();
        if (!pick && !missedNoted_) {
            missedNoted_ = true;
            for (const cObject* o : game.level.objects) {
                if (!o->removed && errand(*o)) {
                    tally.missed.push_back("level " + std::to_string(game.currentLevel) + ": " + kindName(o->kind) +
                                           " at (" + std::to_string(int(o->x)) + ", " + std::to_string(int(o->y)) +
                                           ")");
                }
            }
        }
    }
    // Dying on purpose where he has done everything, to see the level
    // remember it. Where the ghosts cannot finish him he keeps a heart in hand
    // for the next level, so that he gets something done there before he dies.
    const bool canDieHere = counts_.ghosts >= game.health;
    if (!pick && !errandsLeft && plan_.dieOnce && tally.deaths == 0 && levelHearts_ + levelSigns_ > 0 &&
        (canDieHere || game.health > kHeartsInHand + 1))
        pick = nearest([](const cObject& o) { return o.kind == ZombieGhost; }, ghostsLeft);
    // Then out through the pit, breaking a way to it if need be.
    if (!pick) pick = nearest([](const cObject& o) { return o.kind == Hole; }, pitsLeft);
    if (!pick) pick = door();
    if (!pick) return;
    target_.object = pick;
    target_.kind = pick->kind;
    target_.needsSpace = pick->kind == Sign || pick->kind == Door;
    target_.goals = goalsFor(game, *pick);
    target_.isGoal.assign(std::size_t(lattice_.size()), 0);
    for (int cell : target_.goals) target_.isGoal[std::size_t(cell)] = 1;
    target_.frames = framesToGoals(lattice_, target_.goals, banned_);
}

std::string Bot::describeTarget() const {
    if (!target_.object) return ": nothing left to go for and no way to a pit";
    std::ostringstream text;
    text << " toward the " << kindName(target_.kind) << " at (" << targetX_ << ", " << targetY_ << ")";
    return text.str();
}

void Bot::play(const cGame& game, std::int32_t now) {
    const cPlayer& hero = *game.level.player;
    if (hero.falling) return;
    if (wallsChanged_) {
        lattice_.markWalls(game);
        wallsChanged_ = false;
        target_ = Target{};
        nothingToDo_ = false;
    }
    if (hero.reading) {
        // Read it, then close it.
        if (readingFrames_ > 0) {
            --readingFrames_;
        } else {
            tap(sf::Keyboard::Space);
        }
        return;
    }
    const int cell = lattice_.cellAt(hero.x, hero.y);
    if (cell == kUnknown) {
        stuckReason = "the hero left the 4-pixel grid of his start";
        return;
    }
    const bool done = !target_.object || !alive(game, target_.object) ||
                      (target_.kind == Sign && static_cast<const cSign*>(target_.object)->alreadyRead);
    // With nothing to go for, look again only when the level has changed.
    if (done && !(nothingToDo_ && sameCounts(counts_, nothingCounts_))) chooseTarget(game, cell);
    nothingToDo_ = !target_.object;
    nothingCounts_ = counts_;
    if (!target_.object) return;  // nowhere to go: the stuck watch speaks up
    targetX_ = int(target_.object->x);
    targetY_ = int(target_.object->y);

    const int frames = target_.frames[std::size_t(cell)];
    if (frames != kUnknown && (target_.best == kUnknown || frames < target_.best)) {
        target_.best = frames;
        noteProgress(now);
    }
    if (target_.needsSpace && target_.isGoal[std::size_t(cell)]) {
        if (target_.kind == Sign) readingFrames_ = kReadingFrames;
        tap(sf::Keyboard::Space);
        return;
    }
    const Step step = chooseStep(game, cell, now);
    // A shuffle due in this frame comes before the move: wait for the new keys.
    if (hero.nextScramble != -1 && game.clock.now() >= hero.nextScramble) return;
    hold(game, step);
}

bool Bot::ghostsMatter(const cGame& game, std::int32_t now) const {
    const cPlayer& hero = *game.level.player;
    if (target_.kind == ZombieGhost) return false;
    // (The hurt is timed by the game clock, which an assist may slow.)
    if (hero.invulnerable && hero.invulnerableUntil - game.clock.now() > kHurtSlack) return false;
    // Dodging that gets nowhere gives way to a hurt while he can spare a heart.
    if (now - lastProgress_ > kDodgeMillis && game.health > 1) return false;
    for (const cObject* o : game.level.objects) {
        if (o->kind != ZombieGhost || o->removed) continue;
        if (std::hypot(o->x - hero.x, o->y - hero.y) < kGhostWatch) return true;
    }
    return false;
}

bool Bot::inGhostReach(const cGame& game, int cell, double margin) const {
    const double x = lattice_.px(lattice_.cellI(cell)), y = lattice_.py(lattice_.cellJ(cell));
    for (const cObject* o : game.level.objects) {
        if (o->kind == ZombieGhost && !o->removed && gapToGhost(*game.level.player, x, y, *o) < margin) return true;
    }
    return false;
}

void Bot::refreshGhostCosts(const cGame& game, int heroCell) {
    std::vector<double> spots;
    for (const cObject* o : game.level.objects) {
        if (o->kind == ZombieGhost && !o->removed) {
            spots.push_back(o->x);
            spots.push_back(o->y);
        }
    }
    // Without the brain no ghost ever moves: one map over the whole level
    // then, kept until the target or the ghosts change. (A map of a window
    // round him, its edge costed as if no ghost stood beyond it, can send him
    // back and forth at the mouth of a corridor lined with ghosts.)
    const bool stillGhosts = !game.hasBrain;
    const int window = stillGhosts ? std::max(lattice_.columns, lattice_.rows) : kGhostWindow;
    // Near him, the map holds while he stays well inside it, for good while
    // the ghosts stand still and for a frame or two while they move: each
    // step is checked against where they are now anyway.
    ++ghostCostsAge_;
    if (ghostCostsCentre_ != kUnknown && (spots == ghostSpots_ || ghostCostsAge_ < kGhostMapFrames)) {
        const int di = std::abs(lattice_.cellI(heroCell) - lattice_.cellI(ghostCostsCentre_));
        const int dj = std::abs(lattice_.cellJ(heroCell) - lattice_.cellJ(ghostCostsCentre_));
        if ((stillGhosts && spots == ghostSpots_) || std::max(di, dj) <= kGhostWindow / 2) return;
    }
    ghostSpots_ = spots;
    ghostCostsAge_ = 0;

    std::vector<char> banned = banned_;
    std::vector<unsigned char> extra(std::size_t(lattice_.size()), 0);
    const cPlayer& hero = *game.level.player;
    for (const cObject* o : game.level.objects) {
        if (o->kind != ZombieGhost || o->removed) continue;
        lattice_.forCellsNear(
            o->x, o->y, kGhostBerth + kObjectCell, [](double, double) { return true; },
            [&](int cell) {
                const double x = lattice_.px(lattice_.cellI(cell)), y = lattice_.py(lattice_.cellJ(cell));
                const double gap = gapToGhost(hero, x, y, *o);
                if (gap < kGhostKeepOff && !target_.isGoal[std::size_t(cell)]) banned[std::size_t(cell)] = 1;
                if (gap < kGhostBerth) {
                    const int add = extra[std::size_t(cell)] + int((kGhostBerth - gap) / 2);
                    extra[std::size_t(cell)] = static_cast<unsigned char>(std::min(add, 255));
                }
            });
    }
    ghostCosts_ = costsNear(lattice_, target_.frames, target_.isGoal, banned, extra, heroCell, window);
    ghostCostsCentre_ = heroCell;
}

Step Bot::chooseStep(const cGame& game, int heroCell, std::int32_t now) {
    const bool ghosts = ghostsMatter(game, now);
    if (ghosts) refreshGhostCosts(game, heroCell);
    const int i = lattice_.cellI(heroCell), j = lattice_.cellJ(heroCell);
    struct Option {
        Step step;
        int cell;
        bool safe;
    };
    std::vector<Option> options;
    for (const Step& step : kSteps) {
        if ((step.di != 0 || step.dj != 0) && !lattice_.canStep(i, j, step)) continue;
        const int next = lattice_.index(i + step.di, j + step.dj);
        if (next != heroCell && banned_[std::size_t(next)] && !target_.isGoal[std::size_t(next)]) continue;
        options.push_back({step, next, !ghosts || !inGhostReach(game, next, kGhostKeepOff)});
    }
    // The option with the least `score` among those `allowed`, if any.
    auto best = [&](auto allowed, auto score) -> const Option* {
        const Option* pick = nullptr;
        for (const Option& o : options) {
            if (!allowed(o) || score(o) == kUnknown) continue;
            if (!pick || score(o) < score(*pick)) pick = &o;
        }
        return pick;
    };
    auto frames = [&](const Option& o) { return target_.frames[std::size_t(o.cell)]; };
    if (ghosts) {
        auto safe = [](const Option& o) { return o.safe; };
        // A way round the ghosts.
        auto roundGhosts = [&](const Option& o) { return ghostCosts_[std::size_t(o.cell)]; };
        if (const Option* o = best(safe, roundGhosts)) return o->step;
        // None: chasing ghosts come out of the way if he keeps just clear of them.
        if (game.hasBrain) {
            if (const Option* o = best(safe, frames)) return o->step;
        }
    }
    // Straight on, through a ghost if one stands in the only way.
    if (const Option* o = best([](const Option&) { return true; }, frames)) return o->step;
    return Step{0, 0};
}

void Bot::hold(const cGame& game, Step step) {
    // The keys as the hero reads them now, shuffled or not.
    const cPlayer& hero = *game.level.player;
    bool shuffled = false;
    auto press = [&](sf::Keyboard::Key key, sf::Keyboard::Key plain) {
        testing_support::heldKeys.insert(key);
        shuffled = shuffled || key != plain;
    };
    if (step.di < 0) press(hero.keyLeft, sf::Keyboard::Left);
    if (step.di > 0) press(hero.keyRight, sf::Keyboard::Right);
    if (step.dj < 0) press(hero.keyUp, sf::Keyboard::Up);
    if (step.dj > 0) press(hero.keyDown, sf::Keyboard::Down);
    if (shuffled) ++tally.shuffledFrames;
}

}  // namespace playthrough
