// What one frame reads from outside: the actions held, the window's focus,
// the author's reload key and the real clock. The game loop samples them once
// at the start of a frame and hands the value down to the screens, and the
// game holds it for the whole frame, so that every reading
// inside the frame agrees; a replay hands down the recorded ones instead.
// A run is then fixed by its start, its seed and these, frame by frame.
#pragma once

#include "app/bindings.h"

#include <cstdint>

// The keys a menu reads besides the actions (bits of FrameInput::menuKeys).
inline constexpr std::uint8_t kMenuKeyUp = 1, kMenuKeyDown = 2, kMenuKeyLeft = 4, kMenuKeyRight = 8,
                              kMenuKeySpace = 16, kMenuKeyEnter = 32, kMenuKeyBackspace = 64, kMenuKeyPadBack = 128;
// FrameInput::keyDown past the keyboard's keys: a pad button, this plus its number.
inline constexpr int kKeyDownPadBase = sf::Keyboard::KeyCount;

struct FrameInput {
    std::uint16_t actions = 0;     // bit i: Action i held (app/bindings.h)
    bool focused = true;           // the window has the input focus
    bool reloadKey = false;        // F5, which an author's run reads as a key
    std::int32_t realMillis = 0;   // the real clock (before pauses and speed) for the whole frame
    // What the game's menus read, sampled only while a menu shows (else all
    // nothing): the keys above, an Escape press that went to the menu, the
    // lowest-numbered key held, else the lowest pad button held as
    // kKeyDownPadBase + its number (-1: none; the keys menu waits for it)
    // and the mouse over the picture.
    std::uint8_t menuKeys = 0;
    bool escapePressed = false;
    std::int16_t keyDown = -1;
    bool mouseInside = false;
    bool mouseLeft = false;
    std::int16_t mouseX = 0, mouseY = 0;

    // What went down and up since the frame before: not recorded, but worked
    // out from the frame before (deriveEdges), live and in a replay alike.
    std::uint16_t actionsPressed = 0, actionsReleased = 0;
    std::uint8_t menuPressed = 0, menuReleased = 0;
    bool mousePressed = false, mouseReleased = false;
    bool mouseMoved = false;  // over the picture in both frames, at another point
    bool reloadPressed = false;

    bool held(Action a) const { return (actions >> static_cast<int>(a)) & 1u; }
    bool pressed(Action a) const { return (actionsPressed >> static_cast<int>(a)) & 1u; }
    bool released(Action a) const { return (actionsReleased >> static_cast<int>(a)) & 1u; }
    bool menuHeld(std::uint8_t bit) const { return (menuKeys & bit) != 0; }
    bool menuKeyPressed(std::uint8_t bit) const { return (menuPressed & bit) != 0; }
    // The pad button keyDown names, or kNoPadButton (a key, or nothing).
    int padButtonDown() const { return keyDown >= kKeyDownPadBase ? keyDown - kKeyDownPadBase : kNoPadButton; }
    // Nothing went down or up: the frame after a screen changed hands, say.
    void clearEdges();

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
// No edges: see deriveEdges, or cInputSampler.
FrameInput sampleFrameInput(bool menu = false);

// Works out what went down and up in `now` since `before`.
void deriveEdges(FrameInput& now, const FrameInput& before);

// The frame loop's sampler: once a frame, the readings now with their edges
// against the frame before. A key of the menus or a mouse click pressed and
// let go between two frames (seen only in the window's events) counts as
// held for the frame, so the menus and the editor never lose a quick press.
class cInputSampler {
public:
    // `escape`: no menu shows, but the screen takes an Escape press (play
    // pausing on it); it is read into escapePressed all the same.
    FrameInput sample(bool menu, bool escape = false);
    // The picture moved under the pointer (fullscreen, another scale): a
    // pointer that stood still is not taken to have moved.
    void pictureMoved() { pictureMoved_ = true; }
    const FrameInput& last() const { return before_; }

private:
    FrameInput before_;
    bool pictureMoved_ = false;
};
