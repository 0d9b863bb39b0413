// Whether there is a display to open windows on. SFML aborts the process when
// it cannot reach one, so the game asks first.
#pragma once

#include <string>

// Exit status when the game cannot open its window.
inline constexpr int kNoDisplayStatus = 1;

// True when the X display named by DISPLAY can be reached. The first
// successful check keeps its connection open for the life of the process, so
// that a server which resets when its last client leaves does not reset
// between this check and the game window opening.
bool displayAvailable();

// The one line that says why no window can open (without a line break).
std::string noDisplayMessage();

// For the entry point: true when a display is there; otherwise writes
// noDisplayMessage() to standard error and returns false.
bool requireDisplay();
