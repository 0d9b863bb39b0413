// The run to continue: taken as each level is entered, written on a quit
// during play, offered on the title screen, removed by the results screen,
// and refused whole (set aside, never half-used) when it is bad or no longer
// fits the levels.
#include "game/saved_run.h"

#include "app/window.h"
#include "game/game.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A record as the game makes it for the player: runs are saved and offered.
cGame* playersGame() {
    cGame* game = new cGame(&mainWindow);
    // The flag must be on before startUp, since that call reads the save and decides whether to
    // offer it. The caller owns the returned game, so the tests wrap it in a unique_ptr or delete
    // it.
    game->runMemory.enabled = true;
    game->startUp();
    return game;
}

// Replaces the whole set of held keys and runs one frame, so an empty set lets every key go. The
// tests run an empty frame before a key, so that the key is up for one frame and then goes down.
void frameWith(cGame& game, std::set<sf::Keyboard::Key> keys) {
    heldKeys = std::move(keys);
    runFrame(game);
}

// Three small levels: l1.png, l2.png, l3.png.
void writeThreeLevels(const LevelDir& dir) {
    dir.writeLevel("l1.png", {"@.O", "H.S"});
    dir.writeLevel("l2.png", {"@.O", "H.."});
    dir.writeLevel("l3.png", {"@.O", "H.."});
    dir.writeList({"l1.png", "l2.png", "l3.png"});
}

