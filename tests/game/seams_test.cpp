// Where the features meet: a pack chosen on the packs screen, its run's
// recordings, the menus' input taken from the frame (quick clicks, a pointer
// that stands still) and the pause menu's first mark.
#include "app/assists.h"
#include "app/input_frame.h"
#include "app/settings.h"
#include "app/window.h"
#include "app/window_events.h"
#include "game/game.h"
#include "game/play_screen.h"
#include "game/screen.h"
#include "game/records.h"
#include "game/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace testing_support;
namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

namespace {

MouseState pointer;
MouseState pointedMouse() { return pointer; }

struct MouseHook {
    MouseHook() { setMouseForTesting(pointedMouse); }
    ~MouseHook() {
        setMouseForTesting(nullptr);
        pointer = MouseState();
    }
};

// A pack of levels in the player's packs folder, with a pack.ini.
void writePack(const ScratchHome& home, const std::string& name, const std::vector<std::vector<std::string>>& levels,
               const std::string& packIni = "") {
    const std::string folder = home.root() + "/data/quorvelle/packs/" + name;
    fs::create_directories(folder);
    std::string list;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string file = "l" + std::to_string(i + 1) + ".png";
        ASSERT_TRUE(levelImage(levels[i]).saveToFile(folder + "/" + file));
        list += file + "\n";
    }
    writeText(folder + "/levels.txt", list);
    if (!packIni.empty()) writeText(folder + "/pack.ini", packIni);
}

// The main loop's part, without a window: each frame's input read once and
// held, the frame, its recording, and a new record when one is asked for.
class Loop {
public:
    Loop() {
        game_.reset(new cGame(&mainWindow));
        game_->runMemory.enabled = true;
        game_->holdInput(sampleFrameInput());
        game_->startUp();
        recorder_.begin(*game_);
    }
    ~Loop() {
        if (game_) recorder_.finish(*game_);
    }
    cGame& game() { return *game_; }
    bool escapePauses = false;

    void frame(std::set<Key> keys = {}) {
        heldKeys = std::move(keys);
        fakeNow += 17;
        // As the play screen passes Escape on with escape = pause.
        const bool escape = escapePauses && game_->state == Playing && !game_->menuShown();
        const FrameInput input = sampler_.sample(game_->menuShown(), escape);
        mainWindow.clear(kClearColour);
        game_->frameStep(input);
        recorder_.frame(*game_, input);
        recorder_.takeRecordsNoted(game_->recordsBeaten);
        if (game_->restartRequested) {
            recorder_.finish(*game_);
            const int begin = game_->nextRun.pending ? game_->nextRun.begin : RunRequest::AtTitle;
            game_.reset(replaceGame(game_.release()));
            recorder_.begin(*game_, begin);
        }
    }
    void tap(Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            frame({key});
            frame();
        }
    }
    // Quits as the main loop does: the run's recording is kept.
    void quit() {
        recorder_.finish(*game_);
        game_.reset();
    }

private:
    std::unique_ptr<cGame> game_;
    cRunRecorder recorder_;
    cInputSampler sampler_;
};

std::string replays(const ScratchHome& home) { return home.root() + "/data/quorvelle/replays/"; }

int checkQuietly(const std::string& path) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = checkReplayFile(path, LevelSource());
    testing::internal::GetCapturedStdout();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << said;
    return status;
}

