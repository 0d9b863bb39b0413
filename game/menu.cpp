/*
 * Turns a frame's input into menu presses and draws lists, titles and wrapped text at the menus'
 * scales. MenuList::step reads presses through menuPressed, finds the row under the mouse with
 * rowAt and scrolls with keepSelectedShown; drawMenuRows then draws from the same MenuList fields,
 * so the list must be laid out before either runs. Text goes through textLines, which hands
 * overlong lines to wrappedLines. Widths are counted in characters, each taken as one glyph wide.
 * No state is kept here between frames: selection and scroll live in the caller's MenuList.
 */
#include "game/menu.h"

#include "app/bindings.h"
#include "app/drawing.h"
#include "app/font.h"
#include "app/platform.h"
#include "app/window_layout.h"

#include <algorithm>

namespace {

using Key = sf::Keyboard::Key;

constexpr double kGlyph = kGlyphSize * kMenuTextScale;  // 16 pixels
const sf::Color kSelectedBar(255, 255, 255, 56);
const sf::Color kGreyVeil(0, 0, 0, 150);

}  // namespace

namespace {

// Whether a menu control is held, from the menus' own keys and the actions
// bound to it: one control, however many keys stand for it.
bool controlHeld(std::uint8_t menuKeys, std::uint16_t actions, MenuControl control) {
    auto action = [actions](Action a) { return ((actions >> static_cast<int>(a)) & 1u) != 0; };
    switch (control) {
        case MenuControl::Up: return (menuKeys & kMenuKeyUp) || action(Action::Up);
        case MenuControl::Down: return (menuKeys & kMenuKeyDown) || action(Action::Down);
        case MenuControl::Left: return (menuKeys & kMenuKeyLeft) || action(Action::Left);
        case MenuControl::Right: return (menuKeys & kMenuKeyRight) || action(Action::Right);
        case MenuControl::Choose: return (menuKeys & (kMenuKeySpace | kMenuKeyEnter)) || action(Action::Act);
        // Back reads no bound action, so rebinding keys can't take it away; Escape is handled in
        // menuPressed.
        case MenuControl::Back: return (menuKeys & (kMenuKeyBackspace | kMenuKeyPadBack)) != 0;
    }
    return false;
}

}  // namespace

// A control is pressed when it is held now and was held by none of its keys
// in the frame before: an arrow seen first as a quick press and then as the
// held action is one press, not two.
bool menuPressed(const FrameInput& in, MenuControl control) {
    if (control == MenuControl::Back && in.escapePressed) return true;
    // The frame before is rebuilt from this one: what is held now, less what went down, plus what
    // was let go. The cast is needed because the bit operations widen to int.
    const auto menuBefore = static_cast<std::uint8_t>((in.menuKeys & ~in.menuPressed) | in.menuReleased);
    const auto actionsBefore = static_cast<std::uint16_t>((in.actions & ~in.actionsPressed) | in.actionsReleased);
    return controlHeld(in.menuKeys, in.actions, control) && !controlHeld(menuBefore, actionsBefore, control);
}

// The bar of a row is centred on its text. With top 96, rowHeight 28 and one text line, it starts
// 6 pixels above the text, so y from 90 to 117 is the first shown row. Keep this in step with
// barTop in drawMenuRows, or clicks land beside the bar the player sees.
int MenuList::rowAt(int x, int y, int count) const {
    if (x < left - 2 * kGlyph || x >= right) return -1;
    const double offset = y - (top - (rowHeight - kGlyph * rowLines) / 2);
    // Checked before the division, since the cast rounds towards zero and a point just above the
    // list would count as its first row.
    if (offset < 0) return -1;
    const int shown = static_cast<int>(offset / rowHeight);
    if (shown >= visibleRows) return -1;
    const int row = firstShown + shown;
    return row < count ? row : -1;
}

// Scrolls no further than needed: with 12 visible rows, selecting row 15 moves firstShown to 4.
// The last test pulls the list back when it has become shorter, so no blank rows stand at its end
// while earlier ones are hidden.
void MenuList::keepSelectedShown(int count) {
    if (selected < 0) return;
    if (selected < firstShown) firstShown = selected;
    if (selected >= firstShown + visibleRows) firstShown = selected - visibleRows + 1;
    if (firstShown > count - visibleRows) firstShown = std::max(0, count - visibleRows);
}

