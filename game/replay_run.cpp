/*
 * Records the player's runs, keeps them as files and plays them back, in a window, without one, or
 * as the title's demo. The recorder stores each frame's input, with a digest of the state every
 * fifteenth frame; playback feeds the same inputs to a game of its own, set up from the header,
 * and takes the digests at the same frames. Both sides must therefore play, fold the input and
 * hash in one order, and the setup must restore all that the recording began from. The checker,
 * the viewer and the demo all drive the same playback, which keeps only the first difference it
 * finds.
 */
#include "game/replay_run.h"

#include "app/assets.h"
#include "app/assists.h"
#include "app/drawing.h"
#include "app/font.h"
#include "app/media_path.h"
#include "app/options.h"
#include "app/platform.h"
#include "app/user_files.h"
#include "app/window.h"
#include "app/window_events.h"
#include "game/game.h"
#include "game/pack_list.h"
#include "game/records.h"
#include "game/results.h"
#include "game/run_format.h"
#include "world/level.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>

namespace {

// One name for whichever run ended last, so each kept run replaces the one before; only the best
// runs have a file per pack.
constexpr const char* kLastRunName = "last.qrec";
constexpr const char* kDemoFolder = "demos/";
// 216000 frames, an hour at 60 a second; the checks then get room for 14400.
constexpr std::size_t kReserveFrames = 3600u * 60u;

// The demo's badge: "DEMO" at half scale on the translucent panel, in the
// bottom right corner, clear of the pages' "press space".
constexpr double kDemoBadgeLeft = 528, kDemoBadgeTop = 444, kDemoBadgeRight = 624, kDemoBadgeBottom = 472;
constexpr double kDemoBadgeMargin = 16;

// The viewer's strip: one half-scale line on the translucent panel along the
// bottom edge, what the viewer does on the left, where the run is on the right.
constexpr double kViewerStripTop = 456, kViewerTextY = 460, kViewerMargin = 8;
// Width of one half-scale character, by which the strip's right-hand text is set back from the
// edge.
constexpr double kViewerGlyph = kGlyphSize / 2.0;

// Either screen counts, so a run is finished from the ending's first frame and not only once the
// results show.
bool runFinished(const cGame& game) { return game.state == Ending || game.state == Won; }

// Works byte by byte, so "My Pack!" gives "My_Pack_" and a slash cannot lead into another folder.
// An empty name becomes "_" and ".x" becomes "_.x", so the result is neither empty nor starts with
// a dot.
std::string fileNameFor(const std::string& pack) {
    std::string name;
    for (char c : pack) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        name += plain ? c : '_';
    }
    if (name.empty() || name[0] == '.') name = "_" + name;
    return name;
}

// A failed write is only reported on standard error; the callers carry on, as play does not depend
// on the file.
void writeRecording(const std::string& path, const Replay& replay) {
    std::string why;
    if (!writeUserFileAtomically(path, replayBytes(replay), why)) {
        std::fprintf(stderr, "quorvelle: %s: the recording is not kept: %s\n", path.c_str(), why.c_str());
    }
}

// Messages count frames from 1: callers pass frame_ + 1 for a frame not yet played, and frame_
// itself once step has counted it.
std::string frameText(std::uint32_t frame) { return "frame " + std::to_string(frame); }

}  // namespace

std::string replayViewerModeText(int speed, bool paused, bool over) {
    std::string text = "REPLAY " + numberToText(static_cast<std::uint32_t>(speed)) + "X";
    // The end wins over the pause: a run that is both shows "REPLAY 2X  END" without "PAUSED".
    if (over) return text + "  END";
    if (paused) text += "  PAUSED";
    return text;
}

