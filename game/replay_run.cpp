#include "game/replay_run.h"

#include "app/assets.h"
#include "app/assists.h"
#include "app/drawing.h"
#include "app/media_path.h"
#include "app/platform.h"
#include "app/user_files.h"
#include "app/window.h"
#include "app/window_events.h"
#include "game/game.h"
#include "game/records.h"
#include "game/run_format.h"
#include "world/level.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>

#ifndef QUORVELLE_VERSION
#define QUORVELLE_VERSION "0.0.0"
#endif

namespace {

constexpr const char* kLastRunName = "last.qrec";
constexpr const char* kDemoFolder = "demos/";
constexpr std::size_t kReserveFrames = 3600u * 60u;

// The demo's badge: "DEMO" at half scale on the translucent panel, in the
// bottom right corner, clear of the pages' "press space".
constexpr double kDemoBadgeLeft = 528, kDemoBadgeTop = 444, kDemoBadgeRight = 624, kDemoBadgeBottom = 472;
constexpr double kDemoBadgeMargin = 16;

bool runFinished(const cGame& game) { return game.state == Ending || game.state == Won; }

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

void writeRecording(const std::string& path, const Replay& replay) {
    std::string why;
    if (!writeUserFileAtomically(path, replayBytes(replay), why)) {
        std::fprintf(stderr, "quorvelle: %s: the recording is not kept: %s\n", path.c_str(), why.c_str());
    }
}

std::string frameText(std::uint32_t frame) { return "frame " + std::to_string(frame); }

}  // namespace

std::string replaysFolder() {
    const std::string data = dataFolder();
    return data.empty() ? std::string() : data + "/replays";
}

// ---- Recording ----

void cRunRecorder::begin(const cGame& game) {
    replay_ = Replay();
    inputs_ = kNoInputsDigest;
    ReplayHeader& h = replay_.header;
    h.gameVersion = QUORVELLE_VERSION;
    const PackIdentity pack = packIdentity(game);
    h.packName = pack.name;
    h.packHash = pack.hash;
    h.seed = game.randomSource.seed();
    h.assists = assistsText(activeAssists());
    if (game.runMemory.offered) h.savedRun = savedRunText(game.runMemory.offer);
    h.pausedMillis = gameClockState().pausedMillis;
    h.startMillis = frameInputHeld() ? heldFrameInput().realMillis : realClockNow();
    levelSeen_ = game.currentLevel;
    levelEnteredAt_ = clockNow();
    levelMillis_.assign(game.levelNames.size(), -1);
    // An hour's room at once: play itself allocates nothing frame by frame.
    replay_.inputs.reserve(kReserveFrames);
    replay_.checks.reserve(kReserveFrames / kReplayCheckEvery);
    active_ = true;
}

void cRunRecorder::noteLevel(const cGame& game) {
    if (game.currentLevel == levelSeen_) return;
    const std::int32_t now = clockNow();
    // A level played through from its entry to the next: its time counts.
    if (levelSeen_ >= 1 && game.currentLevel == levelSeen_ + 1 &&
        static_cast<std::size_t>(levelSeen_) <= levelMillis_.size()) {
        levelMillis_[static_cast<std::size_t>(levelSeen_ - 1)] = now - levelEnteredAt_;
    }
    levelSeen_ = game.currentLevel;
    levelEnteredAt_ = now;
}

void cRunRecorder::frame(const cGame& game, const FrameInput& input) {
    if (!active_ || replay_.inputs.size() >= kMaxReplayFrames) return;
    replay_.inputs.push_back(input);
    inputs_ = inputsDigest(inputs_, input);
    if (replay_.inputs.size() % kReplayCheckEvery == 0) replay_.checks.push_back(runStateHash(game, inputs_));
    noteLevel(game);
    replay_.header.finished = replay_.header.finished || runFinished(game);
}

Replay cRunRecorder::take(const cGame& game) const {
    Replay replay = replay_;
    ReplayHeader& h = replay.header;
    h.frames = static_cast<std::uint32_t>(replay.inputs.size());
    h.end = runEnd(game);
    h.finished = h.finished && game.endClock != -1 && game.startClock != -1;
    h.playMillis = h.finished ? game.endClock - game.startClock : -1;
    return replay;
}

void cRunRecorder::finish(const cGame& game) {
    if (!active_) return;
    active_ = false;
    replay_ = take(game);
    const ReplayHeader& h = replay_.header;
    const bool finished = h.finished;
    const std::string folder = replaysFolder();
    if (folder.empty() || h.frames == 0) return;
    writeRecording(folder + "/" + kLastRunName, replay_);
    if (!finished) return;

    RunResult result;
    result.pack = h.packName;
    result.assisted = game.assistsUsed.any();
    result.playMillis = h.playMillis;
    result.deaths = game.deaths;
    result.levelMillis = levelMillis_;
    if (noteFinishedRun(result)) {
        const std::string best = "best-" + fileNameFor(h.packName) + (result.assisted ? "-assisted" : "") + ".qrec";
        writeRecording(folder + "/" + best, replay_);
    }
}

