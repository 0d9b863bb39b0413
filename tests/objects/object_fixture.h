// Pieces shared by the hero, ghost and static object tests: a level being
// played under the fake clock and keyboard, two-tone stand-in pictures that
// show mirroring, and stand-in sounds long enough to be seen playing.
#pragma once

#include "app/assets.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "tests/support/test_support.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace object_tests {

// The levels l1.png, l2.png... of `levels`, listed in order, with a record
// that has entered level `enter`. The fake clock starts at 100000 ms.
class Playfield {
public:
    explicit Playfield(const std::vector<std::vector<std::string>>& levels, int enter = 1) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            names.push_back("l" + std::to_string(i + 1) + ".png");
            dir.writeLevel(names.back(), levels[i]);
        }
        dir.writeList(names);
        soundMuted = false;
        game.reset(testing_support::startedGame());
        for (int i = 0; i < enter; ++i) game->nextLevel();
        game->spaceDown = false;
        game->spaceWasDown = true;
    }

    cPlayer& hero() { return *game->level.player; }

    // The n-th object of `kind` in update order.
    template <class T = cObject>
    T* nth(ObjectKind kind, int n = 0) {
        for (cObject* object : game->level.objects) {
            if (object->kind == kind && n-- == 0) return static_cast<T*>(object);
        }
        return nullptr;
    }

    static void hold(std::initializer_list<sf::Keyboard::Key> keys) { testing_support::heldKeys = keys; }

    // One play step, with Space pressed in it when asked (released after).
    void step(bool pressSpace = false) {
        game->spaceDown = pressSpace;
        game->spaceWasDown = false;
        mainWindow.clear(kClearColour);
        game->level.playStep();
        game->spaceDown = false;
        game->spaceWasDown = true;
    }

    testing_support::FakePlatform platform;
    testing_support::LevelDir dir;
    std::unique_ptr<cGame> game;
};

// Puts an object somewhere, box origin included, as if it had stood there.
// Objects never jump in play, so the record is told to file it anew.
inline void placeAt(cObject& object, double x, double y) {
    object.x = x;
    object.y = y;
    object.boxX = x;
    object.boxY = y;
    if (object.level) object.level->objectsChanged();
}

// Points a shared sprite at a 16×16 picture whose left half is `colour` and
// whose right half is black, so that a mirrored draw shows the colour on the
// right. `height` rows only, for pictures that must not hide others.
class TwoToneSprite {
public:
    TwoToneSprite(sf::Sprite*& slot, sf::Color colour, unsigned height = 16) : slot_(slot), saved_(slot) {
        sf::Image image;
        image.create(16, height, sf::Color::Black);
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < 8; ++x) image.setPixel(x, y, colour);
        }
        texture_.loadFromImage(image);
        sprite_.setTexture(texture_, true);
        slot_ = &sprite_;
    }
    ~TwoToneSprite() { slot_ = saved_; }
    TwoToneSprite(const TwoToneSprite&) = delete;
    TwoToneSprite& operator=(const TwoToneSprite&) = delete;

    sf::Sprite& sprite() { return sprite_; }

private:
    sf::Sprite*& slot_;
    sf::Sprite* saved_;
    sf::Texture texture_;
    sf::Sprite sprite_;
};

// Binds a shared sound to ten seconds of quiet samples while it lives, so
// that a start shows as Playing whatever the sound files hold.
class StandInSound {
public:
    explicit StandInSound(sf::Sound* sound) : sound_(sound), saved_(sound->getBuffer()) {
        std::vector<sf::Int16> samples(441000, 0);
        buffer_.loadFromSamples(samples.data(), samples.size(), 1, 44100);
        sound_->stop();
        sound_->setBuffer(buffer_);
    }
    ~StandInSound() {
        sound_->stop();
        if (saved_) sound_->setBuffer(*saved_);
    }
    StandInSound(const StandInSound&) = delete;
    StandInSound& operator=(const StandInSound&) = delete;

    bool playing() const { return sound_->getStatus() == sf::Sound::Playing; }
    void stop() { sound_->stop(); }

private:
    sf::Sound* sound_;
    const sf::SoundBuffer* saved_;
    sf::SoundBuffer buffer_;
};

// Colour of the window at a screen pixel (the play view starts at the origin).
inline sf::Color pixelAt(const sf::Image& image, double x, double y) {
    return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

}  // namespace object_tests
