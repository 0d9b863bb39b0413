/*
 * Draws sprites, rectangles and whole textures into an SFML target, and copies a target's pixels
 * into a texture that can be drawn back later. Coordinates stay double until SFML needs floats.
 */
#include "app/drawing.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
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
    // For a picture 32 pixels wide the rectangle starts at 32 with width -32, so columns are read
    // right to left while the sprite still covers the same 32 pixels.
    sprite->setTextureRect(sf::IntRect(w, 0, -w, h));
    target.draw(*sprite);
    // This resets to the whole texture, not to an earlier rectangle, so a sprite drawn mirrored
    // must be one that shows its whole texture.
    sprite->setTextureRect(sf::IntRect(0, 0, w, h));
}

void drawRectangle(sf::RenderTarget& target, double left, double top, double right, double bottom,
                   const sf::Color& colour) {
    static sf::RectangleShape shape;  // one for every call, so that drawing a frame allocates nothing
    shape.setSize(sf::Vector2f(static_cast<float>(right - left), static_cast<float>(bottom - top)));
    shape.setPosition(static_cast<float>(left), static_cast<float>(top));
    shape.setFillColor(colour);
    shape.setOutlineThickness(0);
    target.draw(shape);
}

bool copyPicture(sf::RenderTarget& target, sf::Texture& into) {
    if (auto* window = dynamic_cast<sf::RenderWindow*>(&target)) {
        const sf::Vector2u size = window->getSize();
        // The update below needs a texture at least as large as the window; when the sizes already
        // match, the existing one is reused.
        if (into.getSize() != size && !into.create(size.x, size.y)) return false;
        into.update(*window);  // reads the frame being drawn, not the one shown
        return true;
    }
    if (auto* picture = dynamic_cast<sf::RenderTexture*>(&target)) {
        picture->display();  // brings its texture up to date; drawing may go on
        return into.loadFromImage(picture->getTexture().copyToImage());
    }
    return false;
}

void drawPictureAt(sf::RenderTarget& target, const sf::Texture& texture, double x, double y) {
    sf::Sprite picture(texture);
    picture.setPosition(static_cast<float>(x), static_cast<float>(y));
    target.draw(picture, sf::BlendNone);
}
