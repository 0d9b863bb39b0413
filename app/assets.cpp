#include "app/assets.h"

#include "app/settings.h"

#include "app/files.h"
#include "app/media_path.h"

#include <SFML/System/Err.hpp>
#include <new>
#include <vector>

namespace {

// Raw storage for one process-wide asset object. The object is built by
// loadAssets, not during static initialisation: building a texture or sound
// buffer opens the graphics or audio device, which tools and tests that never
// load assets must not do. It is never destroyed (see assets.h).
template <class T>
struct AssetSlot {
    alignas(T) unsigned char bytes[sizeof(T)];
    T& object() { return *reinterpret_cast<T*>(bytes); }
    void build() { new (bytes) T; }
};

#define QUORVELLE_SLOT_IMAGE(file, stem) AssetSlot<sf::Texture> stem##Slot;
#define QUORVELLE_SLOT_SOUND(file, stem) AssetSlot<sf::SoundBuffer> stem##Slot;
QUORVELLE_IMAGES(QUORVELLE_SLOT_IMAGE)
QUORVELLE_SOUNDS(QUORVELLE_SLOT_SOUND)
#undef QUORVELLE_SLOT_IMAGE
#undef QUORVELLE_SLOT_SOUND

int loadCount = 0;
bool assetObjectsBuilt = false;
bool soundsReleased = false;

void buildAssetObjects() {
    if (assetObjectsBuilt) return;
    assetObjectsBuilt = true;
#define QUORVELLE_BUILD(file, stem) stem##Slot.build();
    QUORVELLE_SOUNDS(QUORVELLE_BUILD)
    QUORVELLE_IMAGES(QUORVELLE_BUILD)
#undef QUORVELLE_BUILD
}

// Media files are small; anything bigger is not one of ours.
constexpr std::size_t kMaxMediaFileBytes = 64u << 20;

// Only a regular file is handed to the decoders: a fifo would block them and
// a folder or a read error would leave them guessing.
bool readMediaFile(const std::string& path, std::vector<unsigned char>& bytes) {
    if (readRegularFile(path, bytes, kMaxMediaFileBytes)) return true;
    sf::err() << "Failed to load \"" << path << "\": not a readable file" << std::endl;
    return false;
}

}  // namespace

#define QUORVELLE_DEFINE_IMAGE(file, stem)              \
    sf::Texture& stem##Image = stem##Slot.object();     \
    sf::Sprite* stem##Sprite = nullptr;
#define QUORVELLE_DEFINE_SOUND(file, stem)              \
    sf::SoundBuffer& stem##Buffer = stem##Slot.object(); \
    sf::Sound* stem##Sound = nullptr;
QUORVELLE_IMAGES(QUORVELLE_DEFINE_IMAGE)
QUORVELLE_SOUNDS(QUORVELLE_DEFINE_SOUND)
#undef QUORVELLE_DEFINE_IMAGE
#undef QUORVELLE_DEFINE_SOUND

bool soundMuted = false;

sf::Sprite* loadSprite(const std::string& name, sf::Texture& image) {
    std::vector<unsigned char> bytes;  // a missing picture just stays empty
    if (readMediaFile(mediaPath("gfx/" + name), bytes)) image.loadFromMemory(bytes.data(), bytes.size());
    image.setSmooth(false);
    ++loadCount;
    return new sf::Sprite(image);
}

sf::Sound* loadSound(const std::string& name, sf::SoundBuffer& buffer) {
    std::vector<unsigned char> bytes;  // a missing sound just stays silent
    if (readMediaFile(mediaPath("sfx/" + name), bytes)) buffer.loadFromMemory(bytes.data(), bytes.size());
    ++loadCount;
    return new sf::Sound(buffer);
}

void loadAssets() {
    buildAssetObjects();
#define QUORVELLE_LOAD_SOUND(file, stem) stem##Sound = loadSound(file, stem##Buffer);
#define QUORVELLE_LOAD_IMAGE(file, stem) stem##Sprite = loadSprite(file, stem##Image);
    QUORVELLE_SOUNDS(QUORVELLE_LOAD_SOUND)
    QUORVELLE_IMAGES(QUORVELLE_LOAD_IMAGE)
#undef QUORVELLE_LOAD_SOUND
#undef QUORVELLE_LOAD_IMAGE
}

void releaseSounds() {
    if (!assetObjectsBuilt || soundsReleased) return;
    soundsReleased = true;
    // Without a working audio device every teardown call fails, and SFML
    // would say so at length as the player leaves; there is nothing to tell.
    std::streambuf* const errors = sf::err().rdbuf(nullptr);
    // The sounds first: each one holds on to its buffer.
#define QUORVELLE_DELETE_SOUND(file, stem) \
    delete stem##Sound;                    \
    stem##Sound = nullptr;
    QUORVELLE_SOUNDS(QUORVELLE_DELETE_SOUND)
#undef QUORVELLE_DELETE_SOUND
#define QUORVELLE_DESTROY_BUFFER(file, stem) stem##Buffer.~SoundBuffer();
    QUORVELLE_SOUNDS(QUORVELLE_DESTROY_BUFFER)
#undef QUORVELLE_DESTROY_BUFFER
    sf::err().rdbuf(errors);
    sf::err().clear();
}

namespace {
int soundVolume = 100;  // percent, for every sound
}  // namespace

void setSoundVolume(int percent) { soundVolume = percent < 0 ? 0 : percent > 100 ? 100 : percent; }

int currentSoundVolume() { return soundVolume; }

void playSound(sf::Sound* sound) {
    if (soundMuted || !sound) return;
    sound->setVolume(static_cast<float>(soundVolume));
    sound->play();
}

namespace {

class cSpeakers final : public cSoundOut {
public:
    void play(sf::Sound* sound) override { playSound(sound); }
    bool muted() const override { return soundMuted; }
    void switchSound() override {
        soundMuted = !soundMuted;
        rememberSound(!soundMuted);
    }
};

}  // namespace

cSoundOut& speakers() {
    static cSpeakers theSpeakers;
    return theSpeakers;
}

int assetLoadCount() { return loadCount; }

bool assetsLoaded() { return assetObjectsBuilt; }

void setFontSmoothing(bool on) {
    if (assetObjectsBuilt) fontImage.setSmooth(on);
}
