// A pack's own identity: pack.ini read as tolerantly as the settings, the
// intro page once before the pack's first level, its signature under its
// signs, and signs of one level that each say their own words.
#include "app/assets.h"
#include "app/font.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "tests/support/test_support.h"
#include "world/pack_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// What one finding must look like. line counts from 1, with 0 for the file as a whole; fits is
// false where a text was too long for its place; says need only be part of the finding's text.
struct Finding {
    int line;
    bool fits;
    const char* says;
};

TEST(PackInfo, ReadsWhatFitsAndTellsTheRest) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string title, author, intro, signature;
        std::vector<Finding> findings;
    };
    // One column too many: 35 characters where 34 fit.
    const std::string longLine(kIntroColumns + 1, 'x');
    std::string tooManyLines;
    for (int i = 0; i <= kIntroLines; ++i) tooManyLines += "intro = " + std::to_string(i + 1) + "\n";
    // The 24 lines that stay, joined by line breaks with none at the end, as the parser joins
    // repeated intro entries.
    std::string allLines = "1";
    for (int i = 2; i <= kIntroLines; ++i) allLines += "\n" + std::to_string(i);
    const Case cases[] = {
        {"empty", "", "", "", "", "", {}},
        {"full, with comments, quotes and an empty intro line",
         "# my pack\n[pack]\ntitle = The Deep Cellar\nauthor = Mo\nsignature = -Mo-\n"
         "intro = Down you go.\nintro =\nintro = \"  Good luck!\"\n",
         "The Deep Cellar", "Mo", "Down you go.\n\n  Good luck!", "-Mo-", {}},
        {"CR LF and a byte order mark", "\xef\xbb\xbftitle = Crlf\r\nintro = a\r\nintro = b\r\n", "Crlf", "", "a\nb",
         "", {}},
        {"bad lines, unknown keys and sections are told and left out",
         "title = Kept\njust words\ncolour = red\n[other]\nauthor = Hidden\n[pack]\ntitle = Again\n", "Kept", "", "",
         "",
         {{2, true, "is not an entry"},
          {3, true, "unknown key 'colour'"},
          {4, true, "unknown section [other]"},
          {7, true, "repeats title of line 1"}}},
        {"texts too long are cut to what fits",
         "signature = -Alexandra-\ntitle = " + std::string(kPackNameColumns + 3, 't') + "\nintro = " + longLine + "\n",
         std::string(kPackNameColumns, 't'), "", longLine.substr(0, kIntroColumns), "-Alexa",
         {{1, false, "the signature has 11 characters; 6 fit in the sign box"},
          {2, false, "the title has 35 characters; 32 fit"},
          {3, false, "the intro has 35 characters; 34 fit on a line of the intro page"}}},
        {"an intro longer than the page keeps what the page holds", tooManyLines, "", "", allLines, "",
         {{kIntroLines + 1, false, "the intro has more than 24 lines"}}},
        {"letters the font lacks show as ?", "author = Zo\xc3\xab", "", "Zo?", "", "",
         {{1, true, "the author uses characters the game's font lacks"}}},
        {"an intro of blank lines is no intro", "intro =\nintro = \"  \"\n", "", "", "", "", {}},
        {"not a text file", std::string("title = a\0b", 11), "", "", "", "", {{0, true, "is not a text file"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PackInfo info = parsePackInfo(c.bytes);
        // Even empty bytes count as found: the parser is given a file's contents, and only
        // readPackInfo can learn that there is no file.
        EXPECT_TRUE(info.found);
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.author, c.author);
        EXPECT_EQ(info.intro, c.intro);
        EXPECT_EQ(info.signature, c.signature);
        // An ASSERT, since the loop below indexes both lists by the expected count.
        ASSERT_EQ(info.findings.size(), c.findings.size());
        for (std::size_t i = 0; i < c.findings.size(); ++i) {
            EXPECT_EQ(info.findings[i].line, c.findings[i].line);
            EXPECT_EQ(info.findings[i].fits, c.findings[i].fits);
            EXPECT_NE(info.findings[i].text.find(c.findings[i].says), std::string::npos) << info.findings[i].text;
        }
    }
}

TEST(PackInfo, TheFileInThePacksFolder) {
    FakePlatform platform;
    LevelDir dir;
    fs::create_directories("plain/");
    fs::create_directories("named");
    std::ofstream("named/pack.ini") << "title = Named Pack\n";
    fs::create_directories("big");
    // One byte over the limit, and all of it one comment line, so the size alone can cause the
    // finding.
    std::ofstream("big/pack.ini") << std::string(kMaxPackInfoBytes + 1, '#');
    // This makes pack.ini itself a folder.
    fs::create_directories("odd/pack.ini");
    std::ofstream("outside.ini") << "title = Stolen\n";
    fs::create_directories("leaking");
    // The link leads out of the pack, so the title behind it must not be taken. Its target is
    // absolute because a relative one would be looked up from leaking/.
    fs::create_symlink(fs::absolute("outside.ini"), "leaking/pack.ini");

    // No pack.ini: nothing found, nothing to tell, and the folder names the pack.
    const PackInfo none = readPackInfo("plain");
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.findings.empty());
    // The slash at the end is not part of the name shown.
    EXPECT_EQ(packTitle("plain/"), "plain");
    EXPECT_EQ(packTitle("named"), "Named Pack");
    // A title of blanks names nothing: the folder names the pack.
    fs::create_directories("blank");
    // The quotes keep the blanks, so the title read is three spaces, not an empty text.
    std::ofstream("blank/pack.ini") << "title = \"   \"\n";
    EXPECT_EQ(packTitle("blank"), "blank");
    // Too large, not a file, and a link leading out: each gives one finding and no title, so the
    // folder's name stands in.
    for (const char* folder : {"big", "odd", "leaking"}) {
        SCOPED_TRACE(folder);
        const PackInfo info = readPackInfo(folder);
        EXPECT_TRUE(info.title.empty());
        ASSERT_EQ(info.findings.size(), 1u);
        EXPECT_EQ(packTitle(folder), folder);
    }
    // The path is only text for the message; no such file is read.
    const std::vector<std::string> warnings = packInfoWarnings(parsePackInfo("x\n"), "p/pack.ini");
    EXPECT_EQ(warnings, std::vector<std::string>{"quorvelle: p/pack.ini: line 1: is not an entry (name = value); it is "
                                                 "left out."});
}

