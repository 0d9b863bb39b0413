/*
 * Checks which sheet cell a character maps to and where drawText() puts it, by drawing to the main
 * window and reading its pixels back. The drawing tests keep a FontSheetSwap alive throughout and
 * compare pixels with cellColour(), which ties a pixel to a cell number. Each picture needs
 * clearScreen() first, or the text before it would still show.
 */
#include "app/assets.h"
#include "app/window.h"
#include "app/font.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;


namespace {

// Sets the view too, so that one left by other drawing cannot shift the text off the pixels
// checked.
void clearScreen() {
    mainWindow.setView(sf::View(sf::FloatRect(0, 0, 640, 480)));
    mainWindow.clear(kClearColour);
}

// Letters follow the ten digits and both cases share cells, so Z and z are 10 + 25 = 35; -1 means
// no glyph.
TEST(Font, GlyphTable) {
    struct Case {
        char c;
        int cell;
    };
    const Case cases[] = {{'0', 0}, {'7', 7}, {'8', 8}, {'9', 9}, {'A', 10}, {'F', 15}, {'G', 16}, {'Z', 35},
                          {'a', 10}, {'z', 35}, {'?', 55}, {'.', 56}, {'!', 57}, {'-', 58}, {'>', 59}, {'/', 60},
                          {':', 61}, {',', 62}, {'\'', 63}, {' ', -1}, {'\n', -1}, {'#', -1}, {'<', -1}, {'\0', -1}};
    for (const Case& c : cases) EXPECT_EQ(glyphCell(c.c), c.cell) << "'" << c.c << "'";
}

TEST(Font, GlyphLandsAtItsPlaceAndScale) {
    FontSheetSwap sheet;
    clearScreen();
    drawText(mainWindow, "A?", 100, 50, 1.0);
    drawText(mainWindow, "q", 300, 200, 0.5);
    const sf::Image frame = windowPixels();
    EXPECT_EQ(frame.getPixel(100, 50), cellColour(10));
    // A full-size glyph covers 32 pixels each way, so the A ends at 100 + 31 and 50 + 31.
    EXPECT_EQ(frame.getPixel(131, 81), cellColour(10));
    EXPECT_EQ(frame.getPixel(132, 50), cellColour(55));  // the pen moved 32
    EXPECT_EQ(frame.getPixel(164, 50), kClearColour);
    EXPECT_EQ(frame.getPixel(100, 82), kClearColour);
    EXPECT_EQ(frame.getPixel(300, 200), cellColour(26));  // 16×16 at half scale
    EXPECT_EQ(frame.getPixel(315, 215), cellColour(26));
    EXPECT_EQ(frame.getPixel(316, 200), kClearColour);
    EXPECT_EQ(frame.getPixel(300, 216), kClearColour);
}

TEST(Font, LowerCaseLooksLikeUpperCase) {
    FontSheetSwap sheet;
    clearScreen();
    drawText(mainWindow, "Hello, World!", 0, 0, 0.5);
    const sf::Image lower = windowPixels();
    clearScreen();
    drawText(mainWindow, "HELLO, WORLD!", 0, 0, 0.5);
    const sf::Image upper = windowPixels();
    // Thirteen characters of 16 pixels each; row 8 runs through the half-size glyphs and meets
    // each one four times.
    for (unsigned x = 0; x < 13 * 16; x += 4) EXPECT_EQ(lower.getPixel(x, 8), upper.getPixel(x, 8)) << x;
}

TEST(Font, NewlinesSpacesAndUnknownCharactersOnlyMoveThePen) {
    FontSheetSwap sheet;
    clearScreen();
    // Half scale: an advance is 16. "\n\n" leaves one empty line; a leading
    // space indents by one advance; '#' is not in the font but takes a cell.
    drawText(mainWindow, "1#2\n\n 3", 40, 40, 0.5);
    const sf::Image frame = windowPixels();
    EXPECT_EQ(frame.getPixel(40, 40), cellColour(1));
    EXPECT_EQ(frame.getPixel(56, 40), kClearColour);
    EXPECT_EQ(frame.getPixel(72, 40), cellColour(2));
    // Two newlines move the pen down 2 × 16, from 40 to 72; this cell is the leading space, so the
    // 3 starts at 56.
    EXPECT_EQ(frame.getPixel(40, 72), kClearColour);
    EXPECT_EQ(frame.getPixel(56, 72), cellColour(3));
    EXPECT_EQ(frame.getPixel(56, 56), kClearColour);
}

TEST(Font, BlankTextsDrawNothing) {
    FontSheetSwap sheet;
    for (const char* text : {"", "   ", "\n \n\n  "}) {
        clearScreen();
        drawText(mainWindow, text, 0, 0, 1.0);
        const sf::Image frame = windowPixels();
        for (unsigned x = 0; x < 200; x += 8) EXPECT_EQ(frame.getPixel(x, 8), kClearColour) << text;
    }
}

}  // namespace
