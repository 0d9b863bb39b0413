// A pack's records opened from the packs screen: the lines they make, the
// best run to watch (greyed when none is kept), the viewer asked for, and
// the way in from the packs screen through the play screen.
#include "app/font.h"
#include "app/settings.h"
#include "app/window.h"
#include "game/game.h"
#include "game/pack_list.h"
#include "game/pack_records_view.h"
#include "game/play_screen.h"
#include "game/records.h"
#include "game/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>

using namespace testing_support;
namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

namespace {

FrameInput menuPress(std::uint8_t key) {
    FrameInput in;
    in.menuKeys = key;
    in.menuPressed = key;
    return in;
}

PackRecords records(std::int32_t best, std::int64_t deaths, std::vector<std::int32_t> levels) {
    PackRecords r;
    r.bestMillis = best;
    r.fewestDeaths = deaths;
    r.levelMillis = std::move(levels);
    return r;
}

// The viewer the screen asks for, as the fake maker saw it.
std::string askedPath;
std::string askedFolder;
int viewersAsked = 0;
bool viewerFails = false;

class FakeViewer final : public cScreen {
public:
    void update(const FrameInput&, Context&) override {}
    bool done() const override { return false; }
};

std::unique_ptr<cScreen> fakeViewer(const std::string& path, const LevelSource& source) {
    ++viewersAsked;
    askedPath = path;
    askedFolder = source.folder;
    if (viewerFails) return nullptr;
    return std::make_unique<FakeViewer>();
}

}  // namespace

TEST(PackRecords, TheLinesSayEachRecordAndAPackWithoutSaysSo) {
    struct Case {
        const char* what;
        PackRecords plain, assisted;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"none", PackRecords(), PackRecords(), {"No records yet: finish a run of this pack."}},
        {"a whole run", records(312300, 0, {41200, -1, 65000}), PackRecords(),
         {"Best time 5:12.3", "Fewest deaths 0", "Level 1 0:41.2", "Level 3 1:05.0"}},
        {"a level only (the run not finished)", records(-1, -1, {9900}), PackRecords(), {"Level 1 0:09.9"}},
        {"with assists alone", PackRecords(), records(600000, 2, {}),
         {"With assists:", "Best time 10:00.0", "Fewest deaths 2"}},
        {"both, kept apart", records(61000, 3, {}), records(59000, 1, {}),
         {"Best time 1:01.0", "Fewest deaths 3", "", "With assists:", "Best time 0:59.0", "Fewest deaths 1"}},
    };
    for (const Case& c : cases) {
        PackRecordsFacts facts;
        facts.plain = c.plain;
        facts.assisted = c.assisted;
        EXPECT_EQ(packRecordsLines(facts), c.lines) << c.what;
    }
}

// From the files: the records of the pack's own name, and its best run when
// one is kept; without one the row is greyed and chooses nothing.
TEST(PackRecords, TheBestRunIsOfferedOnlyWhenItIsKept) {
    ScratchHome home;
    RunResult run;
    run.pack = "caves";
    run.playMillis = 75000;
    run.deaths = 4;
    run.levelMillis = {30000, 45000};
    ASSERT_TRUE(noteFinishedRun(run));
    PackEntry pack;
    pack.name = "caves";
    pack.shownName = "The Caves";
    pack.source.folder = home.root() + "/data/quorvelle/packs/caves";

    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "none kept");
        if (kept) writeText(bestRecordingPath("caves", false), "a recording");
        const PackRecordsFacts facts = packRecordsFacts(pack);
        EXPECT_EQ(packRecordsLines(facts),
                  (std::vector<std::string>{"Best time 1:15.0", "Fewest deaths 4", "Level 1 0:30.0", "Level 2 0:45.0"}));
        EXPECT_EQ(facts.bestRun, kept ? bestRecordingPath("caves", false) : "");

        viewersAsked = 0;
        viewerFails = false;
        cPackRecordsScreen screen(facts, nullptr, fakeViewer);
        EXPECT_EQ(screen.view().rows()[0].label, "Watch the best run");
        EXPECT_EQ(screen.view().rows()[0].greyed, !kept);
        Context context;  // nothing to draw into
        screen.update(menuPress(kMenuKeyUp), context);  // onto the Watch row (from Back, when it is greyed)
        if (kept) screen.update(menuPress(kMenuKeyUp), context);  // round and back: it was marked first
        ASSERT_EQ(screen.view().list.selected, 0);
        screen.update(menuPress(kMenuKeyEnter), context);
        std::unique_ptr<cScreen> above = screen.takeAbove();
        EXPECT_EQ(above != nullptr, kept);
        EXPECT_EQ(viewersAsked, kept ? 1 : 0);
        if (kept) {
            EXPECT_EQ(askedPath, bestRecordingPath("caves", false));
            EXPECT_EQ(askedFolder, pack.source.folder);
            EXPECT_EQ(screen.takeAbove(), nullptr);  // once
        } else {
            EXPECT_EQ(screen.view().notice, "No best run is kept for this pack.");
        }
        EXPECT_FALSE(screen.done());
        screen.update(menuPress(kMenuKeyBackspace), context);
        EXPECT_TRUE(screen.done());
    }
}

