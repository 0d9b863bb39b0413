// When the frame loop draws. Play draws every frame, 60 a second. A still
// screen (a page waiting for a key, the pause, results counted up) draws
// only when something happened (an event taken from the window, a window
// command) and for a few frames after it, so that the picture follows a key
// at once; otherwise once a second, so that a window shown again
// after being covered or minimised gets its picture back. Between those
// frames the loop sleeps in short slices, taking events after each.
#pragma once

#include <cstdint>

// Frames drawn once something happened on a still screen (or the screen
// moved), that frame included: the key's frame, and those that show the page
// it leads to.
inline constexpr int kSettleFrames = 3;
// How often a still screen is drawn when nothing happens: once a second.
inline constexpr std::int64_t kStillFrameMillis = 1000;
// How long the loop sleeps before it looks for events again: a key is seen
// within a frame and a half of 60, and the wake-ups cost little (about 1% of
// a core here, as much again as the process's floor).
inline constexpr std::int64_t kIdleSliceMillis = 25;

class cFramePacer {
public:
    // Whether to draw a frame now, at `nowMillis` of real time: `still` when
    // the screen says nothing moves on it, `happened` when the window had
    // events or carried out a command since the last call.
    bool frameDue(bool still, bool happened, std::int64_t nowMillis);

private:
    int settle = kSettleFrames;  // the first frames are always drawn
    std::int64_t lastFrame = 0;
};

// Real milliseconds from a steady clock, for pacing only (play reads the game
// clock, which stands still in the pause).
std::int64_t pacingMillis();

// One idle slice: sleeps kIdleSliceMillis.
void sleepIdleSlice();
