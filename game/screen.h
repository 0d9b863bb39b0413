// What the one frame loop (app/main.cpp) runs: a stack of screens, the top
// one stepped and drawn each frame. The play-through (with its pages and
// menus, the title's demo and the run's recording) is one screen; the replay
// viewer and the level editor are others, the editor pushed above the
// play-through when a pack's level is edited. The loop takes the window's
// events, carries out the window commands the same for every screen, samples
// the frame's input once and hands it to the top screen with the context
// (game/context.h).
#pragma once

#include "app/input_frame.h"
#include "game/context.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class cScreen {
public:
    virtual ~cScreen() = default;
    // One frame: reads the input, moves on, draws into context.frame.target,
    // plays through context.audio.
    virtual void update(const FrameInput& input, Context& context) = 0;
    // After the frame was shown: what comes next (a new record, a screen above).
    virtual void afterFrame() {}
    // Nothing on it moves until a key is pressed: the loop draws it only
    // when something happens, and once a second.
    virtual bool still() const { return false; }
    // A menu shows: Escape is its "back" and quits nothing, and the input
    // holds what menus read.
    virtual bool menuShown() const { return false; }
    // No menu shows, but Escape is the screen's to read (play pausing on
    // it): the loop reads it as no quit and passes the press on.
    virtual bool takesEscape() const { return false; }
    // Escape and the close button are the screen's own (the editor asks
    // before it leaves): the loop reads neither as a quit.
    virtual bool ownsQuitKeys() const { return false; }
    // The screen is over: the loop takes it off the stack, and ends when the
    // stack is empty or when `endsAll` says so.
    virtual bool done() const = 0;
    virtual bool endsAll() const { return false; }
    // Whether its going on or off the stack changes the picture: the loop
    // then draws the new top at once, though it stands still.
    virtual bool newPicture() const { return true; }
    // A screen to run above this one from the next frame on, once.
    virtual std::unique_ptr<cScreen> takeAbove() { return nullptr; }
    // The screen above is over; `above` says how it ended.
    virtual void uncovered(cScreen& above) { (void)above; }
    // Why it could not do its work ("" when it could), for the screen below.
    virtual std::string failure() const { return std::string(); }
    // The loop is ending (Escape, the close button, a quit): last words,
    // such as the run saved.
    virtual void leave() {}
};

// The screens, bottom first.
class cScreenStack {
public:
    void push(std::unique_ptr<cScreen> screen);
    bool empty() const { return screens_.empty(); }
    cScreen& top() { return *screens_.back(); }
    const cScreen& top() const { return *screens_.back(); }
    // After a frame: screens that are over come off (with their last words,
    // and the screen below told), a screen asked for goes on. False when the
    // loop should end (every screen has had its last words then).
    bool settle();
    // Whether the screens changed since the last call: the new top is drawn at once.
    bool takeChanged();
    // Every screen's last words, top first; then none is left.
    void leaveAll();
    // The screens, bottom first (0) to top.
    std::size_t size() const { return screens_.size(); }
    cScreen& at(std::size_t i) { return *screens_[i]; }
    const cScreen& at(std::size_t i) const { return *screens_[i]; }

private:
    std::vector<std::unique_ptr<cScreen>> screens_;
    bool changed_ = false;
};
