// The one game window and the pieces of the frame loop that tests drive.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

class cGame;

// The process-wide window. It is built by openMainWindow (building a window
// needs the display, which tools that never open one must not touch) and
// lives until the process ends.
extern sf::RenderWindow& mainWindow;

inline constexpr unsigned kWindowWidth = 640;
inline constexpr unsigned kWindowHeight = 480;
inline constexpr unsigned kFrameRate = 60;
inline const sf::Color kClearColour(192, 192, 192, 255);

// Opens mainWindow with the game's settings (size, title, close-only style,
// 24-bit depth, 8-bit stencil, no antialiasing).
void openMainWindow();

// Takes pending events up to the first close or Escape press and says
// whether one came; events after it stay queued.
bool drainEvents(sf::Window& window);

// Discards `game` and returns a freshly started record on the same window.
cGame* replaceGame(cGame* game);