TEST(Seams, APackChosenOnThePacksScreenShowsItsIntroAndItsRunReplaysByItsName) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    writePack(home, "good", {{"@....", "O...."}}, "intro = Hello\n");
    Assists arrowsInPlace;  // so that Down walks down from the first step
    arrowsInPlace.noShuffle = true;
    rememberAssists(arrowsInPlace);  // every run from now on begins with them
    {
        Loop loop;
        loop.frame();
        loop.tap(Key::L);
        ASSERT_EQ(loop.game().shownMenu(), MenuScreen::Packs);
        loop.tap(Key::Down);
        loop.frame({Key::Enter});
        // Choosing it leaves no recording of the title behind.
        EXPECT_FALSE(fs::exists(replays(home) + "last.qrec"));
        EXPECT_EQ(loop.game().packName, "good");
        EXPECT_EQ(loop.game().state, PackIntro);  // as --levels shows it
        loop.frame();
        loop.tap(Key::Space);
        ASSERT_EQ(loop.game().state, Playing);
        for (int i = 0; i < 600 && loop.game().state == Playing; ++i) loop.frame({Key::Down});
        ASSERT_TRUE(loop.game().state == Ending || loop.game().state == Won) << loop.game().state;
        for (int i = 0; i < 5; ++i) loop.frame();
        loop.quit();
    }
    ASSERT_TRUE(fs::exists(replays(home) + "best-good-assisted.qrec"));
    // Found again by the name in its header, with no --levels.
    checkQuietly(replays(home) + "best-good-assisted.qrec");
    checkQuietly(replays(home) + "last.qrec");
    forgetUserSettingsForTesting();
}

// A run through the pause menu, the options (an assist switched) and the
// keys, with the mouse pointing and clicking, replays as it was played.
TEST(Seams, RunsThroughThePauseTheOptionsAndTheMouseReplay) {
    FakePlatform platform;
    MouseHook hook;
    LevelDir dir;
    dir.writeLevel("a.png", {"@....", ".....", "....O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    {
        Loop loop;
        loop.frame();
        loop.tap(Key::O);  // the options from the title, and back
        loop.tap(Key::Down, 3);
        loop.tap(Key::Backspace);
        for (int i = 0; i < 4; ++i) loop.tap(Key::Space);
        ASSERT_EQ(loop.game().state, Playing);
        loop.frame({Key::Right});
        loop.tap(Key::P);
        ASSERT_TRUE(loop.game().paused());
        loop.tap(Key::Down);
        loop.tap(Key::Enter);
        ASSERT_EQ(loop.game().shownMenu(), MenuScreen::Options);
        const MenuList& list = loop.game().menus.lists[static_cast<int>(MenuScreen::Options)];
        // The pointer moved over the rows, then a quick click on "slide corners".
        const int x = static_cast<int>(list.left) + 8;
        const int y = static_cast<int>(list.top + 6 * list.rowHeight) + 4;
        pointer = MouseState{true, x, y - 40, false};
        loop.frame();
        pointer = MouseState{true, x, y, false};
        loop.frame();
        EXPECT_EQ(list.selected, 6);
        sf::Event click;
        click.type = sf::Event::MouseButtonPressed;
        click.mouseButton = {sf::Mouse::Left, x, y};
        notePressEvent(click);
        loop.frame();
        EXPECT_TRUE(loop.game().assists.slideCorners);
        loop.frame();
        loop.tap(Key::Backspace);
        ASSERT_TRUE(loop.game().paused());
        ASSERT_EQ(loop.game().shownMenu(), MenuScreen::None);
        loop.tap(Key::P);
        ASSERT_FALSE(loop.game().paused());
        for (int i = 0; i < 40; ++i) loop.frame({Key::Down});
        loop.quit();
    }
    checkQuietly(replays(home) + "last.qrec");
}

// Escape that pauses play, and the pause's questions before a restart,
// answered one way and the other, replay as they were played.
TEST(Seams, EscapeThatPausesAndThePausesQuestionsReplay) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@....", ".....", "....O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    {
        Loop loop;
        loop.escapePauses = true;
        loop.frame();
        for (int i = 0; i < 4; ++i) loop.tap(Key::Space);
        ASSERT_EQ(loop.game().state, Playing);
        for (int i = 0; i < 10; ++i) loop.frame({Key::Right});
        noteEscapePress();
        loop.frame();
        ASSERT_TRUE(loop.game().paused());
        loop.tap(Key::Down, 2);
        loop.tap(Key::Space);
        ASSERT_EQ(loop.game().pauseQuestion(), cPauseMenu::RestartQuestion);
        loop.tap(Key::Space);  // "Back"
        loop.tap(Key::Space);
        loop.tap(Key::Up);
        loop.tap(Key::Space);  // "Restart level"
        ASSERT_FALSE(loop.game().paused());
        EXPECT_EQ(loop.game().deaths, 1u);
        for (int i = 0; i < 20; ++i) loop.frame({Key::Down});
        loop.quit();
    }
    checkQuietly(replays(home) + "last.qrec");
}