std::string replayViewerRunText(const cGame& game) {
    std::int32_t millis = 0;
    // Once endClock is set the time stands still, while the clock itself may run on. Before play
    // begins it stays at 0:00.
    if (game.startClock != -1) millis = (game.endClock != -1 ? game.endClock : game.clock.now()) - game.startClock;
    // A negative time is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::uint32_t seconds = static_cast<std::uint32_t>(std::max<std::int32_t>(millis, 0) / 1000);
    const std::uint32_t s = seconds % 60;
    // 247000 ms are 247 seconds, shown as 4:07; the zero is put in by hand for seconds below ten.
    const std::string time = numberToText(seconds / 60) + ":" + (s < 10 ? "0" : "") + numberToText(s);
    std::string level;
    if (game.currentLevel >= 1) {
        // After the last level's fall (the ending, the results) the run's
        // level is one past the list: the strip stays on the last.
        const int count = static_cast<int>(game.levelNames.size());
        // With five levels, currentLevel 6 shows as 5/5. Without a level list there is nothing to
        // limit it to, and the number stands alone.
        const int shown = count > 0 ? std::min(game.currentLevel, count) : game.currentLevel;
        level = "LEVEL " + numberToText(static_cast<std::uint32_t>(shown));
        if (count > 0) level += "/" + numberToText(static_cast<std::uint32_t>(count));
        level += "  ";
    }
    return level + time;
}

std::string replaysFolder() {
    const std::string data = dataFolder();
    // An empty result means there is nowhere to keep recordings; it is passed on as empty, never
    // as "/replays" at the root.
    return data.empty() ? std::string() : data + "/replays";
}

// ---- Recording ----

void cRunRecorder::begin(const cGame& game, int begin) {
    // Everything left from the run before is cleared here, as one recorder can serve several runs
    // in turn.
    replay_ = Replay();
    leftTitle_ = false;
    inputs_ = kNoInputsDigest;
    ReplayHeader& h = replay_.header;
    h.gameVersion = gameVersion();  // the project's version, not a stand-in
    const PackIdentity pack = packIdentity(game);
    h.packName = pack.name;
    h.packHash = pack.hash;
    h.seed = game.randomSource.seed();
    h.begin = static_cast<std::uint8_t>(begin);
    // The game's packName is set only for a pack that was chosen, so its being filled is the mark;
    // cReplayRun::start sets it again on the same condition.
    h.packChosen = !game.packName.empty();
    h.assists = assistsText(game.assists);
    // Needed both when the title merely offers the saved run and when this run continues it, since
    // playback has to put the same offer in place before it begins.
    if (game.runMemory.offered || begin == RunRequest::Continue) h.savedRun = savedRunText(game.runMemory.offer);
    // The pauses so far and the real clock go together: playback restores both before startUp, so
    // that its game clock starts from the same reading.
    h.pausedMillis = game.clock.state().pausedMillis;
    h.startMillis = game.clock.real();
    levelSeen_ = game.currentLevel;
    levelEnteredAt_ = game.clock.now();
    // -1 marks a level without a time, as for those a continued run never passes through.
    levelMillis_.assign(game.levelNames.size(), -1);
    recordsNoted_ = recordsFresh_ = false;
    bestPath_.clear();
    beaten_ = RecordsBeaten();
    // An hour's room at once: play itself allocates nothing frame by frame.
    replay_.inputs.reserve(kReserveFrames);
    replay_.checks.reserve(kReserveFrames / kReplayCheckEvery);
    active_ = true;
}

// Called after each recorded frame and acts only when the level has changed. A step to the very
// next level gives the one left its time; another kind of jump just restarts the measuring.
void cRunRecorder::noteLevel(const cGame& game) {
    if (game.currentLevel == levelSeen_) return;
    const std::int32_t now = game.clock.now();
    // A level played through from its entry to the next: its time counts.
    if (levelSeen_ >= 1 && game.currentLevel == levelSeen_ + 1 &&
        static_cast<std::size_t>(levelSeen_) <= levelMillis_.size()) {
        // Levels count from 1 and the list from 0: level 2 entered at 10000 and left for level 3
        // at 55000 puts 45000 in slot 1.
        levelMillis_[static_cast<std::size_t>(levelSeen_ - 1)] = now - levelEnteredAt_;
    }
    levelSeen_ = game.currentLevel;
    levelEnteredAt_ = now;
}

