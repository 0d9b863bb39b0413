#include "app/drawing.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Texture.hpp>

void drawSpriteAt(sf::RenderTarget& target, sf::Sprite* sprite, double x, double y, bool mirrored) {
    if (!sprite) return;
    sprite->setPosition(static_cast<float>(x), static_cast<float>(y));
    if (!mirrored) {
        target.draw(*sprite);
        return;
    }
    // A negative-width texture rectangle mirrors the picture in place.
    const sf::Vector2u size = sprite->getTexture() ? sprite->getTexture()->getSize() : sf::Vector2u();
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);
    sprite->setTextureRect(sf::IntRect(w, 0, -w, h));
    target.draw(*sprite);
    sprite->setTextureRect(sf::IntRect(0, 0, w, h));
}

void drawRectangle(sf::RenderTarget& target, double left, double top, double right, double bottom,
                   const sf::Color& colour) {
    sf::RectangleShape shape(sf::Vector2f(static_cast<float>(right - left), static_cast<float>(bottom - top)));
    shape.setPosition(static_cast<float>(left), static_cast<float>(top));
    shape.setFillColor(colour);
    shape.setOutlineThickness(0);
    target.draw(shape);
}
