// The play-through's own screens over the play screen on the loop's stack:
// the pause (with its questions and the options opened from it) while play
// stands paused, and a pack's intro page before its first level. The play
// screen pushes one when its record shows it and it comes off when the
// record moves on (play resumed or restarted, level 1 entered, a new record,
// the game quits). What they show is stepped and drawn by the play-through
// itself (game/pause.cpp, game/screens.cpp), so that a replay, which plays
// the recorded input through the record alone with no stack, goes through
// them exactly as the player did: each hands its frames to the play screen
// beneath, whose recording and music go on the same.
#pragma once

#include "game/screen.h"

class cPlayScreen;

class cPlayPageScreen : public cScreen {
public:
    explicit cPlayPageScreen(cPlayScreen& play) : play_(play) {}

    void update(const FrameInput& input, Context& context) override;
    void afterFrame() override;
    bool still() const override;
    bool menuShown() const override;
    bool takesEscape() const override;
    bool done() const override;
    // The page was drawn in the frame that led to it (or shows from the
    // next one, as it did beneath the play screen), and the frame that
    // leaves it is the play-through's: neither push nor pop draws at once.
    bool newPicture() const override { return false; }

protected:
    // Whether the record still shows this page.
    virtual bool showing() const = 0;
    cPlayScreen& play_;
};

// The pause: its menu, its questions, the options opened from it.
class cPauseScreen final : public cPlayPageScreen {
public:
    using cPlayPageScreen::cPlayPageScreen;

protected:
    bool showing() const override;
};

// A pack's intro page, after the controls page, before level 1.
class cIntroScreen final : public cPlayPageScreen {
public:
    using cPlayPageScreen::cPlayPageScreen;

protected:
    bool showing() const override;
};
