// Fixed-pitch bitmap text from the font sheet: 32×32 cells, eight per row.
#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <string>

inline constexpr int kGlyphSize = 32;

// The sheet cell of a character, or -1 for one the font does not have.
// Lower-case letters share the capitals' cells.
int glyphCell(char c);

// Draws `text` into `target` through its current view, the first glyph's
// top-left corner at (x, y), glyphs scaled by `scale`. Newline starts a new
// line one advance (32 × scale) lower; space and unknown characters only
// advance. Nothing is drawn before the font sheet is loaded.
void drawText(sf::RenderTarget& target, const std::string& text, double x, double y, double scale);
