// Where the game's 640x480 picture goes in a window or on the whole screen:
// plain arithmetic on sizes, no window needed.
#pragma once

#include "app/options.h"

inline constexpr unsigned kWindowWidth = 640;
inline constexpr unsigned kWindowHeight = 480;

// The window's size, the whole-pixel enlargement of the picture and its
// top-left corner in the window.
struct WindowLayout {
    unsigned width = kWindowWidth;
    unsigned height = kWindowHeight;
    int scale = 1;
    int left = 0;
    int top = 0;
    bool fullscreen = false;
};

// A window `scale` times the picture, or in fullscreen the whole desktop with
// the picture at the largest whole scale that fits (at least 1), centred.
WindowLayout windowLayout(const GameOptions& options, unsigned desktopWidth, unsigned desktopHeight);

// The largest whole scale whose window fits the desktop (at least 1).
int largestWindowScale(unsigned desktopWidth, unsigned desktopHeight);