// ---- Playing back ----

bool replayFits(const Replay& replay, const cGame& game, std::string& why) {
    const ReplayHeader& h = replay.header;
    if (h.rules != kReplayRules) {
        why = "it was made by Quorvelle " + h.gameVersion + ", whose rules of play differ from this version's (" +
              std::string(QUORVELLE_VERSION) + ")";
        return false;
    }
    const PackIdentity pack = packIdentity(game);
    if (h.packName != pack.name) {
        why = "it was made on the levels of '" + h.packName + "', not on '" + pack.name + "'";
        if (h.packName != kShippedRecordName) why += " (name its pack with --levels)";
        return false;
    }
    if (h.packHash != pack.hash) {
        why = "it was made on another version of the levels of '" + h.packName + "'";
        return false;
    }
    return true;
}

cReplayRun::~cReplayRun() {
    delete game_;
    releaseFrameInput();
}

bool cReplayRun::start(const Replay& replay, const LevelSource& source, sf::RenderTarget* window, std::string& why) {
    replay_ = replay;
    const ReplayHeader& h = replay_.header;
    Assists assists;
    assistsFromText(h.assists, assists);
    SavedRun offer;
    if (!h.savedRun.empty()) {
        int line = 0;
        std::string fault;
        if (!parseSavedRun(h.savedRun, offer, line, fault)) {
            why = "the run it continued cannot be read: " + fault;
            return false;
        }
    }
    setActiveAssists(assists);
    GameClockState clock;
    clock.pausedMillis = h.pausedMillis;
    clock.percent = assists.speed;
    setGameClockState(clock);
    FrameInput startInput;
    startInput.realMillis = h.startMillis;
    holdFrameInput(startInput);
    game_ = new cGame(window, source);
    game_->randomSource.reseed(h.seed);
    game_->runMemory.enabled = false;  // a replay keeps nothing of the run
    game_->startUp();
    if (!replayFits(replay_, *game_, why)) return false;
    if (!h.savedRun.empty()) {
        game_->runMemory.offer = offer;
        game_->runMemory.offered = true;
    }
    return true;
}

bool cReplayRun::step() {
    if (done()) return false;
    if (frame_ >= replay_.inputs.size()) {
        if (difference_.empty()) {
            difference_ = frameText(frame_ + 1) + ": the recording's inputs end here, but it has " +
                          std::to_string(replay_.header.frames) + " frames";
        }
        frame_ = replay_.header.frames;
        return false;
    }
    FrameInput input = replay_.inputs[frame_];
    deriveEdges(input, before_);
    before_ = input;
    holdFrameInput(input);  // and held after it, as the loop holds the frame's input
    game_->frameStep(input);
    inputs_ = inputsDigest(inputs_, input);
    ++frame_;
    if (frame_ % kReplayCheckEvery == 0 && difference_.empty()) {
        const std::size_t check = frame_ / kReplayCheckEvery - 1;
        if (check >= replay_.checks.size()) {
            difference_ = frameText(frame_) + ": the recording has no check of the state here";
        } else if (runStateHash(*game_, inputs_) != replay_.checks[check]) {
            difference_ = frameText(frame_) + ": the state differs from the recording (it agreed at frame " +
                          std::to_string(frame_ - kReplayCheckEvery) + ")";
        }
    }
    if (frame_ == replay_.header.frames && replay_.inputs.size() > frame_ && difference_.empty()) {
        difference_ = frameText(frame_ + 1) + ": the recording's inputs run on past its " +
                      std::to_string(replay_.header.frames) + " frames";
    }
    return !done();
}

void cReplayRun::checkEnd() {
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

// A key of the replay's own controls went down since the last look.
struct KeyEdge {
    sf::Keyboard::Key key;
    bool was = false;
    bool pressed() {
        const bool now = keyboardHeld(key);
        const bool edge = now && !was;
        was = now;
        return edge;
    }
};

}  // namespace

