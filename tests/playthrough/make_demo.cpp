// Makes the title's demos by playing: the playthrough bot plays the shipped
// game from the title on the fake keyboard, frame by frame as the main loop
// runs it, and the run is recorded as the game records a player's.
//
//   quorvelle_make_demo OUT.qrec [--brain] [--seconds N] [--pack NAME]
//       N seconds of play after the first level is entered (40 by default);
//       with --brain the bot fetches the brain, else it keeps away from it;
//       with --pack the run plays the pack NAME as chosen on the packs
//       screen (its intro page first), and its recording names the pack.
// Run from the repository root; `make demos` writes media/demos/.
#include "app/assets.h"
#include "app/input_frame.h"
#include "app/platform.h"
#include "app/user_files.h"
#include "app/window.h"
#include "game/game.h"
#include "game/pack_list.h"
#include "game/replay_run.h"
#include "tests/playthrough/bot.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace testing_support;

namespace {

constexpr std::int32_t kClockStart = 100000;
// On each page the bot waits this many frames before Space, as a player reads.
constexpr int kPageFrames = 90;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvelle_make_demo OUT.qrec [--brain] [--seconds N] [--pack NAME]\n");
        return 2;
    }
    const std::string out = argv[1];
    playthrough::Plan plan;
    int seconds = 40;
    std::string packName;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--brain") == 0) plan.takeBrain = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--pack") == 0 && i + 1 < argc) packName = argv[++i];
    }
    LevelSource source;
    if (!packName.empty() && !findPackNamed(packName, source)) {
        std::fprintf(stderr, "quorvelle_make_demo: there is no pack named '%s'\n", packName.c_str());
        return 1;
    }
    loadAssets();
    openMainWindow();
    FakePlatform platform(kClockStart);
    soundMuted = true;
    cGame* game = new cGame(&mainWindow, source);
    game->packName = packName;
    game->holdInput(sampleFrameInput());
    game->startUp();
    // A pack chosen on the packs screen begins at once, as the game begins it.
    const RunRequest::Begin begin = packName.empty() ? RunRequest::AtTitle : RunRequest::NewRun;
    game->beginRun(begin);
    cRunRecorder recorder;
    recorder.begin(*game, begin);
    playthrough::Bot bot(plan);
    long frame = 0, pageFrames = 0;
    long playFrames = -1;
    while (playFrames < static_cast<long>(seconds) * 60) {
        fakeNow = kClockStart + static_cast<std::int32_t>(frame * 1000 / 60);
        if (game->state == Playing || ++pageFrames > kPageFrames) {
            bot.chooseKeys(*game, fakeNow);
            if (game->state != Playing && heldKeys.count(sf::Keyboard::Space)) pageFrames = 0;
        } else {
            heldKeys.clear();
        }
        const FrameInput input = sampleFrameInput();
        mainWindow.clear(kClearColour);
        game->frameStepFrom(input);
        recorder.frame(*game, input);
        bot.observe(*game, fakeNow);
        mainWindow.display();
        ++frame;
        if (playFrames >= 0 || game->state == Playing) ++playFrames;
        if (bot.stuck() || game->state == Won) break;
    }
    const Replay replay = recorder.take(*game);
    std::string why;
    if (!writeUserFileAtomically(out, replayBytes(replay), why)) {
        std::fprintf(stderr, "quorvelle_make_demo: %s: %s\n", out.c_str(), why.c_str());
        return 1;
    }
    std::printf("%s: %u frames, %s\n", out.c_str(), replay.header.frames, endText(replay.header.end).c_str());
    delete game;
    return 0;
}
