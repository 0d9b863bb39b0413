// The editor loses nothing: a sign text file another program wrote meanwhile,
// a new level of a pack once saved, and unsaved work when the game is ended.
#include "editor/editor.h"

#include "app/user_files.h"
#include "app/window.h"
#include "game/pack_edit.h"
#include "tests/support/test_support.h"
#include "world/sign_texts.h"

#include "game/context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/editor-lost-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

SignTexts readTexts(const std::string& path) {
    const SignTextFile file = readSignTextFile(path);
    EXPECT_EQ(file.status, SignTextFileStatus::Loaded) << path;
    return file.decoded.texts;
}

SignTexts texts(const std::string& common, std::initializer_list<std::pair<std::pair<int, int>, std::string>> own) {
    SignTexts t(common);
    for (const auto& [at, text] : own) {
        SignTextSection section;
        section.column = at.first;
        section.row = at.second;
        section.text = text;
        t.sections.push_back(section);
    }
    return t;
}

sf::Event keyEvent(sf::Keyboard::Key code, bool control = false, bool shift = false) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key = sf::Event::KeyEvent{code, false, control, shift, false};
    return event;
}

}  // namespace

// Each part of the sign text joined on its own: the side that changed it wins.
TEST(SignTextsMerge, EachPartTakesTheSideThatChangedIt) {
    const SignTexts base = texts("All", {{{4, 6}, "Four"}, {{8, 6}, "Eight"}});
    struct Case {
        const char* what;
        SignTexts mine, theirs, joined;
        std::vector<std::string> conflicts;
    };
    const Case cases[] = {
        {"they added a section, I changed the common text", texts("Mine", {{{4, 6}, "Four"}, {{8, 6}, "Eight"}}),
         texts("All", {{{4, 6}, "Four"}, {{8, 6}, "Eight"}, {{2, 2}, "Theirs"}}),
         texts("Mine", {{{4, 6}, "Four"}, {{8, 6}, "Eight"}, {{2, 2}, "Theirs"}}), {}},
        {"I changed one sign, they another", texts("All", {{{4, 6}, "Four!"}, {{8, 6}, "Eight"}}),
         texts("All", {{{4, 6}, "Four"}, {{8, 6}, "Eight?"}}), texts("All", {{{4, 6}, "Four!"}, {{8, 6}, "Eight?"}}),
         {}},
        {"I removed a sign's section, they left it", texts("All", {{{8, 6}, "Eight"}}), base,
         texts("All", {{{8, 6}, "Eight"}}), {}},
        {"they removed one, I added one", texts("All", {{{4, 6}, "Four"}, {{8, 6}, "Eight"}, {{1, 1}, "New"}}),
         texts("All", {{{8, 6}, "Eight"}}), texts("All", {{{8, 6}, "Eight"}, {{1, 1}, "New"}}), {}},
        {"both changed one sign alike", texts("All", {{{4, 6}, "Same"}, {{8, 6}, "Eight"}}),
         texts("All", {{{4, 6}, "Same"}, {{8, 6}, "Eight"}}), texts("All", {{{4, 6}, "Same"}, {{8, 6}, "Eight"}}),
         {}},
        {"both changed one sign differently", texts("Mine", {{{4, 6}, "Mine"}, {{8, 6}, "Eight"}}),
         texts("Theirs", {{{4, 6}, "Theirs"}, {{8, 6}, "Eight"}}),
         texts("Theirs", {{{4, 6}, "Theirs"}, {{8, 6}, "Eight"}}), {"the text of every sign", "sign 4,6"}},
    };
    for (const Case& c : cases) {
        const SignTextsMerge merged = mergeSignTexts(base, c.mine, c.theirs);
        EXPECT_TRUE(sameSignTexts(merged.texts, c.joined)) << c.what << ":\n" << signTextFileBytes(merged.texts);
        EXPECT_EQ(merged.conflicts, c.conflicts) << c.what;
    }
}