// ---- In the game ----

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void writeLevel(const std::string& path, const std::vector<std::string>& rows) {
    fs::create_directories(fs::path(path).parent_path());
    // Saved in the working folder first, then moved to its place in the pack.
    ASSERT_TRUE(levelImage(rows).saveToFile("scratch.png"));
    fs::rename("scratch.png", path);
}

LevelSource packSource(std::int32_t start = 0) {
    LevelSource source;
    source.kind = LevelSource::Pack;
    source.folder = "pack";
    source.start = start;
    return source;
}

void frameWith(cGame& game, std::set<sf::Keyboard::Key> keys) {
    // The keys stay held after this frame, until heldKeys is set again.
    heldKeys = std::move(keys);
    runFrame(game);
}

// A frame with the key and a frame without it, so that the next press counts as a new one.
void pressSpace(cGame& game) {
    frameWith(game, {sf::Keyboard::Space});
    frameWith(game, {});
}

// Two levels; the first with two signs.
void writePack(const std::string& packIni) {
    // The signs stand in columns 1 and 3 of row 0, which is how the sign texts address them.
    writeLevel("pack/one.png", {"@S.SO"});
    writeLevel("pack/two.png", {"@O"});
    writeFile("pack/levels.txt", "one.png\ntwo.png\n");
    // An empty text writes no file, but it does not delete one that is already there.
    if (!packIni.empty()) writeFile("pack/pack.ini", packIni);
}

// The colour of the font cell drawn with its top-left corner at (x, y).
sf::Color glyphAt(const sf::Image& frame, int x, int y, int size) {
    // The middle of the cell is sampled, well away from its neighbours, and compared with the
    // colour expected for that cell.
    return frame.getPixel(unsigned(x + size / 2), unsigned(y + size / 2));
}

