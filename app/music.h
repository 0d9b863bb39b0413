// The music: one piece at a time, streamed from media/music, crossfading when
// another piece is asked for, lowered while play is paused or a menu is open
// over it, silent at once when the sound is switched off. It never touches a
// replay: what the player hears is no part of a run's state.
//
// The service runs its fades by the time its caller passes in (the frame
// loop's clock): `advance` says whether a fade still runs, so that a still
// screen knows to keep stepping until it ends and can then rest again.
#pragma once

#include <memory>
#include <set>
#include <string>

// The pieces, each media/music/<name>.ogg.
enum class Piece { None, Title, Surface, Underground, Death, Ending };

// "title", "surface", ...; "" for None.
const char* pieceName(Piece piece);
// Whether a piece goes round until another is asked for (all but the death sting).
bool pieceLoops(Piece piece);
// The piece under the screens of level `levelNumber` (1: the surface, the rest underground).
Piece levelPiece(int levelNumber);

// What plays the streams: two slots, so that one piece can fade out while the
// next fades in. The game's is SFML's (sf::Music); tests use a fake.
class MusicBackend {
public:
    virtual ~MusicBackend() = default;
    // Opens `path` for streaming in `slot` (0 or 1), stopping what played there;
    // false when it cannot be read.
    virtual bool open(int slot, const std::string& path, bool loop) = 0;
    virtual void play(int slot) = 0;
    virtual void stop(int slot) = 0;
    // 0 to 100, as SFML counts it.
    virtual void setVolume(int slot, float volume) = 0;
};

// The game's backend: sf::Music streams, opened only when a piece is asked for.
std::unique_ptr<MusicBackend> makeSfmlMusicBackend();

class Music {
public:
    // How long a crossfade takes, and how loud the music is while paused.
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kQuietShare = 0.35;

    // `pathOf` names the file of a piece; by default mediaPath("music/<name>.ogg").
    explicit Music(std::unique_ptr<MusicBackend> backend);
    Music(std::unique_ptr<MusicBackend> backend, std::string (*pathOf)(Piece));
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // The piece to hear now. The same piece again changes nothing (it goes on
    // where it is); another one crossfades in about kFadeSeconds (a sting comes
    // in at once while the piece before it fades out); None fades to silence.
    // A file that cannot be read is one warning on standard error, the first
    // time only, and silence instead of that piece.
    void play(Piece piece);
    Piece piece() const { return wanted_; }

    // Paused or a menu over play: the same piece goes on, quieter, and comes
    // back to its full volume where it is.
    void setQuiet(bool quiet);
    // The S switch and `sound = off`: on mute everything stops at once; when
    // the sound comes back, the piece asked for starts again (a sting that
    // was cut off stays cut off).
    void setMuted(bool muted);
    // music_volume, 0 to 100 (clamped); applied at once.
    void setVolume(int percent);

    // Moves the fades on by `seconds` of the loop's clock. True while a fade
    // still runs: the caller should come back soon (a still screen included).
    bool advance(double seconds);
    bool fading() const;

private:
    struct Slot {
        Piece piece = Piece::None;
        bool open = false;
        double gain = 0;    // 0 to 1: where its fade stands
        double target = 0;  // where its fade goes
    };
    void start(Piece piece, bool fadeIn);
    void applyVolumes();
    void stopSlot(int slot);

    std::unique_ptr<MusicBackend> backend_;
    std::string (*pathOf_)(Piece);
    Slot slots_[2];
    int current_ = 0;  // the slot of the piece asked for
    Piece wanted_ = Piece::None;
    bool quiet_ = false, muted_ = false;
    int volume_ = 70;
    std::set<std::string> warned_;
};
