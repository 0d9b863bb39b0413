// The level editor: what it paints, undoes and saves, the checker's findings
// on the map, and the play-test, driven by the window's events.
#include "editor/editor.h"

#include "app/png_write.h"

#include "app/window.h"
#include "objects/player.h"
#include "tests/support/test_support.h"
#include "world/level_source.h"
#include "world/sign_texts.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// A folder of its own for the level files of one test.
struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/editor-test-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

sf::Image savedImage(const std::string& path) {
    sf::Image image;
    std::string error;
    EXPECT_TRUE(readLevelFile(path, path, image, error)) << error;
    return image;
}

int countTiles(const cEditLevel& level, Tile tile) {
    int n = 0;
    for (int c = 0; c < level.columns(); ++c)
        for (int r = 0; r < level.rows(); ++r) n += level.tileAt(c, r) == tile;
    return n;
}

cEditLevel newLevel(const Folder& folder, int columns = kNewLevelColumns, int rows = kNewLevelRows) {
    cEditLevel level;
    std::string error;
    EXPECT_TRUE(level.open(folder.file("new.png"), error, columns, rows)) << error;
    return level;
}

sf::Event mouseEvent(sf::Event::EventType type, sf::Mouse::Button button, int x, int y) {
    sf::Event event;
    event.type = type;
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

sf::Event keyEvent(sf::Keyboard::Key code, bool control = false) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key = sf::Event::KeyEvent{code, false, control, false, false};
    return event;
}

// The picture point of the middle of a tile, as the editor shows it now.
sf::Vector2i pointOf(const cEditor& editor, int column, int row) {
    return sf::Vector2i(int((column * kTileWidth + kTileWidth / 2 - editor.cameraX) * editor.zoom()),
                        int((row * kTileHeight + kTileHeight / 2 - editor.cameraY) * editor.zoom()));
}

void click(cEditor& editor, int column, int row, sf::Mouse::Button button = sf::Mouse::Left) {
    const sf::Vector2i at = pointOf(editor, column, row);
    editor.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, button, at.x, at.y));
    editor.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, button, at.x, at.y));
}

}  // namespace

TEST(EditLevel, ANewLevelIsWalledWithOneHeroAndPassesTheChecker) {
    Folder folder;
    const cEditLevel level = newLevel(folder);
    ASSERT_EQ(level.columns(), 20);
    ASSERT_EQ(level.rows(), 15);
    for (int c = 0; c < 20; ++c) EXPECT_EQ(level.tileAt(c, 0), Tile::Brick) << c;
    for (int c = 0; c < 20; ++c) EXPECT_EQ(level.tileAt(c, 14), Tile::Brick) << c;
    for (int r = 0; r < 15; ++r) EXPECT_EQ(level.tileAt(0, r), Tile::Brick) << r;
    for (int r = 0; r < 15; ++r) EXPECT_EQ(level.tileAt(19, r), Tile::Brick) << r;
    EXPECT_EQ(countTiles(level, Tile::Player), 1);
    EXPECT_TRUE(level.isNew);
    EXPECT_TRUE(level.modified());
    const Findings findings = checkEditLevel(level);
    EXPECT_TRUE(findings.list.empty()) << findings.list.front().text;
}

TEST(EditLevel, SavesExactKeyColoursAndUndoBringsTheOldPixelBack) {
    Folder folder;
    cEditLevel level = newLevel(folder);
    level.paint(5, 5, Tile::Brick);
    std::string error;
    ASSERT_TRUE(level.save(error)) << error;
    EXPECT_FALSE(level.modified());
    EXPECT_EQ(savedImage(level.path).getPixel(5, 5), sf::Color(0, 0, 0, 255));
    ASSERT_TRUE(level.undo());
    ASSERT_TRUE(level.save(error)) << error;
    EXPECT_EQ(tileOf(savedImage(level.path).getPixel(5, 5)), Tile::Floor);
    // Every key colour survives the round trip exactly.
    int column = 2;
    for (const TileColour& key : kColourKey) {
        level.paint(column, 7, key.tile);
        ++column;
    }
    ASSERT_TRUE(level.save(error)) << error;
    const sf::Image saved = savedImage(level.path);
    column = 2;
    for (const TileColour& key : kColourKey) {
        EXPECT_EQ(saved.getPixel(unsigned(column), 7), sf::Color(key.r, key.g, key.b, key.a)) << tileName(key.tile);
        ++column;
    }
}