// A recording that cannot be played says so in the records' footer, and
// the records stay.
TEST(PackRecords, ARecordingThatCannotBePlayedIsSaidAndTheRecordsStay) {
    PackRecordsFacts facts;
    facts.bestRun = "/nowhere/best-x.qrec";
    viewerFails = true;
    cPackRecordsScreen screen(facts, nullptr, fakeViewer);
    Context context;
    screen.update(menuPress(kMenuKeyEnter), context);
    EXPECT_EQ(screen.takeAbove(), nullptr);
    EXPECT_EQ(screen.view().notice, "The best run cannot be played: see the terminal.");
    EXPECT_FALSE(screen.done());
    viewerFails = false;
}

// Left on a pack of the packs screen: the play screen puts its records above
// itself, and takes the records' going as nothing the editor did.
TEST(PackRecords, LeftOnThePacksScreenOpensThePacksRecords) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    cGame* made = new cGame(&mainWindow);
    made->runMemory.enabled = true;
    made->startUp();
    cPlayScreen screen(made, nullptr);
    cGame& game = screen.game();
    auto tap = [&](Key key) {
        heldKeys = {key};
        runFrame(game);
        heldKeys.clear();
        runFrame(game);
    };
    runFrame(game);
    tap(Key::L);
    ASSERT_EQ(game.shownMenu(), MenuScreen::Packs);
    EXPECT_EQ(screen.takeAbove(), nullptr);
    tap(Key::Left);  // on the game's own levels
    std::unique_ptr<cScreen> above = screen.takeAbove();
    ASSERT_NE(above, nullptr);
    auto* records = dynamic_cast<cPackRecordsScreen*>(above.get());
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->view().facts().shownName, game.menus.packs[0].shownName);
    EXPECT_TRUE(records->still());
    EXPECT_TRUE(records->menuShown());
    EXPECT_EQ(screen.takeAbove(), nullptr);  // once
    game.menus.notice = "as it was";
    screen.uncovered(*records);
    EXPECT_EQ(game.shownMenu(), MenuScreen::Packs);  // still there, as it was
    EXPECT_EQ(game.menus.notice, "as it was");
    forgetUserSettingsForTesting();
}

// Opened from the game, the viewer ends on Escape (back to the records)
// instead of leaving Escape to the loop, which would quit.
TEST(PackRecords, TheViewerOpenedFromTheGameGoesBackOnEscape) {
    FakePlatform platform;
    const std::vector<std::string> demos = shippedDemos();
    ASSERT_FALSE(demos.empty());
    std::unique_ptr<cScreen> alone = openReplayViewer(demos.front(), LevelSource());
    std::unique_ptr<cScreen> fromGame = openReplayViewer(demos.front(), LevelSource(), true);
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(fromGame, nullptr);
    EXPECT_FALSE(alone->takesEscape());
    EXPECT_TRUE(fromGame->takesEscape());
    Context context;
    FrameInput escape;
    escape.escapePressed = true;
    fromGame->update(FrameInput(), context);
    EXPECT_FALSE(fromGame->done());
    fromGame->update(escape, context);
    EXPECT_TRUE(fromGame->done());
}

