#include "game/play_screen.h"

#include "game/game.h"

cPlayScreen::cPlayScreen(cGame* game, EditorMaker openEditor) : game_(game), openEditor_(openEditor) {
    recorder_.begin(*game_);
}

cPlayScreen::~cPlayScreen() { delete game_; }

bool cPlayScreen::still() const { return game_->screenIsStill() && !demo_.showing(); }

bool cPlayScreen::menuShown() const { return game_->menuShown(); }

void cPlayScreen::update(const FrameInput& input, const ScreenFrame& frame) {
    if (game_->window != frame.target || frame.windowChanged) {
        // Fullscreen or another scale: the game draws into whatever shows it now.
        game_->window = frame.target;
        if (game_->window) game_->window->setView(game_->level.view);
    }
    // A key, button or click pressed since the frame before ends the demo.
    bool pressed = false;
    for (const sf::Event& event : frame.events) {
        pressed = pressed || (event.type == sf::Event::KeyPressed && event.key.code != sf::Keyboard::Escape) ||
                  event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::JoystickButtonPressed;
    }
    const bool demoShowed = demo_.showing();
    if (demo_.frame(*game_, input, pressed, game_->window)) return;
    // After the demo the run's recording starts again, from a title that
    // takes no key as a press, as a new record's does.
    if (demoShowed) recorder_.begin(*game_);
    game_->frameStep(input);
    recorder_.frame(*game_, input);
}

void cPlayScreen::afterFrame() {
    if (game_->quitRequested) quit_ = true;  // the pause menu's "quit game"
    if (game_->restartRequested && !game_->editRequest.pending) {
        recorder_.finish(*game_);
        const int begin = game_->nextRun.pending ? game_->nextRun.begin : RunRequest::AtTitle;
        game_ = replaceGame(game_);
        recorder_.begin(*game_, begin);
    }
}

std::unique_ptr<cScreen> cPlayScreen::takeAbove() {
    // "Edit" or "New level" on a pack of the player's own: the editor above.
    if (!game_->editRequest.pending || editing_ || !openEditor_) return nullptr;
    editing_ = true;
    return openEditor_(game_->editRequest.path);
}

void cPlayScreen::uncovered(cScreen& above) {
    editing_ = false;
    game_->editFinished(above.failure());
}

void cPlayScreen::leave() {
    if (left_) return;
    left_ = true;
    recorder_.finish(*game_);
    game_->saveRunOnQuit();  // only when quitting during play
}
