// The fast play step (index, draw-list bookkeeping, culling, batching) against
// the plain one: two records play the same random levels with the same keys,
// clock and shuffles, side by side, and must agree on every object state after
// every frame and on every pixel of sampled frames.
#include "app/assets.h"
#include "app/assists.h"
#include "app/settings.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unordered_map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr std::int32_t kFrameMillis = 17;

// A random level map: walls, ghosts, pick-ups, doors, signs and pits strewn
// over floor, the hero (or two) near the top left with the brain beside him
// and a clearing around them, so that chases start early.
std::vector<std::string> randomLevel(std::mt19937& random, int width, int height, int heroes) {
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    const struct {
        char tile;
        int perMille;
    } kStrewn[] = {{'#', 180}, {'G', 30}, {'H', 25}, {'D', 25}, {'S', 20}, {'O', 6}};
    std::uniform_int_distribution<int> roll(0, 999);
    for (auto& row : rows) {
        for (char& tile : row) {
            int r = roll(random);
            for (const auto& s : kStrewn) {
                if (r < s.perMille) {
                    tile = s.tile;
                    break;
                }
                r -= s.perMille;
            }
        }
    }
    for (int r = 1; r <= 4 && r < height; ++r) {
        for (int c = 1; c <= 5 && c < width; ++c) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '.';
    }
    rows[2][2] = '@';
    rows[2][3] = 'B';
    if (heroes > 1) rows[4][3] = '@';
    return rows;
}

// Writes values either as readable text (for a failure message) or as raw
// bytes (quick to make and compare every frame); labels only go into text.
struct StateWriter {
    bool readable;
    std::string bytes;
    std::ostringstream text;

