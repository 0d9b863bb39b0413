// Quorvelle: entry point and frame loop.
#include "app/assets.h"
#include "app/display.h"
#include "app/frame_pacing.h"
#include "app/input_frame.h"
#include "app/media_path.h"
#include "app/mouse.h"
#include "app/music.h"
#include "app/options.h"
#include "app/quit_signals.h"
#include "app/settings.h"
#include "app/window.h"
#include "app/window_events.h"
#include "editor/editor.h"
#include "game/game.h"
#include "game/pack_share.h"
#include "game/play_screen.h"
#include "game/screen.h"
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

// The editor for a level of the player's own pack, above the game.
std::unique_ptr<cScreen> packLevelEditor(const EditRequest& request) {
    std::string error;
    return openEditorScreen(request.path, kNewLevelColumns, kNewLevelRows, error,
                            EditorPack{request.packFolder, request.newLevel});
}

// The one frame loop, for every screen: takes the window's events (Escape
// and the close button quit, unless a menu or the screen owns them), carries
// out the window commands, and when a frame is due (a still screen is drawn
// only when something happens) samples the input once, runs the top screen
// on it, draws and shows the frame.
void runScreens(cScreenStack& screens, const Audio& audio) {
    mainWindow.setFramerateLimit(kFrameRate);
    cFramePacer pacer;
    cInputSampler sampler;
    bool quit = false;
    bool windowChanged = false;
    while (!quit) {
        cScreen& top = screens.top();
        const bool owns = top.ownsQuitKeys();
        const bool escapeTaken = top.takesEscape();
        quit = drainEvents(mainWindow, !top.menuShown() && !owns && !escapeTaken, !owns);
        // A signal the editor caught: SIGINT is the close button, SIGTERM
        // and SIGHUP end the loop, every screen having its last words.
        const QuitSignal signal = takeQuitSignal();
        bool interrupted = false;
        if (signal == QuitSignal::Terminate) quit = true;
        if (signal == QuitSignal::Interrupt) {
            if (owns) interrupted = true;
            else quit = true;
        }
        bool happened = eventsTakenLast() > 0 || screens.takeChanged();
        if (runWindowCommands()) {
            sampler.pictureMoved();  // the pointer stood still: it points elsewhere in the picture
            windowChanged = happened = true;
        }
        if (!quit && !interrupted && !pacer.frameDue(top.still(), happened, pacingMillis())) {
            sleepIdleSlice();
            continue;
        }
        // The input of the frame that runs, read once and held for all of it.
        const FrameInput input = sampler.sample(top.menuShown(), escapeTaken);
        Context context;
        context.audio = audio;
        context.frame.target = &gameCanvas();
        context.frame.windowChanged = windowChanged;
        context.frame.events = takeEvents();
        if (interrupted) {
            sf::Event close;
            close.type = sf::Event::Closed;
            context.frame.events.push_back(close);
        }
        windowChanged = false;
        clearFrame();
        top.update(input, context);
        showFrame();  // paced to 60 frames a second while anything moves
        top.afterFrame();
        if (!screens.settle()) quit = true;
    }
    screens.leaveAll();
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = parseOptions(argc, argv);
    const int status = handleNonPlayOptions(parsed);
    if (status >= 0) return status;
    // Shared packs on the command line: no window, no display.
    const GameOptions& asked = parsed.options;
    if (!asked.installPackFile.empty()) return installPackCommand(asked.installPackFile, asked.replacePack, stdout, stderr);
    LevelSource source;
    const int sourceStatus = chooseLevelSource(parsed.options, source);
    if (sourceStatus >= 0) return sourceStatus;
    if (!chooseMediaRoot()) return kExitNoMedia;
    if (!asked.exportPackName.empty()) {
        return exportPackCommand(asked.exportPackName, asked.exportPackFile, stdout, stderr);
    }

    // Recordings and records: --records, --replay FILE [--check].
    if (asked.records) {
        const std::string records = recordsText();
        std::fputs(records.empty() ? "No records yet: finish a run to set some.\n" : records.c_str(), stdout);
        return 0;
    }
    if (asked.check) {
        return checkReplayFile(asked.replayFile, source);  // no window, no display
    }

    if (!requireDisplay()) return kNoDisplayStatus;  // before anything touches the display
    cScreenStack screens;
    std::unique_ptr<Music> music;
    if (!asked.replayFile.empty()) {
        // The player's settings stay as they are: a replay writes nothing,
        // and plays through a silent output of its own.
        loadAssets();
        openMainWindow(windowOptions(parsed, userSettings()));
        screens.push(openReplayViewer(asked.replayFile, source));
        if (screens.empty()) {
            mainWindow.close();
            releaseSounds();
            return 1;
        }
    } else if (!asked.editFile.empty()) {
        // The level editor in the game window.
        loadUserSettings();
        soundMuted = !userSettings().sound;
        loadAssets();
        openMainWindow(windowOptions(parsed, userSettings()));
        std::string error;
        screens.push(openEditorScreen(asked.editFile, asked.editColumns > 0 ? asked.editColumns : kNewLevelColumns,
                                      asked.editRows > 0 ? asked.editRows : kNewLevelRows, error));
        if (!error.empty()) {
            std::fprintf(stderr, "quorvelle: %s\n", error.c_str());
            screens.leaveAll();
            mainWindow.close();
            releaseSounds();
            return 1;
        }
    } else {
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
        game->holdInput(sampleFrameInput());  // the clock as the run starts up
        game->startUp();
        // A shared pack opened with the game (a double click): offered to install and play.
        if (!asked.openPackFile.empty()) game->offerPackFile(asked.openPackFile);
        // The music is the player's game's alone: a replay and --check have none.
        music = std::make_unique<Music>(makeSfmlMusicBackend());
        screens.push(std::make_unique<cPlayScreen>(game, packLevelEditor));
    }
    // The player's audio: the speakers, and the music when there is any.
    Audio audio;
    audio.music = music.get();
    runScreens(screens, audio);
    music.reset();  // its streams go before the audio device closes
    mainWindow.close();
    releaseSounds();  // closes the audio device, which would complain at exit otherwise
    return 0;
}
