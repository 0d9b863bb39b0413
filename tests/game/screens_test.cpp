/*
 * Drives a game record frame by frame with chosen held keys and a fake clock, then checks its
 * state, its counters and the pixels of the window. The screen tests walk the pages from the title
 * to the results and pin down when a held key counts as a press. The page text tests need no game,
 * only the strings. The results tests swap in a font sheet with one colour per glyph, so that
 * drawn text can be read back from single pixels. Held keys, clock, mute flag and font smoothing
 * live outside the game object, so a test sets the ones it depends on before running a frame.
 */
#include "app/assets.h"
#include "app/font.h"
#include "app/window.h"
#include "game/game.h"
#include "game/results.h"
#include "game/texts.h"
#include "objects/player.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cctype>
#include <memory>
#include <regex>

using namespace testing_support;

namespace {

// One frame with these keys held.
void frameWith(cGame& game, std::set<sf::Keyboard::Key> keys) {
    // The set stays in place after the frame, so a call names every key still down, and an empty
    // set means all are released.
    heldKeys = std::move(keys);
    runFrame(game);
}

// Presses Space for one frame and releases it for the next.
void pressSpace(cGame& game) {
    // Two frames pass here, so a check after this call sees what the release frame did as well as
    // the press.
    frameWith(game, {sf::Keyboard::Space});
    frameWith(game, {});
}

TEST(Screens, OnePressPerPageFromTitleToANewPlayThrough) {
    FakePlatform platform(5000);
    LevelDir dir;
    dir.writeFile("levels.txt", "");
    std::unique_ptr<cGame> game(startedGame());

    // Space held from before the record started is not a press.
    for (int i = 0; i < 3; ++i) frameWith(*game, {sf::Keyboard::Space});
    EXPECT_EQ(game->state, Title);
    frameWith(*game, {});

    // Each page takes its own press; holding Space does not skip pages.
    frameWith(*game, {sf::Keyboard::Space});
    EXPECT_EQ(game->state, Story1);
    for (int i = 0; i < 5; ++i) frameWith(*game, {sf::Keyboard::Space});
    EXPECT_EQ(game->state, Story1);
    frameWith(*game, {});
    pressSpace(*game);
    EXPECT_EQ(game->state, Story2);
    pressSpace(*game);
    EXPECT_EQ(game->state, Controls);
    EXPECT_EQ(game->startClock, -1);

    // The clock is moved by hand before each step that takes a time, so the start (7000) and the
    // end (9000) cannot be mistaken for each other.
    fakeNow = 7000;
    // A single frame, not pressSpace: a second frame would already be the ending's first and would
    // set endClock, which has to be seen at -1 below.
    frameWith(*game, {sf::Keyboard::Space});  // empty level list: straight to the ending
    EXPECT_EQ(game->startClock, 7000);
    EXPECT_EQ(game->currentLevel, 1);
    EXPECT_EQ(game->state, Ending);
    EXPECT_EQ(game->endClock, -1);
    EXPECT_FALSE(fontImage.isSmooth());

    fakeNow = 9000;
    frameWith(*game, {});
    EXPECT_EQ(game->endClock, 9000);  // taken in the ending's first frame
    EXPECT_TRUE(fontImage.isSmooth());
    // A later clock in a later ending frame shows that the end time is taken once and not
    // overwritten.
    fakeNow = 9500;
    frameWith(*game, {});
    EXPECT_EQ(game->endClock, 9000);

    // The release frame inside this call already runs on the results screen, so the Space after it
    // is a fresh press there and asks for the restart.
    pressSpace(*game);
    EXPECT_EQ(game->state, Won);
    EXPECT_FALSE(game->restartRequested);
    frameWith(*game, {sf::Keyboard::Space});
    EXPECT_TRUE(game->restartRequested);
    EXPECT_TRUE(fontImage.isSmooth());  // the results screen leaves it on
}

TEST(Screens, SpacePressOnTheControlsPageEntersLevelOne) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@O"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->state = Controls;
    // A new record treats keys as already down, so without this the Space below would count as
    // held over from before and the page would not turn.
    game->spaceWasDown = false;
    frameWith(*game, {sf::Keyboard::Space});
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->currentLevel, 1);
    EXPECT_NE(game->level.player, nullptr);
    EXPECT_EQ(game->startClock, fakeNow);
}

