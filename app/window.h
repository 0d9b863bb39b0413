// The one game window and the pieces of the frame loop that tests drive: the
// window's making, its commands (fullscreen, scale), the picture the game
// draws into and its display. The layout's arithmetic is app/window_layout,
// the events app/window_events.
#pragma once

#include "app/options.h"
#include "app/window_events.h"
#include "app/window_layout.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

// The process-wide window. It is built by openMainWindow (building a window
// needs the display, which tools that never open one must not touch) and
// lives until the process ends.
extern sf::RenderWindow& mainWindow;

inline constexpr unsigned kFrameRate = 60;
inline const sf::Color kClearColour(192, 192, 192, 255);
inline const sf::Color kLetterboxColour(0, 0, 0, 255);

// Opens mainWindow with the game's settings (title, close-only style, 24-bit
// depth, 8-bit stencil, no antialiasing, the game's icon) in the size the
// options ask for. A scale too large for the desktop opens at the largest
// that fits, with one line on standard error saying so.
void openMainWindow(const GameOptions& options = GameOptions());

// The layout mainWindow shows now.
const WindowLayout& currentLayout();

// The two ways the player changes the window while the game runs. Each
// returns true when the layout changed; gameCanvas() may then be another
// target, and a window made anew has its default view.
//
// setFullscreen: fullscreen exactly as --fullscreen opens it, or back to the
// window at the scale it had.
bool setFullscreen(bool on);
// changeScale: the window `steps` whole scales larger (smaller when
// negative), never below 1 nor beyond what fits the desktop. Nothing in
// fullscreen, which has its own scale.
bool changeScale(int steps);
// The largest window scale changeScale goes to: what fits the desktop.
int largestScale();

// Test hook: + goes up to this scale whatever the desktop (0 restores the
// desktop's limit), so that a test on a small screen can change the scale.
void setLargestScaleForTesting(int largest);

// Carries out the window commands (fullscreen, scale) whose keys were pressed
// in the events drainEvents took last, in order; true when the layout changed.
bool runWindowCommands();

// What the game draws into: the window itself when the picture is shown at
// its own size, otherwise a 640x480 picture that showFrame enlarges.
sf::RenderTarget& gameCanvas();

// Clears the picture to the game's light grey for a new frame.
void clearFrame();

// Shows the frame: the picture enlarged by whole pixels (nearest neighbour)
// on black when the window is larger, and waits for the frame-rate limit.
void showFrame();

// Places a window in the middle of the screen, its top-left corner (and title
// bar) kept on the screen. SFML 2.5 centres new windows vertically by the
// desktop's width, which pushes them off the bottom of a wide screen (a
// 640x480 window on a 1920x1080 screen loses 120 rows).
void centreOnScreen(sf::Window& window);

// The window icon: media/icon.png, or nothing when that is missing.
void setWindowIcon(sf::Window& window);
