#pragma once

#include <string>

// A small modal window of our own: `caption` as its title, `text` in the
// bitmap font (when the font sheet is loaded) and one OK button. A click on
// the button, Enter, Space or closing the window dismisses it.
void showMessageBox(const std::string& text, const std::string& caption);
