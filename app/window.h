// The one game window and the pieces of the frame loop that tests drive.
#pragma once

#include "app/options.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

// The process-wide window. It is built by openMainWindow (building a window
// needs the display, which tools that never open one must not touch) and
// lives until the process ends.
extern sf::RenderWindow& mainWindow;

inline constexpr unsigned kWindowWidth = 640;
inline constexpr unsigned kWindowHeight = 480;
inline constexpr unsigned kFrameRate = 60;
inline const sf::Color kClearColour(192, 192, 192, 255);
inline const sf::Color kLetterboxColour(0, 0, 0, 255);

// Where the game's 640x480 picture goes: the window's size, the whole-pixel
// enlargement of the picture and its top-left corner in the window.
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

// Takes pending events up to the first close or Escape press and says
// whether one came; events after it stay queued. Taking events is also what
// refreshes SFML's gamepad state, so a pad plugged in mid-game works at once.
// Focus events set the input focus (setInputFocused); presses of the window
// commands' keys are kept for runWindowCommands.
bool drainEvents(sf::Window& window);

// The window icon: media/icon.png, or nothing when that is missing.
void setWindowIcon(sf::Window& window);
