// The editor's keys and view: a held key's repeats are one undo step, sign
// mode gives way to the number keys and to Escape, the view opens fitted to
// the window, F1 and the problem list, findings in tile words, Save As.
#include "editor/editor.h"

#include "app/window.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/editor-keys-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

sf::Event keyEvent(sf::Keyboard::Key code, bool control = false, bool shift = false,
                   sf::Event::EventType type = sf::Event::KeyPressed) {
    sf::Event event;
    event.type = type;
    event.key = sf::Event::KeyEvent{code, false, control, shift, false};
    return event;
}

sf::Event released(sf::Keyboard::Key code, bool control = false) {
    return keyEvent(code, control, false, sf::Event::KeyReleased);
}

sf::Event typed(char c) {
    sf::Event event;
    event.type = sf::Event::TextEntered;
    event.text.unicode = std::uint32_t(c);
    return event;
}

}  // namespace

// Ctrl+Right held down: its repeats grow the level by many columns in one
// undo step; pressed again after letting go, a step of its own.
TEST(EditorKeys, AHeldKeysRepeatsAreOneUndoStep) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(folder.file("held.png"), error)) << error;
    const int columns = editor.level.columns();
    editor.level.paint(5, 5, Tile::Brick);  // an edit before, which must survive the undo
    for (int i = 0; i < 30; ++i) editor.handleEvent(keyEvent(sf::Keyboard::Right, true));
    editor.handleEvent(released(sf::Keyboard::Right, true));
    EXPECT_EQ(editor.level.columns(), columns + 30);
    editor.handleEvent(keyEvent(sf::Keyboard::Right, true));
    editor.handleEvent(keyEvent(sf::Keyboard::Right, true));
    editor.handleEvent(released(sf::Keyboard::Right, true));
    EXPECT_EQ(editor.level.columns(), columns + 32);
    editor.handleEvent(keyEvent(sf::Keyboard::Z, true));
    EXPECT_EQ(editor.level.columns(), columns + 30);
    editor.handleEvent(keyEvent(sf::Keyboard::Z, true));
    EXPECT_EQ(editor.level.columns(), columns);
    EXPECT_EQ(editor.level.tileAt(5, 5), Tile::Brick);
    editor.handleEvent(keyEvent(sf::Keyboard::Z, true));
    EXPECT_EQ(editor.level.tileAt(5, 5), Tile::Floor);
    // Held on and on after a save: the saved state stays a step of its own.
    editor.handleEvent(keyEvent(sf::Keyboard::Down, true));
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    editor.handleEvent(keyEvent(sf::Keyboard::Down, true));  // still held
    EXPECT_TRUE(editor.level.modified());
    editor.handleEvent(keyEvent(sf::Keyboard::Z, true));
    EXPECT_FALSE(editor.level.modified());
}

TEST(EditorKeys, SignModeGivesWayToTheNumberKeysAndEscape) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(folder.file("modes.png"), error)) << error;
    editor.handleEvent(keyEvent(sf::Keyboard::T));
    ASSERT_EQ(editor.mode, cEditor::Mode::Signs);
    editor.handleEvent(keyEvent(sf::Keyboard::Num5));
    EXPECT_EQ(editor.brush, Tile::Heart);
    EXPECT_EQ(editor.mode, cEditor::Mode::Paint);
    editor.handleEvent(keyEvent(sf::Keyboard::T));
    editor.handleEvent(keyEvent(sf::Keyboard::Escape));
    EXPECT_EQ(editor.mode, cEditor::Mode::Paint);
    EXPECT_EQ(editor.asking, cEditor::Asking::Nothing);
    EXPECT_FALSE(editor.done);
    // F1 shows the keys; Escape there only closes them.
    editor.handleEvent(keyEvent(sf::Keyboard::F1));
    EXPECT_TRUE(editor.help);
    editor.handleEvent(keyEvent(sf::Keyboard::Escape));
    EXPECT_FALSE(editor.help);
    EXPECT_EQ(editor.asking, cEditor::Asking::Nothing);
}

// Opened, the whole level shows at the largest zoom that holds it, beside
// the palette; Home fits again after zooming in.
TEST(EditorKeys, TheViewOpensFittedToTheWindow) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    std::string error;
    struct Case {
        int columns, rows;
        double zoom;
    };
    for (const Case& c : {Case{20, 15, 0.25}, Case{10, 9, 0.5}, Case{8, 9, 1}, Case{4, 4, 2}, Case{80, 60, 0.25}}) {
        cEditor editor(target);
        ASSERT_TRUE(editor.open(folder.file(std::to_string(c.columns) + ".png"), error, c.columns, c.rows)) << error;
        EXPECT_EQ(editor.zoom(), c.zoom) << c.columns;
        const double right = (c.columns * kTileWidth - editor.cameraX) * editor.zoom();
        const double bottom = (c.rows * kTileHeight - editor.cameraY) * editor.zoom();
        if (c.columns < 80) {
            EXPECT_GE(-editor.cameraX, 0) << c.columns;
            EXPECT_LE(right, kPaletteLeft) << c.columns;  // never under the palette
            EXPECT_LE(bottom, kStatusTop) << c.columns;
        }
        editor.handleEvent(keyEvent(sf::Keyboard::Add));
        editor.handleEvent(keyEvent(sf::Keyboard::Home));
        EXPECT_EQ(editor.zoom(), c.zoom) << c.columns;
    }
}

