#include "app/mouse.h"

#include "app/window.h"

#include <SFML/Window/Mouse.hpp>

// Subtracts the picture's offset in the window, then divides by the scale: at left 100 and scale
// 3, window x 250 becomes 50.
MouseState windowMouse() {
    MouseState mouse;
    if (!mainWindow.isOpen()) return mouse;
    const WindowLayout& layout = currentLayout();
    const sf::Vector2i at = sf::Mouse::getPosition(mainWindow);
    const int scale = layout.scale > 0 ? layout.scale : 1;
    const int x = at.x - layout.left, y = at.y - layout.top;
    if (x < 0 || y < 0) return mouse;  // before dividing: -1 / 2 is 0
    mouse.x = x / scale;
    mouse.y = y / scale;
    mouse.inside = mouse.x < static_cast<int>(kWindowWidth) && mouse.y < static_cast<int>(kWindowHeight);
    // A fresh state drops the x and y already stored, and the button goes unread off the picture.
    if (!mouse.inside) return MouseState();
    mouse.leftHeld = sf::Mouse::isButtonPressed(sf::Mouse::Left);
    return mouse;
}