void cRunRecorder::frame(const cGame& game, const FrameInput& input) {
    // Outside a run, or once the longest length is reached, the frame is dropped whole, so inputs,
    // digest and checks stay in step with each other.
    if (!active_ || replay_.inputs.size() >= kMaxReplayFrames) return;
    replay_.inputs.push_back(input);
    inputs_ = inputsDigest(inputs_, input);
    // The input is folded in before hashing, so a check covers its own frame too. Frame 15 gives
    // check 0 and frame 30 check 1, the places where cReplayRun::step looks.
    if (replay_.inputs.size() % kReplayCheckEvery == 0) replay_.checks.push_back(runStateHash(game, inputs_));
    // Has to come before noteRecords, which copies the level times: the last level gets its time
    // on the same frame the ending begins.
    noteLevel(game);
    // Once true it stays true, whatever screen the game moves to afterwards.
    replay_.header.finished = replay_.header.finished || runFinished(game);
    leftTitle_ = leftTitle_ || game.state != Title;
    // The ending's first frame: the records now, so that nothing is lost
    // should the game end otherwise than by leaving the results.
    if (replay_.header.finished && !recordsNoted_ && game.endClock != -1 && game.startClock != -1) noteRecords(game);
}

void cRunRecorder::noteRecords(const cGame& game) {
    // Set before the early return below, so the records are attempted once per run even when there
    // is nowhere to write them.
    recordsNoted_ = true;
    const Replay replay = take(game);
    const ReplayHeader& h = replay.header;
    if (replaysFolder().empty() || h.frames == 0 || !h.finished) return;
    RunResult result;
    result.pack = h.packName;
    result.assisted = game.assistsUsed.any();
    result.playMillis = h.playMillis;
    result.deaths = game.deaths;
    result.levelMillis = levelMillis_;
    // Only a record there was before counts as beaten: a first run beats none.
    const PackRecords before = readPackRecords(result.pack, result.assisted);
    // -1 means no earlier record. Only a strictly lower number beats one: 61000 against 61000
    // leaves bestTime false.
    beaten_.bestTime = before.bestMillis != -1 && result.playMillis < before.bestMillis;
    beaten_.fewestDeaths = before.fewestDeaths != -1 && static_cast<std::int64_t>(result.deaths) < before.fewestDeaths;
    recordsFresh_ = true;
    // The recording is written only when noteFinishedRun says so. The path is remembered because
    // finish writes the file again with the ending's later frames.
    if (noteFinishedRun(result)) {
        bestPath_ = bestRecordingPath(h.packName, result.assisted);
        writeRecording(bestPath_, replay);
    }
}

bool cRunRecorder::takeRecordsNoted(RecordsBeaten& beaten) {
    // The flag is cleared on reading, so the caller hears of the records once and `beaten` is left
    // alone on other calls.
    if (!recordsFresh_) return false;
    recordsFresh_ = false;
    beaten = beaten_;
    return true;
}

// Works on a copy, so a snapshot can be taken in mid-run while recording goes on. The header's
// frame count, end state and play time are filled in only here.
Replay cRunRecorder::take(const cGame& game) const {
    Replay replay = replay_;
    ReplayHeader& h = replay.header;
    h.frames = static_cast<std::uint32_t>(replay.inputs.size());
    h.end = runEnd(game);
    // Reaching the ending is not enough: without both clock marks there is no play time, and the
    // run is not counted as finished.
    h.finished = h.finished && game.endClock != -1 && game.startClock != -1;
    // Any unfinished run gets -1, including one that was well under way when it was left.
    h.playMillis = h.finished ? game.endClock - game.startClock : -1;
    return replay;
}

void cRunRecorder::finish(const cGame& game) {
    if (!active_) return;
    // Cleared first, so a second finish does nothing and later frames are ignored until begin.
    active_ = false;
    replay_ = take(game);
    const ReplayHeader& h = replay_.header;
    const bool finished = h.finished;
    const std::string folder = replaysFolder();
    if (folder.empty() || h.frames == 0 || !leftTitle_) return;
    // Written for unfinished runs too; the best recording below is for finished ones alone.
    writeRecording(folder + "/" + kLastRunName, replay_);
    if (!finished) return;
    // The records were written on the ending's first frame; the best
    // recording kept then is kept again with the frames since.
    if (!recordsNoted_) noteRecords(game);
    // The path is empty unless this run became the pack's best, so another run's best file is not
    // overwritten here.
    if (!bestPath_.empty()) writeRecording(bestPath_, replay_);
}