TEST(EditLevel, KeepsPixelsOfNoTileAndTheFileItWasOpenedFrom) {
    Folder folder;
    sf::Image image = levelImage({"#####", "#@.O#", "#####"});
    image.setPixel(2, 1, sf::Color(12, 34, 56, 200));  // a colour of no tile: floor, kept as it is
    ASSERT_TRUE(image.saveToFile(folder.file("room.png")));
    cEditLevel level;
    std::string error;
    ASSERT_TRUE(level.open(folder.file("room.png"), error)) << error;
    EXPECT_FALSE(level.isNew);
    EXPECT_FALSE(level.modified());
    level.paint(2, 1, Tile::Floor);  // floor over floor changes nothing
    EXPECT_FALSE(level.canUndo());
    level.paint(0, 0, Tile::Floor);
    ASSERT_TRUE(level.save(error)) << error;
    const sf::Image saved = savedImage(folder.file("room.png"));
    EXPECT_EQ(saved.getPixel(2, 1), sf::Color(12, 34, 56, 200));
    EXPECT_EQ(saved.getPixel(0, 0), sf::Color(0, 0, 0, 0));
    EXPECT_EQ(saved.getSize(), sf::Vector2u(5, 3));
}

TEST(EditLevel, RefusesAFileThatIsNoLevelAndLeavesItAlone) {
    Folder folder;
    writeText(folder.file("bad.png"), "not a picture");
    cEditLevel level;
    std::string error;
    EXPECT_FALSE(level.open(folder.file("bad.png"), error));
    EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
    EXPECT_EQ(fileText(folder.file("bad.png")), "not a picture");
}

TEST(EditLevel, PlacingTheHeroMovesHim) {
    Folder folder;
    cEditLevel level = newLevel(folder);
    level.paint(10, 10, Tile::Player);
    EXPECT_EQ(countTiles(level, Tile::Player), 1);
    int c = 0, r = 0;
    ASSERT_TRUE(level.heroAt(c, r));
    EXPECT_EQ(c, 10);
    EXPECT_EQ(r, 10);
    level.paintRectangle(2, 3, 6, 8, Tile::Player);  // a rectangle of heroes is one hero, where it ended
    EXPECT_EQ(countTiles(level, Tile::Player), 1);
    ASSERT_TRUE(level.undo());
    ASSERT_TRUE(level.heroAt(c, r));
    EXPECT_EQ(c, 10);
}

TEST(EditLevel, LinesRectanglesAndFloodFill) {
    Folder folder;
    cEditLevel level = newLevel(folder);
    const int floorBefore = countTiles(level, Tile::Floor);
    level.paintLine(2, 3, 8, 6, Tile::Heart);  // a slanted line, no gaps: one tile per column
    EXPECT_EQ(countTiles(level, Tile::Heart), 7);
    ASSERT_TRUE(level.undo());
    level.paintRectangle(8, 10, 4, 12, Tile::Door);  // corners either way round
    EXPECT_EQ(countTiles(level, Tile::Door), 5 * 3);
    ASSERT_TRUE(level.undo());
    // The fill stays inside the walls, and around the hero and the pit.
    level.floodFill(5, 5, Tile::Sign);
    EXPECT_EQ(countTiles(level, Tile::Sign), floorBefore);
    EXPECT_EQ(countTiles(level, Tile::Player), 1);
    EXPECT_EQ(countTiles(level, Tile::Hole), 1);
    ASSERT_TRUE(level.undo());
    EXPECT_EQ(countTiles(level, Tile::Sign), 0);
    EXPECT_FALSE(level.canUndo());
}

