// The music service with a fake backend: which piece plays, the crossfade by
// the time passed in, the quieter music under a pause, the S switch, the
// music's own volume and a file that cannot be read. No sound card needed.
#include "app/assets.h"
#include "app/music.h"
#include "tests/tools/tool_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using tool_tests::runIn;
using tool_tests::ScratchDir;
using tool_tests::writeFile;

namespace {

// What the fake was told, slot by slot.
struct FakeState {
    // The volume starts at -1, which is no real volume, so a stream that was never given one can
    // be told from a stream turned down to 0.
    struct Stream {
        std::string path;
        bool loop = false, playing = false;
        float volume = -1;
    };
    Stream slots[2];
    std::set<std::string> unreadable;
    // Counts every try to open, the failed ones too. The tests read it to see that a piece went on
    // without being opened again.
    int opens = 0;

    // The stream playing `path`, or null.
    const Stream* playing(const std::string& path) const {
        // The pointer leads into slots itself, so it shows later changes of volume, but also
        // whatever a later open puts in that slot.
        for (const Stream& s : slots)
            if (s.playing && s.path == path) return &s;
        return nullptr;
    }
    int playingCount() const { return int(slots[0].playing) + int(slots[1].playing); }
};

// Only writes down what Music asks for. Music owns the backend through a unique_ptr, so the record
// lives outside it, in a FakeState the test can still read.
class FakeBackend : public MusicBackend {
public:
    explicit FakeBackend(FakeState& state) : state_(state) {}
    bool open(int slot, const std::string& path, bool loop) override {
        ++state_.opens;
        // The slot is emptied before the path is checked, so after a failed open it has no path
        // and is not playing, whatever it held before.
        state_.slots[slot] = FakeState::Stream();
        if (state_.unreadable.count(path)) return false;
        state_.slots[slot].path = path;
        state_.slots[slot].loop = loop;
        return true;
    }
    void play(int slot) override { state_.slots[slot].playing = true; }
    void stop(int slot) override { state_.slots[slot].playing = false; }
    void setVolume(int slot, float volume) override { state_.slots[slot].volume = volume; }

private:
    FakeState& state_;
};

// The piece's name serves as its path, which is why the tests can look a stream up as "title" or
// "surface".
std::string fakePath(Piece piece) { return pieceName(piece); }

struct MusicFixture : testing::Test {
    // Must stay declared before music: members are built in this order and destroyed in reverse,
    // so the backend's reference to the record holds for as long as the backend lives.
    FakeState fake;
    Music music{std::make_unique<FakeBackend>(fake), fakePath};
    // Gives -1 when nothing plays under that name, so a missing stream fails a volume check
    // instead of passing as silence.
    float volumeOf(const char* name) const {
        const FakeState::Stream* s = fake.playing(name);
        return s ? s->volume : -1;
    }
};

TEST(MusicPieces, EveryScreenHasItsPieceAndOnlyTheStingEnds) {
    EXPECT_EQ(levelPiece(1), Piece::Surface);
    EXPECT_EQ(levelPiece(2), Piece::Underground);
    EXPECT_EQ(levelPiece(7), Piece::Underground);
    for (Piece p : {Piece::Title, Piece::Surface, Piece::Underground, Piece::Ending}) EXPECT_TRUE(pieceLoops(p));
    EXPECT_FALSE(pieceLoops(Piece::Death));
    EXPECT_STREQ(pieceName(Piece::Underground), "underground");
}

// With nothing playing before it there is nothing to fade from, so the first piece has its full
// volume at once. Asking for the current piece again leaves the open count at 1.
TEST_F(MusicFixture, TheFirstPieceStartsAtOnceAndTheSamePieceAgainGoesOn) {
    music.setVolume(70);
    music.play(Piece::Title);
    ASSERT_NE(fake.playing("title"), nullptr);
    EXPECT_TRUE(fake.playing("title")->loop);
    EXPECT_FLOAT_EQ(volumeOf("title"), 70);
    EXPECT_FALSE(music.fading());
    music.play(Piece::Title);
    music.play(Piece::Title);
    EXPECT_EQ(fake.opens, 1) << "asking again must not restart the piece";
}

TEST_F(MusicFixture, AnotherPieceCrossfadesByTheTimePassedIn) {
    music.setVolume(100);
    music.play(Piece::Title);
    music.play(Piece::Surface);
    EXPECT_TRUE(music.fading());
    EXPECT_FLOAT_EQ(volumeOf("title"), 100);
    EXPECT_FLOAT_EQ(volumeOf("surface"), 0);
    // advance tells whether the fade is still running. The fade lasts half a second: 0.25 puts
    // both pieces at 50, 0.24 more makes 0.49 and it still runs, and 0.02 more makes 0.51 and ends
    // it.
    EXPECT_TRUE(music.advance(0.25));  // halfway
    EXPECT_NEAR(volumeOf("title"), 50, 0.01);
    EXPECT_NEAR(volumeOf("surface"), 50, 0.01);
    EXPECT_TRUE(music.advance(0.24));
    EXPECT_FALSE(music.advance(0.02));  // done, a little past the half second
    EXPECT_EQ(fake.playing("title"), nullptr) << "the old piece stops when it has faded out";
    EXPECT_FLOAT_EQ(volumeOf("surface"), 100);
    EXPECT_FALSE(music.advance(1.0));
    EXPECT_EQ(fake.playingCount(), 1);
}

TEST_F(MusicFixture, AThirdPieceDuringAFadeLeavesTwoStreamsAtMost) {
    music.setVolume(100);
    music.play(Piece::Title);
    music.play(Piece::Surface);
    music.advance(0.1);
    // Both slots are taken at this point, title fading out and surface fading in, so one of them
    // has to give way to the new piece. Which one is left open here; only the limit of two and the
    // final state are checked.
    music.play(Piece::Underground);
    EXPECT_LE(fake.playingCount(), 2);
    ASSERT_NE(fake.playing("underground"), nullptr);
    music.advance(1.0);
    EXPECT_EQ(fake.playingCount(), 1);
    EXPECT_FLOAT_EQ(volumeOf("underground"), 100);
}

TEST_F(MusicFixture, TheStingComesInAtOnceAndEndsByItself) {
    music.setVolume(80);
    music.play(Piece::Underground);
    music.play(Piece::Death);
    ASSERT_NE(fake.playing("death"), nullptr);
    EXPECT_FALSE(fake.playing("death")->loop);
    // Unlike a crossfade, where the new piece starts at 0, the sting has the full 80 before any
    // time has passed.
    EXPECT_FLOAT_EQ(volumeOf("death"), 80);
    EXPECT_TRUE(music.fading()) << "the level's piece fades out under it";
    music.advance(0.5);
    EXPECT_EQ(fake.playingCount(), 1);
    // Piece::None is how silence is asked for: whatever still plays is gone once the half second
    // of fading has passed.
    music.play(Piece::None);
    music.advance(0.5);
    EXPECT_EQ(fake.playingCount(), 0);
}

TEST_F(MusicFixture, PausedTheMusicGoesOnQuieterAndComesBack) {
    music.setVolume(100);
    music.play(Piece::Surface);
    // The share is applied on top of the music's volume, not stored in its place. That is why a
    // volume changed while quiet is scaled too, and why leaving quiet gives the plain 50 and not
    // the earlier 100.
    music.setQuiet(true);
    EXPECT_FLOAT_EQ(volumeOf("surface"), float(100 * Music::kQuietShare));
    EXPECT_EQ(fake.opens, 1);
    music.setVolume(50);  // changed in the menu over play
    EXPECT_FLOAT_EQ(volumeOf("surface"), float(50 * Music::kQuietShare));
    music.setQuiet(false);
    EXPECT_FLOAT_EQ(volumeOf("surface"), 50);
    EXPECT_EQ(fake.opens, 1) << "it goes on where it was";
}

TEST_F(MusicFixture, TheSoundSwitchStopsEverythingAtOnceAndBringsThePieceBack) {
    music.setVolume(100);
    music.play(Piece::Title);
    music.play(Piece::Surface);  // in the middle of a crossfade
    // Muting does not wait for advance: both streams of the crossfade stop and the fade is over.
    // The piece asked for while muted is remembered, and starts at full volume when the sound
    // returns.
    music.setMuted(true);
    EXPECT_EQ(fake.playingCount(), 0);
    EXPECT_FALSE(music.fading());
    music.play(Piece::Underground);  // the level changes while muted: nothing sounds
    EXPECT_EQ(fake.playingCount(), 0);
    music.setMuted(false);
    ASSERT_NE(fake.playing("underground"), nullptr);
    EXPECT_FLOAT_EQ(volumeOf("underground"), 100);
    // A sting cut off by the switch is not played again.
    music.play(Piece::Death);
    music.setMuted(true);
    music.setMuted(false);
    EXPECT_EQ(fake.playingCount(), 0);
}

TEST_F(MusicFixture, MutedFromTheStartNothingIsOpened) {
    music.setMuted(true);
    music.play(Piece::Title);
    // Muted music does not even open its file, so the piece is opened only when the sound comes
    // on.
    EXPECT_EQ(fake.opens, 0);
}

TEST_F(MusicFixture, TheTwoVolumesAreApart) {
    music.setVolume(40);
    music.play(Piece::Title);
    EXPECT_FLOAT_EQ(volumeOf("title"), 40);
    setSoundVolume(10);  // the effects' volume
    EXPECT_FLOAT_EQ(volumeOf("title"), 40);
    EXPECT_EQ(currentSoundVolume(), 10);
    // The effects' volume is kept outside the fixture, so a new fixture does not reset it; it goes
    // to 100 again for the tests that run after this one.
    setSoundVolume(100);
    music.setVolume(0);
    EXPECT_FLOAT_EQ(volumeOf("title"), 0);
    // Volumes outside 0 to 100 are clamped to the nearer end: 250 becomes 100 and -5 becomes 0.
    music.setVolume(250);
    EXPECT_FLOAT_EQ(volumeOf("title"), 100);
    music.setVolume(-5);
    EXPECT_FLOAT_EQ(volumeOf("title"), 0);
}

TEST_F(MusicFixture, AnUnreadableFileIsOneWarningAndSilence) {
    fake.unreadable.insert("surface");
    music.play(Piece::Title);
    testing::internal::CaptureStderr();
    music.play(Piece::Surface);
    // The title still fades out although its successor could not be opened, so the outcome is
    // silence and not the old piece going on.
    music.advance(1.0);
    music.play(Piece::Title);
    music.play(Piece::Surface);  // back again: no second warning
    music.advance(1.0);
    const std::string said = testing::internal::GetCapturedStderr();
    // Comparing the whole captured text, not searching in it, is what proves that two failed tries
    // gave one warning.
    EXPECT_EQ(said, "quorvelle: cannot play the music surface; playing on without it\n");
    EXPECT_EQ(fake.playingCount(), 0);
    EXPECT_FALSE(music.fading());
    music.play(Piece::Underground);
    EXPECT_NE(fake.playing("underground"), nullptr);
}

}  // namespace