namespace {

// Pixels of the swapped font sheet's glyphs in `shot`: a half-size glyph
// covers 256 of them, a whole-size one 1024, wherever it stands.
std::size_t glyphPixels(const sf::Image& shot) {
    std::size_t count = 0;
    for (unsigned y = 0; y < shot.getSize().y; ++y) {
        for (unsigned x = 0; x < shot.getSize().x; ++x) {
            const sf::Color seen = shot.getPixel(x, y);
            for (int cell = 0; cell < 64; ++cell) {
                if (seen == cellColour(cell)) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

std::size_t letters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return glyphCell(c) >= 0; }));
}

}  // namespace

// Every letter of the records screen shows whole: the pack's name, however
// long its folder's name, and the line of a pack without records; nothing
// runs off the picture or is drawn over another text.
TEST(PackRecords, EveryLetterOfTheRecordsShowsWhole) {
    FakePlatform platform;
    FontSheetSwap swap;
    const std::string longName(110, 'q');
    struct Case {
        const char* what;
        std::string name;
        PackRecords plain;
    };
    const Case cases[] = {
        {"a short name and its records", "Good", records(61000, 3, {41200})},
        {"no records yet", "Good", PackRecords()},
        {"a name of three lines over the records", longName, records(61000, 3, {41200})},
    };
    for (const Case& c : cases) {
        PackRecordsFacts facts;
        facts.shownName = c.name;
        facts.plain = c.plain;
        const cPackRecordsView view(facts);
        mainWindow.setView(sf::View(sf::FloatRect(0, 0, 640, 480)));
        mainWindow.clear(sf::Color(200, 200, 200));
        view.draw(mainWindow);
        const sf::Image shot = windowPixels();
        // The title, the name, the mark ">" before the marked row.
        std::size_t expected = 1024 * letters("RECORDS") + 256 * letters(c.name) + 256;
        for (const std::string& line : packRecordsLines(facts)) expected += 256 * letters(line);
        for (const MenuRow& row : view.rows()) {
            if (!row.greyed) expected += 256 * letters(row.label);  // a greyed row is drawn dimmed
        }
        EXPECT_EQ(glyphPixels(shot), expected) << c.what;
    }
}

// A change of the window's scale or fullscreen while the records show: the
// frame's target is another picture now (the window, or the enlarged
// window's canvas). The records draw their backdrop into that target, and
// leave the view of the one the record drew into before alone (an enlarged
// window whose view is set to the picture's 640x480 shows the canvas at
// twice the scale, the picture's upper left quarter filling the window).
TEST(PackRecords, AfterTheWindowChangesTheRecordsDrawIntoTheFramesTarget) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"..@.."});
    dir.writeList({"a.png"});
    ScratchHome home;
    loadUserSettings();
    cGame* made = new cGame(&mainWindow);
    made->startUp();
    cPlayScreen screen(made, nullptr);
    cGame& game = screen.game();
    auto tap = [&](Key key) {
        heldKeys = {key};
        runFrame(game);
        heldKeys.clear();
        runFrame(game);
    };
    runFrame(game);
    tap(Key::L);
    tap(Key::Left);
    std::unique_ptr<cScreen> records = screen.takeAbove();
    ASSERT_NE(records, nullptr);

    // The window made anew twice as large: its own view covers all of it.
    const sf::View windowView(sf::FloatRect(0, 0, 1280, 960));
    mainWindow.setView(windowView);
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(640, 480));
    const sf::Color unpainted(255, 0, 255);
    canvas.clear(unpainted);
    Context context;
    context.frame.target = &canvas;
    context.frame.windowChanged = true;
    records->update(FrameInput(), context);
    canvas.display();
    const sf::Image picture = canvas.getTexture().copyToImage();
    EXPECT_NE(picture.getPixel(4, 240), unpainted) << "the backdrop is not in the frame's picture";
    EXPECT_EQ(mainWindow.getView().getSize(), windowView.getSize()) << "the window's own view was changed";
    mainWindow.setView(sf::View(sf::FloatRect(0, 0, 640, 480)));
    forgetUserSettingsForTesting();
}
