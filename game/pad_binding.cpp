/*
 * Rebinds on a copy of the bindings in use, puts it in force, then saves it and words the notice.
 */
#include "game/pad_binding.h"

#include "app/settings.h"

std::string bindPadButtonFor(Action action, int button) {
    KeyBindings bindings = currentBindings();
    const Action from = bindOnePadButton(bindings, action, button);
    setBindings(bindings);
    // When no other action gave the button up, from is the action itself; naming it twice would be
    // needless.
    rememberPadButtons(bindings, from == action ? std::vector<Action>{action} : std::vector<Action>{action, from});
    const std::string label = padButtonLabel(button);
    if (from == action) return std::string(actionLabel(action)) + ": " + label;
    const int left = bindings.padOf(from);
    return label + " was " + actionLabel(from) + "'s button.\n" + actionLabel(from) + " now has " +
           (left == kNoPadButton ? "none" : padButtonLabel(left)) + ".";
}
