#include "app/message_box.h"

#include "app/assets.h"
#include "app/font.h"
#include "app/window.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>

namespace {

constexpr double kTextScale = 0.5;
constexpr int kGlyph = 16;          // glyph size at that scale
constexpr int kMargin = 24;
constexpr int kMaxColumns = 48;     // longer lines wrap
constexpr int kMaxRows = 12;        // a longer text (a level name of a megabyte) is cut short
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 40;

const sf::Color kBackground(40, 36, 52);
const sf::Color kButtonColour(89, 125, 206);
const sf::Color kButtonEdge(222, 238, 214);

std::string wrapped(const std::string& text) {
    std::string out;
    int column = 0;
    int row = 1;
    for (char c : text) {
        const bool lineEnds = c == '\n' || column == kMaxColumns;
        if (lineEnds && row == kMaxRows) return out + "...";
        if (c == '\n') column = -1;
        else if (column == kMaxColumns) {
            out.push_back('\n');
            column = 0;
        }
        if (lineEnds) ++row;
        out.push_back(c);
        ++column;
    }
    return out;
}

// The game's own enlargement, as far as a box of this size still fits the screen.
unsigned boxScale(unsigned width, unsigned height) {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    unsigned scale = static_cast<unsigned>(currentLayout().scale);
    while (scale > 1 && (width * scale > desktop.width || height * scale > desktop.height)) --scale;
    return scale;
}

}  // namespace

void showMessageBox(const std::string& text, const std::string& caption) {
    const std::string lines = wrapped(text);
    int rows = 1, columns = 0, column = 0;
    for (char c : lines) {
        if (c == '\n') {
            ++rows;
            column = 0;
        } else {
            columns = std::max(columns, ++column);
        }
    }
    const int width = std::max(320, columns * kGlyph + 2 * kMargin);
    const int height = rows * kGlyph + 3 * kMargin + kButtonHeight;

    // A fullscreen game window would hide the box and keep the keyboard; the
    // program ends after the box anyway.
    if (currentLayout().fullscreen && mainWindow.isOpen()) mainWindow.close();

    const unsigned scale = boxScale(static_cast<unsigned>(width), static_cast<unsigned>(height));
    sf::RenderWindow box(sf::VideoMode(static_cast<unsigned>(width) * scale, static_cast<unsigned>(height) * scale),
                         caption, sf::Style::Titlebar | sf::Style::Close);
    centreOnScreen(box);
    box.setView(sf::View(sf::FloatRect(0, 0, static_cast<float>(width), static_cast<float>(height))));
    box.setFramerateLimit(30);
    const sf::FloatRect button(static_cast<float>(width - kButtonWidth) / 2,
                               static_cast<float>(height - kMargin - kButtonHeight), kButtonWidth, kButtonHeight);

    while (box.isOpen()) {
        sf::Event event;
        while (box.pollEvent(event)) {
            const bool closed = event.type == sf::Event::Closed;
            const bool key = event.type == sf::Event::KeyPressed &&
                             (event.key.code == sf::Keyboard::Enter || event.key.code == sf::Keyboard::Space);
            const bool click = event.type == sf::Event::MouseButtonReleased &&
                               event.mouseButton.button == sf::Mouse::Left &&
                               button.contains(box.mapPixelToCoords({event.mouseButton.x, event.mouseButton.y}));
            if (closed || key || click) {
                box.close();
                return;
            }
        }
        box.clear(kBackground);
        if (assetsLoaded() && fontImage.getSize().x > 0) drawText(box, lines, kMargin, kMargin, kTextScale);
        sf::RectangleShape shape(sf::Vector2f(button.width, button.height));
        shape.setPosition(button.left, button.top);
        shape.setFillColor(kButtonColour);
        shape.setOutlineColor(kButtonEdge);
        shape.setOutlineThickness(2);
        box.draw(shape);
        if (assetsLoaded() && fontImage.getSize().x > 0) {
            drawText(box, "OK", button.left + (button.width - 2 * kGlyph) / 2,
                       button.top + (button.height - kGlyph) / 2, kTextScale);
        }
        box.display();
    }
}
