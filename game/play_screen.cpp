#include "game/play_screen.h"

#include "app/assets.h"
#include "app/frame_pacing.h"
#include "app/music.h"
#include "app/settings.h"
#include "game/game.h"
#include "game/pack_records_view.h"

#include <algorithm>

Piece musicPieceFor(const cGame& game) {
    switch (game.state) {
        case Playing: return levelPiece(game.levelNumber());
        case Dead: return Piece::Death;
        case Won:
        case Ending: return Piece::Ending;
        default: return Piece::Title;  // the title, story pages, controls, a pack's intro
    }
}

cPlayScreen::cPlayScreen(cGame* game, EditorMaker openEditor) : game_(game), openEditor_(openEditor) {
    recorder_.begin(*game_);
}

cPlayScreen::~cPlayScreen() { delete game_; }

// A fade wakes the loop while it lasts; then a still screen rests again.
bool cPlayScreen::still() const {
    return game_->screenIsStill() && !(music_ && music_->fading()) && !redraw_;
}

bool cPlayScreen::menuShown() const { return game_->menuShown(); }

// With escape = pause, Escape in play opens the pause menu instead of quitting.
bool cPlayScreen::takesEscape() const {
    return userSettings().escapePauses && game_->state == Playing && !game_->menuShown();
}

void cPlayScreen::update(const FrameInput& input, Context& context) {
    const ScreenFrame& frame = context.frame;
    // The player's run plays through the context's audio.
    context.run = game_;
    game_->sounds = context.audio.sounds;
    music_ = context.audio.music;
    if (game_->window != frame.target || frame.windowChanged) {
        // Fullscreen or another scale: the game draws into whatever shows it now.
        game_->window = frame.target;
        if (game_->window) game_->window->setView(game_->level.view);
    }
    // Long enough on the title, no menu over it, with nothing pressed: the demo goes above.
    demoDue_ = demoTimer_.due(game_->state == Title && !game_->menuShown(), pressedInEvents(frame.events), input);
    // What was typed, for a menu that takes a name.
    game_->typedText.clear();
    for (const sf::Event& event : frame.events) {
        const sf::Uint32 c = event.type == sf::Event::TextEntered ? event.text.unicode : 0;
        if (c >= 0x20 && c < 0x7f) game_->typedText += static_cast<char>(c);
    }
    game_->frameStep(input);
    recorder_.frame(*game_, input);
    // The records, written on the ending's first frame, for the results
    // screen, which the next frame draws even when it stands still.
    redraw_ = recorder_.takeRecordsNoted(game_->recordsBeaten);
    followMusic();
}

// The key that ended the demo does not act on the title, and the run's
// recording starts again from there, as a new record's does.
void cPlayScreen::demoEnded(const FrameInput& input, Context& context) {
    demoShowing_ = false;
    game_->ignoreHeldKeys();
    game_->holdInput(input);  // the recording begins at this frame's clock
    recorder_.begin(*game_);
    update(input, context);
}

void cPlayScreen::followMusic() {
    if (!music_) return;
    const std::int64_t now = pacingMillis();
    // A fade moves by the real time since the frame before (a still screen's
    // long rests are not fades: it wakes every frame while one runs).
    const double seconds = musicMillis_ < 0 ? 0.0 : std::clamp(static_cast<double>(now - musicMillis_) / 1000.0, 0.0, 0.1);
    musicMillis_ = now;
    if (music_->fading()) music_->advance(seconds);
    // The demo's own sounds are silent (its run plays through a silent
    // output); the title's music goes on beneath it.
    music_->setMuted(soundMuted);
    if (userSettings().musicVolume != musicVolume_) {
        musicVolume_ = userSettings().musicVolume;
        music_->setVolume(musicVolume_);
    }
    // Paused, or a menu over play: quieter, going on where it is.
    music_->setQuiet(game_->state == Playing && game_->menuShown());
    music_->play(musicPieceFor(*game_));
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
    if (demoDue_) {
        demoDue_ = false;
        std::unique_ptr<cDemoScreen> demo = cDemoScreen::open(nextDemo_++, *this, game_->window);
        demoShowing_ = demo != nullptr;
        if (demo) return demo;
    }
    // Left on a pack on the packs screen: its records above.
    if (game_->recordsPack >= 0) {
        const PackEntry pack = game_->menus.packs[static_cast<std::size_t>(game_->recordsPack)];
        game_->recordsPack = -1;
        cGame* game = game_;
        return openPackRecords(pack, [game](sf::RenderTarget& target) { game->drawMenuBackdrop(target); });
    }
    // "Edit" or "New level" on a pack of the player's own: the editor above.
    if (!game_->editRequest.pending || editing_ || !openEditor_) return nullptr;
    editing_ = true;
    return openEditor_(game_->editRequest);
}

void cPlayScreen::uncovered(cScreen& above) {
    // Time spent in a screen above (a pack's records, a replay watched, the
    // editor) is no wait on the title.
    demoTimer_ = cDemoTimer();
    if (dynamic_cast<cDemoScreen*>(&above)) return;  // the frame that ended it was handed back
    if (!editing_) return;  // a pack's records
    editing_ = false;
    game_->editFinished(above.failure());
}

void cPlayScreen::leave() {
    if (left_) return;
    left_ = true;
    recorder_.finish(*game_);
    game_->saveRunOnQuit();  // only when quitting during play
    music_ = nullptr;  // the loop's: its streams go before the audio device closes
}