TEST(Screens, STogglesTheSoundOnEveryScreenOncePerPress) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeFile("levels.txt", "");
    // Each state gets its own new game, so key history does not carry over from one screen to the
    // next. Playing is not in the list.
    for (GameState state : {Title, Story1, Story2, Controls, Dead, Ending, Won}) {
        std::unique_ptr<cGame> game(startedGame());
        game->state = state;
        game->currentLevel = 0;
        // The mute flag is global and outlives the game object, so it is set to a known value for
        // each state.
        soundMuted = false;
        frameWith(*game, {sf::Keyboard::S});  // held since the start: no press
        EXPECT_FALSE(soundMuted) << state;
        frameWith(*game, {});
        frameWith(*game, {sf::Keyboard::S});
        EXPECT_TRUE(soundMuted) << state;
        // Second frame of the same press: a toggle that looked only at the key being down would
        // switch the sound back here.
        frameWith(*game, {sf::Keyboard::S});
        EXPECT_TRUE(soundMuted) << state;
        frameWith(*game, {});
        frameWith(*game, {sf::Keyboard::S});
        EXPECT_FALSE(soundMuted) << state;
    }
    // A failed EXPECT does not stop the test, so the flag could still be set here; later tests in
    // the same process must not inherit it.
    soundMuted = false;
}

TEST(Screens, LevelChangeFrameSkipsTheKeyHistory) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@O"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    game->level.player->falling = true;
    // An end time equal to the present clock makes the fall due in the very next frame. The list
    // has one level, so what follows it is the ending.
    game->level.player->fallEndAt = fakeNow;
    soundMuted = false;
    // Both histories start as "up", so the keys below would count as presses if this frame looked
    // at them. That is what makes the unchanged flags meaningful.
    game->sWasDown = false;
    game->spaceWasDown = false;

    // The fall ends in this frame and the ending follows: S and Space
    // pressed now are not acted on and not remembered.
    frameWith(*game, {sf::Keyboard::S, sf::Keyboard::Space});
    EXPECT_EQ(game->state, Ending);
    EXPECT_FALSE(soundMuted);
    EXPECT_FALSE(game->sWasDown);
    EXPECT_FALSE(game->spaceWasDown);

    // Still held in the next frame, both count as presses there.
    frameWith(*game, {sf::Keyboard::S, sf::Keyboard::Space});
    // The history still says "up", so one frame both toggles the sound and leaves the ending for
    // the results.
    EXPECT_TRUE(soundMuted);
    EXPECT_EQ(game->state, Won);
    soundMuted = false;
}

TEST(Screens, DeathScreenRestartsTheLevelAndIsDrawnOnceMore) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@O"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    game->state = Dead;
    game->health = 0;
    // One flat colour for the whole lose picture lets a single pixel tell whether it was drawn.
    SolidSprite lose(loseSprite, 640, 480, sf::Color(90, 20, 30));
    // A frame without keys clears Space from the key history, so the next frame's Space is a
    // press.
    frameWith(*game, {});
    frameWith(*game, {sf::Keyboard::Space});
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->health, 3);
    // The state is already Playing, yet this frame still shows the lose picture: the restart
    // happens in a frame that draws the screen being left.
    EXPECT_EQ(windowPixels().getPixel(320, 20), sf::Color(90, 20, 30));
}

