#pragma once

#include <string>

// A small modal window of our own: `caption` as its title, `text` in the
// bitmap font (when the font sheet is loaded) and one OK button. A click on
// the button, Enter, Space or closing the window dismisses it.
void showMessageBox(const std::string& text, const std::string& caption);

// `text` broken into lines of at most `columns` characters: after a space or a
// '/' where it can, inside a word only when one word is longer than a line.
// Line breaks in the text are kept. Beyond `maxRows` lines the last one ends
// in "...", so that a name of a megabyte cannot make the box endless.
std::string wrapMessage(const std::string& text, int columns, int maxRows);