// A section another program added to NAME.txt while the editor had the level
// open survives the editor's save; a sign changed on both sides keeps the
// file's words, and Ctrl+Z brings the author's back.
TEST(NothingLost, ASaveKeepsWhatAnotherProgramWroteInTheSignText) {
    FakePlatform platform;
    Folder folder;
    const std::string level = folder.file("mine.png");
    {
        cEditLevel made;
        std::string error;
        ASSERT_TRUE(made.open(level, error)) << error;
        made.paint(4, 6, Tile::Sign);
        made.paint(8, 6, Tile::Sign);
        made.paint(10, 6, Tile::Sign);
        ASSERT_TRUE(made.save(error)) << error;
    }
    const std::string text = folder.file("mine.txt");
    write(text, "Hello\n\n[sign 8,6]\nEight\n");
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(level, error)) << error;
    editor.level.setSignText(4, 6, "Typed here");  // the common text: sign 4,6 has none of its own
    // Meanwhile another program adds a section and changes sign 8,6.
    write(text, "Hello\n\n[sign 8,6]\nEight by them\n\n[sign 10,6]\nTen\n");
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    const SignTexts saved = readTexts(text);
    EXPECT_EQ(saved.common, "Typed here");
    EXPECT_EQ(saved.textFor(8, 6), "Eight by them");
    EXPECT_EQ(saved.textFor(10, 6), "Ten");
    EXPECT_EQ(editor.level.signTexts.textFor(10, 6), "Ten");  // the editor shows it too
    EXPECT_FALSE(editor.level.modified());

    // Now both change sign 8,6: the file's words stay, the author is told.
    editor.level.setSignText(8, 6, "Eight by me");
    write(text, "Hello\n\n[sign 8,6]\nEight by them again\n\n[sign 10,6]\nTen\n");
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    EXPECT_EQ(readTexts(text).textFor(8, 6), "Eight by them again");
    EXPECT_NE(editor.message.find("SIGN 8,6"), std::string::npos) << editor.message;
    EXPECT_NE(editor.message.find("CTRL+Z"), std::string::npos) << editor.message;
    editor.handleEvent(keyEvent(sf::Keyboard::Z, true));
    EXPECT_EQ(editor.level.signTexts.textFor(8, 6), "Eight by me");
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    EXPECT_EQ(readTexts(text).textFor(8, 6), "Eight by me");
    EXPECT_EQ(readTexts(text).textFor(10, 6), "Ten");

    // A save with nothing of the text changed leaves the file's bytes alone.
    const std::string bytes = "Hello\r\n[sign 8,6]\r\nTheirs\r\n";
    write(text, bytes);
    editor.level.paint(5, 5, Tile::Brick);
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    EXPECT_EQ(contents(text), bytes);
}

// A picture another program wrote since the editor read it (or saved it)
// is not saved over unasked: the first Ctrl+S says so and writes nothing,
// the next one writes. A picture no one touched saves at once, again and again.
TEST(NothingLost, APictureAnotherProgramWroteIsNotSavedOverUnasked) {
    FakePlatform platform;
    Folder folder;
    const std::string level = folder.file("mine.png");
    sf::RenderTarget* target = &mainWindow;
    cEditor editor(target);
    std::string error;
    ASSERT_TRUE(editor.open(level, error)) << error;
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    ASSERT_TRUE(fs::exists(level));
    editor.level.paint(5, 5, Tile::Brick);
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    EXPECT_FALSE(editor.level.modified()) << editor.message;
    // Meanwhile another program draws the level anew.
    sf::Image theirs;
    theirs.create(12, 9, sf::Color::White);
    theirs.setPixel(3, 3, sf::Color(255, 0, 0));
    ASSERT_TRUE(theirs.saveToFile(level));
    const std::string theirBytes = contents(level);
    editor.level.paint(6, 5, Tile::Brick);
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    EXPECT_EQ(contents(level), theirBytes) << "their picture was saved over";
    EXPECT_TRUE(editor.level.modified());
    EXPECT_NE(editor.message.find("ANOTHER PROGRAM CHANGED"), std::string::npos) << editor.message;
    EXPECT_NE(editor.message.find("SAVE AGAIN"), std::string::npos) << editor.message;
    editor.handleEvent(keyEvent(sf::Keyboard::S, true));
    EXPECT_NE(contents(level), theirBytes);
    EXPECT_FALSE(editor.level.modified()) << editor.message;
    // A file made under the name of a new level meanwhile is kept the same way.
    const std::string other = folder.file("new.png");
    cEditor fresh(target);
    ASSERT_TRUE(fresh.open(other, error)) << error;
    ASSERT_TRUE(theirs.saveToFile(other));
    fresh.handleEvent(keyEvent(sf::Keyboard::S, true));
    EXPECT_EQ(contents(other), theirBytes);
}