// Dying with Space down (breaking a door, turning a page of a sign) is no
// answer to the lose screen: it stays until Space is pressed afresh.
TEST(Screens, ADeathWithSpaceStillHeldShowsTheLoseScreenUntilAFreshPress) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@O"});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    SolidSprite lose(loseSprite, 640, 480, sf::Color(90, 20, 30));
    game->health = 0;
    game->level.player->invulnerableUntil = fakeNow;  // the last hurt wears off in the next frame
    // Space goes down in the same frame as the death, so the press belongs to play and must not
    // answer the lose screen as well.
    game->spaceWasDown = false;
    frameWith(*game, {sf::Keyboard::Space});
    ASSERT_EQ(game->state, Dead);
    // Both state and picture are checked in each held frame, since a restart followed by another
    // death would leave the state alone looking right.
    for (int i = 0; i < 3; ++i) {
        frameWith(*game, {sf::Keyboard::Space});
        EXPECT_EQ(game->state, Dead);
        EXPECT_EQ(windowPixels().getPixel(320, 20), sf::Color(90, 20, 30));
    }
    // Letting go is no answer either; it only makes the next Space count as a press.
    frameWith(*game, {});
    EXPECT_EQ(game->state, Dead);
    frameWith(*game, {sf::Keyboard::Space});
    EXPECT_EQ(game->state, Playing);
}

TEST(Screens, PanelsAndPictures) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeFile("levels.txt", "");
    std::unique_ptr<cGame> game(startedGame());
    SolidSprite story2(story2Sprite, 640, 480, sf::Color(200, 200, 100));
    // The panel is expected to leave 79/255 of the picture's colour. Integer division gives 200 *
    // 79 / 255 = 61 and 100 * 79 / 255 = 30, so blending may round differently and the comparison
    // uses near().
    const sf::Color panelled(200 * 79 / 255, 200 * 79 / 255, 100 * 79 / 255);
    for (GameState state : {Story2, Controls}) {
        // Both pages are expected to have the second story picture behind their panel, so one
        // swapped sprite serves the two.
        game->state = state;
        frameWith(*game, {});
        const sf::Image frame = windowPixels();
        // The samples lie on either side of the panel's edges: it covers columns 16 to 623 and
        // ends at row 431, while columns 15 and 624 and row 432 show the untouched picture.
        EXPECT_TRUE(near(frame.getPixel(16, 16), panelled)) << state;
        EXPECT_TRUE(near(frame.getPixel(623, 431), panelled)) << state;
        EXPECT_EQ(frame.getPixel(15, 100), sf::Color(200, 200, 100)) << state;
        EXPECT_EQ(frame.getPixel(624, 100), sf::Color(200, 200, 100)) << state;
        EXPECT_EQ(frame.getPixel(100, 432), sf::Color(200, 200, 100)) << state;
    }
}

TEST(Screens, TitleSwitchesSmoothingAroundTheCreditLine) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeFile("levels.txt", "");
    std::unique_ptr<cGame> game(startedGame());
    // Smoothing is switched on first, so finding it off afterwards can only be the work of the
    // title's frame.
    fontImage.setSmooth(true);
    frameWith(*game, {});
    EXPECT_FALSE(fontImage.isSmooth());
}

TEST(PageTexts, VersesHaveTheirLineStructure) {
    struct Case {
        const char* label;
        std::string text;
        // Lengths of the groups of consecutive newlines, in order. A group of 2 leaves one blank
        // row, a group of 3 leaves two. The rows follow from them: 2+3+2+3+2+5 = 17 newlines make
        // 18 rows in the first verse.
        std::vector<std::size_t> runs;
        std::size_t rows;
        std::size_t longest;
    };
    const Case cases[] = {
        {"first story verse", kStoryVerse1, {2, 3, 2, 3, 2, 5}, 18, 31},
        {"second story verse", kStoryVerse2, {5, 2, 3, 2, 3, 2, 3, 2}, 23, 32},
        {"ending verse", kEndingVerse, {2, 3, 2, 6, 2, 3, 2}, 21, 30},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> runs;
        std::size_t longest = 0, line = 0;
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            if (c.text[i] == '\n') {
                // A newline opens a new group unless the character before it was one too. The test
                // for i == 0 comes first, so text[i - 1] is never read before the start.
                if (i == 0 || c.text[i - 1] != '\n') runs.push_back(0);
                ++runs.back();
                line = 0;
            } else {
                longest = std::max(longest, ++line);
                // A space is let through without a lookup; any other character needs a cell in the
                // font sheet, which a negative result denies.
                EXPECT_TRUE(c.text[i] == ' ' || glyphCell(c.text[i]) >= 0) << c.label << ": '" << c.text[i] << "'";
            }
        }
        EXPECT_EQ(runs, c.runs) << c.label;
        EXPECT_EQ(static_cast<std::size_t>(std::count(c.text.begin(), c.text.end(), '\n')) + 1, c.rows) << c.label;
        EXPECT_EQ(longest, c.longest) << c.label;
        EXPECT_NE(c.text.front(), '\n');
        EXPECT_NE(c.text.back(), '\n');
    }
}

