// Recordings of runs: what a run started from (game, pack, seed, assists, a
// continued run), what each frame read (app/input_frame.h), a check of the
// state every few frames and the state at the end. The bytes are compact: a
// run of frames with the same input is one entry, and the clock's step from
// frame to frame takes two bits when it is the usual 16 or 17 ms.
#pragma once

#include "app/digest.h"
#include "app/input_frame.h"
#include "game/run_numbers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cGame;

// The file's layout; a file of another layout is refused. Format 3 says
// how the run began (see ReplayHeader::begin); format 2, which has no room
// for it, is still read, as a run that began at the title.
inline constexpr std::uint16_t kReplayFormat = 3;
inline constexpr std::uint16_t kOldestReplayFormat = 2;
// The rules of play, raised whenever a change makes old runs play out
// differently. A recording of other rules is refused; one made by another
// version of the game with the same rules plays. Rules 2 widened the pits of
// the wide pits assist: a run of rules 1 without that assist plays the same
// and is still played.
inline constexpr std::uint16_t kReplayRules = 2;
// Every how many frames the state is checked.
inline constexpr std::uint32_t kReplayCheckEvery = 15;
// The longest run kept: twelve hours of frames.
inline constexpr std::uint32_t kMaxReplayFrames = 12u * 3600u * 60u;
// The largest recording read (twelve hours take well under this).
inline constexpr std::size_t kMaxReplayBytes = 8u << 20;
// The longest texts in the header.
inline constexpr std::size_t kMaxReplayName = 255;
inline constexpr std::size_t kMaxReplaySavedRun = 1u << 20;

// What the run had come to: compared when a recording is checked.
// The run's numbers, the screen and where the hero stands.
struct ReplayEnd : RunNumbers {
    std::int32_t state = 0;
    bool hasHero = false;
    std::int32_t heroX = 0, heroY = 0;  // whole pixels, truncated toward zero
    bool operator==(const ReplayEnd& o) const;
};

struct ReplayHeader {
    std::uint16_t format = kReplayFormat;
    std::uint16_t rules = kReplayRules;
    std::string gameVersion;
    std::string packName;      // "quorvelle" for the game's own levels
    std::uint64_t packHash = 0;  // of the level list, level images and sign texts
    std::uint64_t seed = 0;
    std::string assists;       // assistsText of those in force
    bool finished = false;     // the run reached its end (the ending or the results)
    // How the run began, as the record that played it was made: at the
    // title (0), or straight into a new run (1) or a saved run continued (2),
    // as a choice on the packs screen begins it; and whether its pack was
    // chosen there (a player's run, found again by the pack's name).
    std::uint8_t begin = 0;
    bool packChosen = false;
    std::string savedRun;      // run.ini as offered on the title, or empty
    std::int32_t pausedMillis = 0;  // the game clock's pauses before the run began
    std::int32_t startMillis = 0;   // the real clock as the run started up
    std::uint32_t frames = 0;
    std::int32_t playMillis = -1;  // the play time at the end, -1 when play never began
    ReplayEnd end;
};

// A whole recording: the header, every frame's input and the checks.
struct Replay {
    ReplayHeader header;
    std::vector<FrameInput> inputs;        // one per frame
    std::vector<std::uint32_t> checks;     // state after frames kReplayCheckEvery, 2x, ...
};

// The bytes of a recording.
std::string replayBytes(const Replay& replay);

// Reads a recording. Every fault (not a recording, another layout, cut
// short, counts past the limits, junk in a stream) refuses it: false with
// `why`. The frames' inputs are read as far as they go: a stream that ends
// early or runs on is left to the check to report, at its frame.
bool parseReplay(const unsigned char* bytes, std::size_t size, Replay& replay, std::string& why);
bool readReplayFile(const std::string& path, Replay& replay, std::string& why);

// The inputs so far, folded frame by frame into one number: a check then
// sees a change to any frame's input before it, whether or not play noticed.
inline constexpr std::uint32_t kNoInputsDigest = kFnv32Basis;
std::uint32_t inputsDigest(std::uint32_t before, const FrameInput& input);
// Whether a recording of these rules, with these assists, plays out under
// this version's rules as it did when it was made.
bool replayRulesPlay(std::uint16_t rules, const std::string& assists);
// A digest of the run's state: screen, level, health, statistics, clock, the
// inputs so far, the random source and every object of the level.
std::uint32_t runStateHash(const cGame& game, std::uint32_t inputs);
// The state a recording compares at its end.
ReplayEnd runEnd(const cGame& game);
// "level 2, hero at (320, 180), health 3/4, ..." for messages.
std::string endText(const ReplayEnd& end);

// The pack a run plays: its name and a digest of its level list, its level
// images and its sign texts.
struct PackIdentity {
    std::string name;
    std::uint64_t hash = 0;
};
PackIdentity packIdentity(const cGame& game);
