// The player's game as a screen of the frame loop: the play-through (its
// pages, and its pause and menus on the record's own stack), the run's
// recording, a new record when one is asked for, and above it on the loop's
// stack the title's demo when the title has waited long enough, and the
// editor when a level of the player's own pack is edited.
#pragma once

#include "app/music.h"
#include "game/pack_edit.h"
#include "game/replay_run.h"
#include "game/screen.h"

#include <cstdint>
#include <memory>
#include <string>

class cGame;

// The piece the player's game asks for on the screen it shows: the title
// (with its story pages, controls, a pack's intro and the menus over it),
// the surface on level 1, underground below it, the sting on the death
// screen, the ending under the verse and the results.
Piece musicPieceFor(const cGame& game);

class cPlayScreen final : public cScreen, public cDemoHost {
public:
    // Makes the editor's screen for a level (from the packs screen).
    using EditorMaker = std::unique_ptr<cScreen> (*)(const EditRequest& request);
    // `game` is started up already; the screen owns it. It plays through the
    // context's audio: the player's sounds, and the music when the context
    // has it (a replay or the title's demo has none of its own).
    cPlayScreen(cGame* game, EditorMaker openEditor);
    ~cPlayScreen() override;

    void update(const FrameInput& input, Context& context) override;
    void afterFrame() override;
    // A music fade moves, though the screen stands still.
    bool still() const override;
    bool menuShown() const override;
    bool takesEscape() const override;
    bool done() const override { return quit_; }
    bool endsAll() const override { return true; }
    std::unique_ptr<cScreen> takeAbove() override;
    void uncovered(cScreen& above) override;
    void leave() override;

    cGame& game() { return *game_; }
    // The title's demo is over this one on the loop's stack.
    bool demoShowing() const { return demoShowing_; }
    void demoEnded(const FrameInput& input, Context& context) override;
    Music* music() { return music_; }

private:
    cGame* game_;
    EditorMaker openEditor_;
    cRunRecorder recorder_;
    bool redraw_ = false;  // the frame after is drawn though the screen stands still
    cDemoTimer demoTimer_;
    bool demoDue_ = false;
    bool demoShowing_ = false;
    int nextDemo_ = 0;
    bool editing_ = false;
    bool quit_ = false;
    bool left_ = false;
    // The music follows the screen after each frame, its fades timed by the
    // loop's real clock (the game clock stands still in the pause). The
    // context's, as last seen.
    void followMusic();
    Music* music_ = nullptr;
    std::int64_t musicMillis_ = -1;
    int musicVolume_ = -1;
};
