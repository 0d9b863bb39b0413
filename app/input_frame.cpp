/*
 * Gathers keys, pad, mouse and clock into one record per frame, then compares it with the previous
 * record to find what was pressed or released. The sampler reads the live state first, adds quick
 * taps for a focused menu, hides the pointer if the picture moved, and only then derives the edges
 * and stores the record for the next frame. Menu keys, the pointer and the held key's code are
 * read only when a menu is up.
 */
#include "app/input_frame.h"

#include "app/bindings.h"
#include "app/platform.h"
#include "app/window_events.h"

namespace {

std::uint8_t liveMenuKeys() {
    using Key = sf::Keyboard::Key;
    std::uint8_t bits = 0;
    if (liveKeyHeld(Key::Up)) bits |= kMenuKeyUp;
    if (liveKeyHeld(Key::Down)) bits |= kMenuKeyDown;
    if (liveKeyHeld(Key::Left)) bits |= kMenuKeyLeft;
    if (liveKeyHeld(Key::Right)) bits |= kMenuKeyRight;
    if (liveKeyHeld(Key::Space)) bits |= kMenuKeySpace;
    if (keyboardHeld(Key::Enter)) bits |= kMenuKeyEnter;
    if (keyboardHeld(Key::Backspace)) bits |= kMenuKeyBackspace;
    if (gamepadButtonHeld(kPadBackButton)) bits |= kMenuKeyPadBack;
    return bits;
}

int liveKeyDown() {
    // The lowest key code held wins, and pad buttons are looked at only when no keyboard key is
    // down; -1 means nothing is held.
    for (int k = 0; k < sf::Keyboard::KeyCount; ++k)
        if (keyboardHeld(static_cast<sf::Keyboard::Key>(k))) return k;
    for (int b = 0; b < kPadButtonCount; ++b)
        if (gamepadButtonHeld(static_cast<unsigned>(b))) return kKeyDownPadBase + b;
    return -1;
}

}  // namespace

FrameInput sampleFrameInput(bool menu) {
    FrameInput input;
    for (int a = 0; a < kActionCount; ++a) {
        if (liveActionHeld(static_cast<Action>(a))) input.actions |= static_cast<std::uint16_t>(1u << a);
    }
    input.focused = liveInputFocused();
    input.reloadKey = liveKeyHeld(sf::Keyboard::F5);
    input.realMillis = realClockNow();
    if (menu) {
        input.menuKeys = liveMenuKeys();
        input.escapePressed = takeEscapePress();
        input.keyDown = static_cast<std::int16_t>(liveKeyDown());
        const MouseState mouse = mouseState();
        input.mouseInside = mouse.inside;
        if (mouse.inside) {
            input.mouseLeft = mouse.leftHeld;
            input.mouseX = static_cast<std::int16_t>(mouse.x);
            input.mouseY = static_cast<std::int16_t>(mouse.y);
        }
    }
    return input;
}

void FrameInput::clearEdges() {
    actionsPressed = actionsReleased = 0;
    menuPressed = menuReleased = 0;
    mousePressed = mouseReleased = mouseMoved = false;
    reloadPressed = false;
    escapePressed = false;
}

void deriveEdges(FrameInput& now, const FrameInput& before) {
    // Pressed bits are set now and were clear before: with 0011 before and 0110 now, pressed is
    // 0100 and released, the reverse test, is 0001.
    now.actionsPressed = static_cast<std::uint16_t>(now.actions & ~before.actions);
    now.actionsReleased = static_cast<std::uint16_t>(before.actions & ~now.actions);
    now.menuPressed = static_cast<std::uint8_t>(now.menuKeys & ~before.menuKeys);
    now.menuReleased = static_cast<std::uint8_t>(before.menuKeys & ~now.menuKeys);
    now.mousePressed = now.mouseLeft && !before.mouseLeft;
    now.mouseReleased = before.mouseLeft && !now.mouseLeft;
    now.reloadPressed = now.reloadKey && !before.reloadKey;
    // The pointer must be inside in both frames, so entering the picture does not count as
    // movement.
    now.mouseMoved = now.mouseInside && before.mouseInside && (now.mouseX != before.mouseX || now.mouseY != before.mouseY);
}

FrameInput cInputSampler::sample(bool menu, bool escape) {
    FrameInput input = sampleFrameInput(menu);
    // This must come before the next line, which takes a waiting press and drops it.
    if (!menu && escape) input.escapePressed = takeEscapePress();
    if (!menu) takeEscapePress();  // an Escape no menu was there to take
    const TakenPresses taps = takePresses();
    if (menu && input.focused) {
        // A quick press, down and up between two frames, is held for this one.
        using Key = sf::Keyboard::Key;
        const struct {
            Key key;
            std::uint8_t bit;
        } keys[] = {{Key::Up, kMenuKeyUp},       {Key::Down, kMenuKeyDown},   {Key::Left, kMenuKeyLeft},
                    {Key::Right, kMenuKeyRight}, {Key::Space, kMenuKeySpace}, {Key::Enter, kMenuKeyEnter},
                    {Key::Backspace, kMenuKeyBackspace}};
        for (const auto& k : keys)
            if (taps.keys[k.key]) input.menuKeys |= k.bit;
        if (taps.padButtons & (1u << kPadBackButton)) input.menuKeys |= kMenuKeyPadBack;
        if (taps.mouseLeft && input.mouseInside) input.mouseLeft = true;
    }
    // The hidden pointer is also what before_ remembers, so mouseMoved stays false on the next
    // frame too.
    if (pictureMoved_) {
        // The pointer stood still while the picture moved beneath it: it is
        // seen again from the next frame on, where it is then.
        input.mouseInside = false;
        input.mouseLeft = false;
        input.mouseX = input.mouseY = 0;
        pictureMoved_ = false;
    }
    // Edges come last because they must see the merged taps: a tapped key that was not held before
    // counts as pressed now, and as released next frame if it is up by then.
    deriveEdges(input, before_);
    before_ = input;
    return input;
}
