// The assists: sliding round a corner, wide pits, the shuffle sign and its
// cue, no shuffle, the game at half speed and invincibility. Each is off in
// every other test; here one is switched on for a case and off after it.
#include "app/assists.h"
#include "app/platform.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"
#include "tests/objects/object_fixture.h"
#include "world/rules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace object_tests;
using testing_support::fakeNow;
using Key = sf::Keyboard;

namespace {

constexpr std::int32_t kStart = 100000;  // the fake clock's start

// The assists in force while it lives.
class WithAssists {
public:
    explicit WithAssists(const Assists& assists) { fakeRunAssists() = assists; }
    ~WithAssists() { fakeRunAssists() = Assists(); }
    WithAssists(const WithAssists&) = delete;
    WithAssists& operator=(const WithAssists&) = delete;
};

Assists only(bool Assists::*field) {
    Assists a;
    a.*field = true;
    return a;
}

// ---- Sliding round corners -------------------------------------------------

// A row of wall with a one-tile gap at (256, 45) above the hero's field.
const std::vector<std::string> kGapAbove = {
    "..........",
    "####.#####",
    "..........",
    "....@.....",
    "..........",
};
// A column of wall with a one-tile gap at (384, 90) to the hero's right.
const std::vector<std::string> kGapRight = {
    "......#...",
    "......#...",
    "...@......",
    "......#...",
    "......#...",
};

TEST(AssistSlide, AOneTileGapMissedBy10PixelsIsPassedOnlyWithSliding) {
    // The hero passes the gap above when his x is within 12 of the gap's,
    // the one to the right when his y is from 29 above it to level with it.
    // Sliding reaches 21 px aside across a gap above or below (20 to the
    // right of this one, where the way through is a pixel narrower), 15 px
    // across one to the side: the farthest of each is passed only sliding.
    struct Case {
        const char* name;
        const std::vector<std::string>& level;
        double x, y;
        Key::Key arrow;
        bool (*through)(const cPlayer&);
    };
    const Case cases[] = {
        {"up, 10 px right of the way through", kGapAbove, 256 + 12 + 10, 135, Key::Up,
         [](const cPlayer& h) { return h.y < 45; }},
        {"up, 10 px left of it", kGapAbove, 256 - 12 - 10, 135, Key::Up, [](const cPlayer& h) { return h.y < 45; }},
        {"right, 10 px below it", kGapRight, 192, 90 + 10, Key::Right, [](const cPlayer& h) { return h.x > 384; }},
        {"right, 10 px above it", kGapRight, 192, 90 - 29 - 10, Key::Right,
         [](const cPlayer& h) { return h.x > 384; }},
        {"up, 20 px right of the way through", kGapAbove, 256 + 12 + 20, 135, Key::Up,
         [](const cPlayer& h) { return h.y < 45; }},
        {"up, 21 px left of it", kGapAbove, 256 - 12 - 21, 135, Key::Up, [](const cPlayer& h) { return h.y < 45; }},
        {"right, 15 px below it", kGapRight, 192, 90 + 15, Key::Right, [](const cPlayer& h) { return h.x > 384; }},
        {"right, 15 px above it", kGapRight, 192, 90 - 29 - 15, Key::Right,
         [](const cPlayer& h) { return h.x > 384; }},
    };
    for (const Case& c : cases) {
        for (bool slide : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (slide ? ", sliding" : ", not sliding"));
            Assists a;
            a.slideCorners = slide;
            WithAssists on(a);
            Playfield f(c.level);
            placeAt(f.hero(), c.x, c.y);
            Playfield::hold({c.arrow});
            for (int i = 0; i < 60; ++i) f.step();  // one second
            EXPECT_EQ(c.through(f.hero()), slide);
        }
    }
}