// "New level" on a pack's menu: the level joins levels.txt when it is first
// saved, with the editor still open (a game ended before it is left keeps
// it), and only once; the next new level gets the next name.
TEST(NothingLost, ANewLevelOfAPackIsListedWhenFirstSaved) {
    FakePlatform platform;
    Folder pack;
    write(pack.file("levels.txt"), "level1.png\nlevel2.png\n");
    const std::string path = pack.file("level3.png");
    std::string error;
    std::unique_ptr<cScreen> screen =
        openEditorScreen(path, kNewLevelColumns, kNewLevelRows, error, EditorPack{pack.path, "level3.png"});
    ASSERT_TRUE(error.empty()) << error;
    Context context;
    ScreenFrame& frame = context.frame;
    frame.target = &mainWindow;
    screen->update(FrameInput(), context);
    EXPECT_EQ(contents(pack.file("levels.txt")), "level1.png\nlevel2.png\n");  // not saved: not listed
    frame.events = {keyEvent(sf::Keyboard::S, true)};
    screen->update(FrameInput(), context);
    EXPECT_FALSE(screen->done());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(contents(pack.file("levels.txt")), "level1.png\nlevel2.png\nlevel3.png\n");
    // Saved again, and the pack menu's own listing when the editor is left: still once.
    screen->update(FrameInput(), context);
    ASSERT_TRUE(appendPackLevel(pack.path, "level3.png", error)) << error;
    EXPECT_EQ(contents(pack.file("levels.txt")), "level1.png\nlevel2.png\nlevel3.png\n");
    EXPECT_EQ(newLevelName(pack.path, {"level1.png", "level2.png", "level3.png"}), "level4.png");
}

