// Menu texts shown whole: lines broken at newlines and wrapped at spaces,
// a marked row's cut texts in the footer, a footer too long for its room
// rising over a veil, and centred lines that wrap. The font sheet is swapped
// for solid cells, so that what is drawn can be read back glyph by glyph.
#include "app/bindings.h"
#include "app/font.h"
#include "app/settings.h"
#include "app/window.h"
#include "game/game.h"
#include "game/menu.h"
#include "game/pack_list.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace testing_support;
namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

namespace {

const sf::Color kClear(200, 200, 200);

void clearScreen() {
    mainWindow.setView(sf::View(sf::FloatRect(0, 0, 640, 480)));
    mainWindow.clear(kClear);
}

// The half-scale glyphs of one line read back from the swapped sheet: each
// glyph's middle pixel names its cell; an empty cell reads as a space.
std::string lineAt(const sf::Image& shot, double x, double y, int columns) {
    static const std::string kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:;!?'-()/_+=\"";
    std::string line;
    for (int i = 0; i < columns; ++i) {
        const unsigned px = static_cast<unsigned>(x + 16 * i + 8), py = static_cast<unsigned>(y + 8);
        if (px >= 640 || py >= 480) break;
        const sf::Color seen = shot.getPixel(px, py);
        char found = ' ';
        for (char c : kChars) {
            if (glyphCell(c) >= 0 && near(seen, cellColour(glyphCell(c)), 1)) found = c;
        }
        line += found;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void frameWith(cGame& game, std::set<Key> keys) {
    heldKeys = std::move(keys);
    runFrame(game);
}

void tap(cGame& game, Key key) {
    frameWith(game, {key});
    frameWith(game, {});
}

}  // namespace

TEST(MenuText, LinesBreakAtNewlinesAndWrapWithNothingLost) {
    struct Case {
        const char* text;
        std::size_t columns;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 10, {}},
        {"short", 10, {"short"}},
        {"one\ntwo", 10, {"one", "two"}},
        {"one\n\nthree", 10, {"one", "", "three"}},  // an empty line stands
        {"ends with a newline\n", 30, {"ends with a newline"}},
        {"  kept as it is", 20, {"  kept as it is"}},  // a line that fits keeps its spaces
        {"Press a key for Up.\nEscape: no change.", 37, {"Press a key for Up.", "Escape: no change."}},
        {"level 3: a colour no tile has at 12,4\nshort", 20,
         {"level 3: a colour no", "tile has at 12,4", "short"}},
        {"averyveryverylongword", 8, {"averyver", "yverylon", "gword"}},
    };
    for (const Case& c : cases) EXPECT_EQ(textLines(c.text, c.columns), c.lines) << c.text;
}

// A row keeps its columns; what they cut is kept whole for the footer, and
// the footer says the notice first, then the marked row's whole texts, then
// the row's keys.
TEST(MenuText, AMarkedRowKeepsWhatItsColumnsCutForTheFooter) {
    PackEntry longOne;
    longOne.name = "p";
    longOne.shownName = "The Caves of the Morning Light and the Evening";
    longOne.levelCount = 2;
    longOne.reason = "level 2: the image is 9000 pixels wide, more than 4096";
    PackEntry shortOne = longOne;
    shortOne.shownName = "Caves";
    shortOne.reason = "no hero";
    const std::vector<MenuRow> rows = packRows({longOne, shortOne});
    EXPECT_EQ(rows[0].whole, longOne.shownName + "\n" + longOne.reason);
    EXPECT_NE(rows[0].label.find(".."), std::string::npos);  // the row itself still fits its columns
    EXPECT_EQ(rows[1].whole, "");

    MenuList list;
    struct Case {
        int marked;
        const char* notice;
        const char* hint;
        std::string footer;
    };
    const Case cases[] = {
        {0, "", "", rows[0].whole},
        {0, "", "Right: edit this pack", rows[0].whole + "\nRight: edit this pack"},
        {0, "This pack cannot be played.", "Right: edit this pack", "This pack cannot be played."},
        {1, "", "Right: edit this pack", "Right: edit this pack"},
        {1, "", "", ""},
        {-1, "", "", ""},
        {7, "", "", ""},  // past the rows: nothing to say
    };
    for (const Case& c : cases) {
        list.selected = c.marked;
        EXPECT_EQ(footerText(c.notice, list, rows, c.hint), c.footer) << c.marked << " " << c.notice;
    }
}

// The footer shows every line; one too long for the room below it begins
// higher, so that its last line ends at the picture's foot.
TEST(MenuText, TheFooterShowsEveryLineAndRisesWhenItMust) {
    FontSheetSwap swap;
    clearScreen();
    drawMenuFooter(mainWindow, "Short notice.\nSecond line.", 32, 432);
    sf::Image shot = windowPixels();
    EXPECT_EQ(lineAt(shot, 32, 432, 36), "SHORT NOTICE.");
    EXPECT_EQ(lineAt(shot, 32, 448, 36), "SECOND LINE.");
    EXPECT_EQ(lineAt(shot, 32, 464, 36), "");

    // Six lines from y 432: the first goes up to 480 - 6 * 16 = 384.
    const std::string reason =
        "the pack's file holds more than one top folder, and one of its names leads out of the pack, and "
        "another is a link, and the whole of it unpacks to more than sixty four mebibytes of files";
    clearScreen();
    drawMenuFooter(mainWindow, reason, 32, 432);
    shot = windowPixels();
    const std::vector<std::string> lines = textLines(reason, 38);
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lineAt(shot, 32, 384 + 16.0 * static_cast<double>(i), 38), upper(lines[i])) << i;
    }
    // Over a dark veil, not over whatever stood there.
    const sf::Color veil = shot.getPixel(8, 400);
    EXPECT_LT(veil.r + veil.g + veil.b, 200);
}

