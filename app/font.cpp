/*
 * Maps characters to cells of the font sheet and draws a string by moving one sprite's texture
 * rectangle from cell to cell. The pen is kept as an offset from the starting corner, so a newline
 * only has to zero it to return to the text's left edge.
 */
#include "app/font.h"

#include "app/assets.h"

#include <SFML/Graphics/Sprite.hpp>

namespace {

constexpr int kCellsPerRow = 8;

// Punctuation cells: '?' sits at the end of row 6, the rest fill row 7.
struct PunctuationCell {
    char c;
    int cell;
};
constexpr PunctuationCell kPunctuation[] = {
    {'?', 55}, {'.', 56}, {'!', 57}, {'-', 58}, {'>', 59}, {'/', 60}, {':', 61}, {',', 62}, {'\'', 63},
};

}  // namespace

int glyphCell(char c) {
    // Digits take cells 0 to 9 and letters 10 to 35; the table supplies the punctuation.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    for (const PunctuationCell& p : kPunctuation) {
        if (p.c == c) return p.cell;
    }
    return -1;
}

void drawText(sf::RenderTarget& target, const std::string& text, double x, double y, double scale) {
    if (!assetsLoaded()) return;
    sf::Sprite glyph(fontImage);
    glyph.setScale(static_cast<float>(scale), static_cast<float>(scale));
    const double advance = kGlyphSize * scale;
    double penX = 0;
    double penY = 0;
    for (char c : text) {
        if (c == '\n') {
            penX = 0;
            penY += advance;
            continue;
        }
        const int cell = glyphCell(c);
        if (cell >= 0) {
            // For '?', cell 55 gives column 7 and row 6, so its rectangle starts at (224, 192).
            const int column = cell % kCellsPerRow;
            const int row = cell / kCellsPerRow;
            glyph.setTextureRect(sf::IntRect(column * kGlyphSize, row * kGlyphSize, kGlyphSize, kGlyphSize));
            glyph.setPosition(static_cast<float>(x + penX), static_cast<float>(y + penY));
            target.draw(glyph);
        }
        penX += advance;  // spaces and unknown characters only move the pen
    }
}