    StateWriter& operator<<(const char* label) {
        if (readable) text << label;
        return *this;
    }
    template <class T>
    StateWriter& operator<<(const T& value) {
        if (readable) {
            text << value;
        } else {
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
        return *this;
    }
};

// Everything play can change, written out so that two records compare.
// Objects are named by their place in update order.
std::string stateOf(const cGame& game, bool readable = false) {
    std::unordered_map<const cObject*, int> places;
    for (std::size_t i = 0; i < game.level.objects.size(); ++i) places[game.level.objects[i]] = static_cast<int>(i);
    auto placeOf = [&places](const cGame&, const cObject* object) {
        if (!object) return -1;
        auto it = places.find(object);
        return it == places.end() ? -2 : it->second;  // -2: not in the level any more
    };
    StateWriter out{readable, {}, {}};
    out.text.precision(17);
    out << "state " << game.state << " level " << game.currentLevel << " changed " << game.level.levelChanged << " health "
        << game.health << "/" << game.maxHealth << " brain " << game.hasBrain << " stats " << game.heartsObtained
        << " " << game.deaths << " " << game.doorsBroken << " " << game.signsRead << " view "
        << game.level.view.getCenter().x << "," << game.level.view.getCenter().y << " size " << game.level.levelWidth << "x"
        << game.level.levelHeight << " hero " << placeOf(game, game.level.player) << "\n";
    for (const auto* marks : game.levelMarks) {
        for (const LevelMark& m : *marks) out << "mark " << m.x << "," << m.y << "\n";
    }
    for (const cObject* o : game.level.objects) {
        out << o->kind << " " << o->x << "," << o->y << " d " << o->depth << " box " << o->boxX << "," << o->boxY
            << " " << o->removed;
        if (o->kind == Player) {
            const auto* p = static_cast<const cPlayer*>(o);
            out << " p " << p->facingLeft << p->invulnerable << p->visible << p->blinkOn << p->falling << p->nearSign
                << p->reading << p->nearDoor << " " << p->invulnerableUntil << " " << p->nextBlink << " "
                << p->vanishAt << " " << p->fallEndAt << " " << p->nextScramble << " " << placeOf(game, p->currentSign)
                << " " << placeOf(game, p->currentDoor) << " " << p->keyLeft << p->keyUp << p->keyRight << p->keyDown
                << " " << p->animPhase << " " << p->animSpeed;
        } else if (o->kind == ZombieGhost) {
            const auto* g = static_cast<const cZombieGhost*>(o);
            out << " g " << g->facingLeft << g->chasing << g->wasChasing;
        } else if (o->kind == Sign) {
            out << " s " << static_cast<const cSign*>(o)->alreadyRead;
        }
        out << "\n";
    }
    out << "draw";
    for (const cObject* o : game.level.drawList) out << " " << placeOf(game, o);
    return readable ? out.text.str() : out.bytes;
}

// Two records, one on the plain paths, one on the fast ones, fed the same
// keys, clock and random shuffles.
class SideBySide {
public:
    SideBySide(std::uint32_t seed, const std::vector<std::vector<std::string>>& levels, sf::RenderWindow* window)
        : random(seed) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            names.push_back("r" + std::to_string(i + 1) + ".png");
            dir.writeLevel(names.back(), levels[i]);
        }
        dir.writeList(names);
        soundMuted = true;
        for (int i = 0; i < 2; ++i) {
            games[i].reset(new cGame(window));
            games[i]->startUp();
            games[i]->level.usePlainPaths = i == 1;
            games[i]->nextLevel();
        }
    }
    ~SideBySide() { soundMuted = false; }

    cGame& fast() { return *games[0]; }
    cGame& plain() { return *games[1]; }

    // Picks this frame's keys: mostly toward a target (the brain first, then
    // some object picked at random every few seconds), now and then at random,
    // with Space pressed now and then and always on the death screen.
    void chooseKeys(const cGame& game) {
        std::uniform_int_distribution<int> roll(0, 99);
        if (game.state == Dead) {
            spaceWasDown = spaceDown;
            spaceDown = !spaceDown;
            return;
        }
        if (!target || roll(random) < 1 || placeOf(game, target) < 0) {
            target = nullptr;
            if (!game.level.objects.empty()) {
                std::uniform_int_distribution<std::size_t> pick(0, game.level.objects.size() - 1);
                target = game.level.objects[pick(random)];
                for (cObject* o : game.level.objects) {
                    if (o->kind == Brain && !game.hasBrain) target = o;
                }
            }
        }
        if (roll(random) < 15) {
            heldKeys.clear();
            for (sf::Keyboard::Key key : {sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Up, sf::Keyboard::Down}) {
                if (roll(random) < 35) heldKeys.insert(key);
            }
        } else if (target && game.level.player && roll(random) < 30) {
            heldKeys.clear();
            const double dx = target->x - game.level.player->x, dy = target->y - game.level.player->y;
            if (dx < -4) heldKeys.insert(sf::Keyboard::Left);
            if (dx > 4) heldKeys.insert(sf::Keyboard::Right);
            if (dy < -4) heldKeys.insert(sf::Keyboard::Up);
            if (dy > 4) heldKeys.insert(sf::Keyboard::Down);
        }
        spaceWasDown = spaceDown;
        spaceDown = roll(random) < 6;
    }

    static int placeOf(const cGame& game, const cObject* object) {
        for (std::size_t i = 0; i < game.level.objects.size(); ++i) {
            if (game.level.objects[i] == object) return static_cast<int>(i);
        }
        return -1;
    }

    // One frame of one record, as the screen machine runs play. `draw` lets
    // the caller look at the window in between.
    void frame(cGame& game, std::uint32_t frameNumber, sf::RenderWindow* window) {
        std::srand(frameNumber);
        game.spaceDown = spaceDown;
        game.spaceWasDown = spaceWasDown;
        if (window) window->clear(kClearColour);
        if (game.state == Dead) {
            if (spaceDown && !spaceWasDown) game.restartLevel();
        } else if (game.state == Playing) {
            game.level.playStep();
        }
    }

    bool over() { return fast().state == Ending || fast().state == Won; }

    FakePlatform platform;
    LevelDir dir;
    std::unique_ptr<cGame> games[2];
    std::mt19937 random;
    bool spaceDown = false;
    bool spaceWasDown = true;
    const cObject* target = nullptr;
};

std::vector<std::vector<std::string>> randomLevels(std::mt19937& random) {
    std::uniform_int_distribution<int> side(12, 64);
    std::vector<std::vector<std::string>> levels;
    for (int i = 0; i < 3; ++i) levels.push_back(randomLevel(random, side(random), side(random), i == 2 ? 2 : 1));
    return levels;
}