TEST(EditLevel, UndoAndRedoCoverAtLeastAHundredActions) {
    Folder folder;
    cEditLevel level = newLevel(folder, 40, 30);
    const sf::Image start = level.image;
    for (int i = 0; i < 150; ++i) level.paint(2 + i % 36, 3 + i / 36, i % 2 ? Tile::Heart : Tile::Brick);
    const sf::Image end = level.image;
    for (int i = 0; i < 150; ++i) ASSERT_TRUE(level.undo()) << i;
    EXPECT_FALSE(level.undo());
    EXPECT_EQ(std::string((const char*)level.image.getPixelsPtr(), 40 * 30 * 4),
              std::string((const char*)start.getPixelsPtr(), 40 * 30 * 4));
    for (int i = 0; i < 150; ++i) ASSERT_TRUE(level.redo()) << i;
    EXPECT_EQ(std::string((const char*)level.image.getPixelsPtr(), 40 * 30 * 4),
              std::string((const char*)end.getPixelsPtr(), 40 * 30 * 4));
    // A new action after an undo drops what could be redone.
    ASSERT_TRUE(level.undo());
    level.paint(30, 20, Tile::Sign);
    EXPECT_FALSE(level.redo());
}

TEST(EditLevel, ResizingKeepsTheOuterWallAndCanBeUndone) {
    Folder folder;
    cEditLevel level = newLevel(folder);
    level.resize(3, 2);
    ASSERT_EQ(level.columns(), 23);
    ASSERT_EQ(level.rows(), 17);
    EXPECT_TRUE(checkEditLevel(level).list.empty());
    EXPECT_EQ(countTiles(level, Tile::Player), 1);
    level.resize(-30, -30);
    EXPECT_EQ(level.columns(), kMinEditSide);
    EXPECT_EQ(level.rows(), kMinEditSide);
    ASSERT_TRUE(level.undo());
    ASSERT_TRUE(level.undo());
    EXPECT_EQ(level.columns(), 20);
    EXPECT_EQ(level.rows(), 15);
}

TEST(EditLevel, SignTextIsSavedAsTheGameReadsIt) {
    Folder folder;
    cEditLevel level = newLevel(folder);
    level.paint(6, 6, Tile::Sign);
    level.setSignText(6, 6, "Mind\n\nthe gap");
    std::string error;
    ASSERT_TRUE(level.save(error)) << error;
    LevelSource source;
    ASSERT_EQ(levelSourceFor(level.path, "", 0, source, error), LevelSourceOutcome::Found);
    SignTexts text;
    ASSERT_TRUE(readLevelSignText(source, source.single, text, error)) << error;
    EXPECT_EQ(text.common, "Mind\n\nthe gap");

    // A sign with a section of its own: editing it changes that section
    // alone, and the file keeps every section (undo brings the old words back).
    level.paint(8, 6, Tile::Sign);
    SignTextSection own;
    own.column = 8;
    own.row = 6;
    own.text = "Mine";
    level.signTexts.sections.push_back(own);
    level.setSignText(8, 6, "Mine alone");
    ASSERT_TRUE(level.save(error)) << error;
    ASSERT_TRUE(readLevelSignText(source, source.single, text, error)) << error;
    EXPECT_EQ(text.common, "Mind\n\nthe gap");
    EXPECT_EQ(text.textFor(8, 6), "Mine alone");
    EXPECT_EQ(text.textFor(6, 6), "Mind\n\nthe gap");
    ASSERT_TRUE(level.undo());
    EXPECT_EQ(level.signTexts.textFor(8, 6), "Mine");
    EXPECT_EQ(level.signTexts.textFor(6, 6), "Mind\n\nthe gap");
    // A level whose text was never touched writes no text file.
    Folder other;
    cEditLevel plain = newLevel(other);
    ASSERT_TRUE(plain.save(error)) << error;
    EXPECT_FALSE(fs::exists(plain.textPath));
}