// The editor's findings name tiles and keys, never a colour in hex; errors
// come first; Enter moves the view to each in turn.
TEST(EditorKeys, FindingsInTileWordsErrorsFirstAndEnterShowsEach) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(folder.file("broken.png"), error, 30, 20)) << error;
    editor.level.paint(0, 8, Tile::Floor);    // an opening in the outer wall
    editor.level.paint(26, 10, Tile::Floor);  // no pit
    editor.level.paint(20, 15, Tile::Sign);   // a sign that says "ERROR": a warning
    editor.level.image.setPixel(12, 12, sf::Color(120, 130, 128));  // near the pit's grey
    editor.handleEvent(keyEvent(sf::Keyboard::L));
    ASSERT_TRUE(editor.problems);
    const Findings& found = editor.findings;
    ASSERT_GE(found.list.size(), 3u);
    bool warned = false;
    const std::regex hex("#[0-9a-fA-F]{6}|[0-9a-fA-F]{6}");
    for (const Finding& f : found.list) {
        EXPECT_FALSE(std::regex_search(f.text, hex)) << f.text;
        EXPECT_EQ(f.text.find("pixel ("), std::string::npos) << f.text;
        if (!f.error) warned = true;
        else EXPECT_FALSE(warned) << "an error after a warning: " << f.text;
    }
    int namesThePit = 0;
    for (const Finding& f : found.list) namesThePit += f.text.find("a pit, the grey tile, key 7,") != std::string::npos;
    EXPECT_EQ(namesThePit, 1);
    editor.handleEvent(keyEvent(sf::Keyboard::Escape));
    EXPECT_FALSE(editor.problems);
    // Enter: each finding with a tile in the middle of the map.
    int shown = 0;
    for (std::size_t i = 0; i < found.list.size(); ++i) {
        editor.handleEvent(keyEvent(sf::Keyboard::Return));
        const Finding& f = found.list[std::size_t(editor.problemAt)];
        EXPECT_EQ(editor.problemAt, int(i));
        if (f.column < 0) continue;
        int column = -1, row = -1;
        ASSERT_TRUE(editor.tileAt(sf::Vector2f(float(kPaletteLeft / 2), float(kStatusTop / 2)), column, row)) << f.text;
        EXPECT_LE(std::abs(column - f.column), 1) << f.text;
        EXPECT_LE(std::abs(row - f.row), 1) << f.text;
        ++shown;
    }
    EXPECT_GE(shown, 2);
}

TEST(EditorKeys, SaveAsWritesANewFileAndEditsItFromThen) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(folder.file("first.png"), error)) << error;
    editor.level.paint(4, 6, Tile::Sign);
    editor.level.setSignText(4, 6, "Words");
    editor.handleEvent(keyEvent(sf::Keyboard::S, true, true));
    ASSERT_EQ(editor.asking, cEditor::Asking::SaveAs);
    for (int i = 0; i < 9; ++i) editor.handleEvent(typed('\b'));  // "first.png" gone
    for (char c : std::string("second")) editor.handleEvent(typed(c));
    editor.handleEvent(keyEvent(sf::Keyboard::Return));
    EXPECT_EQ(editor.asking, cEditor::Asking::Nothing);
    EXPECT_TRUE(fs::exists(folder.file("second.png")));
    EXPECT_TRUE(fs::exists(folder.file("second.txt")));
    EXPECT_FALSE(fs::exists(folder.file("first.png")));
    EXPECT_EQ(editor.level.path, folder.file("second.png"));
    EXPECT_FALSE(editor.level.modified());
    // A name that is taken is refused: nothing is put over it.
    std::ofstream(folder.file("taken.png")) << "not a level";
    editor.level.paint(5, 5, Tile::Brick);
    editor.handleEvent(keyEvent(sf::Keyboard::S, true, true));
    for (int i = 0; i < 10; ++i) editor.handleEvent(typed('\b'));
    for (char c : std::string("taken.png")) editor.handleEvent(typed(c));
    editor.handleEvent(keyEvent(sf::Keyboard::Return));
    EXPECT_NE(editor.message.find("ALREADY"), std::string::npos) << editor.message;
    EXPECT_EQ(editor.level.path, folder.file("second.png"));
    EXPECT_TRUE(editor.level.modified());
}

// A pack's first level is the surface; its level 2 and later, and a new
// level the pack menu makes, are drawn with the underground tiles they play with.
TEST(EditorKeys, APacksLowerLevelsAreDrawnUnderground) {
    FakePlatform platform;
    Folder pack;
    std::ofstream(pack.file("levels.txt")) << "top.png\r\nsub/deep.png\r\n";
    fs::create_directories(pack.file("sub"));
    sf::RenderTarget* target = &mainWindow;
    std::string error;
    struct Case {
        std::string file, listAs;
        bool underground;
    };
    for (const Case& c : {Case{"top.png", "", false}, Case{"sub/deep.png", "", true}, Case{"level3.png", "level3.png", true},
                          Case{"loose.png", "", false}}) {
        cEditor editor(target);
        editor.packFolder = pack.path;  // as the pack menu opens it
        editor.listAs = c.listAs;
        ASSERT_TRUE(editor.open(pack.file(c.file), error)) << error;
        EXPECT_EQ(editor.underground(), c.underground) << c.file;
    }
}
