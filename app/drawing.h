// The two drawing primitives every part of the game uses.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

// Draws a shared sprite with its top-left corner at (x, y), mirrored
// horizontally in place if asked, and leaves it unmirrored. A null sprite
// draws nothing.
void drawSpriteAt(sf::RenderTarget& target, sf::Sprite* sprite, double x, double y, bool mirrored = false);

// A plain filled rectangle between two corners, no outline, drawn and thrown away.
void drawRectangle(sf::RenderTarget& target, double left, double top, double right, double bottom,
                   const sf::Color& colour);
