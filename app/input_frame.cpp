#include "app/input_frame.h"

#include "app/bindings.h"
#include "app/platform.h"

namespace {

bool held = false;
FrameInput current;

}  // namespace

FrameInput sampleFrameInput() {
    FrameInput input;
    for (int a = 0; a < kActionCount; ++a) {
        if (liveActionHeld(static_cast<Action>(a))) input.actions |= static_cast<std::uint16_t>(1u << a);
    }
    input.focused = liveInputFocused();
    input.reloadKey = liveKeyHeld(sf::Keyboard::F5);
    input.realMillis = realClockNow();
    return input;
}

void holdFrameInput(const FrameInput& input) {
    current = input;
    held = true;
}

void releaseFrameInput() { held = false; }

bool frameInputHeld() { return held; }

const FrameInput& heldFrameInput() { return current; }
