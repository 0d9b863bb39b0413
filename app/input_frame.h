// What one frame reads from outside: the actions held, the window's focus,
// the author's reload key and the real clock. The game loop samples them once
// at the start of a frame and holds them for the whole frame, so that every
// reading inside the frame agrees; a replay holds the recorded ones instead.
// A run is then fixed by its start, its seed and these, frame by frame.
#pragma once

#include <cstdint>

struct FrameInput {
    std::uint16_t actions = 0;     // bit i: Action i held (app/bindings.h)
    bool focused = true;           // the window has the input focus
    bool reloadKey = false;        // F5, which an author's run reads as a key
    std::int32_t realMillis = 0;   // the real clock (before pauses and speed) for the whole frame

    bool operator==(const FrameInput& o) const {
        return actions == o.actions && focused == o.focused && reloadKey == o.reloadKey &&
               realMillis == o.realMillis;
    }
};

// The readings as they are right now: keys, pads, focus and the real clock.
FrameInput sampleFrameInput();

// From now on the clock, the actions, the focus and F5 read as `input`,
// until the next holdFrameInput or releaseFrameInput.
void holdFrameInput(const FrameInput& input);
// Back to live readings at each use (the default, which unit tests rely on).
void releaseFrameInput();
bool frameInputHeld();
const FrameInput& heldFrameInput();
