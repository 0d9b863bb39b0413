// Levels from an author: a pack in a folder of its own (--levels), found by
// path or by name, its names confined to its folder; one level alone
// (--level); a run that begins in a pack's level N (--start). A pack is a
// stranger's files: each broken one ends the game with its message, naming
// the file, and nothing hangs.
#include "app/assets.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "tests/support/test_support.h"
#include "world/level_source.h"
#include "world/sign_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// One row: the hero stands on the @ and the pit is the O beside it.
const std::vector<std::string> kHeroAndPit = {"@O"};

// A pack folder "pack" inside the test's scratch folder (the working folder).
void writePackLevel(const std::string& name, const std::vector<std::string>& rows, const std::string& folder = "pack") {
    // The name may hold subfolders, as "world 1/cave.png" does, so the folders above the file are
    // made, not only the pack's own.
    fs::create_directories(fs::path(folder + "/" + name).parent_path());
    // The image is saved under a fixed name whose extension picks PNG, then moved into place. A
    // failed ASSERT returns from this helper only; the calling test goes on.
    const std::string scratch = "scratch.png";
    ASSERT_TRUE(levelImage(rows).saveToFile(scratch));
    fs::rename(scratch, folder + "/" + name);
}

void writePackFile(const std::string& name, const std::string& bytes, const std::string& folder = "pack") {
    fs::create_directories(fs::path(folder + "/" + name).parent_path());
    // Binary mode keeps bytes such as CR and NUL as given. The stream is a temporary, so the file
    // is flushed and closed before the next statement can read it.
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

void writePackList(const std::vector<std::string>& names, const std::string& folder = "pack") {
    std::string list;
    // Names go in unchecked, so a case can list one that is absolute, leads out of the folder or
    // has no file.
    for (const std::string& name : names) list += name + "\n";
    writePackFile("levels.txt", list, folder);
}

LevelSource packSource(const std::string& folder = "pack", std::int32_t start = 0) {
    LevelSource source;
    source.kind = LevelSource::Pack;
    source.folder = folder;
    // Levels count from 1 here; 0 means no chosen level, and the run opens on the title.
    source.start = start;
    return source;
}

// The caller owns the returned game; the tests put it straight into a unique_ptr.
cGame* startedAuthorGame(const LevelSource& source) {
    cGame* game = new cGame(&mainWindow, source);
    game->startUp();
    return game;
}

// One pack and how it must end. setUp is a plain function pointer, so its lambdas capture nothing,
// and it writes to the working folder, which has to be the scratch folder by then. levels is
// compared only when message is empty.
struct PackCase {
    const char* label;
    void (*setUp)();
    std::string message;  // the box text (status 1); empty: the pack plays
    std::size_t levels = 0;
};

// The first level is good, so what goes wrong belongs to the second. That name is only listed
// here: a case that wants a file behind it makes one itself, before or after this call. Passing
// "good.png" lists the same level twice, which suits the cases about its text file.
void goodThen(const std::string& second) {
    writePackLevel("good.png", kHeroAndPit);
    writePackList({"good.png", second});
}

const PackCase kPacks[] = {
    {"no pack folder", [] {}, "Could not load level list: pack/levels.txt"},
    {"no list", [] { writePackLevel("good.png", kHeroAndPit); }, "Could not load level list: pack/levels.txt"},
    {"list is a fifo",
     [] {
         // Nobody opens the other end of this fifo, so a plain blocking open for reading would
         // wait without end. The list has to be refused for what it is, before such a wait.
         fs::create_directory("pack");
         ASSERT_EQ(mkfifo("pack/levels.txt", 0600), 0);
     },
     "Could not load level list: pack/levels.txt"},
    {"absolute name", [] { goodThen("/etc/hostname"); },
     "Level file is outside the pack's folder: /etc/hostname, listed in pack/levels.txt"},
    {"parent folder", [] {
         // A playable level really exists at that path, so the refusal comes from where the name
         // leads and not from a missing file.
         writePackLevel("outside.png", kHeroAndPit, ".");
         goodThen("../outside.png");
     },
     "Level file is outside the pack's folder: ../outside.png, listed in pack/levels.txt"},
    {"a .. inside the name", [] {
         // This puts the folder sub in place, so sub/../good.png resolves to a good level inside
         // the pack. It is refused all the same: a .. in the name is enough.
         writePackLevel("sub/a.png", kHeroAndPit);
         goodThen("sub/../good.png");
     },
     "Level file is outside the pack's folder: sub/../good.png"},
    {"link leading out", [] {
         writePackLevel("outside.png", kHeroAndPit, ".");
         goodThen("link.png");
         // The name itself looks harmless; only following the link shows that it leaves the pack.
         // The target is absolute because a relative one would be looked up from pack/, not from
         // the working folder.
         fs::create_symlink(fs::absolute("outside.png"), "pack/link.png");
     },
     "Level file is outside the pack's folder: link.png"},
    {"link staying inside", [] {
         writePackLevel("sub/real.png", kHeroAndPit);
         goodThen("link.png");
         // The relative target is resolved from the link's own folder, giving pack/sub/real.png,
         // which is still inside, so both listed levels play.
         fs::create_symlink("sub/real.png", "pack/link.png");
     },
     "", 2},
    {"level in a subfolder", [] {
         writePackLevel("world 1/cave.png", kHeroAndPit);
         goodThen("world 1/cave.png");
     },
     "", 2},
    {"missing level", [] { goodThen("gone.png"); }, "Could not load level file: pack/gone.png"},
    {"a JPEG named .png", [] {
         // The length 11 is given because the bytes contain NULs: 4 marker bytes, a NUL, \x10, the
         // four letters JFIF and a last NUL. Without it the string would stop after the first
         // four.
         writePackFile("photo.png", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + std::string(200, '\x55'));
         goodThen("photo.png");
     },
     "Could not load level file: pack/photo.png"},
    {"too wide", [] {
         // One @ and 1024 dots make a row 1025 cells wide.
         writePackLevel("wide.png", {"@" + std::string(1024, '.')});
         goodThen("wide.png");
     },
     "Level file is too large: pack/wide.png"},
    {"no hero", [] {
         writePackLevel("nohero.png", {"#O#"});
         goodThen("nohero.png");
     },
     "Level file has no hero: pack/nohero.png"},
    {"control characters in a name", [] { goodThen("a\x1b[2J.png"); },
     "Could not load level file: pack/a\\x1b[2J.png"},
    {"sign text too large", [] {
         goodThen("good.png");
         // One byte over the limit. The text file takes the level's name with .txt in place of
         // .png.
         writePackFile("good.txt", std::string(kMaxSignTextBytes + 1, 'a'));
     },
     "Sign text file is too large: pack/good.txt"},
    {"sign text is a folder", [] {
         goodThen("good.png");
         // Having no text file is fine, as the packs that play show, but something at that path
         // that cannot be read as a file has to be reported.
         fs::create_directory("pack/good.txt");
     },
     "Could not load sign text file: pack/good.txt"},
    {"sign text is a fifo", [] {
         goodThen("good.png");
         ASSERT_EQ(mkfifo("pack/good.txt", 0600), 0);
     },
     "Could not load sign text file: pack/good.txt"},
    {"sign text leading out", [] {
         writePackFile("words.txt", "secret", ".");
         goodThen("good.png");
         // As with levels, the link is followed before the text is read, so the words outside must
         // not reach a sign.
         fs::create_symlink(fs::absolute("words.txt"), "pack/good.txt");
     },
     "Sign text file is outside the pack's folder: pack/good.txt"},
};

class Packs : public ::testing::TestWithParam<PackCase> {};

// A pack either plays through in this process or, when a message is expected, ends a child process
// with it.
TEST_P(Packs, EndWithTheirMessageOrPlay) {
    const PackCase& c = GetParam();
    // The platform and the scratch folder come first: setUp writes by relative paths, and both
    // must outlive the game, which is destroyed before them.
    FakePlatform platform;
    LevelDir dir;
    c.setUp();
    if (c.message.empty()) {
        std::unique_ptr<cGame> game(startedAuthorGame(packSource()));
        EXPECT_EQ(game->levelNames.size(), c.levels);
        // Set by hand to skip the title; from Controls, nextLevel goes into the first level.
        game->state = Controls;
        // Each round loads a level and runs one frame of it, so a level that loads but fails on
        // its first frame is caught too. The loop stops when no level is left and the state is
        // Ending.
        while (game->state != Ending) {
            game->nextLevel();
            if (game->state == Playing) runFrame(*game);
        }
        EXPECT_TRUE(shownMessages.empty());
        return;
    }
    // Ending the game ends the process, so this runs in a child. Both the exit code 1 and the
    // message on its error output must match; a pack that plays to the end exits with 0 and fails.
    // The message is matched as a part, so a case may leave out the tail ", listed in
    // pack/levels.txt".
    EXPECT_EXIT(
        {
            alarm(20);  // a read that blocks ends the child with SIGALRM, failing the test
            std::unique_ptr<cGame> game(startedAuthorGame(packSource()));
            game->state = Controls;
            while (game->state != Ending) game->nextLevel();
            std::fprintf(stderr, "played on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr(c.message));
}

// A failure names the case by its label.
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.label; }

// Test names may hold only letters, digits and underscores, and must differ within the suite. "a
// .. inside the name" becomes "a____inside_the_name", so two labels that differ only in
// punctuation would clash.
std::string caseName(const ::testing::TestParamInfo<PackCase>& info) {
    std::string name;
    // The cast matters because isalnum is undefined for a negative char.
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pack, Packs, ::testing::ValuesIn(kPacks), caseName);

TEST(Packs, SignsShowTheTextFileBesideTheLevelElseTheGamesOwn) {
    FakePlatform platform;
    LevelDir dir;
    writePackLevel("a.png", {"@SO"});
    // The two bytes \xc3\xa9 are one UTF-8 letter and show as one ?, and the final line break is
    // dropped. The literal is split because the d of "dge" would otherwise be read as another hex
    // digit.
    writePackFile("a.txt", "Mind the\n\xc3\xa9" "dge!\n");
    writePackLevel("level3.png", {"@SO"});  // a shipped name without a text file: the shipped words
    writePackLevel("c.png", {"@SO"});
    writePackList({"a.png", "level3.png", "c.png"});
    std::unique_ptr<cGame> game(startedAuthorGame(packSource()));
    // In list order: the words of a.txt, the game's own words for a level called level3.png, and
    // ERROR for c.png, which has neither.
    const std::string expected[] = {"Mind the\n?dge!", "38-bit Linux\n\nis for wizards,\n\n\n\nlike Zorbix.", "ERROR"};
    for (const std::string& text : expected) {
        game->nextLevel();
        cObject* sign = nullptr;
        for (cObject* o : game->level.objects) {
            if (o->kind == Sign) sign = o;
        }
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(static_cast<cSign*>(sign)->text, text);
    }
}

TEST(Packs, TheGamesOwnLevelsReadNoTextFiles) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("level1.png", {"@SO"});
    // It lies just where a pack's text file would be read, so only the kind of run can keep it off
    // the sign.
    dir.writeFile("level1.txt", "Not for the shipped game");
    dir.writeList({"level1.png"});
    std::unique_ptr<cGame> game(startedGame());
    EXPECT_FALSE(game->authorMode());
    EXPECT_EQ(game->state, Title);
    game->nextLevel();
    for (cObject* o : game->level.objects) {
        if (o->kind == Sign) {
            EXPECT_EQ(static_cast<cSign*>(o)->text, "Thanks for\nplaying my game!");
        }
    }
}

TEST(AuthorRuns, StartGoesIntoLevelNAsInThePack) {
    FakePlatform platform;
    LevelDir dir;
    // H is a heart. The three levels hold 1, 2 and 0, which makes the total of 3 expected below
    // even though the run begins after the first level.
    writePackLevel("one.png", {"@HO"});
    writePackLevel("two.png", {"#@HHO#"});
    writePackLevel("three.png", {"@O"});
    writePackList({"one.png", "two.png", "three.png"});
    std::unique_ptr<cGame> game(startedAuthorGame(packSource("pack", 2)));
    EXPECT_TRUE(game->authorMode());
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->currentLevel, 2);
    // The play clock starts with the run, as no title or controls screen comes before it.
    EXPECT_EQ(game->startClock, fakeNow);
    EXPECT_EQ(game->level.groundSprite, underGrassSprite);  // the second level's floor, as in the pack
    ASSERT_NE(game->level.player, nullptr);
    EXPECT_NE(game->level.player->nextScramble, -1);  // and its shuffled keys
    EXPECT_EQ(game->heartsTotal, 3u);            // the whole pack is counted
    EXPECT_EQ(game->health, 3);
    EXPECT_EQ(game->maxHealth, 3);

    // Without --start the pack begins at the title, as the game does.
    std::unique_ptr<cGame> fromTitle(startedAuthorGame(packSource("pack", 0)));
    EXPECT_EQ(fromTitle->state, Title);
    EXPECT_EQ(fromTitle->currentLevel, 0);
}

TEST(AuthorRuns, OneLevelPlaysAtOnceAndItsPitEndsOnTheResults) {
    FakePlatform platform;
    LevelDir dir;
    // The pit is straight below the hero, so holding Down is enough to reach it. The folder has no
    // levels.txt, as a level alone needs none.
    writePackLevel("mine.png", {"@", "O"}, "art");
    LevelSource source;
    std::string error;
    ASSERT_EQ(levelSourceFor("art/mine.png", "", 0, source, error), LevelSourceOutcome::Found);
    std::unique_ptr<cGame> game(startedAuthorGame(source));
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->currentLevel, 1);
    EXPECT_EQ(game->level.groundSprite, grassSprite);  // a level alone is the first of its run
    heldKeys = {sf::Keyboard::Down};
    // At 16 ms a frame this allows 3.2 seconds of fake time, so a hero that never reaches the pit
    // fails the state check below instead of looping for ever.
    for (int frame = 0; frame < 200 && game->state == Playing; ++frame) {
        runFrame(*game);
        fakeNow += 16;
    }
    heldKeys.clear();
    // One more frame with no key held lets the game settle on the results before they are checked.
    runFrame(*game);
    EXPECT_EQ(game->state, Won);
    EXPECT_EQ(game->deaths, 0u);
    EXPECT_NE(game->endClock, -1);

    // A new run of the same level starts in it again.
    game->spaceWasDown = false;
    heldKeys = {sf::Keyboard::Space};
    runFrame(*game);
    ASSERT_TRUE(game->restartRequested);
    // Ownership leaves through release and comes back through reset: replaceGame takes the old
    // game and returns its successor, so the unique_ptr must not still hold the old one.
    cGame* fresh = replaceGame(game.release());
    game.reset(fresh);
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->levelSource.single, "mine.png");
}