// The records are written on the ending's first frame, before the results
// are left; a later run that beats them says so, and the best recording
// kept at the end runs on to the results.
TEST(Seams, RecordsAreWrittenAsTheEndingBeginsAndABeatenOneShowsOnTheResults) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@....", ".....", "O...."});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    auto playToTheEnding = [](Loop& loop, bool dieFirst) {
        loop.frame();
        for (int i = 0; i < 4; ++i) loop.tap(Key::Space);
        ASSERT_EQ(loop.game().state, Playing);
        if (dieFirst) {
            for (int i = 0; i < 30; ++i) loop.frame({Key::Right});
            loop.tap(Key::P);
            loop.tap(Key::Down, 2);
            loop.tap(Key::Space);
            loop.tap(Key::Up);
            loop.tap(Key::Space);  // "Restart level", answered
            ASSERT_EQ(loop.game().deaths, 1u);
        }
        for (int i = 0; i < 600 && loop.game().state == Playing; ++i) loop.frame({Key::Down});
        ASSERT_EQ(loop.game().state, Ending);
        loop.frame();  // the ending's first frame: the verse shows, the play time ends
    };
    {
        Loop loop;
        playToTheEnding(loop, true);
        const PackRecords written = readPackRecords(kShippedRecordName, false);
        EXPECT_NE(written.bestMillis, -1);
        EXPECT_EQ(written.fewestDeaths, 1);
        EXPECT_TRUE(fs::exists(replays(home) + "best-quorvelle.qrec"));
        // A first run beats no earlier record.
        EXPECT_FALSE(loop.game().recordsBeaten.bestTime);
        EXPECT_FALSE(loop.game().recordsBeaten.fewestDeaths);
        loop.tap(Key::Space);
        EXPECT_EQ(loop.game().state, Won);
        loop.quit();
    }
    {
        Loop loop;
        playToTheEnding(loop, false);
        EXPECT_TRUE(loop.game().recordsBeaten.bestTime);
        EXPECT_TRUE(loop.game().recordsBeaten.fewestDeaths);
        EXPECT_EQ(readPackRecords(kShippedRecordName, false).fewestDeaths, 0);
        loop.tap(Key::Space);
        for (int i = 0; i < 5; ++i) loop.frame();
        loop.quit();
    }
    Replay best;
    std::string why;
    ASSERT_TRUE(readReplayFile(replays(home) + "best-quorvelle.qrec", best, why)) << why;
    EXPECT_EQ(best.header.end.state, static_cast<std::int32_t>(Won));
    EXPECT_EQ(best.header.end.deaths, 0u);
    checkQuietly(replays(home) + "best-quorvelle.qrec");
}