// Words typed and then undone are not what is saved: the file keeps the
// words it had, and a level that had none gets no text file.
TEST(EditLevel, AnUndoneSignTextIsNotSaved) {
    std::string error;
    Folder folder;
    cEditLevel level = newLevel(folder);
    level.paint(6, 6, Tile::Sign);
    level.setSignText(6, 6, "Never meant");
    ASSERT_TRUE(level.undo());
    ASSERT_TRUE(level.save(error)) << error;
    EXPECT_FALSE(fs::exists(level.textPath));

    level.setSignText(6, 6, "Old words");
    ASSERT_TRUE(level.save(error)) << error;
    level.setSignText(6, 6, "New words");
    ASSERT_TRUE(level.undo());
    ASSERT_TRUE(level.redo());
    ASSERT_TRUE(level.undo());
    ASSERT_TRUE(level.save(error)) << error;
    cEditLevel reopened;
    ASSERT_TRUE(reopened.open(level.path, error)) << error;
    EXPECT_EQ(reopened.signTexts.textFor(6, 6), "Old words");
}

// Undo keeps the last kUndoActions actions. Undoing all of them after more
// leaves the level changed from what was saved, so leaving still asks.
TEST(EditLevel, UndoingAllThatIsKeptAfterMoreEditsStillLeavesItChanged) {
    std::string error;
    Folder folder;
    cEditLevel level = newLevel(folder, 40, 30);
    ASSERT_TRUE(level.save(error)) << error;
    ASSERT_FALSE(level.modified());
    const int edits = int(kUndoActions) + 1;
    for (int i = 0; i < edits; ++i) level.paint(2 + i % 36, 3 + i / 36, i % 2 ? Tile::Heart : Tile::Brick);
    int undone = 0;
    while (level.undo()) ++undone;
    EXPECT_EQ(undone, int(kUndoActions));
    EXPECT_EQ(level.tileAt(2, 3), Tile::Brick);  // the first edit, beyond undo
    EXPECT_TRUE(level.modified());
    // As many edits as undo keeps, all undone: back as saved.
    ASSERT_TRUE(level.save(error)) << error;
    for (int i = 0; i < int(kUndoActions); ++i) level.paint(2 + i % 36, 3 + i / 36, Tile::Sign);
    while (level.undo()) {
    }
    EXPECT_FALSE(level.modified());
}

// Signs with sections of their own in one row: typing on one changes its
// words alone, whichever comes first in the file; a sign without a section
// in that row changes the common words.
TEST(EditLevel, TypingOnOneSignLeavesTheOthersInItsRowAlone) {
    Folder folder;
    cEditLevel level = newLevel(folder);
    for (int column : {4, 6, 8}) level.paint(column, 6, Tile::Sign);
    level.signTexts.common = "Common";
    for (int column : {4, 8}) {
        SignTextSection own;
        own.column = column;
        own.row = 6;
        own.text = "Sign " + std::to_string(column);
        level.signTexts.sections.push_back(own);
    }
    level.setSignText(8, 6, "Eight typed");
    level.setSignText(4, 6, "Four typed");
    level.setSignText(6, 6, "Six typed");
    EXPECT_EQ(level.signTexts.textFor(4, 6), "Four typed");
    EXPECT_EQ(level.signTexts.textFor(8, 6), "Eight typed");
    EXPECT_EQ(level.signTexts.textFor(6, 6), "Six typed");
    EXPECT_EQ(level.signTexts.common, "Six typed");
    EXPECT_EQ(level.signTexts.sections.size(), 2u);
}