// Runs the function and returns what it wrote to standard error. Googletest allows one stderr
// capture at a time, so calls must not be nested.
std::string stderrOf(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

// Writes a run, parses it and writes it again. The values are awkward on purpose: health below
// zero, names with outer spaces, a quote and a backslash, a negative mark, and a level with no
// marks.
TEST(SavedRun, TextAndBackKeepEveryField) {
    SavedRun run;
    run.currentLevel = 2;
    run.health = -1;
    run.maxHealth = 5;
    run.hasBrain = true;
    run.heartsObtained = 4;
    run.deaths = 3;
    run.doorsBroken = 2;
    run.signsRead = 1;
    run.playMillis = 123456;
    run.levelNames = {" spaced name.png ", "quote\"and\\back.png"};
    run.levelMarks = {{{128, 45}, {-64, 0}}, {}};
    SavedRun back;
    int line = -1;
    std::string why;
    ASSERT_TRUE(parseSavedRun(savedRunText(run), back, line, why)) << line << ": " << why;
    // Equal texts cover all that gets written, but a field left out of both texts would still
    // pass. The direct checks below catch that for the fields they name.
    EXPECT_EQ(savedRunText(back), savedRunText(run));
    EXPECT_EQ(back.levelNames, run.levelNames);
    EXPECT_EQ(back.levelMarks[0][1].x, -64);
    EXPECT_EQ(back.health, -1);
    EXPECT_TRUE(back.hasBrain);
    EXPECT_EQ(back.playMillis, 123456);
}

// Follows one save through its life: written at a quit, offered at the next start, continued, left
// alone by a second game that backs out, and removed when the run is won.
TEST(SavedRun, QuitOnLevel3ThenContinueThereThenFinishing) {
    FakePlatform platform(5000);
    LevelDir dir;
    writeThreeLevels(dir);
    ScratchHome home;
    std::unique_ptr<cGame> game(playersGame());
    EXPECT_FALSE(game->runMemory.offered);

    // Level 1: a sign read. Level 2: a heart taken at full health, the brain.
    game->startClock = game->clock.now();
    // The first call enters level 1. The start clock is set just before it, so play time is
    // counted from here.
    game->nextLevel();
    game->signsRead = 1;
    game->addLevelMark(128, 45);
    fakeNow += 10000;
    game->nextLevel();
    game->heartsObtained = 1;
    game->health = game->maxHealth = 4;
    game->addLevelMark(0, 45);
    game->hasBrain = true;
    fakeNow += 5000;
    game->nextLevel();  // level 3 entered: this is what a quit keeps
    game->health = 2;   // what happens on level 3 afterwards is played again
    game->deaths = 9;
    game->addLevelMark(0, 45);
    fakeNow += 7000;
    // Writes the record taken when level 3 was entered, not the live numbers, so the health of 2,
    // the 9 deaths, the last mark and the last 7000 ms must not show up below.
    game->saveRunOnQuit();

    SavedRun saved;
    int line = 0;
    std::string why;
    ASSERT_TRUE(parseSavedRun(fileText(home.runPath()), saved, line, why)) << why;
    EXPECT_EQ(saved.currentLevel, 3);
    EXPECT_EQ(saved.health, 4);
    EXPECT_EQ(saved.maxHealth, 4);
    EXPECT_TRUE(saved.hasBrain);
    EXPECT_EQ(saved.deaths, 0u);
    // 10000 ms on level 1 plus 5000 ms on level 2; the 7000 ms spent on level 3 came after the
    // record was taken.
    EXPECT_EQ(saved.playMillis, 15000);
    // One list of marks for each of the three levels, also for a level that has none.
    ASSERT_EQ(saved.levelMarks.size(), 3u);
    EXPECT_EQ(saved.levelMarks[0].size(), 1u);
    EXPECT_EQ(saved.levelMarks[1].size(), 1u);
    EXPECT_TRUE(saved.levelMarks[2].empty());

    // The next start offers it; C plays level 3 as if just entered.
    game.reset(playersGame());
    ASSERT_TRUE(game->runMemory.offered);
    frameWith(*game, {});
    // A known time for the continue, far from the time of the quit, so that the start clock can be
    // checked exactly.
    fakeNow = 50000;
    frameWith(*game, {sf::Keyboard::C});
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->currentLevel, 3);
    EXPECT_EQ(game->health, 4);
    EXPECT_EQ(game->maxHealth, 4);
    EXPECT_TRUE(game->hasBrain);
    EXPECT_EQ(game->signsRead, 1u);
    EXPECT_EQ(game->heartsObtained, 1u);
    // The start clock is set back by the saved play time: 50000 - 15000 = 35000. Elapsed time then
    // goes on from 15000 ms, and the time between quitting and continuing is not counted.
    EXPECT_EQ(game->startClock, 50000 - 15000);
    EXPECT_EQ(game->levelMarks[1]->size(), 1u);
    EXPECT_EQ(game->level.objects.size(), 3u);  // hero, pit and the heart of level 3 (its mark was not kept)

    // Another start: Space asks before a new run would drop the save; going
    // back, the save stays as it was.
    const std::string before = fileText(home.runPath());
    // Continuing leaves the file on disk, so a second game started while the first still plays is
    // offered the same run.
    std::unique_ptr<cGame> other(playersGame());
    frameWith(*other, {});
    frameWith(*other, {sf::Keyboard::Space});
    EXPECT_EQ(other->shownMenu(), MenuScreen::Ask);
    // Lets go of Space before Escape is given, so the menu sees two separate presses.
    frameWith(*other, {});
    noteEscapePress();  // as the window's events give it to a menu
    frameWith(*other, {});
    EXPECT_EQ(other->state, Title);
    other->saveRunOnQuit();  // quit before any level: nothing to save
    EXPECT_EQ(fileText(home.runPath()), before);

    // The continued run is finished: the results screen removes the save.
    game->state = Won;
    frameWith(*game, {});
    EXPECT_FALSE(fs::exists(home.runPath()));
    // The game still went through level 3, yet a quit after the results screen must not bring the
    // save back.
    game->saveRunOnQuit();
    EXPECT_FALSE(fs::exists(home.runPath()));
    other.reset(playersGame());
    EXPECT_FALSE(other->runMemory.offered);
}