// The pause menu opens with "Resume" marked; a pointer that rests there, or
// whose picture moved under it (fullscreen), marks nothing else; a click
// pressed and let go between two frames is taken.
TEST(Seams, ThePauseMenuMarksResumeAndTakesQuickClicksButNoRestingPointer) {
    FakePlatform platform;
    MouseHook hook;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    std::unique_ptr<cGame> game(startedGame());
    game->nextLevel();
    cInputSampler sampler;
    auto frame = [&](std::set<Key> keys = {}) {
        heldKeys = std::move(keys);
        fakeNow += 17;
        mainWindow.clear(kClearColour);
        game->frameStep(sampler.sample(game->menuShown()));
    };
    // The pointer rests over "Quit game" as the pause opens.
    frame();
    pointer = MouseState{true, 200, static_cast<int>(216 + 4 * 24) + 4, false};
    frame({Key::P});
    ASSERT_TRUE(game->paused());
    const MenuList& list = game->pauseMenu()->list();
    frame();
    frame();
    EXPECT_EQ(list.selected, 0);  // "Resume"
    // The window goes fullscreen: the resting pointer is elsewhere in the picture.
    sampler.pictureMoved();
    pointer.y = static_cast<int>(216 + 3 * 24) + 4;
    frame();
    frame();
    EXPECT_EQ(list.selected, 0);
    // Moved, it marks; a click down and up within one frame chooses.
    pointer.y = static_cast<int>(216 + 1 * 24) + 4;  // "Options"
    frame();
    EXPECT_EQ(list.selected, 1);
    sf::Event click;
    click.type = sf::Event::MouseButtonPressed;
    click.mouseButton = {sf::Mouse::Left, 200, pointer.y};
    notePressEvent(click);
    frame();
    EXPECT_EQ(game->shownMenu(), MenuScreen::Options);
    // Space alone resumes from a fresh pause.
    game->backFromMenu();
    pointer = MouseState();
    frame({Key::P});
    frame();
    frame({Key::P});
    ASSERT_TRUE(game->paused());
    frame();
    frame({Key::Space});
    EXPECT_FALSE(game->paused());
}

struct FakeScreen : cScreen {
    bool over = false;
    int uncoveredTimes = 0;
    std::unique_ptr<cScreen> next;
    void update(const FrameInput&, Context&) override {}
    bool done() const override { return over; }
    std::unique_ptr<cScreen> takeAbove() override { return std::move(next); }
    void uncovered(cScreen&) override { ++uncoveredTimes; }
};

// The screen beneath one that leaves (the pack's menu after the editor) is
// drawn at once, not at the still screens' once a second.
TEST(ScreenStack, TheScreenBeneathOneThatLeavesIsDrawnAtOnce) {
    cScreenStack stack;
    auto below = std::make_unique<FakeScreen>();
    FakeScreen* bottom = below.get();
    stack.push(std::move(below));
    stack.takeChanged();
    auto above = std::make_unique<FakeScreen>();
    FakeScreen* top = above.get();
    bottom->next = std::move(above);
    EXPECT_TRUE(stack.settle());
    EXPECT_EQ(&stack.top(), top);
    EXPECT_TRUE(stack.takeChanged());
    EXPECT_TRUE(stack.settle());
    EXPECT_FALSE(stack.takeChanged());
    top->over = true;
    EXPECT_TRUE(stack.settle());
    EXPECT_EQ(&stack.top(), bottom);
    EXPECT_EQ(bottom->uncoveredTimes, 1);
    EXPECT_TRUE(stack.takeChanged());
    bottom->over = true;
    EXPECT_FALSE(stack.settle());
    EXPECT_TRUE(stack.empty());
}

// The title stands still, but its demo moves: the loop draws it every frame.
TEST(ScreenStack, TheTitlesDemoIsNoStillScreen) {
    FakePlatform platform;
    ASSERT_FALSE(shippedDemos().empty());
    cGame* game = new cGame(&mainWindow);
    game->holdInput(sampleFrameInput());
    game->startUp();
    cScreenStack stack;
    auto play = std::make_unique<cPlayScreen>(game, nullptr);
    cPlayScreen& screen = *play;
    stack.push(std::move(play));
    stack.takeChanged();
    cInputSampler sampler;
    Context context;
    context.frame.target = &mainWindow;
    auto step = [&] {
        fakeNow += 17;
        cScreen& top = stack.top();
        const FrameInput input = sampler.sample(top.menuShown());
        mainWindow.clear(kClearColour);
        top.update(input, context);
        top.afterFrame();
        stack.settle();
    };
    step();
    EXPECT_TRUE(screen.still());
    fakeNow += kDemoIdleMillis;
    for (int i = 0; i < 5; ++i) step();
    ASSERT_TRUE(screen.demoShowing());
    ASSERT_NE(dynamic_cast<cDemoScreen*>(&stack.top()), nullptr) << "the demo is a screen over the game";
    EXPECT_TRUE(stack.takeChanged()) << "its first frame is drawn at once";
    EXPECT_TRUE(game->screenIsStill());
    EXPECT_FALSE(stack.top().still());
    stack.leaveAll();
}