// ---- Playing back ----

bool replayFits(const Replay& replay, const cGame& game, std::string& why) {
    // Rules are compared first, then the pack's name, then its contents, so the reason given is
    // the broadest mismatch.
    const ReplayHeader& h = replay.header;
    if (!replayRulesPlay(h.rules, h.assists)) {
        why = "it was made by Quorvelle " + h.gameVersion + ", whose rules of play differ from this version's (" +
              gameVersion() + ")";
        return false;
    }
    const PackIdentity pack = packIdentity(game);
    if (h.packName != pack.name) {
        why = "it was made on the levels of '" + h.packName + "', not on '" + pack.name + "'";
        if (h.packName != kShippedRecordName) why += " (name its pack with --levels)";
        return false;
    }
    // The same name with other contents is refused as well, since changed levels would make the
    // same inputs play out differently.
    if (h.packHash != pack.hash) {
        why = "it was made on another version of the levels of '" + h.packName + "'";
        return false;
    }
    return true;
}

// This body runs before the members are destroyed, so sounds_, which the game points to, is still
// there while the game goes. If start failed early, game_ is null and the delete does nothing.
cReplayRun::~cReplayRun() { delete game_; }

// Rebuilds the recorded beginning; the order matters, as seed, clock, assists and held input must
// be in place before startUp. Call it once on an object, which owns the game from then on, also
// when start returns false after making it.
bool cReplayRun::start(const Replay& replay, const LevelSource& source, sf::RenderTarget* window, std::string& why) {
    replay_ = replay;
    const ReplayHeader& h = replay_.header;
    Assists assists;
    assistsFromText(h.assists, assists);
    SavedRun offer;
    if (!h.savedRun.empty()) {
        int line = 0;
        std::string fault;
        // Read before a game is made, so an unreadable saved run is refused without starting
        // anything.
        if (!parseSavedRun(h.savedRun, offer, line, fault)) {
            why = "the run it continued cannot be read: " + fault;
            return false;
        }
    }
    // A pack chosen on the packs screen is found again by its name, where
    // that screen looks, unless the levels are named (--levels).
    LevelSource levels = source;
    if (h.packChosen && h.packName != kShippedRecordName && source.kind == LevelSource::Shipped &&
        !findPackNamed(h.packName, levels)) {
        why = "it was made on the levels of '" + h.packName + "', which is not among the packs";
        return false;
    }
    // The run's own assists, clock and sounds, as its recording began: the
    // player's run, if any, is not touched.
    game_ = new cGame(window, levels);
    game_->setAssists(assists);
    game_->assistsUsed = assists;
    GameClockState clock;
    clock.pausedMillis = h.pausedMillis;
    // The speed assist works through the clock, so it has to be set here as well as among the
    // assists.
    clock.percent = assists.speed;
    game_->clock.setState(clock);
    FrameInput startInput;
    // Only the real time is filled in: this input is held for the start-up and is not one of the
    // recorded frames, so it is neither counted nor folded into the digest.
    startInput.realMillis = h.startMillis;
    game_->holdInput(startInput);
    context_.audio.sounds = &sounds_;
    context_.audio.music = nullptr;
    context_.run = game_;
    game_->sounds = context_.audio.sounds;
    if (h.packChosen && h.packName != kShippedRecordName) game_->packName = h.packName;
    // Comes before startUp, so that whatever is drawn at random from there on follows the recorded
    // seed.
    game_->randomSource.reseed(h.seed);
    game_->runMemory.enabled = false;  // a replay keeps nothing of the run
    game_->pauseAsks = h.rules >= 2;   // the pause's questions came with rules 2
    game_->startUp();
    if (!replayFits(replay_, *game_, why)) return false;
    if (!h.savedRun.empty()) {
        game_->runMemory.offer = offer;
        // The offer is in place before beginRun, so that a run begun as a continuation finds what
        // it continues.
        game_->runMemory.offered = true;
    }
    // Begun as the record that played it was: straight into the run.
    if (h.begin != RunRequest::AtTitle) game_->beginRun(static_cast<RunRequest::Begin>(h.begin));
    return true;
}

