// Quorvelle: entry point and frame loop.
#include "app/assets.h"
#include "app/display.h"
#include "app/media_path.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/window.h"
#include "game/game.h"

int main(int argc, char** argv) {
    const ParsedOptions parsed = parseOptions(argc, argv);
    const int status = handleNonPlayOptions(parsed);
    if (status >= 0) return status;
    if (!chooseMediaRoot()) return kExitNoMedia;
    if (!requireDisplay()) return kNoDisplayStatus;  // before anything touches the display

    soundMuted = false;
    loadUserSettings();
    soundMuted = !userSettings().sound;
    loadAssets();
    openMainWindow(windowOptions(parsed, userSettings()));
    cGame* game = new cGame(&gameCanvas());
    game->runMemory.enabled = true;  // the shipped levels, for a player: runs are saved and offered
    mainWindow.setFramerateLimit(kFrameRate);
    game->startUp();

    bool quit = false;
    while (!quit) {
        quit = drainEvents(mainWindow);
        if (runWindowCommands()) {
            // Fullscreen or another scale: the game draws into whatever shows it now.
            game->window = &gameCanvas();
            game->window->setView(game->view);
        }
        clearFrame();
        game->frameStep();
        showFrame();  // paced to 60 frames per second
        if (game->restartRequested) game = replaceGame(game);
    }

    game->saveRunOnQuit();  // only when quitting during play
    mainWindow.close();
    releaseSounds();  // closes the audio device, which would complain at exit otherwise
    return 0;
}
