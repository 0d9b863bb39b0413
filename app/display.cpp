/*
 * Probes for a reachable X display, keeps the connection once one opens, and turns a failure into
 * one printed line.
 */
#include "app/display.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

Display* heldConnection = nullptr;

}  // namespace

bool displayAvailable() {
    // A failed attempt leaves the pointer null, so the next call tries again.
    if (!heldConnection) heldConnection = XOpenDisplay(nullptr);
    return heldConnection != nullptr;
}

std::string noDisplayMessage() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return "cannot open a window: no display (is DISPLAY set?)";
    return std::string("cannot open a window: cannot connect to display \"") + name + "\"";
}

bool requireDisplay() {
    if (displayAvailable()) return true;
    std::fprintf(stderr, "%s\n", noDisplayMessage().c_str());
    return false;
}