bool cReplayRun::step() {
    if (done()) return false;
    // The stream can be shorter than the header says. With 100 frames and 90 inputs, the call
    // after frame 90 reports frame 91 and moves frame_ to 100, so that done() holds and the
    // callers' loops end.
    if (frame_ >= replay_.inputs.size()) {
        if (difference_.empty()) {
            difference_ = frameText(frame_ + 1) + ": the recording's inputs end here, but it has " +
                          std::to_string(replay_.header.frames) + " frames";
        }
        frame_ = replay_.header.frames;
        return false;
    }
    FrameInput input = replay_.inputs[frame_];
    // Presses are worked out against the previous frame's input, so before_ may be replaced only
    // after this call.
    deriveEdges(input, before_);
    before_ = input;
    game_->frameStep(input);  // which the run holds for the frame and after it
    inputs_ = inputsDigest(inputs_, input);
    ++frame_;
    // Only the first difference is kept. After one is found the run still plays on, but hashing
    // its state would tell nothing new.
    if (frame_ % kReplayCheckEvery == 0 && difference_.empty()) {
        // Frame 15 looks at check 0 and frame 30 at check 1.
        const std::size_t check = frame_ / kReplayCheckEvery - 1;
        if (check >= replay_.checks.size()) {
            difference_ = frameText(frame_) + ": the recording has no check of the state here";
        } else if (runStateHash(*game_, inputs_) != replay_.checks[check]) {
            // The previous check must have agreed, or difference_ would be filled already, so the
            // fault lies within the last 15 frames. At the first check the frame named is 0, the
            // start.
            difference_ = frameText(frame_) + ": the state differs from the recording (it agreed at frame " +
                          std::to_string(frame_ - kReplayCheckEvery) + ")";
        }
    }
    // Looked at on the last counted frame alone; the surplus inputs are reported but not played.
    if (frame_ == replay_.header.frames && replay_.inputs.size() > frame_ && difference_.empty()) {
        difference_ = frameText(frame_ + 1) + ": the recording's inputs run on past its " +
                      std::to_string(replay_.header.frames) + " frames";
    }
    return !done();
}

void cReplayRun::checkEnd() {
    // An earlier difference explains a wrong end better than the end itself, so it is left
    // standing.
    if (!difference_.empty()) return;
    const ReplayEnd got = runEnd(*game_);
    if (!(got == replay_.header.end)) {
        difference_ = frameText(frame_) + ": the run ends with " + endText(got) + "; the recording ended with " +
                      endText(replay_.header.end);
    }
}