// A centred line that fits draws as it always did; a longer one wraps onto
// the lines below, each centred, instead of ending in "..".
TEST(MenuText, ACentredLineWrapsInsteadOfBeingCut) {
    FontSheetSwap swap;
    clearScreen();
    EXPECT_EQ(drawCentredLine(mainWindow, "Choose a level to restore it.", 64), 1);
    const sf::Image mine = windowPixels();
    clearScreen();
    const std::string text = "Choose a level to restore it.";
    drawText(mainWindow, text, (640 - 16.0 * static_cast<double>(text.size())) / 2, 64, 0.5);
    const sf::Image plain = windowPixels();
    EXPECT_EQ(std::memcmp(mine.getPixelsPtr(), plain.getPixelsPtr(), 640 * 480 * 4), 0);

    clearScreen();
    const std::string name = "a-shared-pack-from-a-friend with a very long name indeed.qpack";
    EXPECT_EQ(drawCentredLine(mainWindow, name, 144), 2);
    const sf::Image shot = windowPixels();
    const std::vector<std::string> lines = wrappedLines(name, 38);
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const double x = (640 - 16.0 * static_cast<double>(lines[i].size())) / 2;
        EXPECT_EQ(lineAt(shot, x, 144 + 16.0 * static_cast<double>(i), 40), upper(lines[i])) << i;
    }
}

// On the packs screen a marked pack whose name is too long for its row
// shows the whole name in the footer; moving on to a short one clears it.
TEST(MenuText, ThePacksScreenShowsAMarkedPacksWholeName) {
    FakePlatform platform;
    FontSheetSwap swap;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    const std::string name = "the-long-walk-through-the-caves-of-morning";
    for (const std::string& pack : {name, std::string("zshort")}) {
        const std::string folder = home.root() + "/data/quorvelle/packs/" + pack;
        fs::create_directories(folder);
        ASSERT_TRUE(levelImage({"@...."}).saveToFile(folder + "/l1.png"));
        writeText(folder + "/levels.txt", "l1.png\n");
    }
    loadUserSettings();
    std::unique_ptr<cGame> game(startedGame());
    game->runMemory.enabled = true;
    runFrame(*game);
    tap(*game, Key::L);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Packs);
    int marked = -1;
    for (std::size_t i = 0; i < game->menus.packs.size(); ++i) {
        if (game->menus.packs[i].name == name) marked = static_cast<int>(i);
    }
    ASSERT_GE(marked, 0);
    for (int i = 0; i < marked; ++i) tap(*game, Key::Down);
    runFrame(*game);
    sf::Image shot = windowPixels();
    const std::vector<std::string> lines = wrappedLines(name, 31);  // from x 136 to the picture's edge
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lineAt(shot, 136, 432, 31), upper(lines[0]));
    EXPECT_EQ(lineAt(shot, 136, 448, 31), upper(lines[1]));
    EXPECT_EQ(lineAt(shot, 136, 464, 31), "LEFT: RECORDS  RIGHT: EDIT");

    tap(*game, Key::Down);  // the short one: only its keys
    runFrame(*game);
    shot = windowPixels();
    EXPECT_EQ(lineAt(shot, 136, 432, 31), "LEFT: RECORDS  RIGHT: EDIT");
    EXPECT_EQ(lineAt(shot, 136, 448, 31), "");
}

// In the keys menu an action with more keys than its column holds shows
// them all in the footer while marked.
TEST(MenuText, TheKeysMenuShowsEveryKeyOfTheMarkedAction) {
    FakePlatform platform;
    FontSheetSwap swap;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    writeText(home.settingsPath(), "[keys]\nup = Up, W, Numpad8, PageUp, Home\n");
    loadUserSettings();
    std::unique_ptr<cGame> game(startedGame());
    runFrame(*game);
    tap(*game, Key::O);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Options);
    for (int i = 0; i < 4; ++i) tap(*game, Key::Down);  // Keys
    tap(*game, Key::Enter);
    ASSERT_EQ(game->shownMenu(), MenuScreen::Keys);
    runFrame(*game);  // Up marked
    sf::Image shot = windowPixels();
    EXPECT_EQ(lineAt(shot, 48, 424, 37), "UP: UP, W, NUMPAD8, PAGEUP, HOME");
    tap(*game, Key::Down);  // Down has one key: nothing to add
    runFrame(*game);
    shot = windowPixels();
    EXPECT_EQ(lineAt(shot, 48, 424, 37), "");
}
