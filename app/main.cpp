// Quorvelle: entry point and frame loop.
#include "app/assets.h"
#include "app/display.h"
#include "app/frame_pacing.h"
#include "app/input_frame.h"
#include "app/media_path.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/window.h"
#include "app/window_events.h"
#include "editor/editor.h"
#include "game/game.h"
#include "game/replay_run.h"
#include "world/level_source.h"

#include <cstdio>

namespace {

// The levels the author options ask for. Returns -1 to play, or the exit
// status: 2 for a bad command line (a pack name that cannot be one, a
// --start past the pack's last level), 1 when packs cannot be found at all.
int chooseLevelSource(const GameOptions& options, LevelSource& source) {
    std::string error;
    const LevelSourceOutcome outcome =
        levelSourceFor(options.levelFile, options.levels, options.startLevel, source, error);
    if (outcome == LevelSourceOutcome::NoDataHome) {
        std::fprintf(stderr, "quorvelle: %s\n", error.c_str());
        return 1;
    }
    if (outcome == LevelSourceOutcome::BadName || unknownPackName(options.levels, source, error)) {
        ParsedOptions bad;
        bad.outcome = OptionsOutcome::Bad;
        bad.error = error;
        return handleNonPlayOptions(bad);
    }
    std::vector<std::string> names;
    if (source.kind == LevelSource::Pack && source.start > 0 && readPackList(source, names, error) &&
        static_cast<std::size_t>(source.start) > names.size()) {
        // An unreadable list is reported by the game itself, like any broken pack.
        ParsedOptions bad;
        bad.outcome = OptionsOutcome::Bad;
        bad.error = "--start " + std::to_string(source.start) + ": the pack in '" + source.folder + "' has " +
                    std::to_string(names.size()) + (names.size() == 1 ? " level" : " levels");
        return handleNonPlayOptions(bad);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = parseOptions(argc, argv);
    const int status = handleNonPlayOptions(parsed);
    if (status >= 0) return status;
    LevelSource source;
    const int sourceStatus = chooseLevelSource(parsed.options, source);
    if (sourceStatus >= 0) return sourceStatus;
    if (!chooseMediaRoot()) return kExitNoMedia;

    // Recordings and records: --records, --replay FILE [--check].
    const GameOptions& asked = parsed.options;
    if (asked.records) {
        const std::string records = recordsText();
        std::fputs(records.empty() ? "No records yet: finish a run to set some.\n" : records.c_str(), stdout);
        return 0;
    }
    if (asked.check) {
        soundMuted = true;
        return checkReplayFile(asked.replayFile, source);
    }

    if (!requireDisplay()) return kNoDisplayStatus;  // before anything touches the display
    if (!asked.replayFile.empty()) {
        // The player's settings stay as they are: a replay writes nothing.
        soundMuted = false;
        loadAssets();
        openMainWindow(windowOptions(parsed, userSettings()));
        mainWindow.setFramerateLimit(kFrameRate);
        const int replayStatus = playReplayInWindow(asked.replayFile, source);
        mainWindow.close();
        releaseSounds();
        return replayStatus;
    }

    // The level editor runs in the game window with its own loop.
    if (!parsed.options.editFile.empty()) {
        loadUserSettings();
        soundMuted = !userSettings().sound;
        loadAssets();
        openMainWindow(windowOptions(parsed, userSettings()));
        const GameOptions& o = parsed.options;
        const int status = runEditor(o.editFile, o.editColumns > 0 ? o.editColumns : kNewLevelColumns,
                                     o.editRows > 0 ? o.editRows : kNewLevelRows);
        releaseSounds();
        return status;
    }

    soundMuted = false;
    loadUserSettings();
    soundMuted = !userSettings().sound;
    loadAssets();
    openMainWindow(windowOptions(parsed, userSettings()));
    setMouseReader(windowMouse);  // the menus can be pointed at
    cGame* game = new cGame(&gameCanvas(), source);
    // The shipped levels, for a player: runs are saved and offered. An
    // author's levels (--level, --levels) keep nothing.
    game->runMemory.enabled = !game->authorMode();
    mainWindow.setFramerateLimit(kFrameRate);
    // Each frame reads its input once, and the run is recorded from it.
    cRunRecorder recorder;
    cTitleDemo demo;
    cInputSampler sampler;
    holdFrameInput(sampler.sample(false));
    game->startUp();
    recorder.begin(*game);

    cFramePacer pacer;
    bool quit = false;
    bool editorLeft = false;  // the screen beneath the editor is drawn at once
    while (!quit) {
        quit = drainEvents(mainWindow, !game->menuShown());  // in a menu Escape goes back, never quits
        bool happened = eventsTakenLast() > 0 || editorLeft;
        editorLeft = false;
        if (runWindowCommands()) {
            // Fullscreen or another scale: the game draws into whatever shows it now.
            game->window = &gameCanvas();
            game->window->setView(game->level.view);
            sampler.pictureMoved();  // the pointer stood still: it points elsewhere in the picture
            happened = true;
        }
        // A still screen is drawn only when something happens, or now and then
        // (the title's demo moves, though the title beneath it stands still).
        const bool still = game->screenIsStill() && !demo.showing();
        if (!quit && !pacer.frameDue(still, happened, pacingMillis())) {
            sleepIdleSlice();
            continue;
        }
        // The input of the frame that runs, read once and held for all of it.
        const FrameInput input = sampler.sample(game->menuShown());
        holdFrameInput(input);
        clearFrame();
        const bool demoShowed = demo.showing();
        if (!demo.frame(*game, input, anyPressTaken(), game->window)) {
            // After the demo the run's recording starts again, from a title
            // that takes no key as a press, as a new record's does.
            if (demoShowed) recorder.begin(*game);
            game->frameStep(input);
            recorder.frame(*game, input);
        }
        showFrame();  // paced to 60 frames per second while anything moves
        if (game->quitRequested) quit = true;  // the pause menu's "quit game"
        if (game->editRequest.pending) {
            // "Edit" or "New level" on a pack of the player's own: the editor in
            // this window, then back to the pack's menu. Closing the window in
            // the editor ends the game too.
            std::string error;
            bool closed = false;
            editInGameWindow(game->editRequest.path, kNewLevelColumns, kNewLevelRows, error, closed);
            game->window = &gameCanvas();
            game->editFinished(error);
            editorLeft = true;
            if (closed) quit = true;
        }
        if (game->restartRequested) {
            recorder.finish(*game);
            game = replaceGame(game);
            recorder.begin(*game);
        }
    }
    recorder.finish(*game);

    game->saveRunOnQuit();  // only when quitting during play
    mainWindow.close();
    releaseSounds();  // closes the audio device, which would complain at exit otherwise
    return 0;
}