namespace {

// XDG_STATE_HOME pointed at a folder of the test's own for its lifetime.
struct OwnStateHome {
    Folder folder;
    std::string before;
    bool had = false;
    OwnStateHome() {
        if (const char* value = std::getenv("XDG_STATE_HOME")) {
            had = true;
            before = value;
        }
        ::setenv("XDG_STATE_HOME", folder.path.c_str(), 1);
    }
    ~OwnStateHome() {
        if (had) ::setenv("XDG_STATE_HOME", before.c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
    }
};

std::string savedLevel(const Folder& folder) {
    cEditLevel made;
    std::string error;
    const std::string path = folder.file("kept.png");
    EXPECT_TRUE(made.open(path, error)) << error;
    made.paint(4, 6, Tile::Sign);
    made.setSignText(4, 6, "As saved");
    EXPECT_TRUE(made.save(error)) << error;
    return path;
}

// Frames of the editor for `millis` of the game clock, a tenth of a second
// each (a slow machine's frames: the timing is the game clock's alone).
void runFor(cEditor& editor, std::int32_t millis) {
    for (std::int32_t t = 0; t < millis; t += 100) {
        fakeNow += 100;
        editor.frame();
    }
}

}  // namespace

// Unsaved work is copied to the state folder within 10 s of the last change
// (and kept up to date while changes go on); opening the level again offers
// it back; saving or leaving without saving lets it go.
TEST(NothingLost, UnsavedWorkHasARecoveryCopyThatOpeningTheLevelOffers) {
    FakePlatform platform;
    OwnStateHome state;
    Folder folder;
    const std::string path = savedLevel(folder);
    sf::RenderTarget* target = &mainWindow;
    std::string error;
    RecoveryFiles files;
    {
        cEditor editor(target);
        ASSERT_TRUE(editor.open(path, error)) << error;
        files = editor.recoveryFiles();
        EXPECT_EQ(files.image.rfind(state.folder.path + "/quorvelle/kept-", 0), 0u) << files.image;
        runFor(editor, 12000);
        EXPECT_FALSE(recoveryThere(files));  // nothing changed, nothing kept
        editor.level.paint(5, 5, Tile::Brick);
        editor.level.setSignText(4, 6, "Typed, unsaved");
        runFor(editor, 10000);
        ASSERT_TRUE(recoveryThere(files));
        // Changes every second without a pause: the copy still follows within 10 s.
        sf::Image copy;
        SignTexts copiedText;
        for (int i = 0; i < 12; ++i) {
            editor.level.paint(6 + i, 7, Tile::Heart);
            runFor(editor, 1000);
            if (i == 9) {  // 10 s after the first of them
                ASSERT_TRUE(readRecovery(files, copy, copiedText, error)) << error;
                EXPECT_EQ(tileOf(copy.getPixel(6, 7)), Tile::Heart);
            }
        }
        runFor(editor, 10000);
        ASSERT_TRUE(readRecovery(files, copy, copiedText, error)) << error;
        EXPECT_EQ(tileOf(copy.getPixel(5, 5)), Tile::Brick);
        EXPECT_EQ(copiedText.textFor(4, 6), "Typed, unsaved");
        // The editor ends without a save (as a crash would): the copy stays.
    }
    ASSERT_TRUE(recoveryThere(files));
    {
        cEditor again(target);
        ASSERT_TRUE(again.open(path, error)) << error;
        EXPECT_EQ(again.asking, cEditor::Asking::Restore);
        EXPECT_EQ(again.level.tileAt(5, 5), Tile::Floor);
        again.handleEvent(keyEvent(sf::Keyboard::R));
        EXPECT_EQ(again.asking, cEditor::Asking::Nothing);
        EXPECT_EQ(again.level.tileAt(5, 5), Tile::Brick);
        EXPECT_EQ(again.level.tileAt(17, 7), Tile::Heart);
        EXPECT_EQ(again.level.signTexts.textFor(4, 6), "Typed, unsaved");
        EXPECT_TRUE(again.level.modified());
        again.handleEvent(keyEvent(sf::Keyboard::S, true));
        EXPECT_FALSE(recoveryThere(files));
        EXPECT_EQ(readTexts(folder.file("kept.txt")).common, "Typed, unsaved");
    }
    // Changes let go on purpose (N at the question) take their copy along;
    // D at the offer drops a copy and keeps the level as saved.
    {
        cEditor editor(target);
        ASSERT_TRUE(editor.open(path, error)) << error;
        editor.level.paint(2, 9, Tile::Brick);
        editor.keepRecovery();
        ASSERT_TRUE(recoveryThere(files));
        editor.handleEvent(keyEvent(sf::Keyboard::Escape));
        editor.handleEvent(keyEvent(sf::Keyboard::N));
        EXPECT_TRUE(editor.done);
        EXPECT_FALSE(recoveryThere(files));
    }
    {
        cEditor editor(target);
        ASSERT_TRUE(editor.open(path, error)) << error;
        editor.level.paint(2, 9, Tile::Brick);
        editor.keepRecovery();
    }
    cEditor last(target);
    ASSERT_TRUE(last.open(path, error)) << error;
    EXPECT_EQ(last.asking, cEditor::Asking::Restore);
    last.handleEvent(keyEvent(sf::Keyboard::D));
    EXPECT_FALSE(recoveryThere(files));
    EXPECT_EQ(last.level.tileAt(2, 9), Tile::Floor);
    EXPECT_FALSE(last.level.modified());
}

// The editor's screen when the loop is ended under it (SIGTERM, SIGHUP): its
// last words keep the unsaved work at once.
TEST(NothingLost, TheEditorsLastWordsKeepUnsavedWork) {
    FakePlatform platform;
    OwnStateHome state;
    Folder folder;
    const std::string path = savedLevel(folder);
    std::string error;
    std::unique_ptr<cScreen> screen = openEditorScreen(path, kNewLevelColumns, kNewLevelRows, error);
    ASSERT_TRUE(error.empty()) << error;
    Context context;
    ScreenFrame& frame = context.frame;
    frame.target = &mainWindow;
    frame.events = {keyEvent(sf::Keyboard::Right, true)};  // a column more
    screen->update(FrameInput(), context);
    const RecoveryFiles files = recoveryFilesFor(path);
    EXPECT_FALSE(recoveryThere(files));  // a moment after the change: not yet
    screen->leave();
    ASSERT_TRUE(recoveryThere(files));
    sf::Image copy;
    SignTexts text;
    ASSERT_TRUE(readRecovery(files, copy, text, error)) << error;
    EXPECT_EQ(copy.getSize().x, unsigned(kNewLevelColumns + 1));
    EXPECT_EQ(text.common, "As saved");
}
