// Quorvelle: entry point and frame loop.
#include "app/assets.h"
#include "app/display.h"
#include "app/media_path.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/window.h"
#include "game/game.h"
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
    if (!requireDisplay()) return kNoDisplayStatus;  // before anything touches the display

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
    game->startUp();

    bool quit = false;
    while (!quit) {
        quit = drainEvents(mainWindow, !game->menuShown());  // in a menu Escape goes back, never quits
        if (runWindowCommands()) {
            // Fullscreen or another scale: the game draws into whatever shows it now.
            game->window = &gameCanvas();
            game->window->setView(game->level.view);
        }
        clearFrame();
        game->frameStep();
        showFrame();  // paced to 60 frames per second
        if (game->quitRequested) quit = true;  // the pause menu's "quit game"
        if (game->restartRequested) game = replaceGame(game);
    }

    game->saveRunOnQuit();  // only when quitting during play
    mainWindow.close();
    releaseSounds();  // closes the audio device, which would complain at exit otherwise
    return 0;
}
