// Process-wide pictures and sounds, loaded once before the window opens and
// kept until the process ends. Every user of a picture shares its one sprite
// and sets the sprite's position (and mirroring) right before drawing it.
#pragma once

#include "app/asset_list.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

// The objects themselves are built by loadAssets and never destroyed: GPU and
// audio objects torn down during process exit, after the graphics and audio
// devices are gone, crash SFML 2.5. Until loadAssets has run, only the sprite
// and sound pointers (null) may be touched.
#define QUORVELLE_DECLARE_IMAGE(file, stem) \
    extern sf::Texture& stem##Image;        \
    extern sf::Sprite* stem##Sprite;
#define QUORVELLE_DECLARE_SOUND(file, stem) \
    extern sf::SoundBuffer& stem##Buffer;   \
    extern sf::Sound* stem##Sound;
QUORVELLE_IMAGES(QUORVELLE_DECLARE_IMAGE)
QUORVELLE_SOUNDS(QUORVELLE_DECLARE_SOUND)
#undef QUORVELLE_DECLARE_IMAGE
#undef QUORVELLE_DECLARE_SOUND

// True while the game is silenced (S toggles it). The player's speakers'
// alone: a demo or a replay plays through a silent output of its own and
// never writes it.
extern bool soundMuted;

// Where a run's sounds go: the player's speakers (speakers()), or a silent
// output of a demo's or a replay's own.
class cSoundOut {
public:
    virtual ~cSoundOut() = default;
    // Starts `sound` unless the output is muted.
    virtual void play(sf::Sound* sound) = 0;
    // Whether the sound shows as off (the panel's and the pause's icon).
    virtual bool muted() const = 0;
    // S, or the options' Sound: on or off (the speakers remember it in the
    // player's settings).
    virtual void switchSound() = 0;
};
// The player's speakers: soundMuted, the volume set here.
cSoundOut& speakers();
// Sounds that go nowhere. Its icon shows the sound off (as the title's demo
// always has) or on (as the replay viewer always has) until S switches it.
class cSilentSounds final : public cSoundOut {
public:
    explicit cSilentSounds(bool shownOff = true) : muted_(shownOff) {}
    void play(sf::Sound*) override {}
    bool muted() const override { return muted_; }
    void switchSound() override { muted_ = !muted_; }

private:
    bool muted_;
};

// Loads "<media>/gfx/<name>" into `image` with smoothing off and returns a new
// sprite showing all of it. A file that cannot be read leaves `image` empty.
sf::Sprite* loadSprite(const std::string& name, sf::Texture& image);

// Loads "<media>/sfx/<name>" into `buffer` and returns a new sound bound to it.
sf::Sound* loadSound(const std::string& name, sf::SoundBuffer& buffer);

// Loads the whole catalogue: the sounds, then the pictures, in table order.
void loadAssets();

// Stops and destroys the sounds and their buffers, which lets the audio
// library close its device (left open, OpenAL complains on standard error as
// the process ends). For the end of the program: afterwards the sound
// pointers are null and nothing plays.
void releaseSounds();

// Starts `sound` unless the game is muted, at the volume set here.
void playSound(sf::Sound* sound);
// The volume of every sound, 0 to 100 percent (100 until set).
void setSoundVolume(int percent);
int currentSoundVolume();

// How many files loadAssets has read since the program started (for tests
// that prove a new play-through reloads nothing).
int assetLoadCount();

// Whether loadAssets has built the asset objects (before that only the
// pointers may be touched).
bool assetsLoaded();

// Switches linear filtering of the font sheet (no-op before loadAssets).
void setFontSmoothing(bool on);
