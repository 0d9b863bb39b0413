/*
 * Answers action and focus questions from the input handed to holdInput while it is held,
 * otherwise from the live platform; the four arrows are turned into actions first, so they follow
 * both rules.
 */
#include "world/run.h"

#include "app/platform.h"

bool cRun::actionHeld(Action action) const { return inputHeld_ ? input_.held(action) : liveActionHeld(action); }

bool cRun::inputFocused() const { return inputHeld_ ? input_.focused : liveInputFocused(); }

bool cRun::directionHeld(sf::Keyboard::Key arrow) const {
    using Key = sf::Keyboard::Key;
    switch (arrow) {
        case Key::Left: return actionHeld(Action::Left);
        case Key::Right: return actionHeld(Action::Right);
        case Key::Up: return actionHeld(Action::Up);
        case Key::Down: return actionHeld(Action::Down);
        default: return keyHeld(arrow);
    }
}
