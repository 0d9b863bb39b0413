// The music service and its SFML backend.
#include "app/music.h"

#include "app/media_path.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/System/Err.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

const char* pieceName(Piece piece) {
    switch (piece) {
        case Piece::Title: return "title";
        case Piece::Surface: return "surface";
        case Piece::Underground: return "underground";
        case Piece::Death: return "death";
        case Piece::Ending: return "ending";
        case Piece::None: break;
    }
    return "";
}

bool pieceLoops(Piece piece) { return piece != Piece::Death && piece != Piece::None; }

Piece levelPiece(int levelNumber) { return levelNumber <= 1 ? Piece::Surface : Piece::Underground; }

namespace {

std::string defaultPath(Piece piece) { return mediaPath(std::string("music/") + pieceName(piece) + ".ogg"); }

// Whether SFML has an audio context: without a sound device (none, or one
// that would not open) a stream's thread fails every OpenAL call it makes and
// can bring the game down, so the music stays silent instead. OpenAL is
// SFML's own library, loaded with it; its headers are not needed for one call.
bool audioContextOpen() {
    using GetContext = void* (*)();
    static const GetContext get = reinterpret_cast<GetContext>(dlsym(RTLD_DEFAULT, "alcGetCurrentContext"));
    return get && get() != nullptr;
}

class SfmlMusicBackend : public MusicBackend {
public:
    // Without a device every stream's set-up and teardown call fails, and SFML
    // would say so at length (the effects have told of the device already):
    // kept quiet while the streams are made, and while they go.
    SfmlMusicBackend() {
        sf::err().rdbuf(quiet_.saved);
        quiet_.saved = nullptr;
    }
    ~SfmlMusicBackend() override {
        if (!audioContextOpen()) quiet_.saved = sf::err().rdbuf(nullptr);
    }
    bool open(int slot, const std::string& path, bool loop) override {
        // The streams exist, so SFML has tried the device by now.
        if (!audioContextOpen()) return false;
        sf::Music& music = streams_[slot];
        music.stop();
        // The service says what went wrong in one line of its own: SFML's
        // lines about the same file are kept quiet.
        std::streambuf* const sfmlSays = sf::err().rdbuf(nullptr);
        const bool opened = music.openFromFile(path);
        sf::err().rdbuf(sfmlSays);
        if (!opened) return false;
        music.setLoop(loop);
        return true;
    }
    void play(int slot) override { streams_[slot].play(); }
    void stop(int slot) override { streams_[slot].stop(); }
    void setVolume(int slot, float volume) override { streams_[slot].setVolume(volume); }

private:
    struct ErrorsBack {
        std::streambuf* saved = sf::err().rdbuf(nullptr);
        ~ErrorsBack() {
            if (saved) sf::err().rdbuf(saved);
        }
    };
    ErrorsBack quiet_;  // goes after the streams: declared before them
    sf::Music streams_[2];
};

}  // namespace

std::unique_ptr<MusicBackend> makeSfmlMusicBackend() { return std::make_unique<SfmlMusicBackend>(); }

Music::Music(std::unique_ptr<MusicBackend> backend) : Music(std::move(backend), defaultPath) {}

Music::Music(std::unique_ptr<MusicBackend> backend, std::string (*pathOf)(Piece))
    : backend_(std::move(backend)), pathOf_(pathOf) {}

Music::~Music() {
    for (int slot = 0; slot < 2; ++slot) stopSlot(slot);
}

void Music::stopSlot(int slot) {
    if (slots_[slot].open) backend_->stop(slot);
    slots_[slot] = Slot();
}

void Music::start(Piece piece, bool fadeIn) {
    Slot& slot = slots_[current_];
    slot = Slot();
    slot.piece = piece;
    if (piece == Piece::None) return;
    const std::string path = pathOf_(piece);
    if (!backend_->open(current_, path, pieceLoops(piece))) {
        // One line for each file, however often its screen comes back.
        if (warned_.insert(path).second)
            std::fprintf(stderr, "quorvelle: cannot play the music %s; playing on without it\n", path.c_str());
        return;
    }
    slot.open = true;
    slot.target = 1;
    slot.gain = fadeIn ? 0 : 1;
    applyVolumes();
    backend_->play(current_);
}

void Music::play(Piece piece) {
    if (piece == wanted_) return;
    wanted_ = piece;
    if (muted_) return;
    // The piece that played fades out from where it stands; one still fading
    // out from before stops now, to make room.
    const int previous = current_;
    current_ = 1 - current_;
    stopSlot(current_);
    slots_[previous].target = 0;
    const bool fromSilence = !slots_[previous].open || slots_[previous].gain == 0;
    start(piece, !fromSilence && pieceLoops(piece));
    applyVolumes();
}

void Music::setQuiet(bool quiet) {
    if (quiet == quiet_) return;
    quiet_ = quiet;
    applyVolumes();
}

void Music::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (muted) {
        for (int slot = 0; slot < 2; ++slot) stopSlot(slot);
        return;
    }
    if (pieceLoops(wanted_)) start(wanted_, false);
}

void Music::setVolume(int percent) {
    volume_ = std::clamp(percent, 0, 100);
    applyVolumes();
}

bool Music::advance(double seconds) {
    if (seconds > 0) {
        const double step = seconds / kFadeSeconds;
        for (int slot = 0; slot < 2; ++slot) {
            Slot& s = slots_[slot];
            if (!s.open || s.gain == s.target) continue;
            s.gain = s.gain < s.target ? std::min(s.target, s.gain + step) : std::max(s.target, s.gain - step);
            if (s.gain == 0 && s.target == 0) stopSlot(slot);
        }
        applyVolumes();
    }
    return fading();
}

bool Music::fading() const {
    for (const Slot& s : slots_)
        if (s.open && s.gain != s.target) return true;
    return false;
}

void Music::applyVolumes() {
    const double base = volume_ * (quiet_ ? kQuietShare : 1.0);
    for (int slot = 0; slot < 2; ++slot)
        if (slots_[slot].open) backend_->setVolume(slot, float(base * slots_[slot].gain));
}
