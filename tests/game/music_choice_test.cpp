// The music of the player's game, heard through a fake backend while the real
// play screen runs: the piece each screen asks for, quieter under the pause,
// silent at once with the sound off, the music's volume from the settings,
// and the loop kept awake only while a fade runs.
#include "app/assets.h"
#include "app/input_frame.h"
#include "app/music.h"
#include "app/settings.h"
#include "app/window.h"
#include "game/game.h"
#include "game/play_screen.h"
#include "game/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace testing_support;

namespace {

struct Heard {
    std::string path[2];
    bool playing[2] = {false, false};
    float volume[2] = {-1, -1};
    int last = -1;  // the slot opened last
    // The piece sounding in the slot opened last ("" when nothing sounds).
    std::string piece() const { return last >= 0 && playing[last] ? path[last] : std::string(); }
    float loudness() const { return last >= 0 && playing[last] ? volume[last] : -1; }
    int sounding() const { return int(playing[0]) + int(playing[1]); }
};

class FakeBackend : public MusicBackend {
public:
    explicit FakeBackend(Heard& heard) : heard_(heard) {}
    bool open(int slot, const std::string& path, bool) override {
        heard_.path[slot] = path;
        heard_.playing[slot] = false;
        heard_.last = slot;
        return true;
    }
    void play(int slot) override { heard_.playing[slot] = true; }
    void stop(int slot) override { heard_.playing[slot] = false; }
    void setVolume(int slot, float volume) override { heard_.volume[slot] = volume; }

private:
    Heard& heard_;
};

std::string nameOnly(Piece piece) { return pieceName(piece); }

struct MusicScreen {
    Heard heard;
    cGame* game;
    std::unique_ptr<Music> music;  // the loop's, in the player's context
    // The loop's stack: the player's game, and the title's demo over it.
    cScreenStack stack;
    cPlayScreen* screen = nullptr;
    cInputSampler sampler;
    Context context;

    MusicScreen() {
        game = startedGame();
        music = std::make_unique<Music>(std::make_unique<FakeBackend>(heard), nameOnly);
        auto play = std::make_unique<cPlayScreen>(game, nullptr);
        screen = play.get();
        stack.push(std::move(play));
        context.frame.target = &mainWindow;
        context.audio.music = music.get();
    }
    ~MusicScreen() {
        stack.leaveAll();
        music.reset();
        soundMuted = false;
    }
    void step() {
        fakeNow += 17;
        cScreen& top = stack.top();
        const FrameInput input = sampler.sample(top.menuShown());
        mainWindow.clear(kClearColour);
        top.update(input, context);
        top.afterFrame();
        stack.settle();
    }
    // Frames in real time until the fades are over (the loop's clock is real).
    void settle() {
        step();
        for (int i = 0; i < 200 && music->fading(); ++i) {
            EXPECT_FALSE(screen->still()) << "a fade keeps the loop awake";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            step();
        }
        ASSERT_FALSE(music->fading());
    }
};

TEST(GameMusic, EachScreenHasItsPieceQuieterUnderThePauseAndNoneWithTheSoundOff) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeLevel("b.png", {"@..O"});
    dir.writeList({"a.png", "b.png"});
    ScratchHome home;
    writeText(home.settingsPath(), "[game]\nmusic_volume = 40\n");
    loadUserSettings();
    soundMuted = false;
    MusicScreen s;
    s.settle();

    const float full = 40.0f;
    const float quiet = float(40 * Music::kQuietShare);
    struct Case {
        const char* what;
        std::function<void(cGame&)> to;
        const char* piece;  // "" for silence
        float volume;
    };
    const Case cases[] = {
        {"title", [](cGame&) {}, "title", full},
        {"story page", [](cGame& g) { g.state = Story1; }, "title", full},
        {"controls", [](cGame& g) { g.state = Controls; }, "title", full},
        {"level 1", [](cGame& g) { g.nextLevel(); }, "surface", full},
        {"level 1 paused", [](cGame& g) { g.pausePlay(); }, "surface", quiet},
        {"level 1 resumed", [](cGame& g) { g.resumePlay(); }, "surface", full},
        {"sound off", [](cGame&) { soundMuted = true; }, "", -1},
        {"sound on", [](cGame&) { soundMuted = false; }, "surface", full},
        {"level 2", [](cGame& g) { g.nextLevel(); }, "underground", full},
        {"death", [](cGame& g) { g.died(); }, "death", full},
        {"ending", [](cGame& g) { g.nextLevel(); g.nextLevel(); g.state = Ending; }, "ending", full},
        {"results", [](cGame& g) { g.state = Won; }, "ending", full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.to(*s.game);
        s.settle();
        EXPECT_EQ(s.heard.piece(), c.piece);
        EXPECT_FLOAT_EQ(s.heard.loudness(), c.volume);
        EXPECT_LE(s.heard.sounding(), 1) << "the piece before has faded out";
        EXPECT_EQ(s.screen->still(), s.game->screenIsStill()) << "no fade: a still screen rests";
    }
    // The sound off stops it within the frame, fade or none.
    soundMuted = true;
    s.step();
    EXPECT_EQ(s.heard.sounding(), 0);
}

// Under the title's demo the title's music goes on at its volume (the demo's
// own effects play through a silent output of its run), and the player's
// mute is left as it was.
TEST(GameMusic, TheTitlesMusicGoesOnUnderTheDemo) {
    FakePlatform platform;
    ASSERT_FALSE(shippedDemos().empty());
    ScratchHome home;
    writeText(home.settingsPath(), "[game]\nmusic_volume = 60\n");
    loadUserSettings();
    soundMuted = false;
    MusicScreen s;
    s.settle();
    fakeNow += kDemoIdleMillis;
    for (int i = 0; i < 5; ++i) s.step();
    ASSERT_TRUE(s.screen->demoShowing());
    s.settle();
    EXPECT_EQ(s.heard.piece(), "title");
    EXPECT_FLOAT_EQ(s.heard.loudness(), 60.0f);
    EXPECT_FALSE(soundMuted);
}

// The options menu's "Music volume" row: written at once, heard the next frame.
TEST(GameMusic, TheMusicVolumeRowIsWrittenAndHeardAtOnce) {
    FakePlatform platform;
    LevelDir dir;
    dir.writeLevel("a.png", {"@.O"});
    dir.writeList({"a.png"});
    ScratchHome home;
    writeText(home.settingsPath(), "[game]\nmusic_volume = 75\n");
    loadUserSettings();
    soundMuted = false;
    MusicScreen s;
    s.settle();
    EXPECT_FLOAT_EQ(s.heard.loudness(), 75.0f);
    // Options, then down past the eleven rows above "Music volume".
    s.game->openMenu(MenuScreen::Options);
    s.step();
    for (int i = 0; i < 11; ++i) {
        heldKeys = {sf::Keyboard::Down};
        s.step();
        heldKeys = {};
        s.step();
    }
    heldKeys = {sf::Keyboard::Left};  // 75 rounds to 80, one step down: 70
    s.step();
    heldKeys = {};
    s.step();
    EXPECT_EQ(userSettings().musicVolume, 70);
    EXPECT_TRUE(fileText(home.settingsPath()).find("music_volume = 70") != std::string::npos);
    EXPECT_FLOAT_EQ(s.heard.loudness(), 70.0f) << "over the title the music stays at full volume";
}

}  // namespace