// A restart takes the record anew. Until then a quit on the death screen still writes the record
// from the level's entry.
TEST(SavedRun, ARestartKeepsTheRefilledHeartsAndTheDeath) {
    FakePlatform platform;
    LevelDir dir;
    writeThreeLevels(dir);
    ScratchHome home;
    std::unique_ptr<cGame> game(playersGame());
    game->startClock = game->clock.now();
    game->nextLevel();
    game->nextLevel();
    game->health = 0;
    game->deaths = 1;
    game->state = Dead;
    game->saveRunOnQuit();  // a quit on the death screen keeps the level's entry
    EXPECT_NE(fileText(home.runPath()).find("health = 3\n"), std::string::npos);
    // The death was counted on the live game after level 2 was entered, so it reaches the file
    // only through the record this call takes; the level stays 2.
    game->restartLevel();
    game->saveRunOnQuit();
    const std::string text = fileText(home.runPath());
    EXPECT_NE(text.find("level = 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("health = 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("deaths = 1\n"), std::string::npos) << text;
}

TEST(SavedRun, TheTitleIsUnchangedWithoutASaveAndOffersOneWithIt) {
    FakePlatform platform;
    LevelDir dir;
    writeThreeLevels(dir);
    ScratchHome home;
    // The reference picture comes from a game with runMemory left off. A game with it on but no
    // save must draw exactly the same pixels.
    std::unique_ptr<cGame> plain(startedGame());
    runFrame(*plain);
    const sf::Image today = windowPixels();

    std::unique_ptr<cGame> noSave(playersGame());
    runFrame(*noSave);
    const sf::Image withoutSave = windowPixels();
    // An sf::Image holds four bytes a pixel, so this compares the whole 640 by 480 window.
    EXPECT_TRUE(std::equal(today.getPixelsPtr(), today.getPixelsPtr() + 640 * 480 * 4, withoutSave.getPixelsPtr()));

    // A level has to be entered first, as a quit from the title has nothing to save.
    noSave->nextLevel();
    noSave->saveRunOnQuit();
    std::unique_ptr<cGame> offered(playersGame());
    runFrame(*offered);
    const sf::Image withSave = windowPixels();
    int changed = 0;
    for (unsigned y = 0; y < 480; ++y) {
        for (unsigned x = 0; x < 640; ++x) {
            if (withSave.getPixel(x, y) == today.getPixel(x, y)) continue;
            ++changed;
            EXPECT_TRUE(y >= 464) << x << "," << y;  // the one half-size line along the bottom, nothing else
            // Ends the test after 21 changed pixels, which keeps a failure from printing thousands
            // of lines. Rows are scanned from the top, so a change above row 464 is met before the
            // line at the bottom.
            if (changed > 20) return;
        }
    }
    EXPECT_GT(changed, 0);
}

// Every kind of bad save: what standard error says (one line, naming the
// file), and where its bytes end up.
struct BadSave {
    const char* label;
    // Puts the bad file at the path of run.ini in a new ScratchHome.
    std::function<void(const std::string& path)> make;
    std::string said;     // found in the one line after "quorvelle: <path>: "
    bool setAside;        // moved to run.ini.bad with its bytes; else left where it is, never written
};

// A save that fits writeThreeLevels: same names, same count, level 2 of 3. The cases edit it by
// searching for texts such as "deaths = 0" or "health = 3", so changing a value here means
// changing those texts too.
std::string goodSave() {
    SavedRun run;
    run.currentLevel = 2;
    run.health = run.maxHealth = 3;
    run.levelNames = {"l1.png", "l2.png", "l3.png"};
    run.levelMarks.resize(3);
    return savedRunText(run);
}

// Changes the first match only. In goodSave "health = 3" therefore hits health, which is written
// before max_health. The text must be present: if it is not, replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The bytes are captured by value, because the string passed in is often a temporary that is gone
// when the case runs.
std::function<void(const std::string&)> save(const std::string& bytes) {
    return [bytes](const std::string& path) { writeText(path, bytes); };
}

// Names and numbers at the edges of what a save may hold: the last value
// each field takes, and the first it refuses.
TEST(SavedRun, NamesAndNumbersAtTheirEdges) {
    struct Case {
        const char* from;
        const char* to;
        bool taken;
    };
    // Each row makes one edit to goodSave. The names carry two layers of escaping: four
    // backslashes in this source are two in the file, which read back as one. Number limits come
    // in pairs, such as deaths, where 4294967295 is the largest 32-bit unsigned value and one more
    // is refused.
    const Case cases[] = {
        {"name = \"l1.png\"", "name = \"ab\\\\\"", true},  // "ab\\": a name ending in a backslash
        {"name = \"l1.png\"", "name = \"ab\\\"", false},     // "ab\": its closing quote escaped
        {"name = \"l1.png\"", "name = \"\\\\\"", true},
        {"name = \"l1.png\"", "name = \"a\"b\"", false},
        {"name = \"l1.png\"", "name = \"a\\b\"", false},
        {"name = \"l1.png\"", "name = l1.png", false},
        {"level = 2", "level = 3", true},  // the last level
        {"level = 2", "level = 1", true},
        {"level = 2", "level = 0", false},
        {"level = 2", "level = 02", false},
        {"health = 3", "health = -1000000", true},
        {"health = 3", "health = -1000001", false},
        {"max_health = 3", "max_health = 1000000", true},
        {"max_health = 3", "max_health = 1000001", false},
        {"brain = 0", "brain = 1", true},
        {"brain = 0", "brain = 2", false},
        {"deaths = 0", "deaths = 4294967295", true},
        {"deaths = 0", "deaths = 4294967296", false},
        {"play_time_ms = 0", "play_time_ms = 1000000000", true},
        {"play_time_ms = 0", "play_time_ms = 1000000001", false},
        {"marks = \n", "marks = -2147483648 2147483647\n", true},
        {"marks = \n", "marks = 0 2147483648\n", false},
        {"marks = \n", "marks = 1 2, 3 4\n", true},
        {"marks = \n", "marks = 1 2,\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        SavedRun run;
        int line = 0;
        std::string why;
        EXPECT_EQ(parseSavedRun(replaced(goodSave(), c.from, c.to), run, line, why), c.taken) << line << ": " << why;
    }
    // Being accepted is not enough: the escaped name must also come back as the three characters
    // a, b and one backslash.
    SavedRun run;
    int line = 0;
    std::string why;
    ASSERT_TRUE(parseSavedRun(replaced(goodSave(), "name = \"l1.png\"", "name = \"ab\\\\\""), run, line, why));
    EXPECT_EQ(run.levelNames[0], "ab\\");
}

TEST(SavedRun, BadSavesAreRefusedWholeAndTheirBytesKept) {
    // The binary case passes its length, as a string built from the bare literal would stop at the
    // first zero byte. Removing a level takes two edits, the count and the section, so that the
    // file agrees with itself and fails only against the game's three levels.
    const BadSave cases[] = {
        {"garbage", save("hello\n"), "line 1: not an entry (name = value, or [section]); not used, and set aside as",
         true},
        {"binary", save(std::string("\0\0\xff\xfe", 4)), "not a text file; not used, and set aside", true},
        {"a level renamed", save(replaced(goodSave(), "\"l2.png\"", "\"old.png\"")),
         "the saved run no longer fits the levels: level 2 was 'old.png' and is now 'l2.png'", true},
        {"a level removed", save(replaced(replaced(goodSave(), "levels = 3", "levels = 2"),
                                          "\n[level 3]\nname = \"l3.png\"\nmarks = \n", "")),
         "the saved run no longer fits the levels: it was played on 2 levels and the game now has 3", true},
        {"past the last level", save(replaced(goodSave(), "level = 2", "level = 4")),
         "level 4 is past the last level", true},
        {"a bad number", save(replaced(goodSave(), "health = 3", "health = lots")),
         "line 6: bad value 'lots' for health", true},
        {"a field missing", save(replaced(goodSave(), "deaths = 0\n", "")), "no deaths in [run]", true},
        {"health above its slots", save(replaced(goodSave(), "health = 3", "health = 4")),
         "health is above max_health", true},
        {"a newer format", save(replaced(goodSave(), "format = 1", "format = 2")), "bad value '2' for format", true},
        {"bad marks", save(replaced(goodSave(), "marks = \n", "marks = 1,2\n")), "bad marks '1,2'", true},
        {"a folder", [](const std::string& path) { fs::create_directories(path); },
         "is a folder, not a file; no run to continue, and the file is left alone", false},
        {"a fifo", [](const std::string& path) {
             fs::create_directories(fs::path(path).parent_path());
             // A failed assertion here leaves only the lambda; the lstat check in the loop then
             // stops the test if nothing was made.
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         "is a fifo, not a file", false},
        {"100 MB", [](const std::string& path) {
             writeText(path, goodSave());
             // Grows the file to 104857600 bytes. It still begins with a good save, so only its
             // size can be the reason for the refusal.
             fs::resize_file(path, 100u << 20);
         },
         "is too large", false},
        {"unreadable", [](const std::string& path) {
             writeText(path, goodSave());
             // Root can read a file whatever its permission bits say. For root the file is
             // replaced by a link to itself, which fails to open with a different message, so the
             // expected text is chosen by the same test.
             if (::geteuid() == 0) {
                 fs::remove(path);
                 fs::create_symlink(path, path);
             } else {
                 fs::permissions(path, fs::perms::none);
             }
         },
         ::geteuid() == 0 ? "Too many levels of symbolic links" : "Permission denied", false},
    };
    FakePlatform platform;
    LevelDir dir;
    writeThreeLevels(dir);
    for (const BadSave& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchHome home;
        const std::string path = home.runPath();
        c.make(path);
        // Read before the game starts, while the bytes are still at this path. The other cases are
        // skipped: opening a fifo that has no writer would wait, and a folder has no bytes to
        // read.
        const std::string bytes = c.setAside ? fileText(path) : "";
        struct stat before;
        // lstat looks at the link itself, where stat would fail on the one that points to itself.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);

        std::unique_ptr<cGame> game;
        const std::string said = stderrOf([&] { game.reset(playersGame()); });
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // line begins with the program and the path.
        EXPECT_EQ(said.rfind("quorvelle: " + path + ": ", 0), 0u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said << "wanted: " << c.said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(game->runMemory.offered);

        // A quit during play afterwards.
        game->nextLevel();
        const std::string onQuit = stderrOf([&] { game->saveRunOnQuit(); });
        if (c.setAside) {
            // The refused bytes are now under the .bad name, and the path was free for the new
            // run, which has just entered level 1.
            EXPECT_EQ(fileText(path + ".bad"), bytes);
            EXPECT_NE(fileText(path).find("level = 1\n"), std::string::npos) << "a fresh save in its place";
            EXPECT_EQ(onQuit, "");
        } else {
            struct stat after;
            ASSERT_EQ(::lstat(path.c_str(), &after), 0);
            // The same inode, mode and size show that the file was not replaced, given other
            // permissions or resized. The quit must say why it saved nothing.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_size, before.st_size);
            EXPECT_FALSE(fs::exists(path + ".bad"));
            EXPECT_NE(onQuit.find("the run is not saved, as the file there could not be read"), std::string::npos);
        }
    }
}

TEST(SavedRun, ASetAsideNeverReplacesAnEarlierOne) {
    FakePlatform platform;
    LevelDir dir;
    writeThreeLevels(dir);
    ScratchHome home;
    writeText(home.runPath() + ".bad", "first");
    writeText(home.runPath(), "second");
    // No level is entered, so starting up is what moves the file. "second" is no valid entry and
    // is refused, and as .bad is taken it goes to .bad.2.
    const std::string said = stderrOf([] { delete playersGame(); });
    EXPECT_NE(said.find("set aside as " + home.runPath() + ".bad.2"), std::string::npos) << said;
    EXPECT_EQ(fileText(home.runPath() + ".bad"), "first");
    EXPECT_EQ(fileText(home.runPath() + ".bad.2"), "second");
    EXPECT_FALSE(fs::exists(home.runPath()));
}

TEST(SavedRun, OffForRecordsThatDoNotPlayForThePlayer) {
    FakePlatform platform;
    LevelDir dir;
    writeThreeLevels(dir);
    ScratchHome home;
    // A valid save that would be offered if the flag were on. The test then passes the three
    // points that could touch it, start, quit and results screen, and expects the same bytes at
    // the end.
    writeText(home.runPath(), goodSave());
    std::unique_ptr<cGame> game(startedGame());  // runMemory.enabled left off, as author options leave it
    EXPECT_FALSE(game->runMemory.offered);
    game->nextLevel();
    game->saveRunOnQuit();
    game->state = Won;
    runFrame(*game);
    EXPECT_EQ(fileText(home.runPath()), goodSave());
}

}  // namespace

namespace {

TEST(SavedRun, ARunThatUsedAssistsSaysSoInOneLineKeptWhenContinued) {
    // Without assists the file has no such line; with them, one, read back.
    SavedRun run;
    run.currentLevel = 1;
    run.health = run.maxHealth = 3;
    run.levelNames = {"l1.png"};
    run.levelMarks = {{}};
    EXPECT_EQ(savedRunText(run).find("assists"), std::string::npos);
    run.assists.widePits = true;
    run.assists.speed = 50;
    const std::string text = savedRunText(run);
    EXPECT_NE(text.find("\nassists = wide_pits, speed 50\n"), std::string::npos) << text;
    SavedRun back;
    int line = 0;
    std::string why;
    ASSERT_TRUE(parseSavedRun(text, back, line, why)) << why;
    EXPECT_TRUE(back.assists == run.assists);
    // An unknown name, a speed that is not accepted, an empty list, and empty items after commas.
    // Each one must make the whole save fail to parse.
    for (const char* bad : {"assists = fly", "assists = speed 60", "assists = ", "assists = wide_pits,,"}) {
        SCOPED_TRACE(bad);
        const std::string badText = replaced(text, "assists = wide_pits, speed 50", bad);
        EXPECT_FALSE(parseSavedRun(badText, back, line, why));
    }

    // A run saved with wide pits, continued with invincibility: both are kept.
    FakePlatform platform;
    LevelDir dir;
    writeThreeLevels(dir);
    ScratchHome home;
    Assists before;
    before.widePits = true;
    std::unique_ptr<cGame> game(playersGame());
    game->setAssists(before);  // the run's own assists, as it began
    game->assistsUsed = before;
    game->startClock = game->clock.now();
    game->nextLevel();
    game->nextLevel();
    game->saveRunOnQuit();
    ASSERT_TRUE(parseSavedRun(fileText(home.runPath()), back, line, why)) << why;
    EXPECT_EQ(assistsText(back.assists), "wide_pits");

    Assists now;
    now.invincible = true;
    game.reset(playersGame());
    // The new game has only invincibility, while the file has only wide pits. Both are in place
    // before C is pressed, so continuing can join them.
    game->setAssists(now);
    game->assistsUsed = now;
    ASSERT_TRUE(game->runMemory.offered);
    frameWith(*game, {});
    frameWith(*game, {sf::Keyboard::C});
    ASSERT_EQ(game->state, Playing);
    // No further level is entered: the record written here already holds both assists right after
    // continuing.
    game->saveRunOnQuit();
    ASSERT_TRUE(parseSavedRun(fileText(home.runPath()), back, line, why)) << why;
    EXPECT_EQ(assistsText(back.assists), "wide_pits, invincible");
}

}  // namespace
