// The words on the signs in the editor: a sign dragged in sign mode takes its
// own words along, a sign painted over takes them away (Ctrl+Z brings both
// back), and Ctrl+O in the sign box gives a sign words of its own or shares.
#include "editor/editor.h"

#include "app/window.h"
#include "tests/support/test_support.h"
#include "world/sign_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/editor-signs-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

sf::Event keyEvent(sf::Keyboard::Key code, bool control = false) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key = sf::Event::KeyEvent{code, false, control, false, false};
    return event;
}

sf::Event mouseEvent(sf::Event::EventType type, int x, int y) {
    sf::Event event;
    event.type = type;
    if (type == sf::Event::MouseMoved) {
        event.mouseMove.x = x;
        event.mouseMove.y = y;
    } else {
        event.mouseButton.button = sf::Mouse::Left;
        event.mouseButton.x = x;
        event.mouseButton.y = y;
    }
    return event;
}

sf::Vector2i pointOf(const cEditor& editor, int column, int row) {
    return sf::Vector2i(int((column * kTileWidth + kTileWidth / 2 - editor.cameraX) * editor.zoom()),
                        int((row * kTileHeight + kTileHeight / 2 - editor.cameraY) * editor.zoom()));
}

// The left button pressed on one tile and let go on another.
void drag(cEditor& editor, int c0, int r0, int c1, int r1) {
    const sf::Vector2i from = pointOf(editor, c0, r0), to = pointOf(editor, c1, r1);
    editor.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, from.x, from.y));
    editor.handleEvent(mouseEvent(sf::Event::MouseMoved, to.x, to.y));
    editor.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, to.x, to.y));
}

SignTexts savedTexts(const std::string& path) {
    const SignTextFile file = readSignTextFile(path);
    EXPECT_EQ(file.status, SignTextFileStatus::Loaded);
    return file.decoded.texts;
}

bool hasSectionAt(const SignTexts& texts, int column, int row) {
    for (const SignTextSection& s : texts.sections)
        if (s.column == column && s.row == row) return true;
    return false;
}

}  // namespace

TEST(EditorSigns, ASignsWordsMoveWithItAndGoWithIt) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(folder.file("signs.png"), error)) << error;
    editor.zoomStep = 1;  // the whole level in sight
    editor.cameraX = editor.cameraY = 0;
    editor.level.paint(4, 6, Tile::Sign);
    editor.level.paint(8, 6, Tile::Sign);
    editor.level.setSignText(4, 6, "Shared");

    // Sign mode: a click opens the box, Ctrl+O gives the sign its own words.
    editor.handleEvent(keyEvent(sf::Keyboard::T));
    drag(editor, 4, 6, 4, 6);
    ASSERT_TRUE(editor.editingText);
    editor.handleEvent(keyEvent(sf::Keyboard::O, true));
    EXPECT_TRUE(editor.level.signHasOwnText(4, 6));
    sf::Event typed;
    typed.type = sf::Event::TextEntered;
    typed.text.unicode = '!';
    editor.handleEvent(typed);
    editor.handleEvent(keyEvent(sf::Keyboard::Escape));
    EXPECT_FALSE(editor.editingText);
    EXPECT_FALSE(editor.done);  // Escape ended the words, not the editor
    EXPECT_EQ(editor.level.signTexts.textFor(4, 6), "Shared!");
    EXPECT_EQ(editor.level.signTexts.textFor(8, 6), "Shared");

    // Dragged to 10,9: the sign and its words move; the file says so.
    drag(editor, 4, 6, 10, 9);
    EXPECT_EQ(editor.level.tileAt(4, 6), Tile::Floor);
    EXPECT_EQ(editor.level.tileAt(10, 9), Tile::Sign);
    EXPECT_EQ(editor.level.signTexts.textFor(10, 9), "Shared!");
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    SignTexts saved = savedTexts(folder.file("signs.txt"));
    EXPECT_EQ(saved.textFor(10, 9), "Shared!");
    EXPECT_FALSE(hasSectionAt(saved, 4, 6));
    EXPECT_EQ(saved.common, "Shared");

    // One undo step puts sign and words back.
    editor.handleEvent(keyEvent(sf::Keyboard::Z, true));
    EXPECT_EQ(editor.level.tileAt(4, 6), Tile::Sign);
    EXPECT_EQ(editor.level.tileAt(10, 9), Tile::Floor);
    EXPECT_TRUE(hasSectionAt(editor.level.signTexts, 4, 6));
    EXPECT_FALSE(hasSectionAt(editor.level.signTexts, 10, 9));

    // Painted over: the words go with the sign, and come back with Ctrl+Z.
    editor.level.paint(4, 6, Tile::Brick);
    EXPECT_FALSE(hasSectionAt(editor.level.signTexts, 4, 6));
    editor.level.undo();
    EXPECT_EQ(editor.level.signTexts.textFor(4, 6), "Shared!");

    // A sign dragged onto another takes its place; the other's words go.
    drag(editor, 8, 6, 4, 6);
    EXPECT_EQ(editor.level.tileAt(4, 6), Tile::Sign);
    EXPECT_EQ(editor.level.tileAt(8, 6), Tile::Floor);
    EXPECT_EQ(editor.level.signTexts.textFor(4, 6), "Shared");
    EXPECT_TRUE(editor.level.signTexts.sections.empty());
}

