/*
 * Computes window size, picture scale and picture position from the options and the desktop size
 * alone, keeping no state.
 */
#include "app/window_layout.h"

#include <algorithm>

WindowLayout windowLayout(const GameOptions& options, unsigned desktopWidth, unsigned desktopHeight) {
    WindowLayout l;
    if (!options.fullscreen) {
        l.scale = options.scale;
        l.width = kWindowWidth * static_cast<unsigned>(options.scale);
        l.height = kWindowHeight * static_cast<unsigned>(options.scale);
        return l;
    }
    l.fullscreen = true;
    l.width = desktopWidth;
    l.height = desktopHeight;
    // Whole-number division: 1920x1080 gives min(3, 2) = 2, a 1280x960 picture at left 320, top
    // 60.
    l.scale = static_cast<int>(std::max(1u, std::min(desktopWidth / kWindowWidth, desktopHeight / kWindowHeight)));
    // A desktop smaller than the picture still shows its middle.
    l.left = (static_cast<int>(desktopWidth) - static_cast<int>(kWindowWidth) * l.scale) / 2;
    // Signed, because a small desktop gives a negative offset: 400 rows give (400 - 480) / 2 =
    // -40.
    l.top = (static_cast<int>(desktopHeight) - static_cast<int>(kWindowHeight) * l.scale) / 2;
    return l;
}

int largestWindowScale(unsigned desktopWidth, unsigned desktopHeight) {
    // This is 0 on a desktop smaller than the picture; the clamp then raises it to kMinScale.
    const unsigned fit = std::min(desktopWidth / kWindowWidth, desktopHeight / kWindowHeight);
    return static_cast<int>(std::clamp(fit, static_cast<unsigned>(kMinScale), static_cast<unsigned>(kMaxScale)));
}
