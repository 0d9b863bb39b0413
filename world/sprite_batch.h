// Draws runs of sprites that share a texture as one vertex array, and drops
// sprites that lie wholly outside the view. The vertices are exactly those
// the sprite itself would send (same corners through the same transform, same
// texture coordinates, same two triangles), so the pixels are the same.
#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <vector>

class cSpriteBatch {
public:
    cSpriteBatch() = default;
    ~cSpriteBatch();
    cSpriteBatch(const cSpriteBatch&) = delete;
    cSpriteBatch& operator=(const cSpriteBatch&) = delete;

    // While active, sprites drawn through `add` are gathered; `discard` drops
    // them (an object out of sight still runs its draw).
    bool active = false;
    bool discard = false;
    // When set, each sprite given to `add` is handed to it instead, with the
    // sprite left as `add` leaves it (the level checker composes previews in
    // memory this way, without a display); nothing is gathered or sent.
    void (*record)(void* context, sf::Sprite* sprite, double x, double y, bool mirrored) = nullptr;
    void* recordContext = nullptr;

    // Starts gathering for `target`, culling against the view rectangle.
    void begin(sf::RenderTarget& target, float left, float top, float right, float bottom);
    // As drawSpriteAt: the sprite is left at (x, y), unmirrored.
    void add(sf::Sprite* sprite, double x, double y, bool mirrored = false);
    // Sends what is gathered.
    void flush();
    // Sends what is gathered and stops gathering.
    void end();

private:
    struct ContextHold;
    // Binding a texture takes a transient GL context lock, which SFML
    // allocates afresh whenever none is held; one kept from the first batch
    // on makes every later bind free.
    ContextHold* hold = nullptr;
    sf::RenderTarget* target = nullptr;
    const sf::Texture* texture = nullptr;
    std::vector<sf::Vertex> vertices;
    float viewLeft = 0, viewTop = 0, viewRight = 0, viewBottom = 0;
};