TEST(FastPaths, RandomSessionsKeepEveryObjectStateOfThePlainPaths) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        SideBySide play(seed, randomLevels(random), nullptr);
        ASSERT_EQ(stateOf(play.fast(), true), stateOf(play.plain(), true));
        for (std::uint32_t n = 1; n <= 3000 && !play.over(); ++n) {
            play.chooseKeys(play.fast());
            fakeNow += kFrameMillis;
            play.frame(play.fast(), n, nullptr);
            play.frame(play.plain(), n, nullptr);
            if (stateOf(play.fast()) != stateOf(play.plain())) {
                ASSERT_EQ(stateOf(play.fast(), true), stateOf(play.plain(), true)) << "frame " << n;
            }
            if (getenv("DIFF_STATS")) {
                int chasing = 0;
                for (cObject* o : play.fast().level.objects) if (o->kind == ZombieGhost && static_cast<cZombieGhost*>(o)->chasing) ++chasing;
                static int lastLevel = -1, lastDeaths = -1;
                if (chasing || play.fast().currentLevel != lastLevel || (int)play.fast().deaths != lastDeaths)
                    printf("seed %u frame %u level %d state %d chasing %d deaths %u hearts %u doors %u brain %d objs %zu\n", seed, n, play.fast().currentLevel, play.fast().state, chasing, play.fast().deaths, play.fast().heartsObtained, play.fast().doorsBroken, play.fast().hasBrain, play.fast().level.objects.size());
                lastLevel = play.fast().currentLevel; lastDeaths = play.fast().deaths;
            }
        }
    }
}

// The assists change how the hero asks about pits and walls (a box of their
// own for wide pits, probes aside when sliding) and the steps' lengths: the
// fast paths must still agree with the plain ones.
TEST(FastPaths, WithEveryAssistOnTheStatesStayThoseOfThePlainPaths) {
    Assists all;
    all.showShuffle = all.slideCorners = all.widePits = all.invincible = true;
    all.speed = 75;
    struct Off {
        ~Off() { forgetUserSettingsForTesting(); }
    } offAfter;
    rememberAssists(all);  // the player's choice: both runs begin with them
    for (std::uint32_t seed = 11; seed <= 13; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        SideBySide play(seed, randomLevels(random), nullptr);
        for (std::uint32_t n = 1; n <= 3000 && !play.over(); ++n) {
            play.chooseKeys(play.fast());
            fakeNow += kFrameMillis;
            play.frame(play.fast(), n, nullptr);
            play.frame(play.plain(), n, nullptr);
            if (stateOf(play.fast()) != stateOf(play.plain())) {
                ASSERT_EQ(stateOf(play.fast(), true), stateOf(play.plain(), true)) << "frame " << n;
            }
        }
    }
}

// A tool can take many objects out at once (the level checker's walk removes
// every door it broke in one go); the index then passes over each list once.
// Every few hundred frames of a session a random batch well over a frame's
// few removals is marked on both records: the lists, the deletions and every
// frame after must stay those of the plain removal.
TEST(FastPaths, ManyRemovalsAtOnceLeaveWhatTheyLeaveOneByOne) {
    int batches = 0;
    for (std::uint32_t seed = 21; seed <= 24; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        SideBySide play(seed, randomLevels(random), nullptr);
        for (std::uint32_t n = 1; n <= 1500 && !play.over(); ++n) {
            play.chooseKeys(play.fast());
            fakeNow += kFrameMillis;
            play.frame(play.fast(), n, nullptr);
            play.frame(play.plain(), n, nullptr);
            if (n % 300 == 150 && play.fast().state == Playing) {
                // Anything but the hero and what he may be holding on to.
                std::vector<std::size_t> places;
                for (std::size_t i = 0; i < play.fast().level.objects.size(); ++i) {
                    const std::int32_t kind = play.fast().level.objects[i]->kind;
                    if (kind != Player && kind != Sign && kind != Door && random() % 2 == 0) places.push_back(i);
                }
                if (places.size() <= 16) continue;  // a level too small for a batch
                ++batches;
                for (cGame* game : {&play.fast(), &play.plain()}) {
                    for (std::size_t i : places) game->level.markRemoved(game->level.objects[i]);
                    game->level.eraseMarkedObjects();
                }
            }
            if (stateOf(play.fast()) != stateOf(play.plain())) {
                ASSERT_EQ(stateOf(play.fast(), true), stateOf(play.plain(), true)) << "frame " << n;
            }
        }
    }
    EXPECT_GE(batches, 4);
}

// Where two frames differ, for the failure message.
std::string firstDifference(const sf::Image& a, const sf::Image& b) {
    int count = 0;
    std::ostringstream out;
    for (unsigned y = 0; y < a.getSize().y; ++y) {
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            if (a.getPixel(x, y) == b.getPixel(x, y)) continue;
            if (count++ == 0) out << "first at " << x << "," << y;
        }
    }
    out << ", " << count << " pixels differ";
    return count ? out.str() : "";
}

