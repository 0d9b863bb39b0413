/*
 * Turns sprites into triangles on the CPU, so that neighbours with one texture go to the render
 * target in a single draw call. After begin has set the target and view, each add places its
 * sprite, culls it and appends six vertices; a change of texture, or a sprite without one, sends
 * the earlier vertices first. Draw order is therefore the order of the add calls. The target and
 * textures are only borrowed, so they must live until the flush that uses them.
 */
#include "world/sprite_batch.h"

#include "app/drawing.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/GlResource.hpp>

namespace {

constexpr std::size_t kVerticesPerSprite = 6;
constexpr std::size_t kInitialSprites = 4096;

}  // namespace

// SFML keeps TransientContextLock protected inside GlResource, so only a derived type can hold
// one.
struct cSpriteBatch::ContextHold : sf::GlResource {
    TransientContextLock lock;
};

cSpriteBatch::~cSpriteBatch() { delete hold; }

void cSpriteBatch::begin(sf::RenderTarget& to, float left, float top, float right, float bottom) {
    if (!hold) hold = new ContextHold;
    target = &to;
    texture = nullptr;
    vertices.clear();
    // True only before the first allocation: clear keeps the capacity, so later batches reuse the
    // room for 4096 * 6 = 24576 vertices.
    if (vertices.capacity() == 0) vertices.reserve(kInitialSprites * kVerticesPerSprite);
    viewLeft = left;
    viewTop = top;
    viewRight = right;
    viewBottom = bottom;
    active = true;
    discard = false;
}

void cSpriteBatch::add(sf::Sprite* sprite, double x, double y, bool mirrored) {
    if (!sprite) return;
    // Done ahead of every early return, so a discarded or culled sprite still ends up at its new
    // place.
    sprite->setPosition(static_cast<float>(x), static_cast<float>(y));
    if (discard) return;
    if (record) {
        record(recordContext, sprite, x, y, mirrored);
        return;
    }
    if (!target) return;
    const sf::Texture* picture = sprite->getTexture();
    if (!picture) {  // nothing to batch: draw it as it is
        flush();
        drawSpriteAt(*target, sprite, x, y, mirrored);
        return;
    }
    // The rectangle the sprite shows; mirrored means the whole picture flipped
    // (and the sprite is left showing the whole picture, as drawSpriteAt leaves it).
    const sf::Vector2u size = picture->getSize();
    sf::IntRect rect = sprite->getTextureRect();
    if (mirrored) {
        // A negative width flips the picture: 64 pixels wide gives left 64 and right 64 - 64 = 0.
        // The corners below use the absolute size, so the sprite's place does not change.
        rect = sf::IntRect(static_cast<int>(size.x), 0, -static_cast<int>(size.x), static_cast<int>(size.y));
        sprite->setTextureRect(sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
    }
    const float width = static_cast<float>(rect.width < 0 ? -rect.width : rect.width);
    const float height = static_cast<float>(rect.height < 0 ? -rect.height : rect.height);

    // Corners as sf::Sprite lays them out, moved by the sprite's own transform.
    const sf::Transform& transform = sprite->getTransform();
    const sf::Vector2f p0 = transform.transformPoint(0, 0);
    const sf::Vector2f p1 = transform.transformPoint(0, height);
    const sf::Vector2f p2 = transform.transformPoint(width, 0);
    const sf::Vector2f p3 = transform.transformPoint(width, height);

    const sf::FloatRect bounds = transform.transformRect(sf::FloatRect(0, 0, width, height));
    // Tested before the texture comparison, so a culled sprite never splits a batch.
    if (bounds.left > viewRight || bounds.top > viewBottom || bounds.left + bounds.width < viewLeft ||
        bounds.top + bounds.height < viewTop) {
        return;  // wholly outside the view
    }

    if (picture != texture) {
        flush();
        // Must follow the flush, which draws with the old texture and then resets it to null.
        texture = picture;
    }
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Color colour = sprite->getColor();
    const sf::Vertex v0(p0, colour, sf::Vector2f(left, top));
    const sf::Vertex v1(p1, colour, sf::Vector2f(left, bottom));
    const sf::Vertex v2(p2, colour, sf::Vector2f(right, top));
    const sf::Vertex v3(p3, colour, sf::Vector2f(right, bottom));
    // The two triangles a four-vertex strip makes, in the order it makes them.
    vertices.push_back(v0);
    vertices.push_back(v1);
    vertices.push_back(v2);
    vertices.push_back(v2);
    vertices.push_back(v1);
    vertices.push_back(v3);
}

void cSpriteBatch::flush() {
    if (target && !vertices.empty()) {
        sf::RenderStates states;
        states.texture = texture;
        target->draw(vertices.data(), vertices.size(), sf::Triangles, states);
    }
    vertices.clear();
    texture = nullptr;
}

void cSpriteBatch::end() {
    flush();
    active = false;
    discard = false;
}
