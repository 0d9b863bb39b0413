#include "app/input_frame.h"

#include "app/bindings.h"
#include "app/platform.h"

namespace {

bool held = false;
bool escapeTaken = false;  // the held frame's Escape press went to a menu already
FrameInput current;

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
    for (int k = 0; k < sf::Keyboard::KeyCount; ++k)
        if (keyboardHeld(static_cast<sf::Keyboard::Key>(k))) return k;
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

bool menuKeyHeld(std::uint8_t bit) { return held ? (current.menuKeys & bit) != 0 : (liveMenuKeys() & bit) != 0; }

bool menuEscapePressed() {
    if (!held) return takeEscapePress();
    const bool pressed = current.escapePressed && !escapeTaken;
    escapeTaken = true;
    return pressed;
}

int menuKeyDown() { return held ? current.keyDown : liveKeyDown(); }

MouseState menuMouse() {
    if (!held) return mouseState();
    MouseState mouse;
    mouse.inside = current.mouseInside;
    mouse.x = current.mouseX;
    mouse.y = current.mouseY;
    mouse.leftHeld = current.mouseLeft;
    return mouse;
}

void holdFrameInput(const FrameInput& input) {
    current = input;
    held = true;
    escapeTaken = false;
}

void releaseFrameInput() { held = false; }

bool frameInputHeld() { return held; }

const FrameInput& heldFrameInput() { return current; }
