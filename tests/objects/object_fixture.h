// Pieces shared by the hero, ghost and static object tests: a level being
// played under the fake clock and keyboard in a run of its own (a fake that
// answers what the level asks and keeps what the hero tells it), two-tone
// stand-in pictures that show mirroring, and stand-in sounds long enough to
// be seen playing.
#pragma once

#include "app/assets.h"
#include "app/window.h"
#include "objects/object.h"
#include "objects/player.h"
#include "tests/support/test_support.h"
#include "world/level.h"
#include "world/rules.h"
#include "world/run.h"
#include "world/sign_texts.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace object_tests {

// The run as a level sees it and no more. Its answers are plain fields a test
// may set; what it is told is counted, and changes the answers as a run's
// would (a hurt costs a heart, a heart taken gives one, the brain is held).
// It never replaces the level: a finished fall or a death is only counted.
// The assists every fake run made from now on begins with (the assists'
// tests set them around a playfield).
inline Assists& fakeRunAssists() {
    static Assists assists;
    return assists;
}

class FakeRun : public cRun {
public:
    FakeRun() { setAssists(fakeRunAssists()); }
    std::int32_t level = 1;  // the level's number (kSurfaceLevel is the surface)
    bool brain = false;
    bool space = false;      // Space went down in this frame
    std::int32_t hearts = kStartHealth;
    std::int32_t slots = kStartHealth;

    std::vector<LevelMark> heartsTaken, signsRead;  // where, in the order told
    int brainsTaken = 0, hurts = 0, doorsBroken = 0, fallsFinished = 0, deaths = 0;

    std::int32_t levelNumber() const override { return level; }
    bool holdsBrain() const override { return brain; }
    bool spacePressed() const override { return space; }
    std::int32_t heartsLeft() const override { return hearts; }
    std::int32_t heartSlots() const override { return slots; }

    void heartTaken(double x, double y) override {
        heartsTaken.push_back(mark(x, y));
        hearts += 1;
        slots = std::max(slots, hearts);
    }
    void brainTaken() override {
        ++brainsTaken;
        brain = true;
    }
    void hurt() override {
        ++hurts;
        hearts -= 1;
    }
    void signRead(double x, double y) override { signsRead.push_back(mark(x, y)); }
    void doorBroken() override { ++doorsBroken; }
    void fallFinished() override { ++fallsFinished; }
    void died() override { ++deaths; }

    // Whether the run was told of a heart or a sign at (x, y).
    static bool has(const std::vector<LevelMark>& marks, double x, double y) {
        const LevelMark m = mark(x, y);
        return std::any_of(marks.begin(), marks.end(), [&m](const LevelMark& o) { return o.x == m.x && o.y == m.y; });
    }

private:
    static LevelMark mark(double x, double y) { return LevelMark{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}; }
};

// A level built from a map (see testing_support::levelImage) as level
// `number` of a fake run, drawing into the test window. The fake clock starts
// at 100000 ms.
class Playfield {
public:
    explicit Playfield(const std::vector<std::string>& rows, std::int32_t number = 1) {
        soundMuted = false;
        enter(rows, number);
    }

    // The run moves on to level `number`, built from `rows`, as a run does
    // at the end of a fall.
    void enter(const std::vector<std::string>& rows, std::int32_t number) {
        rows_ = rows;
        run.level = number;
        build();
    }
    // The same level built again, with the hearts taken and the signs read
    // that the run was told of, as a run does after a death.
    void rebuild() {
        run.hearts = run.slots;
        build();
    }

    cPlayer& hero() { return *level.player; }

    // The n-th object of `kind` in update order.
    template <class T = cObject>
    T* nth(ObjectKind kind, int n = 0) {
        for (cObject* object : level.objects) {
            if (object->kind == kind && n-- == 0) return static_cast<T*>(object);
        }
        return nullptr;
    }
    int countOf(ObjectKind kind) const {
        return static_cast<int>(std::count_if(level.objects.begin(), level.objects.end(),
                                              [kind](const cObject* o) { return o->kind == kind; }));
    }

    static void hold(std::initializer_list<sf::Keyboard::Key> keys) { testing_support::heldKeys = keys; }

    // One play step, with Space pressed in it when asked (released after).
    void step(bool pressSpace = false) {
        run.space = pressSpace;
        mainWindow.clear(kClearColour);
        level.playStep();
        run.space = false;
    }

    testing_support::FakePlatform platform;
    FakeRun run;
    sf::RenderTarget* target = &mainWindow;
    cLevel level{run, target};

private:
    void build() {
        level.deleteAllObjects();
        level.levelChanged = true;
        level.resetPlayView();
        std::vector<LevelMark> marks = run.heartsTaken;
        marks.insert(marks.end(), run.signsRead.begin(), run.signsRead.end());
        level.placeLevel(testing_support::levelImage(rows_), marks, SignTexts());
    }

    std::vector<std::string> rows_;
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