// A rectangle selected (S and a drag) is dragged along, mirrored, copied and
// put elsewhere, each one undo step; its signs take their words along.
TEST(EditorSelection, MovesMirrorsCopiesAndPastesWithTheSignsWords) {
    FakePlatform platform;
    Folder folder;
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(folder.file("block.png"), error, 30, 20)) << error;
    editor.zoomStep = 0;
    editor.cameraX = editor.cameraY = 0;
    editor.level.paint(4, 5, Tile::Brick);
    editor.level.paint(5, 5, Tile::Sign);
    editor.level.setSignOwnText(5, 5, true);
    editor.level.setSignText(5, 5, "Moved along");
    editor.handleEvent(keyEvent(sf::Keyboard::S));
    ASSERT_EQ(editor.mode, cEditor::Mode::Select);
    drag(editor, 4, 5, 5, 6);  // select 4..5 x 5..6
    ASSERT_TRUE(editor.selected);
    drag(editor, 4, 5, 10, 8);  // dragged 6 across, 3 down
    EXPECT_EQ(editor.level.tileAt(4, 5), Tile::Floor);
    EXPECT_EQ(editor.level.tileAt(5, 5), Tile::Floor);
    EXPECT_EQ(editor.level.tileAt(10, 8), Tile::Brick);
    EXPECT_EQ(editor.level.tileAt(11, 8), Tile::Sign);
    EXPECT_EQ(editor.level.signTexts.textFor(11, 8), "Moved along");
    // H mirrors across: the sign and its words swap sides.
    editor.handleEvent(keyEvent(sf::Keyboard::H));
    EXPECT_EQ(editor.level.tileAt(10, 8), Tile::Sign);
    EXPECT_EQ(editor.level.tileAt(11, 8), Tile::Brick);
    EXPECT_EQ(editor.level.signTexts.textFor(10, 8), "Moved along");
    EXPECT_FALSE(editor.level.signHasOwnText(11, 8));  // no words left on the wall
    // Copied and put where the mouse points: both signs have the words.
    editor.handleEvent(keyEvent(sf::Keyboard::C, true));
    const sf::Vector2i at = pointOf(editor, 20, 12);
    editor.handleEvent(mouseEvent(sf::Event::MouseMoved, at.x, at.y));
    editor.handleEvent(keyEvent(sf::Keyboard::V, true));
    EXPECT_EQ(editor.level.tileAt(20, 12), Tile::Sign);
    EXPECT_EQ(editor.level.signTexts.textFor(20, 12), "Moved along");
    EXPECT_EQ(editor.level.signTexts.textFor(10, 8), "Moved along");
    // Three undo steps back to before the move.
    for (int i = 0; i < 3; ++i) editor.handleEvent(keyEvent(sf::Keyboard::Z, true));
    EXPECT_EQ(editor.level.tileAt(20, 12), Tile::Floor);
    EXPECT_EQ(editor.level.tileAt(5, 5), Tile::Sign);
    EXPECT_EQ(editor.level.tileAt(10, 8), Tile::Floor);
    EXPECT_EQ(editor.level.signTexts.textFor(5, 5), "Moved along");
    ASSERT_EQ(editor.level.signTexts.sections.size(), 1u);
}