int checkReplayFile(const std::string& path, const LevelSource& source) {
    Replay replay;
    std::string why;
    if (!readReplayFile(path, replay, why)) {
        std::fprintf(stderr, "quorvelle: %s: not played: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    cReplayRun run;
    // Without a window nothing is shown and no frame is waited for, so the loop below runs as fast
    // as the game can step.
    if (!run.start(replay, source, nullptr, why)) {
        std::fprintf(stderr, "quorvelle: %s: not played: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    while (run.step()) {
    }
    run.checkEnd();
    if (!run.difference().empty()) {
        std::fprintf(stderr, "quorvelle: %s: %s\n", path.c_str(), run.difference().c_str());
        return 1;
    }
    std::printf("%s: %u frames, ends as recorded: %s\n", path.c_str(), replay.header.frames,
                endText(replay.header.end).c_str());
    return 0;
}

namespace {

// Plays a cReplayRun in the main window, some frames per update according to speed and pause. It
// keeps a copy of the last picture so that there is something to show while nothing is played.
class cReplayViewer final : public cScreen {
public:
    cReplayViewer(const std::string& path, std::unique_ptr<cReplayRun> run) : path_(path), run_(std::move(run)) {}

    bool escapeGoesBack = false;  // opened from the game: Escape is back to it, not a quit

    void update(const FrameInput& input, Context& context) override {
        // The recording's inputs play, in the run's own context; the frame's
        // own input says only whether Escape was pressed.
        if (escapeGoesBack && input.escapePressed) over_ = true;
        const ScreenFrame& frame = context.frame;
        // The viewer's own keys, each press once, from the window's events.
        bool step = false;
        for (const sf::Event& event : frame.events) {
            if (event.type != sf::Event::KeyPressed) continue;
            switch (event.key.code) {
                case sf::Keyboard::P: paused_ = !paused_; break;
                case sf::Keyboard::N:
                case sf::Keyboard::Period: step = true; break;
                case sf::Keyboard::Num1: speed_ = 1; break;
                case sf::Keyboard::Num2: speed_ = 2; break;
                case sf::Keyboard::Num4: speed_ = 4; break;
                default: break;
            }
        }
        cReplayRun& run = *run_;
        // While paused, at most one frame plays per update, however often N was pressed in it.
        // While running, N changes nothing and the speed is the number of frames: 4 plays four per
        // update.
        const int frames = paused_ ? (step ? 1 : 0) : speed_;
        for (int i = 0; i < frames && !run.done(); ++i) {
            // Frames without a window are played but not drawn, which spares the work for pictures
            // nobody would see.
            run.game()->window = i + 1 == frames ? frame.target : nullptr;  // only the last one is shown
            run.step();
            if (!run.game()->window) continue;
            if (!shown_) shown_ = std::make_unique<sf::Texture>();  // made when there is a picture to keep
            hasShown_ = copyPicture(*frame.target, *shown_);
        }
        // The end is compared and reported once, though updates go on until the viewer is closed.
        if (run.done() && !told_) {
            run.checkEnd();
            if (!run.difference().empty()) {
                std::fprintf(stderr, "quorvelle: %s: %s\n", path_.c_str(), run.difference().c_str());
            }
            told_ = true;
        }
        if ((frames == 0 || run.done()) && frame.target) {
            // Nothing played: the last picture again.
            frame.target->setView(sf::View(kScreenRect));
            if (hasShown_) drawPictureAt(*frame.target, *shown_, 0, 0);
            // The run's own view is put back after drawing in screen coordinates, as the game goes
            // on using this target.
            frame.target->setView(run.game()->level.view);
        }
        // Drawn after the picture was copied, so the kept copy has no strip and a changed text
        // never lands on top of an old one.
        if (frame.target) drawStrip(*frame.target);
    }
    bool done() const override { return over_; }  // until Escape or the close button
    bool takesEscape() const override { return escapeGoesBack; }

private:
    bool over_ = false;
    std::string path_;
    std::unique_ptr<cReplayRun> run_;
    bool paused_ = false;
    int speed_ = 1;
    bool told_ = false;
    std::unique_ptr<sf::Texture> shown_;  // the last frame shown, the viewer's own copy
    bool hasShown_ = false;

    // Over the picture just shown (never over the copy kept of it).
    void drawStrip(sf::RenderTarget& target) {
        cGame& game = *run_->game();
        // The level's view may be scrolled; the strip is placed in fixed screen coordinates.
        target.setView(sf::View(kScreenRect));
        const double width = kWindowWidth, height = kWindowHeight;
        drawRectangle(target, 0, kViewerStripTop, width, height, kPanelColour);
        drawText(target, replayViewerModeText(speed_, paused_, run_->done()), kViewerMargin, kViewerTextY, 0.5);
        const std::string where = replayViewerRunText(game);
        // Set to the right by its length: "LEVEL 3/5  4:07" has 15 characters, so it starts 15
        // glyphs left of the margin.
        drawText(target, where, width - kViewerMargin - static_cast<double>(where.size()) * kViewerGlyph, kViewerTextY,
                 0.5);
        target.setView(game.level.view);
    }
};

}  // namespace

std::string bestRecordingPath(const std::string& pack, bool assisted) {
    const std::string folder = replaysFolder();
    // Runs with and without assists have separate files, so neither replaces the other: pack "My
    // Pack!" gives best-My_Pack_.qrec and best-My_Pack_-assisted.qrec.
    return folder.empty() ? folder : folder + "/best-" + fileNameFor(pack) + (assisted ? "-assisted" : "") + ".qrec";
}

std::unique_ptr<cScreen> openReplayViewer(const std::string& path, const LevelSource& source, bool escapeGoesBack) {
    Replay replay;
    std::string why;
    if (!readReplayFile(path, replay, why)) {
        std::fprintf(stderr, "quorvelle: %s: not played: %s\n", path.c_str(), why.c_str());
        return nullptr;
    }
    auto run = std::make_unique<cReplayRun>();
    // Started without a window; the viewer hands over the target itself, frame by frame.
    if (!run->start(replay, source, nullptr, why)) {
        std::fprintf(stderr, "quorvelle: %s: not played: %s\n", path.c_str(), why.c_str());
        return nullptr;
    }
    auto viewer = std::make_unique<cReplayViewer>(path, std::move(run));
    viewer->escapeGoesBack = escapeGoesBack;
    return viewer;
}

// ---- The title's demo ----

std::vector<std::string> shippedDemos() {
    std::vector<std::string> demos;
    const std::string folder = mediaPath(kDemoFolder);
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened counts as having no demos, not as an error.
    if (!dir) return demos;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must be longer than the ending, so a file called just ".qrec" is passed over.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".qrec") == 0) demos.push_back(folder + name);
    }
    closedir(dir);
    // readdir gives no fixed order; sorting makes an index mean the same demo each time while the
    // folder is unchanged.
    std::sort(demos.begin(), demos.end());
    return demos;
}