bool MenuList::step(const FrameInput& input, int count) {
    if (count <= 0) return false;
    // From no selection (-1), Up goes to the last row and Down to the first.
    if (menuPressed(input, MenuControl::Up)) selected = selected <= 0 ? count - 1 : selected - 1;
    if (menuPressed(input, MenuControl::Down)) selected = selected < 0 || selected >= count - 1 ? 0 : selected + 1;
    // Looked up before keepSelectedShown can scroll, so the mouse points at the row that stood
    // under it when the frame began.
    const int pointed = input.mouseInside ? rowAt(input.mouseX, input.mouseY, count) : -1;
    // A mouse at rest must not select, or it would undo each move made with the keys.
    if (input.mouseMoved && pointed >= 0) selected = pointed;
    keepSelectedShown(count);
    if (input.mousePressed && pointed >= 0) {
        selected = pointed;
        return true;
    }
    return selected >= 0 && menuPressed(input, MenuControl::Choose);
}

void drawMenuRows(sf::RenderTarget& target, const MenuList& list, const std::vector<MenuRow>& rows) {
    const int count = static_cast<int>(rows.size());
    for (int shown = 0; shown < list.visibleRows && list.firstShown + shown < count; ++shown) {
        const int i = list.firstShown + shown;
        const MenuRow& row = rows[static_cast<std::size_t>(i)];
        const double y = list.top + shown * list.rowHeight;
        const double barTop = y - (list.rowHeight - kGlyph * list.rowLines) / 2;
        if (i == list.selected) {
            drawRectangle(target, list.left - 2 * kGlyph, barTop, list.right, barTop + list.rowHeight,
                          kSelectedBar);
            drawText(target, ">", list.left - 1.5 * kGlyph, y, kMenuTextScale);
        }
        drawText(target, row.label, list.left, y, kMenuTextScale);
        if (!row.value.empty()) {
            // Without a value column, the value starts one blank glyph after the label: a label of
            // 4 characters at left 64 puts it at 144.
            const double x = list.valueX > 0 ? list.valueX : list.left + static_cast<double>(row.label.size() + 1) * kGlyph;
            drawText(target, row.value, x, y, kMenuTextScale);
        }
        if (!row.side.empty()) drawText(target, row.side, list.sideX, y, kMenuTextScale);
        // Drawn after the row's texts, because the veil darkens what is already there.
        if (row.greyed) dimArea(target, list.left, y, list.right, y + kGlyph * list.rowLines);
    }
    // More rows above or below: a mark at the end of the list.
    if (list.firstShown > 0) drawText(target, "..", kWindowWidth - 80, list.top - list.rowHeight, kMenuTextScale);
    if (list.firstShown + list.visibleRows < count) {
        drawText(target, "..", kWindowWidth - 80, list.top + list.visibleRows * list.rowHeight, kMenuTextScale);
    }
}

void drawMenuTitle(sf::RenderTarget& target, const std::string& title, double y) {
    const double x = (kWindowWidth - static_cast<double>(title.size()) * kGlyphSize * kMenuTitleScale) / 2;
    // A title wider than the window starts at the left edge, so its beginning stays readable.
    drawText(target, title, x < 0 ? 0 : x, y, kMenuTitleScale);
}

int drawCentredLine(sf::RenderTarget& target, const std::string& text, double y) {
    const std::size_t width = kWindowWidth / static_cast<std::size_t>(kGlyph);
    // A line that fits stands as it is; a longer one wraps inside a margin of a glyph each side.
    const std::vector<std::string> lines =
        text.size() <= width ? std::vector<std::string>{text} : wrappedLines(text, width - 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        drawText(target, line, (kWindowWidth - static_cast<double>(line.size()) * kGlyph) / 2,
                 y + kGlyph * static_cast<double>(i), kMenuTextScale);
    }
    return static_cast<int>(lines.size());
}

