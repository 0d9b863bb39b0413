// Fixed-pitch bitmap text from the font sheet: 32×32 cells, eight per row.
#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <string>

inline constexpr int kGlyphSize = 32;

// The sheet cell of a character, or -1 for one the font does not have.
// Lower-case letters share the capitals' cells.
int glyphCell(char c);

// Draws `text` with its first glyph's top-left corner at (x, y) of the current
// view of what the game draws into (gameCanvas), glyphs scaled by `scale`. Newline starts a new line
// one advance (32 × scale) lower; space and unknown characters only advance.
void drawText(std::string text, double x, double y, double scale);

// The same into any target (the message box has a window of its own).
void drawTextOn(sf::RenderTarget& target, const std::string& text, double x, double y, double scale);