// The real thing, end to end: the title streamed through SFML into OpenAL's
// file-writing backend. Each run is a child process of this test program
// (OpenAL reads its configuration once, when the device opens), which plays
// for a second and a half, muted or not; the parent then reads the wave file.
namespace {

// The environment variable that marks a process as the child. Its value picks the run: playing,
// muted or missing.
const char* const kWaveChild = "QUORVELLE_MUSIC_WAVE_CHILD";

// The 16-bit samples of a wave file's data chunk (empty when there is none).
std::vector<std::int16_t> waveSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t data = bytes.find("data");
    std::vector<std::int16_t> samples;
    if (data == std::string::npos) return samples;
    // The samples start 8 bytes after the word data, past the four letters and the four-byte chunk
    // size, and are read up to the end of the file. The low byte comes first: 0x34 then 0x12 gives
    // 0x1234. The casts to unsigned keep a byte of 0x80 or more from spreading its sign over the
    // high byte, and i + 1 leaves out a lone last byte.
    for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2)
        samples.push_back(std::int16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));
    return samples;
}

int loudest(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits. An empty
    // list gives 0.
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Works for whichever piece it is given, not just the title, since the file name comes from
// pieceName.
std::string titleFile(Piece piece) {
    return std::string(QUORVELLE_SOURCE_DIR) + "/media/music/" + pieceName(piece) + ".ogg";
}

}  // namespace