TEST(AssistSlide, AWallWithNoOpeningNearDoesNotMoveHimAside) {
    WithAssists on(only(&Assists::slideCorners));
    Playfield f({
        "..........",
        "....@.....",
        "##########",
    });
    Playfield::hold({Key::Down});
    for (int i = 0; i < 30; ++i) f.step();
    EXPECT_EQ(f.hero().x, 256);
    // Square under a gap's edge 25 px off, farther than a slide reaches across.
    Playfield g(kGapAbove);
    placeAt(g.hero(), 256 + 12 + 25, 135);
    Playfield::hold({Key::Up});
    for (int i = 0; i < 60; ++i) g.step();
    EXPECT_EQ(g.hero().x, 256 + 12 + 25);
    EXPECT_GT(g.hero().y, 45);
}

// ---- Wide pits -----------------------------------------------------------------

// A pit at (256, 90), the hero walking across its row from the left.
const std::vector<std::string> kPitRow = {
    "@.........",
    "..........",
    "....O.....",
    "..........",
    "..........",
};

TEST(AssistWidePits, APitTakesHimWhenTheMiddleOfHisFeetIsInItsCellOnlyWithWidePits) {
    // Walking right through the pit's cell at each height. The plain rule
    // wants his feet on the pit's 4 x 4 middle: none of these reach it.
    struct Case {
        const char* name;
        double feetOff;  // the middle of his feet below the pit's middle (32, 32 of its cell)
        bool fallsWide;
    };
    const Case cases[] = {
        {"12 above the middle", -12, true},
        {"12 below the middle", 12, true},
        {"in the pit's own row", kHeroFeet - kCellCentre, true},
        {"on the cell's top edge", -32, true},
        {"a pixel above the cell", -33, false},
        {"a pixel above its bottom edge", 31, true},
        {"on its bottom edge", 32, false},
    };
    for (const Case& c : cases) {
        for (bool wide : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (wide ? ", wide pits" : ", plain pits"));
            Assists a;
            a.widePits = wide;
            WithAssists on(a);
            Playfield f(kPitRow);
            placeAt(f.hero(), 64, 90 + kCellCentre + c.feetOff - kHeroFeet);
            Playfield::hold({Key::Right});
            for (int i = 0; i < 80 && !f.hero().falling; ++i) f.step();
            EXPECT_EQ(f.hero().falling, wide && c.fallsWide);
        }
    }
}

TEST(AssistWidePits, TheCellsLeftEdgeIsInItsRightEdgeOut) {
    // Standing still in the pit's row, the middle of his feet this far right
    // of the cell's left edge.
    const struct {
        double feetX;
        bool fallsWide;
    } cases[] = {{-1, false}, {0, true}, {63, true}, {64, false}};
    for (const auto& c : cases) {
        for (bool wide : {false, true}) {
            SCOPED_TRACE(testing::Message() << "feet at " << c.feetX << (wide ? ", wide pits" : ", plain pits"));
            Assists a;
            a.widePits = wide;
            WithAssists on(a);
            Playfield f(kPitRow);
            placeAt(f.hero(), 256 + c.feetX - kHeroFeetX, 90);
            Playfield::hold({});
            for (int i = 0; i < 5; ++i) f.step();
            EXPECT_EQ(f.hero().falling, wide && c.fallsWide);
        }
    }
}

// ---- The shuffle: its sign, its cue, and none ----------------------------------

const std::vector<std::string> kField = {
    ".........",
    "....@....",
    ".........",
};

// The way the arrow in a key cell of the sign points, read from its pixels:
// each way's base lies on a side no other way's arrow covers there.
enum class Way { None, Left, Up, Right, Down };
Way arrowIn(const sf::Image& image, double cellX, double cellY) {
    const double cx = cellX + 9, cy = cellY + 9;
    const sf::Color white = sf::Color::White;
    if (pixelAt(image, cx - 6, cy + 3) == white) return Way::Right;
    if (pixelAt(image, cx + 5, cy + 3) == white) return Way::Left;
    if (pixelAt(image, cx + 3, cy + 5) == white) return Way::Up;
    if (pixelAt(image, cx + 3, cy - 6) == white) return Way::Down;
    return Way::None;
}

