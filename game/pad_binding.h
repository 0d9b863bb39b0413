// A pad button given to an action from the keys menu: bound at once,
// written to the settings file, and said in a notice.
#pragma once

#include "app/bindings.h"

#include <string>

// Gives `action` the pad button `button` in the bindings in use (an action
// that had it takes the button `action` had), writes both to the settings
// file, and returns what the keys menu says of it: "Up: Pad X", or
// "Pad X was Sound's button.\nSound now has Pad A." ("none" for no button).
std::string bindPadButtonFor(Action action, int button);