// The key that ends the title's demo is a scale key or F11: the window is
// made anew in that frame and the frame's target is the enlarged window's
// canvas. The title is drawn into the canvas, and the window's own view,
// which covers the whole larger window, is left alone (set to the picture's
// 640x480 it shows the canvas at twice the scale: the title's upper left
// quarter fills the window, and stays so while the title stands still).
TEST(ScreenStack, TheDemoEndedByAWindowChangeLeavesTheWindowsViewAlone) {
    FakePlatform platform;
    ASSERT_FALSE(shippedDemos().empty());
    cGame* game = new cGame(&mainWindow);
    game->holdInput(sampleFrameInput());
    game->startUp();
    cScreenStack stack;
    auto play = std::make_unique<cPlayScreen>(game, nullptr);
    cPlayScreen& screen = *play;
    stack.push(std::move(play));
    stack.takeChanged();
    cInputSampler sampler;
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(640, 480));
    auto step = [&](sf::RenderTarget& target, bool windowChanged) {
        fakeNow += 17;
        cScreen& top = stack.top();
        const FrameInput input = sampler.sample(top.menuShown());
        Context context;
        context.frame.target = &target;
        context.frame.windowChanged = windowChanged;
        mainWindow.clear(kClearColour);
        top.update(input, context);
        top.afterFrame();
        stack.settle();
    };
    step(mainWindow, false);
    fakeNow += kDemoIdleMillis;
    for (int i = 0; i < 5; ++i) step(mainWindow, false);
    ASSERT_TRUE(screen.demoShowing());

    const sf::View windowView(sf::FloatRect(0, 0, 1280, 960));
    mainWindow.setView(windowView);
    heldKeys = {Key::Space};
    step(canvas, true);
    heldKeys.clear();
    EXPECT_FALSE(screen.demoShowing());
    EXPECT_EQ(mainWindow.getView().getSize(), windowView.getSize()) << "the window's own view was changed";
    EXPECT_EQ(screen.game().window, &canvas) << "the title is not drawn into the canvas";
    mainWindow.setView(sf::View(sf::FloatRect(0, 0, 640, 480)));
    stack.leaveAll();
}

// The loop's part with its stack, without a window: the player's game as
// the bottom screen, the top one run on each frame's input.
class StackLoop {
public:
    StackLoop() {
        cGame* game = new cGame(&mainWindow);
        game->runMemory.enabled = true;
        game->holdInput(sampleFrameInput());
        game->startUp();
        auto play = std::make_unique<cPlayScreen>(game, nullptr);
        play_ = play.get();
        stack.push(std::move(play));
        stack.takeChanged();
    }
    cScreenStack stack;
    bool running = true;
    cGame& game() { return play_->game(); }
    bool onTop(const char* what) {
        if (stack.empty()) return false;
        // The pause is the top of the record's own stack, under the loop's
        // play screen; the intro page is a page of the record.
        if (&stack.top() != play_) return false;
        const cGame& record = play_->game();
        if (std::string(what) == "pause") return record.pauseMenu() != nullptr && record.shownMenu() == MenuScreen::None;
        if (std::string(what) == "intro") return record.state == PackIntro;
        return !record.paused() && record.state != PackIntro;
    }
    void frame(std::set<Key> keys = {}) {
        ASSERT_TRUE(running);
        heldKeys = std::move(keys);
        fakeNow += 17;
        cScreen& top = stack.top();
        const FrameInput input = sampler_.sample(top.menuShown());
        Context context;
        context.audio.sounds = &silent_;
        context.frame.target = &mainWindow;
        mainWindow.clear(kClearColour);
        top.update(input, context);
        top.afterFrame();
        running = stack.settle();
    }
    void tap(Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            frame({key});
            frame();
        }
    }