std::vector<std::string> textLines(const std::string& text, std::size_t columns) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // The test includes the end of the text, so an empty piece after a final '\n' is still taken;
    // at then passes the size and the loop ends. Empty lines inside the text are kept, those at
    // its end are dropped below, and an empty text gives no lines.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.size() <= columns) {
            lines.push_back(line);  // kept as it is, spaces and all
        } else {
            for (const std::string& part : wrappedLines(line, columns)) lines.push_back(part);
        }
        at = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

namespace {

std::size_t columnsFrom(double x) {
    // At least one column even at or past the right edge: wrappedLines returns nothing for zero
    // columns, and a negative room must not be cast to an unsigned type.
    const double room = (kWindowWidth - x) / kGlyph;
    return room < 1 ? 1 : static_cast<std::size_t>(room);
}

}  // namespace

int drawWrappedText(sf::RenderTarget& target, const std::string& text, double x, double y) {
    const std::vector<std::string> lines = textLines(text, columnsFrom(x));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        drawText(target, lines[i], x, y + kGlyph * static_cast<double>(i), kMenuTextScale);
    }
    return static_cast<int>(lines.size());
}

void drawMenuFooter(sf::RenderTarget& target, const std::string& text, double x, double y) {
    // Counted with the same columns that drawWrappedText uses, so the height matches what is
    // drawn.
    const std::size_t count = textLines(text, columnsFrom(x)).size();
    const double height = kGlyph * static_cast<double>(count);
    if (y + height > kWindowHeight) {
        // The last line then ends at the window's bottom edge; a text taller than the window
        // starts at 0 and runs off below.
        y = std::max(0.0, kWindowHeight - height);
        drawRectangle(target, 0, y - kGlyph / 4, kWindowWidth, kWindowHeight, sf::Color(0, 0, 0, 220));
    }
    drawWrappedText(target, text, x, y);
}

std::string footerText(const std::string& notice, const MenuList& list, const std::vector<MenuRow>& rows,
                       const std::string& hint) {
    if (!notice.empty()) return notice;
    std::string text;
    // The selection may be -1 or beyond the rows given, and then only the hint is shown.
    if (list.selected >= 0 && list.selected < static_cast<int>(rows.size())) {
        text = rows[static_cast<std::size_t>(list.selected)].whole;
    }
    if (!hint.empty()) text += (text.empty() ? "" : "\n") + hint;
    return text;
}

void dimArea(sf::RenderTarget& target, double left, double top, double right, double bottom) {
    drawRectangle(target, left, top, right, bottom, kGreyVeil);
}

std::vector<std::string> wrappedLines(const std::string& text, std::size_t columns) {
    std::vector<std::string> lines;
    // With zero columns the loop below would never move on.
    if (columns == 0) return lines;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;  // no line begins with a space
        if (at == text.size()) break;
        std::size_t end = std::min(text.size(), at + columns);
        if (end < text.size() && text[end] != ' ') {
            // Breaks at the last space up to the edge. "new run here" in 5 columns gives "new",
            // "run" and "here". A space before the line's start doesn't count: the word is then
            // longer than the line and is cut at the edge. Either way end lies past at, so the
            // loop advances.
            const std::size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
        }
        std::size_t last = end;
        while (last > at && text[last - 1] == ' ') --last;
        lines.push_back(text.substr(at, last - at));
        at = end;
    }
    return lines;
}

std::string fitted(const std::string& text, std::size_t characters) {
    if (text.size() <= characters) return text;
    // No room for the two dots and a character count below two, so the text is simply cut.
    if (characters < 2) return text.substr(0, characters);
    // The dots count towards the limit: "Options" in 5 characters becomes "Opt..".
    return text.substr(0, characters - 2) + "..";
}

std::string fitted(const std::string& text, std::size_t characters, std::string& whole) {
    // Adds to what is there, so several cut columns of one row can share the string; the '\n'
    // between them becomes a line break in the footer. A text that fits leaves it untouched.
    if (text.size() > characters) whole += (whole.empty() ? "" : "\n") + text;
    return fitted(text, characters);
}
