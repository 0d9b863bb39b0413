#include "app/message_box.h"

#include "app/assets.h"
#include "app/font.h"
#include "app/window.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <vector>

namespace {

constexpr double kTextScale = 0.5;
constexpr int kGlyph = 16;          // glyph size at that scale
constexpr int kMargin = 24;
constexpr int kMaxColumns = 48;     // longer lines wrap (fewer where the screen is narrow)
constexpr int kMaxRows = 24;        // a longer text (a level name of a megabyte) is cut short
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 40;

const sf::Color kBackground(40, 36, 52);
const sf::Color kButtonColour(89, 125, 206);
const sf::Color kButtonEdge(222, 238, 214);

// The game's own enlargement, as far as a box of this size still fits the screen.
unsigned boxScale(unsigned width, unsigned height) {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    unsigned scale = static_cast<unsigned>(currentLayout().scale);
    while (scale > 1 && (width * scale > desktop.width || height * scale > desktop.height)) --scale;
    return scale;
}

// As many columns and rows as a box at the game's smallest scale can show on
// this screen, at most kMaxColumns and kMaxRows.
int fittingColumns() {
    const int desktop = static_cast<int>(sf::VideoMode::getDesktopMode().width);
    return std::clamp((desktop - 2 * kMargin) / kGlyph, 16, kMaxColumns);
}
int fittingRows() {
    const int desktop = static_cast<int>(sf::VideoMode::getDesktopMode().height);
    return std::clamp((desktop - 3 * kMargin - kButtonHeight - 64) / kGlyph, 4, kMaxRows);
}

}  // namespace

std::string wrapMessage(const std::string& text, int columns, int maxRows) {
    std::vector<std::string> lines(1);
    // Pieces end after a space or a '/', so a path breaks between its folders.
    std::size_t start = 0;
    while (start < text.size()) {
        if (text[start] == '\n') {
            lines.emplace_back();
            ++start;
            continue;
        }
        std::size_t end = text.find_first_of(" /\n", start);
        end = (end == std::string::npos) ? text.size() : (text[end] == '\n' ? end : end + 1);
        std::string piece = text.substr(start, end - start);
        start = end;
        std::string* line = &lines.back();
        // A space that ends a line is not needed at its end.
        const auto widthOf = [](const std::string& s) {
            return s.size() - (!s.empty() && s.back() == ' ' ? 1 : 0);
        };
        if (!line->empty() && line->size() + widthOf(piece) > static_cast<std::size_t>(columns)) {
            lines.emplace_back();
            line = &lines.back();
        }
        while (widthOf(piece) > static_cast<std::size_t>(columns)) {  // one word longer than a line
            line->append(piece, 0, static_cast<std::size_t>(columns));
            piece.erase(0, static_cast<std::size_t>(columns));
            lines.emplace_back();
            line = &lines.back();
        }
        line->append(piece);
    }
    std::string out;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        std::string line = lines[row];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (row + 1 == static_cast<std::size_t>(maxRows) && row + 1 < lines.size()) {
            if (line.size() + 3 > static_cast<std::size_t>(columns)) line.resize(static_cast<std::size_t>(columns) - 3);
            return out + line + "...";
        }
        out += line;
        if (row + 1 < lines.size()) out += '\n';
    }
    return out;
}

void showMessageBox(const std::string& text, const std::string& caption) {
    const std::string lines = wrapMessage(text, fittingColumns(), fittingRows());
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
