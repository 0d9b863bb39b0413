// Runs and their recordings: the run the player plays is recorded and kept;
// a recording is played back in the window or checked without one; on the
// title a shipped demo plays after a while without input.
#pragma once

#include "app/assets.h"
#include "app/input_frame.h"
#include "game/context.h"
#include "game/replay.h"
#include "game/screen.h"
#include "game/records.h"
#include "world/level_source.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <cstdint>
#include <memory>
#include <string>

class cGame;

// Where the player's recordings live: $XDG_DATA_HOME/quorvelle/replays.
std::string replaysFolder();
// Where the best finished run of a pack (by the name its records go by) is
// kept: best-NAME.qrec in the replays folder, best-NAME-assisted.qrec for a
// run with assists. Empty when there is no replays folder.
std::string bestRecordingPath(const std::string& pack, bool assisted);

// Records the run of one record, frame by frame, and keeps it when it ends.
class cRunRecorder {
public:
    // The run has just been started up (holding the frame's input), and
    // begun as `begin` says (RunRequest::Begin).
    void begin(const cGame& game, int begin = 0);
    // After each frame the record played, with what that frame read.
    void frame(const cGame& game, const FrameInput& input);
    // The run is over (quit, or a new run replaces it): writes last.qrec, the
    // pack's best finished run, and the records it beat.
    void finish(const cGame& game);
    // The recording so far, ended with the run's state now, without keeping it.
    Replay take(const cGame& game) const;
    // On the first frame of the ending the run's records are worked out and
    // written (and its recording kept as the pack's best, when it is): true
    // once, after that frame, with what it beat in `beaten`.
    bool takeRecordsNoted(RecordsBeaten& beaten);

private:
    Replay replay_;
    std::uint32_t inputs_ = kNoInputsDigest;
    bool active_ = false;
    bool leftTitle_ = false;  // a recording that never left the title is not kept
    std::int32_t levelSeen_ = 0;
    std::int32_t levelEnteredAt_ = 0;
    std::vector<std::int32_t> levelMillis_;
    bool recordsNoted_ = false;   // this run's records are written
    bool recordsFresh_ = false;   // ...and not yet taken by takeRecordsNoted
    std::string bestPath_;        // the best recording written then, rewritten whole at the end
    RecordsBeaten beaten_;
    void noteLevel(const cGame& game);
    void noteRecords(const cGame& game);
};

// Plays `replay` from its start into `window` (null: none), frame by frame,
// checking the state at its checks. Made by startReplay; `step` plays one frame.
class cReplayRun {
public:
    // The run plays through a silent output of its own, whose icon shows the
    // sound off or on: it never touches the player's speakers or soundMuted.
    explicit cReplayRun(bool soundShownOff = false) : sounds_(soundShownOff) {}
    ~cReplayRun();
    bool start(const Replay& replay, const LevelSource& source, sf::RenderTarget* window, std::string& why);
    // One frame; false when the recording is over.
    bool step();
    bool done() const { return frame_ >= replay_.header.frames; }
    std::uint32_t frame() const { return frame_; }
    // The first difference found, or empty: "frame N: ..." with the frame.
    const std::string& difference() const { return difference_; }
    // After the last frame: compares the end with the recorded one.
    void checkEnd();
    cGame* game() { return game_; }
    const Context& context() const { return context_; }

private:
    Replay replay_;
    std::uint32_t inputs_ = kNoInputsDigest;
    // The run's own context: a silent audio, no music, the run itself.
    cSilentSounds sounds_;
    Context context_;
    cGame* game_ = nullptr;
    std::uint32_t frame_ = 0;
    FrameInput before_;  // the frame before, for the presses of this one
    std::string difference_;
};

// --replay FILE --check: plays it without a window as fast as it goes.
// 0 when it ends as recorded, 1 with the reason or the first frame that differs.
int checkReplayFile(const std::string& path, const LevelSource& source);
// --replay FILE: the screen that plays it in the main window, exactly as it
// happened. P pauses, N (or .) steps one frame while paused, 1, 2 and 4 set
// the speed; Escape or the close button ends it (the loop's). The window
// stays on the last frame when the recording is over. Null, with the reason
// on standard error, for a recording that cannot be played.
// Opened from the game's own screens (`escapeGoesBack`), Escape ends the
// viewer alone, and the screen beneath shows again.
std::unique_ptr<cScreen> openReplayViewer(const std::string& path, const LevelSource& source,
                                          bool escapeGoesBack = false);
// The viewer's strip along the bottom edge says what it does: on the left
// "REPLAY 2X", with "PAUSED" while paused and "END" once the recording is
// over; on the right where the run is: "LEVEL 3/5  4:07" (the level and the
// play time, minutes and seconds; no level before the first).
std::string replayViewerModeText(int speed, bool paused, bool over);
std::string replayViewerRunText(const cGame& game);

// Whether the recording is for this game's rules and this pack (false and a
// reason otherwise).
bool replayFits(const Replay& replay, const cGame& game, std::string& why);

// The title's demo: after kDemoIdleMillis on the title without a key, a
// shipped recording plays over it, marked "DEMO", until a key, a button or
// an action held: a screen of the loop's over the player's game, with a run
// and context of its own (a silent output; the title's music goes on).
inline constexpr std::int32_t kDemoIdleMillis = 30000;

// The screen beneath the demo, which plays the frame that ends it.
class cDemoHost {
public:
    virtual ~cDemoHost() = default;
    virtual void demoEnded(const FrameInput& input, Context& context) = 0;
};

// When a demo is due: kDemoIdleMillis on the title with nothing pressed or held.
class cDemoTimer {
public:
    // Once a frame; true when a demo is due (the wait then starts over).
    bool due(bool onTitle, bool pressed, const FrameInput& input);

private:
    std::int32_t idleSince_ = -1;
};

// Whether the window's events hold a key (not Escape, which quits as on the
// title), a mouse button or a pad button going down.
bool pressedInEvents(const std::vector<sf::Event>& events);

class cDemoScreen final : public cScreen {
public:
    // The shipped demo number `index` (counting round), started on `window`;
    // null when there is none or it cannot be played (why on standard error).
    static std::unique_ptr<cDemoScreen> open(int index, cDemoHost& host, sf::RenderTarget* window);
    void update(const FrameInput& input, Context& context) override;
    bool done() const override { return over_; }
    // Its first frame is due at once; the frame that ends it is drawn already.
    bool newPicture() const override { return !over_; }
    const cReplayRun& run() const { return run_; }

private:
    explicit cDemoScreen(cDemoHost& host) : run_(true), host_(host) {}  // silent, its icon showing the sound off
    cReplayRun run_;
    cDemoHost& host_;
    bool over_ = false;
};
// The shipped demos: media/demos/*.qrec, sorted.
std::vector<std::string> shippedDemos();
