// What one frame reads from outside: the actions held, the window's focus,
// the author's reload key and the real clock. The game loop samples them once
// at the start of a frame and holds them for the whole frame, so that every
// reading inside the frame agrees; a replay holds the recorded ones instead.
// A run is then fixed by its start, its seed and these, frame by frame.
#pragma once

#include <cstdint>

// The keys a menu reads besides the actions (bits of FrameInput::menuKeys).
inline constexpr std::uint8_t kMenuKeyUp = 1, kMenuKeyDown = 2, kMenuKeyLeft = 4, kMenuKeyRight = 8,
                              kMenuKeySpace = 16, kMenuKeyEnter = 32, kMenuKeyBackspace = 64, kMenuKeyPadBack = 128;

struct FrameInput {
    std::uint16_t actions = 0;     // bit i: Action i held (app/bindings.h)
    bool focused = true;           // the window has the input focus
    bool reloadKey = false;        // F5, which an author's run reads as a key
    std::int32_t realMillis = 0;   // the real clock (before pauses and speed) for the whole frame
    // What the game's menus read, sampled only while a menu shows (else all
    // nothing): the keys above, an Escape press that went to the menu, the
    // lowest-numbered key held (-1: none; the keys menu waits for it) and
    // the mouse over the picture.
    std::uint8_t menuKeys = 0;
    bool escapePressed = false;
    std::int16_t keyDown = -1;
    bool mouseInside = false;
    bool mouseLeft = false;
    std::int16_t mouseX = 0, mouseY = 0;

    bool menuPart() const { return menuKeys || escapePressed || keyDown >= 0 || mouseInside; }
    bool sameHeld(const FrameInput& o) const {
        return actions == o.actions && focused == o.focused && reloadKey == o.reloadKey && menuKeys == o.menuKeys &&
               escapePressed == o.escapePressed && keyDown == o.keyDown && mouseInside == o.mouseInside &&
               mouseLeft == o.mouseLeft && mouseX == o.mouseX && mouseY == o.mouseY;
    }
    bool operator==(const FrameInput& o) const { return sameHeld(o) && realMillis == o.realMillis; }
};


// The readings as they are right now: keys, pads, focus and the real clock;
// with `menu`, what the game's menus read too (a pending Escape is taken).
FrameInput sampleFrameInput(bool menu = false);

// What the menus read, from the held frame when there is one, else live.
bool menuKeyHeld(std::uint8_t bit);
bool menuEscapePressed();  // each press once
int menuKeyDown();         // the lowest-numbered key held, -1 for none
struct MouseState;
MouseState menuMouse();

// From now on the clock, the actions, the focus and F5 read as `input`,
// until the next holdFrameInput or releaseFrameInput.
void holdFrameInput(const FrameInput& input);
// Back to live readings at each use (the default, which unit tests rely on).
void releaseFrameInput();
bool frameInputHeld();
const FrameInput& heldFrameInput();