private:
    cPlayScreen* play_ = nullptr;
    cInputSampler sampler_;
    cSilentSounds silent_;
};

// The pause is a screen of the record's stack: pausing play pushes it (the
// paused frame is drawn already, so the loop draws nothing at once),
// resuming takes it off, and "Quit game" through its question ends the
// loop's stack. The run, paused twice, replays as it was played.
TEST(ScreenStack, ThePauseIsAScreenOverPlay) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@....", ".....", "....O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    StackLoop loop;
    loop.frame();
    for (int i = 0; i < 4; ++i) loop.tap(Key::Space);
    ASSERT_EQ(loop.game().state, Playing);
    for (int i = 0; i < 5; ++i) loop.frame({Key::Right});
    EXPECT_TRUE(loop.onTop("play"));
    loop.frame({Key::P});
    ASSERT_TRUE(loop.game().paused());
    EXPECT_TRUE(loop.onTop("pause"));
    EXPECT_FALSE(loop.stack.takeChanged()) << "the paused frame was drawn in the frame that paused";
    EXPECT_TRUE(loop.stack.top().menuShown());
    loop.frame();
    loop.tap(Key::Down);
    EXPECT_TRUE(loop.onTop("pause"));
    loop.tap(Key::P);
    EXPECT_FALSE(loop.game().paused());
    EXPECT_TRUE(loop.onTop("play"));
    for (int i = 0; i < 5; ++i) loop.frame({Key::Down});
    loop.tap(Key::P);
    ASSERT_TRUE(loop.onTop("pause"));
    loop.tap(Key::Down, 4);
    loop.tap(Key::Space);  // "Quit game": asked first
    ASSERT_EQ(loop.game().pauseQuestion(), cPauseMenu::QuitQuestion);
    EXPECT_TRUE(loop.onTop("pause"));
    loop.tap(Key::Up);
    loop.frame({Key::Space});  // "Quit game"
    EXPECT_FALSE(loop.running);
    EXPECT_TRUE(loop.stack.empty());
    EXPECT_EQ(checkQuietly(replays(home) + "last.qrec"), 0);
}

// A pack's intro page, chosen on the packs screen, is a screen of the stack
// over the play screen until level 1 is entered; its run replays.
TEST(ScreenStack, APacksIntroIsAScreenOverPlay) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    writePack(home, "good", {{"@....", "O...."}}, "intro = Hello\n");
    {
        StackLoop loop;
        loop.frame();
        loop.tap(Key::L);
        loop.tap(Key::Down);
        loop.frame({Key::Enter});
        ASSERT_EQ(loop.game().state, PackIntro);
        EXPECT_TRUE(loop.onTop("intro"));
        EXPECT_FALSE(loop.stack.takeChanged()) << "the intro shows from the next frame due, as before";
        EXPECT_TRUE(loop.stack.top().still());
        loop.frame();
        EXPECT_TRUE(loop.onTop("intro"));
        loop.tap(Key::Space);
        ASSERT_EQ(loop.game().state, Playing);
        EXPECT_TRUE(loop.onTop("play"));
        for (int i = 0; i < 10; ++i) loop.frame({Key::Down});
        loop.stack.leaveAll();
    }
    checkQuietly(replays(home) + "last.qrec");
    forgetUserSettingsForTesting();
}

}  // namespace