// Only sampled frames are drawn into the window; the others play without one
// (a ghost still moves in its draw) so that long sessions stay quick.
TEST(FastPaths, RandomSessionsDrawThePixelsOfThePlainPaths) {
    constexpr std::uint32_t kSampleEvery = 20;
    int compared = 0;
    for (std::uint32_t seed = 101; seed <= 104; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        SideBySide play(seed, randomLevels(random), &mainWindow);
        for (std::uint32_t n = 1; n <= 1500 && !play.over(); ++n) {
            play.chooseKeys(play.fast());
            fakeNow += kFrameMillis;
            sf::RenderWindow* window = n % kSampleEvery == 0 ? &mainWindow : nullptr;
            play.fast().window = play.plain().window = window;
            play.frame(play.fast(), n, window);
            const sf::Image fast = window ? windowPixels() : sf::Image();
            play.frame(play.plain(), n, window);
            if (!window) continue;
            const sf::Image plain = windowPixels();
            ASSERT_EQ(firstDifference(fast, plain), "") << "frame " << n;
            ++compared;
        }
        play.fast().window = play.plain().window = &mainWindow;
        mainWindow.setView(mainWindow.getDefaultView());
    }
    EXPECT_GT(compared, 100);
}


// A hero at the very depth of a sign stays on the side of it he came from:
// walking down he is drawn under the sign, walking back up over it. The two
// pictures (solid stand-ins here) overlap by 20 pixels there, so the order shows.
// A wall lower left of the sign comes before it in update order yet after it
// in draw order; he must not take the wall's place among the sign's depth.
TEST(FastPaths, AHeroAtTheDepthOfASignIsDrawnOnTheSideHeCameFrom) {
    const sf::Color hero(200, 40, 40), sign(40, 40, 200);
    SolidSprite frame0(player0Sprite, 64, 64, hero), frame1(player1Sprite, 64, 64, hero);
    SolidSprite frame2(player2Sprite, 64, 64, hero), post(signSprite, 64, 64, sign);
    SolidSprite shadow(shadowSprite, 1, 1, sf::Color::Transparent);
    const struct {
        const char* label;
        std::vector<std::string> map;
    } kMaps[] = {
        {"the sign alone",
         {
             "........",
             "..@.....",
             "........",
             "........",
             "........",
             "...S....",
             "........",
             "........",
         }},
        {"a wall lower left of the sign",
         {
             "........",
             "..@.....",
             "........",
             "........",
             "........",
             "...S....",
             ".#......",
             "........",
         }},
    };
    const struct {
        sf::Keyboard::Key key;
        int frames;
    } kWalk[] = {{sf::Keyboard::Right, 5}, {sf::Keyboard::Down, 42}, {sf::Keyboard::Down, 6}, {sf::Keyboard::Up, 6}};
    for (const auto& level : kMaps) {
        SCOPED_TRACE(level.label);
        SideBySide play(7, {level.map}, &mainWindow);
        std::uint32_t n = 0;
        int atTheSignsDepth = 0;
        for (const auto& leg : kWalk) {
            heldKeys = {leg.key};
            for (int i = 0; i < leg.frames; ++i) {
                fakeNow += kFrameMillis;
                play.frame(play.fast(), ++n, &mainWindow);
                const sf::Image fast = windowPixels();
                play.frame(play.plain(), n, &mainWindow);
                ASSERT_EQ(firstDifference(fast, windowPixels()), "") << "frame " << n;
                if (play.fast().level.player->depth != 225 + 20) continue;
                // Where the two pictures overlap: the sign over him from above, he over it from below.
                ++atTheSignsDepth;
                const sf::Vector2i spot = mainWindow.mapCoordsToPixel(sf::Vector2f(195, 240), play.plain().level.view);
                EXPECT_EQ(windowPixels().getPixel(static_cast<unsigned>(spot.x), static_cast<unsigned>(spot.y)),
                          leg.key == sf::Keyboard::Up ? hero : sign);
            }
        }
        EXPECT_EQ(atTheSignsDepth, 2);  // once from above, once from below
        heldKeys.clear();
        mainWindow.setView(mainWindow.getDefaultView());
    }
}

}  // namespace
