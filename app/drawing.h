// The two drawing primitives every part of the game uses.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

// Draws a shared sprite with its top-left corner at (x, y), mirrored
// horizontally in place if asked, and leaves it unmirrored. A null sprite
// draws nothing.
void drawSpriteAt(sf::RenderTarget& target, sf::Sprite* sprite, double x, double y, bool mirrored = false);

// A plain filled rectangle between two corners, no outline.
void drawRectangle(sf::RenderTarget& target, double left, double top, double right, double bottom,
                   const sf::Color& colour);

// Copies what has been drawn into `target` (a window or an off-screen
// picture) so far in this frame into `into`, the caller's own texture (the
// pause and the replay viewer each keep one, so neither copy overwrites the
// other's); false when the target is neither or the copy failed.
bool copyPicture(sf::RenderTarget& target, sf::Texture& into);

// Draws a whole texture with its top-left corner at (x, y), replacing what is
// beneath (no blending).
void drawPictureAt(sf::RenderTarget& target, const sf::Texture& texture, double x, double y);
