// The pieces every menu of the game is made of: its controls read as
// presses (keys, gamepad, mouse), and a list of rows drawn in the game's
// look (the bitmap font at half scale on the translucent panel).
#pragma once

#include "app/input_frame.h"
#include "app/platform.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <string>
#include <vector>

enum class MenuControl { Up, Down, Left, Right, Choose, Back };
inline constexpr int kMenuControlCount = 6;

// The menus' controls, read from the frame's input: Up/Down/Left/Right are
// the arrows, the keys bound to the four directions and the pad's D-pad and
// stick; Choose is Space, Enter, the keys bound to the action and the pad's
// south button; Back is Escape, Backspace and the pad's east button. A press
// is a control down in this frame that was not in the frame before (or one
// pressed and let go between the two).
bool menuPressed(const FrameInput& input, MenuControl control);

struct MenuRow {
    std::string label;
    std::string value;  // drawn in the value column, when there is one
    std::string side;   // drawn in the side column, when there is one
    bool greyed = false;
    // The row's texts that had to be cut to fit its columns, whole, a line
    // each: shown in the menu's footer while the row is marked.
    std::string whole{};
};

// A column of rows, one of them selected, scrolled so that it shows.
struct MenuList {
    double left = 64, top = 96;  // the first row's text
    double rowHeight = 28;
    int rowLines = 1;            // lines of text in a row
    double valueX = 0;           // the values' column (0: values follow the label)
    double sideX = 0;            // the side column
    double right = 608;          // where the selected row's bar ends
    int visibleRows = 12;
    int selected = 0;            // -1: none
    int firstShown = 0;

    // The row under the picture point (x, y), or -1.
    int rowAt(int x, int y, int count) const;
    // Moves the selection with Up and Down (wrapping) and the mouse (only
    // when it moves, or clicks); returns whether Choose or a click chose the
    // selected row.
    bool step(const FrameInput& input, int count);
    void keepSelectedShown(int count);
};

inline constexpr double kMenuTextScale = 0.5;
inline constexpr double kMenuTitleScale = 1.0;

// The rows of `list`, the selected one marked, greyed rows dimmed.
void drawMenuRows(sf::RenderTarget& target, const MenuList& list, const std::vector<MenuRow>& rows);
// A title at full scale, centred across the picture.
void drawMenuTitle(sf::RenderTarget& target, const std::string& title, double y);
// A line of half-scale text centred across the picture; a text wider than
// the picture wraps onto the lines below, each centred. Returns the lines drawn.
int drawCentredLine(sf::RenderTarget& target, const std::string& text, double y);
// `text` in lines of at most `columns` characters, broken at spaces where it
// can (a word longer than a line is broken inside it); nothing is left out.
std::vector<std::string> wrappedLines(const std::string& text, std::size_t columns);
// Dims what is drawn between the corners, as greyed text shows.
void dimArea(sf::RenderTarget& target, double left, double top, double right, double bottom);
// The text cut to `characters`, ".." ending a cut text.
std::string fitted(const std::string& text, std::size_t characters);
// The same, for a menu row: a text that had to be cut is added whole to
// `whole` (the row's own), on a line of its own.
std::string fitted(const std::string& text, std::size_t characters, std::string& whole);

// `text` as half-scale lines from `columns` wide: each '\n' starts a line,
// a longer line wraps at spaces (wrappedLines). Nothing is left out.
std::vector<std::string> textLines(const std::string& text, std::size_t columns);
// Half-scale lines of `text` (textLines) from (x, y) down, as wide as the
// picture allows from x. Returns the lines drawn.
int drawWrappedText(sf::RenderTarget& target, const std::string& text, double x, double y);
// A menu's footer from (x, y): `text` wrapped as drawWrappedText does; a
// text too long for the room below y begins as far above as it takes, on a
// dark veil over what stands there, so that all of it shows.
void drawMenuFooter(sf::RenderTarget& target, const std::string& text, double x, double y);
// What a menu's footer says: the notice when there is one, else the marked
// row's whole texts (when any was cut), then `hint` (the keys of the marked row).
std::string footerText(const std::string& notice, const MenuList& list, const std::vector<MenuRow>& rows,
                       const std::string& hint = "");