int playReplayInWindow(const std::string& path, const LevelSource& source) {
    Replay replay;
    std::string why;
    if (!readReplayFile(path, replay, why)) {
        std::fprintf(stderr, "quorvelle: %s: not played: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    cReplayRun run;
    if (!run.start(replay, source, &gameCanvas(), why)) {
        std::fprintf(stderr, "quorvelle: %s: not played: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    KeyEdge pauseKey{sf::Keyboard::P}, stepKey{sf::Keyboard::N}, stepKey2{sf::Keyboard::Period};
    KeyEdge speed1{sf::Keyboard::Num1}, speed2{sf::Keyboard::Num2}, speed4{sf::Keyboard::Num4};
    bool paused = false;
    int speed = 1;
    bool told = false;
    const sf::Texture* shown = nullptr;
    while (!drainEvents(mainWindow)) {
        if (runWindowCommands()) run.game()->window = &gameCanvas();
        releaseFrameInput();  // the viewer's own keys are read live
        if (pauseKey.pressed()) paused = !paused;
        const bool step = stepKey.pressed() | stepKey2.pressed();
        if (speed1.pressed()) speed = 1;
        if (speed2.pressed()) speed = 2;
        if (speed4.pressed()) speed = 4;
        const int frames = paused ? (step ? 1 : 0) : speed;
        for (int i = 0; i < frames && !run.done(); ++i) {
            run.game()->window = i + 1 == frames ? &gameCanvas() : nullptr;  // only the last one is shown
            if (run.game()->window) clearFrame();
            run.step();
            if (run.game()->window) shown = copyPicture(gameCanvas());
        }
        if (run.done() && !told) {
            run.checkEnd();
            if (!run.difference().empty()) {
                std::fprintf(stderr, "quorvelle: %s: %s\n", path.c_str(), run.difference().c_str());
            }
            told = true;
        }
        if (frames == 0 || run.done()) {
            // Nothing played: the last picture again.
            clearFrame();
            gameCanvas().setView(sf::View(kScreenRect));
            if (shown) drawPictureAt(gameCanvas(), *shown, 0, 0);
            if (run.game()->window) run.game()->window->setView(run.game()->level.view);
        }
        showFrame();
    }
    return 0;
}

// ---- The title's demo ----

std::vector<std::string> shippedDemos() {
    std::vector<std::string> demos;
    const std::string folder = mediaPath(kDemoFolder);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return demos;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".qrec") == 0) demos.push_back(folder + name);
    }
    closedir(dir);
    std::sort(demos.begin(), demos.end());
    return demos;
}

struct cTitleDemo::Saved {
    Assists assists;
    GameClockState clock;
    bool muted = false;
};

cTitleDemo::~cTitleDemo() {
    delete run_;
    delete saved_;
}

void cTitleDemo::stop(cGame& game) {
    delete run_;
    run_ = nullptr;
    setActiveAssists(saved_->assists);
    setGameClockState(saved_->clock);
    soundMuted = saved_->muted;
    delete saved_;
    saved_ = nullptr;
    game.ignoreHeldKeys();  // the key that ended the demo does not act on the title
    if (game.window) game.window->setView(game.level.view);
    idleSince_ = -1;
}

bool cTitleDemo::frame(cGame& game, const FrameInput& input, bool pressed, sf::RenderTarget* window) {
    if (run_) {
        if (pressed || input.actions != 0 || !run_->step()) {
            const FrameInput live = input;
            stop(game);
            holdFrameInput(live);
            return false;
        }
        holdFrameInput(input);  // the live frame again, for the loop's own readings
        if (window) {
            window->setView(sf::View(kScreenRect));
            drawRectangle(*window, kDemoBadgeLeft, kDemoBadgeTop, kDemoBadgeRight, kDemoBadgeBottom, kPanelColour);
            drawText(*window, "DEMO", kDemoBadgeLeft + kDemoBadgeMargin, kDemoBadgeTop + kDemoBadgeMargin / 2, 0.5);
            window->setView(game.level.view);
        }
        return true;
    }
    if (game.state != Title || pressed || input.actions != 0) {
        idleSince_ = -1;
        return false;
    }
    if (idleSince_ == -1) idleSince_ = input.realMillis;
    if (input.realMillis - idleSince_ < kDemoIdleMillis) return false;
    const std::vector<std::string> demos = shippedDemos();
    idleSince_ = -1;
    if (demos.empty()) return false;
    const std::string path = demos[static_cast<std::size_t>(next_++) % demos.size()];
    Replay replay;
    std::string why;
    if (!readReplayFile(path, replay, why)) {
        std::fprintf(stderr, "quorvelle: %s: the demo is not played: %s\n", path.c_str(), why.c_str());
        return false;
    }
    saved_ = new Saved{activeAssists(), gameClockState(), soundMuted};
    soundMuted = true;  // the demo plays silently
    run_ = new cReplayRun;
    if (!run_->start(replay, LevelSource(), window, why)) {
        std::fprintf(stderr, "quorvelle: %s: the demo is not played: %s\n", path.c_str(), why.c_str());
        stop(game);
        holdFrameInput(input);
        return false;
    }
    return frame(game, input, false, window);
}