TEST(AuthorRuns, PacksByPathOrByName) {
    FakePlatform platform;
    LevelDir dir;
    fs::create_directory("here");
    // The values are copied because setenv may invalidate pointers that getenv returned. After
    // that savedData only tells whether the variable was set at all.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string savedDataValue = savedData ? savedData : "";
    struct Case {
        const char* levels;
        const char* dataHome;  // null: unset
        const char* home;
        LevelSourceOutcome outcome;
        std::string folder;
    };
    // Only "here" exists on disk. Found therefore means that a folder was worked out, not that a
    // pack is in it. An unset, empty or relative XDG_DATA_HOME falls back to .local/share under
    // HOME, and with HOME empty too there is nowhere to look.
    const Case cases[] = {
        {"here", "/data", "/home/a", LevelSourceOutcome::Found, "here"},           // a folder here wins
        {"./mine", "/data", "/home/a", LevelSourceOutcome::Found, "./mine"},       // a slash: a path
        {"/abs/pack/", "/data", "/home/a", LevelSourceOutcome::Found, "/abs/pack/"},
        {"castles", "/data", "/home/a", LevelSourceOutcome::Found, "/data/quorvelle/packs/castles"},
        {"castles", nullptr, "/home/a", LevelSourceOutcome::Found, "/home/a/.local/share/quorvelle/packs/castles"},
        {"castles", "", "/home/a", LevelSourceOutcome::Found, "/home/a/.local/share/quorvelle/packs/castles"},
        {"castles", "relative", "/home/a", LevelSourceOutcome::Found,
         "/home/a/.local/share/quorvelle/packs/castles"},
        {"castles", nullptr, "", LevelSourceOutcome::NoDataHome, ""},
        {"bad\x1bname", "/data", "/home/a", LevelSourceOutcome::BadName, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        // Unset and empty are separate cases, and setenv cannot take a null value.
        if (c.dataHome) {
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", c.home, 1);
        LevelSource source;
        std::string error;
        EXPECT_EQ(levelSourceFor("", c.levels, 2, source, error), c.outcome);
        if (c.outcome == LevelSourceOutcome::Found) {
            EXPECT_EQ(source.kind, LevelSource::Pack);
            EXPECT_EQ(source.folder, c.folder);
            EXPECT_EQ(source.start, 2);
        } else {
            // Whatever is not Found must come with words for the author.
            EXPECT_FALSE(error.empty());
        }
    }
    // The environment belongs to the whole process, so it is put back for the tests that run after
    // this one.
    setenv("HOME", savedHome.c_str(), 1);
    if (savedData) {
        setenv("XDG_DATA_HOME", savedDataValue.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_FALSE(isValidPackName(""));
    EXPECT_FALSE(isValidPackName(".."));
    EXPECT_FALSE(isValidPackName("a/b"));
    EXPECT_TRUE(isValidPackName("my pack"));
}

}  // namespace