// Not a test of its own: what the child runs (skipped when run directly).
TEST(MusicWave, Child) {
    const char* mode = std::getenv(kWaveChild);
    if (!mode) GTEST_SKIP() << "runs only as the child of MusicWave.TheTitleIsHeardAndSilencedBySoundOff";
    const bool missing = std::string(mode) == "missing";
    // A lambda without captures turns into the same kind of function pointer as titleFile, which
    // lets the two share one conditional expression.
    Music music(makeSfmlMusicBackend(), missing ? [](Piece) { return std::string("/nonexistent/title.ogg"); } : titleFile);
    music.setVolume(100);
    // Set before play, so that a muted child makes no sound at all, not even for the moment
    // between the two calls.
    music.setMuted(std::string(mode) == "muted");
    music.play(Piece::Title);
    // SFML streams music on a thread of its own, so this one only has to keep the Music object
    // alive while it sounds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

TEST(MusicWave, TheTitleIsHeardAndSilencedBySoundOff) {
    // In a child this test does nothing, so children never start children of their own.
    if (std::getenv(kWaveChild)) GTEST_SKIP();
    ScratchDir scratch;
    for (const char* mode : {"playing", "muted"}) {
        SCOPED_TRACE(mode);
        const std::string wave = (scratch.path() / (std::string(mode) + ".wav")).string();
        const std::string conf = (scratch.path() / (std::string(mode) + ".conf")).string();
        writeFile(conf, "[general]\ndrivers=wave\n[wave]\nfile=" + wave + "\n");
        // The shard variables are removed because a sharded parent would pass them on, and the
        // child could then leave out the one test it is meant to run. The path goes through the
        // parent's process number since /proc/self would mean the env command and not this
        // program.
        const auto run = runIn(scratch.path(), std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX ALSOFT_CONF='") + conf + "' " + kWaveChild + "=" + mode +
                                                   " /proc/" + std::to_string(::getpid()) +
                                                   "/exe --gtest_filter=MusicWave.Child");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::int16_t> samples = waveSamples(wave);
        if (std::string(mode) == "playing") {
            // Two bytes make one sample here, so the check counts single samples of every channel.
            // It is an ASSERT because a peak taken from too short a recording would say little.
            ASSERT_GT(samples.size(), 44100u) << "OpenAL wrote no second of sound";
            EXPECT_GT(loudest(samples), 1000) << "the title is not heard";
        } else {
            EXPECT_EQ(loudest(samples), 0) << "sound = off, yet music is heard";
        }
    }
    // A missing file: one line on standard error, nothing from SFML, and the child ends well.
    const std::string conf = (scratch.path() / "missing.conf").string();
    // The null driver needs no sound card and writes no wave file; this run is judged by its exit
    // status and its text alone.
    writeFile(conf, "[general]\ndrivers=null\n");
    const auto run = runIn(scratch.path(), std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX ALSOFT_CONF='") +
                                               conf + "' " + kWaveChild + "=missing /proc/" +
                                               std::to_string(::getpid()) + "/exe --gtest_filter=MusicWave.Child");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string warning = "quorvelle: cannot play the music /nonexistent/title.ogg; playing on without it\n";
    const std::size_t first = run.output.find(warning);
    EXPECT_NE(first, std::string::npos) << run.output;
    // Looks for a second copy, starting one character after the first. If there was no first,
    // first + 1 wraps round to 0 and the whole output is searched again, which finds none.
    EXPECT_EQ(run.output.find(warning, first + 1), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Failed to open"), std::string::npos) << run.output;
}