Way wayOf(const cPlayer& hero, Key::Key key) {
    if (hero.keyLeft == key) return Way::Left;
    if (hero.keyUp == key) return Way::Up;
    if (hero.keyRight == key) return Way::Right;
    if (hero.keyDown == key) return Way::Down;
    return Way::None;
}

// The sign stands 8 px right of the panel: Up's cell on top, Left, Down and
// Right beneath, each 18 px square.
struct SignCells {
    double left;
    double upX, upY, rowX[3], rowY;
    explicit SignCells(std::int32_t heartSlots) : left(hudPanelWidth(heartSlots) + 8) {
        upX = left + 23, upY = 4, rowY = 25;
        rowX[0] = left + 2, rowX[1] = left + 23, rowX[2] = left + 44;
    }
};

TEST(AssistShuffleSign, ShowsWhatEachArrowDoesNowAndFlashesWithASoundAtEachShuffle) {
    WithAssists on(only(&Assists::showShuffle));
    Playfield f(kField, 2);  // underground without the brain: shuffled
    StandInSound cue(chaseSound);
    const SignCells cells(f.run.heartSlots());
    for (int shuffle = 0; shuffle < 4; ++shuffle) {
        SCOPED_TRACE(testing::Message() << "shuffle " << shuffle);
        fakeNow = kStart + 3000 * shuffle;
        cue.stop();
        f.step();  // shuffles
        cPlayer& hero = f.hero();
        EXPECT_TRUE(cue.playing());
        const sf::Image image = testing_support::windowPixels();
        EXPECT_EQ(pixelAt(image, cells.left + 1, 1), sf::Color(255, 214, 64)) << "the cue's yellow";
        EXPECT_EQ(arrowIn(image, cells.upX, cells.upY), wayOf(hero, Key::Up));
        EXPECT_EQ(arrowIn(image, cells.rowX[0], cells.rowY), wayOf(hero, Key::Left));
        EXPECT_EQ(arrowIn(image, cells.rowX[1], cells.rowY), wayOf(hero, Key::Down));
        EXPECT_EQ(arrowIn(image, cells.rowX[2], cells.rowY), wayOf(hero, Key::Right));

        // The arrows do as the sign shows: Up's arrow moves him its way.
        const double x = hero.x, y = hero.y;
        Playfield::hold({Key::Up});
        fakeNow += 1000;  // the cue is over, the shuffle not yet due
        cue.stop();
        f.step();
        Playfield::hold({});
        const Way way = wayOf(hero, Key::Up);
        EXPECT_EQ(hero.x - x, way == Way::Left ? -4 : way == Way::Right ? 4 : 0);
        EXPECT_EQ(hero.y - y, way == Way::Up ? -4 : way == Way::Down ? 4 : 0);
        EXPECT_FALSE(cue.playing());
        const sf::Image later = testing_support::windowPixels();
        EXPECT_NE(pixelAt(later, cells.left + 1, 1), sf::Color(255, 214, 64)) << "the cue is over";
        EXPECT_EQ(arrowIn(later, cells.upX, cells.upY), wayOf(hero, Key::Up));
    }
}

TEST(AssistShuffleSign, AbsentWhenOffWhenMutedSilentAndGoneWithTheBrain) {
    const double probeX = hudPanelWidth(kStartHealth) + 8 + 1;
    for (bool sign : {false, true}) {
        SCOPED_TRACE(sign ? "sign on" : "sign off");
        Assists a;
        a.showShuffle = sign;
        WithAssists on(a);
        Playfield f(kField, 2);
        StandInSound cue(chaseSound);
        soundMuted = true;
        f.step();
        EXPECT_FALSE(cue.playing());
        const sf::Image image = testing_support::windowPixels();
        // Off, the floor shows there, as without assists.
        EXPECT_EQ(pixelAt(image, probeX, 1) == sf::Color(255, 214, 64), sign);
        f.run.brain = true;
        f.hero().nextScramble = -1;
        f.step();
        EXPECT_NE(pixelAt(testing_support::windowPixels(), probeX, 1), sf::Color(255, 214, 64));
        soundMuted = false;
    }
}