bool pressedInEvents(const std::vector<sf::Event>& events) {
    for (const sf::Event& event : events) {
        if ((event.type == sf::Event::KeyPressed && event.key.code != sf::Keyboard::Escape) ||
            event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::JoystickButtonPressed) {
            return true;
        }
    }
    return false;
}

bool cDemoTimer::due(bool onTitle, bool pressed, const FrameInput& input) {
    // Any press or held action, or leaving the title, throws the wait away, so it starts from
    // nothing on the next quiet frame.
    if (!onTitle || pressed || input.actions != 0) {
        idleSince_ = -1;
        return false;
    }
    // -1 means not waiting. A first quiet frame at 5000 sets the start, and the demo is due from
    // 35000 on.
    if (idleSince_ == -1) idleSince_ = input.realMillis;
    if (input.realMillis - idleSince_ < kDemoIdleMillis) return false;
    idleSince_ = -1;
    return true;
}

std::unique_ptr<cDemoScreen> cDemoScreen::open(int index, cDemoHost& host, sf::RenderTarget* window) {
    const std::vector<std::string> demos = shippedDemos();
    if (demos.empty()) return nullptr;
    // With three demos, index 4 plays the second; the empty list was ruled out above, so the
    // remainder is defined.
    const std::string path = demos[static_cast<std::size_t>(index) % demos.size()];
    Replay replay;
    std::string why;
    if (!readReplayFile(path, replay, why)) {
        std::fprintf(stderr, "quorvelle: %s: the demo is not played: %s\n", path.c_str(), why.c_str());
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<cDemoScreen> demo(new cDemoScreen(host));
    if (!demo->run_.start(replay, LevelSource(), window, why)) {
        std::fprintf(stderr, "quorvelle: %s: the demo is not played: %s\n", path.c_str(), why.c_str());
        return nullptr;
    }
    return demo;
}

// The demo's run has its own clock, assists and silent sounds: nothing of
// the player's is put back, as nothing of it was touched. The frame that
// ends it is the title's, handed back to the game beneath.
void cDemoScreen::update(const FrameInput& input, Context& context) {
    // Input is tested first, so a press ends the demo without another frame of it being played.
    // step also returns false after the last recorded frame, and the title is then drawn in that
    // same update.
    if (pressedInEvents(context.frame.events) || input.actions != 0 || !run_.step()) {
        over_ = true;
        // The host gets this very input and context, so the press that ended the demo still
        // reaches the title.
        host_.demoEnded(input, context);
        return;
    }
    sf::RenderTarget* target = context.frame.target;
    // The run has stepped already; without a target only the badge is left out.
    if (!target) return;
    target->setView(sf::View(kScreenRect));
    drawRectangle(*target, kDemoBadgeLeft, kDemoBadgeTop, kDemoBadgeRight, kDemoBadgeBottom, kPanelColour);
    drawText(*target, "DEMO", kDemoBadgeLeft + kDemoBadgeMargin, kDemoBadgeTop + kDemoBadgeMargin / 2, 0.5);
    target->setView(run_.game()->level.view);
}