TEST(PageTexts, ControlsLineUpTheirDashes) {
    const std::string text = kControlsText;
    // The newline at both ends makes a match cover a whole line, so changed indentation or
    // trailing text fails the search.
    for (const char* line : {"\n  Move - Arrow Keys\n", "\nAction - Space\n", "\n     S - Toggle sound\n"}) {
        const std::size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_EQ(std::string(line).find('-'), 8u) << line;  // eighth column after the newline
    }
    EXPECT_NE(text.find("\n                      Good luck!"), std::string::npos);
}

TEST(Results, NumberToText) {
    EXPECT_EQ(numberToText(0), "0");
    EXPECT_EQ(numberToText(7), "7");
    EXPECT_EQ(numberToText(120), "120");
    // The largest 32-bit unsigned value; a conversion that went through a signed int would show
    // -1.
    EXPECT_EQ(numberToText(4294967295u), "4294967295");
}

TEST(Results, PlayTimeInMinutesAndSeconds) {
    EXPECT_EQ(playTimeText(0), "0 minutes 0 seconds");
    // Part seconds are cut off, not rounded: 59999 ms is 59 seconds, and 5999 ms further down
    // gives 5.
    EXPECT_EQ(playTimeText(59999), "0 minutes 59 seconds");
    EXPECT_EQ(playTimeText(60000), "1 minutes 0 seconds");
    // Minutes are not carried into hours, and "minutes" stays plural even for 1.
    EXPECT_EQ(playTimeText(61 * 60000), "61 minutes 0 seconds");
    EXPECT_EQ(playTimeText(61 * 60000 + 5999), "61 minutes 5 seconds");
}

TEST(Results, CountersClimbOnePerFrameInTableOrder) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeFile("levels.txt", "");
    std::unique_ptr<cGame> game(startedGame());
    game->state = Won;
    game->deaths = 12;
    game->doorsBroken = 2;
    game->heartsObtained = 0;
    game->signsRead = 1;
    // The four counters climb side by side, not one after another: in frame 2 deaths and doors
    // both show 2, then doors stay while deaths go on to 12. Frames 13 and 14 show that the count
    // stops at its total.
    for (std::uint32_t frame = 1; frame <= 14; ++frame) {
        frameWith(*game, {});
        EXPECT_EQ(game->shownDeaths, std::min(frame, 12u));
        EXPECT_EQ(game->shownDoors, std::min(frame, 2u));
        EXPECT_EQ(game->shownHearts, 0u);
        EXPECT_EQ(game->shownSigns, 1u);
    }
}