// Every chunk of a saved PNG carries the CRC-32 of its type and data, as
// image programs check (the game's own reader does not).
TEST(EditLevel, SavedPngChunksCarryTheirCrc) {
    Folder folder;
    cEditLevel level = newLevel(folder, 33, 17);
    level.paint(5, 5, Tile::Heart);
    std::string error;
    ASSERT_TRUE(level.save(error)) << error;
    const std::string fromFile = fileText(level.path);
    for (const std::string& bytes : {pngBytes(level.image), fromFile}) {
        ASSERT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
        auto word = [&bytes](std::size_t at) {
            return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
                   std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
        };
        std::vector<std::string> types;
        std::size_t at = 8;
        while (at + 12 <= bytes.size()) {
            const std::uint32_t length = word(at);
            ASSERT_LE(at + 12 + length, bytes.size());
            const auto* body = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
            const uLong crc = crc32(crc32(0, nullptr, 0), body, uInt(4 + length));
            types.push_back(bytes.substr(at + 4, 4));
            EXPECT_EQ(word(at + 8 + length), crc) << types.back();
            at += 12 + length;
        }
        EXPECT_EQ(at, bytes.size());
        EXPECT_EQ(types.front(), "IHDR");
        EXPECT_EQ(types.back(), "IEND");
    }
}

TEST(EditorFindings, AHoleInTheOuterWallAndAMissingHeroAreFound) {
    Folder folder;
    cEditLevel level = newLevel(folder);
    level.paint(0, 7, Tile::Floor);
    Findings findings = checkEditLevel(level);
    const Finding* hole = findings.at(0, 7);
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->error);
    EXPECT_NE(hole->text.find("opening in the outer wall"), std::string::npos) << hole->text;

    // No hero: the level is still saved, and the finding says why it cannot be played.
    int c = 0, r = 0;
    ASSERT_TRUE(level.heroAt(c, r));
    level.paint(c, r, Tile::Floor);
    findings = checkEditLevel(level);
    bool noHero = false;
    for (const Finding& f : findings.list) noHero = noHero || (f.column < 0 && f.text.find("has no hero") != std::string::npos);
    EXPECT_TRUE(noHero);
    std::string error;
    EXPECT_TRUE(level.save(error)) << error;
    EXPECT_TRUE(fs::exists(level.path));
}

TEST(EditorFindings, TilesAreReadFromTheCheckersWords) {
    struct Case {
        const char* text;
        bool found;
        int column, row;
    } cases[] = {
        {"pixel (12, 3) is floor, an opening", true, 12, 3},
        {"pixel (0, 1023): the hero can walk here", true, 0, 1023},
        {"has no hero; the game refuses it.", false, 0, 0},
        {"the sign text has 11 lines", false, 0, 0},
    };
    for (const Case& c : cases) {
        int column = 0, row = 0;
        EXPECT_EQ(findingTile(c.text, column, row), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(column, c.column) << c.text;
            EXPECT_EQ(row, c.row) << c.text;
        }
    }
}