TEST(AssistNoShuffle, TheArrowsKeepTheirPlacesAndNoSignShows) {
    Assists a;
    a.noShuffle = true;
    a.showShuffle = true;
    WithAssists on(a);
    Playfield f(kField, 2);
    for (int i = 0; i < 5; ++i) {
        fakeNow = kStart + 3000 * i;
        f.step();
        EXPECT_EQ(f.hero().keyLeft, Key::Left);
        EXPECT_EQ(f.hero().keyUp, Key::Up);
        EXPECT_EQ(f.hero().keyRight, Key::Right);
        EXPECT_EQ(f.hero().keyDown, Key::Down);
        EXPECT_FALSE(f.hero().keysShuffled());
    }
}

// ---- Half speed ------------------------------------------------------------------

TEST(AssistSpeed, AtHalfSpeedGhostsHeroBlinkAndShuffleGoAtHalfTheRate) {
    Assists a;
    a.speed = 50;
    WithAssists on(a);
    Playfield f({
        "..........",
        "..@.......",
        "..........",
        "....G.....",
    });
    EXPECT_EQ(f.run.clock.now(), kStart / 2);  // the game clock runs at half the fake clock's rate
    f.run.brain = true;
    auto& ghost = *f.nth<cZombieGhost>(ZombieGhost);
    placeAt(ghost, 300, 200);
    placeAt(f.hero(), 400, 200);
    ghost.update();
    ghost.draw();
    EXPECT_DOUBLE_EQ(ghost.x, 301);  // one pixel a frame, not two

    Playfield::hold({Key::Left});
    f.hero().update();
    EXPECT_DOUBLE_EQ(f.hero().x, 398);  // two pixels a frame, not four
    Playfield::hold({});

    // A hurt: blinking every 125 ms of game time, 250 ms of real time.
    placeAt(ghost, f.hero().x, f.hero().y);
    f.hero().update();
    ASSERT_TRUE(f.hero().invulnerable);
    const bool blinkBefore = f.hero().blinkOn;
    fakeNow = kStart + 200;
    f.hero().update();
    EXPECT_EQ(f.hero().blinkOn, blinkBefore);
    fakeNow = kStart + 250;
    f.hero().update();
    EXPECT_NE(f.hero().blinkOn, blinkBefore);

    // The shuffle every 3 s of game time: every 6 s of real time.
    Playfield g(kField, 2);
    g.step();
    const std::int32_t due = g.hero().nextScramble;
    EXPECT_EQ(due, kStart / 2 + 3000);
    fakeNow = kStart + 5990;
    g.step();
    EXPECT_EQ(g.hero().nextScramble, due);
    fakeNow = kStart + 6000;
    g.step();
    EXPECT_EQ(g.hero().nextScramble, due + 3000);
}

// ---- Invincible -------------------------------------------------------------------

TEST(AssistInvincible, AGhostStillVanishesOnTouchButCostsNoHeart) {
    for (bool invincible : {false, true}) {
        SCOPED_TRACE(invincible ? "invincible" : "not invincible");
        Assists a;
        a.invincible = invincible;
        WithAssists on(a);
        Playfield f({
            "..........",
            "..@...G...",
            "..........",
        });
        cObject* ghost = f.nth(ZombieGhost);
        placeAt(*ghost, f.hero().x, f.hero().y);
        f.step();
        EXPECT_EQ(f.nth(ZombieGhost), nullptr);
        EXPECT_EQ(f.run.hearts, invincible ? kStartHealth : kStartHealth - 1);
    }
}

}  // namespace