// The line of text drawn with its first glyph at (x, y) at half scale, read
// back glyph by glyph under FontSheetSwap: each 16-pixel cell shows one
// glyph's colour, or the picture behind it for a space. Lower-case letters
// share the capitals' cells, so they read back as capitals.
std::string halfScaleLineAt(const sf::Image& frame, unsigned x, unsigned y) {
    static const std::string kGlyphs = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?.!->/:,'";
    std::string line;
    // Reading goes on to the last whole cell before the right edge, so stray text after the
    // expected line shows up in the result.
    for (unsigned left = x; left + 16 <= frame.getSize().x; left += 16) {
        const sf::Color seen = frame.getPixel(left + 8, y + 8);  // mid-cell: smoothing is on
        char glyph = ' ';
        for (char c : kGlyphs) {
            // There is no break, so the last match wins; the reading relies on the sheet's colours
            // lying further apart than the tolerance of 2.
            if (near(seen, cellColour(glyphCell(c)), 2)) glyph = c;
        }
        line += glyph;
    }
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, which gives an empty
    // string.
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

std::string upperCase(std::string text) {
    // toupper is undefined for negative values other than EOF, and plain char may be signed, hence
    // the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The statistics lines, word for word, once the counters have climbed: the
// hearts out of the hearts in the game, the time from the press that entered
// level one (not from the title) to the ending.
TEST(Results, StatisticsLinesReadExactly) {
    struct Case {
        const char* label;
        std::uint32_t deaths, doors, hearts, heartsTotal, signs, signsTotal;
        std::int32_t startClock, endClock;
        std::vector<std::string> lines;  // at rows 96, 128, 160, 192, 224
    };
    // Worked times: 3 * 60000 + 7500 ms is 3 minutes 7.5 seconds, shown as 7. The second case
    // starts at 3600000, so a time counted from zero would show an hour instead of 59 seconds.
    const Case cases[] = {
        {"a little of everything", 3, 2, 4, 9, 1, 6, 65000, 65000 + 3 * 60000 + 7500,
         {"Number of times died: 3", "Doors Broken: 2", "Hearts Obtained: 4/9", "Signs Read: 1/6",
          "Time Taken: 3 minutes 7 seconds"}},
        {"an hour on the title, then a quick run", 0, 0, 0, 12, 0, 0, 3600000, 3600000 + 59999,
         {"Number of times died: 0", "Doors Broken: 0", "Hearts Obtained: 0/12", "Signs Read: 0/0",
          "Time Taken: 0 minutes 59 seconds"}},
        {"every heart and sign", 12, 7, 15, 15, 7, 7, 1, 1 + 61 * 60000 + 5999,
         {"Number of times died: 12", "Doors Broken: 7", "Hearts Obtained: 15/15", "Signs Read: 7/7",
          "Time Taken: 61 minutes 5 seconds"}},
    };
    FakePlatform platform;
    LevelDir dir;
    dir.writeFile("levels.txt", "");
    FontSheetSwap sheet;
    SolidSprite win(winSprite, 640, 480, sf::Color(10, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<cGame> game(startedGame());
        game->state = Won;
        game->deaths = c.deaths;
        game->doorsBroken = c.doors;
        game->heartsObtained = c.hearts;
        game->heartsTotal = c.heartsTotal;
        game->signsRead = c.signs;
        game->signsTotal = c.signsTotal;
        game->startClock = c.startClock;
        game->endClock = c.endClock;
        // The counters gain one per frame and the highest total in the cases is 15 hearts, so
        // these 16 frames bring them all to rest before the window is read.
        for (int frame = 0; frame <= 15; ++frame) frameWith(*game, {});
        const sf::Image frame = windowPixels();
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // Rows are 32 pixels apart, from 96 for the first line to 224 for the fifth.
            EXPECT_EQ(halfScaleLineAt(frame, 16, 96 + 32 * static_cast<unsigned>(i)), upperCase(c.lines[i]));
        }
    }
}

// The records' line along the bottom edge, centred; with nothing to say
// the edge shows the picture, as it always did.
TEST(Results, TheRecordsLineReadsExactlyAtTheFoot) {
    EXPECT_EQ(resultsRecordsLine(false, false, false), "");
    EXPECT_EQ(resultsRecordsLine(true, false, false), "NEW BEST TIME");
    EXPECT_EQ(resultsRecordsLine(false, true, true), "FEWEST DEATHS  ASSISTED");
    FakePlatform platform;
    LevelDir dir;
    dir.writeFile("levels.txt", "");
    FontSheetSwap sheet;
    SolidSprite win(winSprite, 640, 480, sf::Color(10, 10, 10));
    // Both results pictures get the same colour, so the background does not depend on whether the
    // brain was found.
    SolidSprite winBrain(winHasBrainSprite, 640, 480, sf::Color(10, 10, 10));
    const struct {
        bool best, fewest, assisted;
        const char* line;
    } cases[] = {{false, false, false, ""},
                 {true, false, false, "NEW BEST TIME"},
                 {false, false, true, "ASSISTED"},
                 {true, true, true, "NEW BEST TIME  FEWEST DEATHS  ASSISTED"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::unique_ptr<cGame> game(startedGame());
        game->state = Won;
        game->recordsBeaten.bestTime = c.best;
        game->recordsBeaten.fewestDeaths = c.fewest;
        // Clearing the assists first leaves invincible as the only one that can bring up
        // "ASSISTED".
        game->assistsUsed = Assists();
        game->assistsUsed.invincible = c.assisted;
        frameWith(*game, {});
        const sf::Image frame = windowPixels();
        const unsigned length = static_cast<unsigned>(std::strlen(c.line));
        if (length > 0) {
            // Glyphs are 16 pixels wide at half scale. "NEW BEST TIME" has 13, so it starts at
            // (640 - 208) / 2 = 216; the longest line has 38 and starts at 16.
            const unsigned left = (640 - 16 * length) / 2;
            EXPECT_EQ(halfScaleLineAt(frame, left, 464), c.line);
            // Its first glyph's cell fills the rows 464 to 479.
            EXPECT_TRUE(near(frame.getPixel(left + 8, 479), cellColour(glyphCell(c.line[0])), 2));
        } else {
            // Steps of 4 and 2 pixels are much finer than a 16-pixel cell, so a glyph cell
            // anywhere on the edge would be hit. ASSERT stops at the first wrong pixel instead of
            // reporting hundreds.
            for (unsigned x = 0; x < 640; x += 4) {
                for (unsigned y = 464; y < 480; y += 2) ASSERT_EQ(frame.getPixel(x, y), sf::Color(10, 10, 10)) << x << "," << y;
            }
        }
    }
}

TEST(Results, LinesSitAtTheirRows) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeFile("levels.txt", "");
    std::unique_ptr<cGame> game(startedGame());
    FontSheetSwap sheet;
    SolidSprite win(winSprite, 640, 480, sf::Color(10, 10, 10));
    SolidSprite winBrain(winHasBrainSprite, 640, 480, sf::Color(240, 240, 240));
    game->state = Won;
    game->hasBrain = false;
    frameWith(*game, {});
    sf::Image frame = windowPixels();
    // First glyphs, sampled in the middle of their cells (smoothing is on).
    struct Spot {
        unsigned x, y;
        char c;
    };
    // The heading is drawn at full scale, so its cell's middle is 16 pixels in; the other lines
    // are at half scale, with the middle 8 in. The last spot lies four half-scale cells (64
    // pixels) to the right of the "P" line's start.
    const Spot spots[] = {{16 + 16, 16 + 16, 'Y'}, {16 + 8, 96 + 8, 'N'},  {16 + 8, 128 + 8, 'D'},
                          {16 + 8, 160 + 8, 'H'},  {16 + 8, 192 + 8, 'S'}, {16 + 8, 224 + 8, 'T'},
                          {16 + 8, 320 + 8, 'Y'},  {16 + 8, 336 + 8, 'A'}, {16 + 8, 352 + 8, 'U'},
                          {72 + 8, 416 + 8, 'P'},  {72 + 64 + 8, 448 + 8, 'O'}};
    for (const Spot& s : spots) {
        EXPECT_TRUE(near(frame.getPixel(s.x, s.y), cellColour(glyphCell(s.c)), 3)) << s.c << " at " << s.y;
    }
    // A spot clear of the text, where the colour tells which of the two pictures is behind it.
    EXPECT_EQ(frame.getPixel(300, 300), sf::Color(10, 10, 10));

    // With the brain: the other picture and no remark.
    game->hasBrain = true;
    frameWith(*game, {});
    frame = windowPixels();
    EXPECT_EQ(frame.getPixel(300, 300), sf::Color(240, 240, 240));
    // The remark's first glyph was here without the brain; now the bare picture shows through.
    EXPECT_EQ(frame.getPixel(16 + 8, 320 + 8), sf::Color(240, 240, 240));
}

}  // namespace