TEST(Editor, ClicksPaintKeysUndoAndTabPlaysTheLevelAsItStands) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(folder.file("new.png"), error)) << error;

    // Wall chosen with 2, a click, Ctrl+S: black at that tile in the file.
    int heroColumn = 0, heroRow = 0;
    ASSERT_TRUE(editor.level.heroAt(heroColumn, heroRow));
    editor.handleEvent(keyEvent(sf::Keyboard::Num2));
    EXPECT_EQ(editor.brush, Tile::Brick);
    click(editor, heroColumn + 2, heroRow);
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    EXPECT_EQ(savedImage(editor.level.path).getPixel(unsigned(heroColumn + 2), unsigned(heroRow)),
              sf::Color(0, 0, 0, 255));
    // The right button paints floor; Ctrl+Z takes it back.
    click(editor, heroColumn + 2, heroRow, sf::Mouse::Right);
    EXPECT_EQ(editor.level.tileAt(heroColumn + 2, heroRow), Tile::Floor);
    editor.handleEvent(keyEvent(sf::Keyboard::Z, true));
    EXPECT_EQ(editor.level.tileAt(heroColumn + 2, heroRow), Tile::Brick);
    // A click on the palette chooses there.
    editor.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, sf::Mouse::Left, int(kPaletteLeft) + 20,
                                  int(4 + 4 * kPaletteRowHeight + 10)));
    EXPECT_EQ(editor.brush, kPaletteTiles[4]);

    // Tab plays from the hero's place, unsaved changes and all: the wall
    // painted since the save stops him.
    editor.handleEvent(keyEvent(sf::Keyboard::Num2));
    click(editor, heroColumn, heroRow + 2);
    const double cameraBefore = editor.cameraX;
    editor.handleEvent(keyEvent(sf::Keyboard::Tab));
    ASSERT_NE(editor.play, nullptr);
    ASSERT_NE(editor.play->level.player, nullptr);
    const double startX = editor.play->level.player->x, startY = editor.play->level.player->y;
    EXPECT_EQ(startX, heroColumn * kTileWidth);
    heldKeys.insert(sf::Keyboard::Right);
    for (int i = 0; i < 5; ++i) {
        fakeNow += 16;
        editor.frame();
    }
    heldKeys.clear();
    EXPECT_GT(editor.play->level.player->x, startX);
    heldKeys.insert(sf::Keyboard::Down);
    for (int i = 0; i < 30; ++i) {
        fakeNow += 16;
        editor.frame();
    }
    heldKeys.clear();
    EXPECT_LT(editor.play->level.player->y, startY + kTileHeight);  // the new wall below holds him
    // Tab again: back in the editor where it was, the level untouched.
    editor.handleEvent(keyEvent(sf::Keyboard::Tab));
    EXPECT_EQ(editor.play, nullptr);
    EXPECT_EQ(editor.cameraX, cameraBefore);
    EXPECT_EQ(editor.level.tileAt(heroColumn, heroRow), Tile::Player);
    EXPECT_TRUE(editor.level.modified());
}

// Ctrl and an arrow: a column more on the right or less, a row more at the
// bottom or less, each said on the status line.
TEST(Editor, CtrlAndTheArrowsGrowAndShrinkTheLevel) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(folder.file("new.png"), error)) << error;
    const int columns = editor.level.columns(), rows = editor.level.rows();
    struct Case {
        sf::Keyboard::Key key;
        int columns, rows;
    };
    for (const Case& c : {Case{sf::Keyboard::Right, 1, 0}, Case{sf::Keyboard::Down, 1, 1},
                          Case{sf::Keyboard::Left, 0, 1}, Case{sf::Keyboard::Up, 0, 0}}) {
        editor.handleEvent(keyEvent(c.key, true));
        EXPECT_EQ(editor.level.columns(), columns + c.columns) << c.key;
        EXPECT_EQ(editor.level.rows(), rows + c.rows) << c.key;
    }
}

TEST(Editor, QuittingWithUnsavedChangesAsksFirst) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(folder.file("new.png"), error)) << error;
    sf::Event close;
    close.type = sf::Event::Closed;
    editor.handleEvent(close);
    EXPECT_FALSE(editor.done);
    EXPECT_EQ(editor.asking, cEditor::Asking::Quit);
    editor.handleEvent(keyEvent(sf::Keyboard::Escape));  // go on editing
    EXPECT_FALSE(editor.done);
    EXPECT_EQ(editor.asking, cEditor::Asking::Nothing);
    editor.handleEvent(close);
    editor.handleEvent(keyEvent(sf::Keyboard::Y));  // save and leave
    EXPECT_TRUE(editor.done);
    EXPECT_TRUE(fs::exists(editor.level.path));
    // Nothing changed since: leaving asks nothing.
    cEditor again(target);
    ASSERT_TRUE(again.open(editor.level.path, error)) << error;
    again.handleEvent(close);
    EXPECT_TRUE(again.done);
}