TEST(PackInGame, TheIntroShowsOnceBeforeTheFirstLevel) {
    FakePlatform platform(1000);
    LevelDir dir;
    FontSheetSwap font;
    writePack("title = Test\nintro = Hi\nintro = \"  There\"\n");
    std::unique_ptr<cGame> game(new cGame(&mainWindow, packSource()));
    game->startUp();
    game->state = Controls;
    // A frame with no key held, so the Space that follows is seen as a new press.
    frameWith(*game, {});

    fakeNow = 2000;
    // The press opens the intro, and the frame after the release must stay on it.
    pressSpace(*game);
    ASSERT_EQ(game->state, PackIntro);
    EXPECT_EQ(game->currentLevel, 0);
    EXPECT_EQ(game->startClock, -1);  // reading the intro is not play time
    const sf::Image frame = windowPixels();
    const int half = kGlyphSize / 2;
    // The page starts at 48, 48 in half-size letters. The small i of "Hi" is expected in the cell
    // of the capital I.
    EXPECT_EQ(glyphAt(frame, 48, 48, half), cellColour(glyphCell('H')));
    EXPECT_EQ(glyphAt(frame, 48 + half, 48, half), cellColour(glyphCell('I')));
    // The T of "  There" stands one row down and two cells in, behind its two kept spaces.
    EXPECT_EQ(glyphAt(frame, 48 + 2 * half, 48 + half, half), cellColour(glyphCell('T')));  // spaces kept

    fakeNow = 3000;
    frameWith(*game, {sf::Keyboard::Space});
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->currentLevel, 1);
    // The clock takes the time of the press that leaves the intro, 3000, not the 2000 at which the
    // intro opened.
    EXPECT_EQ(game->startClock, 3000);

    // Dying and trying again, or the next level, never bring it back.
    game->died();
    // Space is still held from leaving the intro; this frame lets go of it, so that the next press
    // is a new one.
    frameWith(*game, {});
    pressSpace(*game);
    EXPECT_EQ(game->state, Playing);
    game->nextLevel();
    EXPECT_EQ(game->state, Playing);
    EXPECT_EQ(game->currentLevel, 2);

    // Started at the first level it shows; started further on it does not.
    for (std::int32_t start : {1, 2}) {
        // Start 1 stops at the intro with no level entered yet, so currentLevel is 0; start 2 goes
        // straight into level 2.
        std::unique_ptr<cGame> author(new cGame(&mainWindow, packSource(start)));
        author->startUp();
        EXPECT_EQ(author->state, start == 1 ? PackIntro : Playing) << start;
        EXPECT_EQ(author->currentLevel, start == 1 ? 0 : 2) << start;
    }
}

TEST(PackInGame, WithoutAnIntroTheControlsLeadStraightIntoPlay) {
    FakePlatform platform;
    LevelDir dir;
    for (const std::string ini : {"", "title = No intro\nsignature = -Jo-\n"}) {
        SCOPED_TRACE(ini);
        // Clears what an earlier round may have left, as writePack leaves an old pack.ini alone
        // when its text is empty. Removing a file that is not there is no error.
        fs::remove("pack/pack.ini");
        writePack(ini);
        std::unique_ptr<cGame> game(new cGame(&mainWindow, packSource()));
        game->startUp();
        game->state = Controls;
        frameWith(*game, {});
        pressSpace(*game);
        EXPECT_EQ(game->state, Playing);
        EXPECT_EQ(game->currentLevel, 1);
    }
}

// Two signs of one level, each with its words, both signed by the pack.
TEST(PackInGame, SignsSayTheirOwnWordsOverThePacksSignature) {
    FakePlatform platform;
    LevelDir dir;
    FontSheetSwap font;
    writePack("signature = -JO-\n");
    // The words before any heading go to the sign without a section of its own; [sign 3,0] names
    // the one in column 3, row 0. The blank line before the heading does not become part of
    // "Left".
    writeFile("pack/one.txt", "Left\n\n[sign 3,0]\nRight\n");
    std::unique_ptr<cGame> game(new cGame(&mainWindow, packSource(1)));
    game->startUp();
    ASSERT_EQ(game->state, Playing);

    std::vector<cSign*> signs;
    for (cObject* o : game->level.objects) {
        if (o->kind == Sign) signs.push_back(static_cast<cSign*>(o));
    }
    // Checked before signs[0] and signs[1] are used. The objects come in the order of their
    // columns, so signs[0] is the one at column 1.
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_EQ(signs[0]->x, 1 * kTileWidth);
    EXPECT_EQ(signs[0]->text, "Left");
    EXPECT_EQ(signs[1]->text, "Right");

    // The box shows the sign's words and the pack's signature where the game's stands.
    game->level.player->reading = true;
    // Set by hand, so the box can be drawn without walking the hero to the sign.
    game->level.player->currentSign = signs[1];
    // The level's view has to be set before drawing, and the window cleared, so that the pixels
    // read back come from this box alone.
    mainWindow.setView(game->level.view);
    mainWindow.clear(kClearColour);
    game->level.drawSignBox();
    const sf::Image frame = windowPixels();
    EXPECT_EQ(glyphAt(frame, int(kSignTextX), int(kSignTextY), kGlyphSize), cellColour(glyphCell('R')));
    const std::string signature = "-JO-";
    // Each letter is one full glyph wide, so the four of "-JO-" fill places 0 to 3, and place 4
    // has to be free of the game's own signature.
    for (std::size_t i = 0; i < signature.size(); ++i) {
        EXPECT_EQ(glyphAt(frame, int(kSignatureX) + int(i) * kGlyphSize, int(kSignatureY), kGlyphSize),
                  cellColour(glyphCell(signature[i])))
            << i;
    }
    // Where "-Kivo-" would go on, the box alone.
    EXPECT_NE(glyphAt(frame, int(kSignatureX) + 4 * kGlyphSize, int(kSignatureY), kGlyphSize),
              cellColour(glyphCell('o')));
    game->level.player->reading = false;
    game->level.player->currentSign = nullptr;
}

}  // namespace
