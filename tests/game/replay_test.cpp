// Recordings: a run replays frame for frame from its recording, play reads
// nothing from outside but through the recorded inputs, bad files are
// refused, the records are kept, and the title shows a demo after a while.
#include "game/replay.h"

#include "app/assists.h"
#include "app/bindings.h"
#include "app/input_frame.h"
#include "app/options.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/window.h"
#include "game/game.h"
#include "game/records.h"
#include "game/run_format.h"
#include "game/replay_run.h"
#include "game/play_screen.h"
#include "world/level_digest.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

using namespace testing_support;

namespace {

// Everything of the run a frame can change, in one number: the record's own
// fields, the clock as play reads it, the random source and the level.
std::uint32_t wholeState(const cGame& game) {
    std::uint32_t d = levelStateDigest(game.level, 2166136261u);
    const std::int64_t fields[] = {game.state,          game.currentLevel,  game.health,       game.maxHealth,
                                   game.hasBrain,       game.heartsObtained, game.deaths,      game.doorsBroken,
                                   game.signsRead,      game.paused(),        game.startClock,   game.endClock,
                                   game.clock.now(),          static_cast<std::int64_t>(game.randomSource.state()),
                                   game.spaceDown,      game.spaceWasDown,  game.inputFocused()};
    for (std::int64_t f : fields) d = (d ^ static_cast<std::uint32_t>(f)) * 16777619u;
    return d;
}

// The shipped levels as a pack entered at level 2: no brain yet, so the
// hero's keys are shuffled from his first step.
LevelSource shippedFromLevel2() {
    LevelSource source;
    source.kind = LevelSource::Pack;
    source.folder = "media/data";
    source.start = 2;
    return source;
}

// Plays `frames` frames of random input (keys, Space, the pause, focus lost
// now and then, an uneven clock) and returns the recording and the state
// after every frame.
Replay recordRandomRun(std::uint32_t seed, int frames, std::vector<std::uint32_t>& states,
                       const Assists& assists = Assists()) {
    std::mt19937 random(seed);
    cGame game(nullptr, shippedFromLevel2());
    game.setAssists(assists);
    game.assistsUsed = assists;
    game.randomSource.reseed(seed);
    game.holdInput(sampleFrameInput());
    game.startUp();
    cRunRecorder recorder;
    recorder.begin(game);
    static const sf::Keyboard::Key keys[] = {sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Up,
                                             sf::Keyboard::Down, sf::Keyboard::Space, sf::Keyboard::P};
    for (int i = 0; i < frames; ++i) {
        static const std::int32_t steps[] = {16, 17, 16, 17, 33, 0, 250};
        fakeNow += steps[random() % 7];
        if (random() % 10 == 0) {
            const sf::Keyboard::Key key = keys[random() % 6];
            if (heldKeys.count(key)) heldKeys.erase(key);
            else heldKeys.insert(key);
        }
        if (random() % 200 == 0) setInputFocused(!inputFocused());
        if (game.state == Dead) heldKeys.insert(sf::Keyboard::Space);
        const FrameInput input = sampleFrameInput();
        game.frameStepFrom(input);
        recorder.frame(game, input);
        states.push_back(wholeState(game));
        if (game.state == Dead && input.actions) heldKeys.erase(sf::Keyboard::Space);
    }
    setInputFocused(true);
    return recorder.take(game);
}

Replay throughBytes(const Replay& replay) {
    const std::string bytes = replayBytes(replay);
    Replay read;
    std::string why;
    EXPECT_TRUE(parseReplay(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), read, why)) << why;
    return read;
}

class ReplayTest : public ::testing::Test {
protected:
    ~ReplayTest() override { soundMuted = false; }
    FakePlatform platform;
};

}  // namespace

TEST_F(ReplayTest, RandomRunsReplayFrameForFrameWithNothingReadFromOutside) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // The third run plays slower, with the corners eased: the replay
        // takes its assists and clock rate from the recording.
        Assists assists;
        if (seed == 3) {
            assists.speed = 75;
            assists.slideCorners = true;
        }
        std::vector<std::uint32_t> recorded;
        const Replay replay = throughBytes(recordRandomRun(seed, 1500, recorded, assists));
        ASSERT_EQ(replay.inputs.size(), recorded.size());

        // Whatever play could read directly now differs from the recording:
        // other keys held, another time, the C library's generator elsewhere.
        heldKeys = {sf::Keyboard::Left, sf::Keyboard::Up, sf::Keyboard::Space};
        fakeNow += 123457;
        std::srand(seed * 7919u);

        cReplayRun run;
        std::string why;
        ASSERT_TRUE(run.start(replay, shippedFromLevel2(), nullptr, why)) << why;
        for (std::size_t frame = 0; frame < recorded.size(); ++frame) {
            ASSERT_TRUE(run.step() || frame + 1 == recorded.size());
            ASSERT_EQ(wholeState(*run.game()), recorded[frame]) << "seed " << seed << ", frame " << frame + 1;
        }
        run.checkEnd();
        EXPECT_EQ(run.difference(), "") << "seed " << seed;
        heldKeys.clear();
    }
}

// A run that began by continuing a saved run carries the save with it.
TEST_F(ReplayTest, AContinuedRunReplaysFromItsSave) {
    ScratchHome home;
    cGame game(nullptr);
    game.holdInput(sampleFrameInput());
    game.startUp();
    SavedRun save;
    save.currentLevel = 3;
    save.health = 2;
    save.maxHealth = 5;
    save.heartsObtained = 4;
    save.playMillis = 65000;
    save.levelNames = game.levelNames;
    save.levelMarks.resize(game.levelNames.size());
    game.runMemory.offer = save;
    game.runMemory.offered = true;
    cRunRecorder recorder;
    recorder.begin(game);
    std::vector<std::uint32_t> recorded;
    std::mt19937 random(11);
    for (int i = 0; i < 400; ++i) {
        fakeNow += 17;
        heldKeys.clear();
        if (i == 5) heldKeys.insert(sf::Keyboard::C);
        if (i > 10) heldKeys.insert(i / 40 % 2 ? sf::Keyboard::Left : sf::Keyboard::Down);
        const FrameInput input = sampleFrameInput();
        game.frameStepFrom(input);
        recorder.frame(game, input);
        recorded.push_back(wholeState(game));
    }
    ASSERT_EQ(game.currentLevel, 3);
    const Replay replay = throughBytes(recorder.take(game));
    heldKeys.clear();
    cReplayRun run;
    std::string why;
    ASSERT_TRUE(run.start(replay, LevelSource(), nullptr, why)) << why;
    for (std::uint32_t expected : recorded) {
        run.step();
        ASSERT_EQ(wholeState(*run.game()), expected);
    }
    run.checkEnd();
    EXPECT_EQ(run.difference(), "");
}

TEST_F(ReplayTest, ChangedInputsOrSeedAreCaughtAtAFrame) {
    std::vector<std::uint32_t> states;
    const Replay replay = recordRandomRun(9, 600, states);
    struct Case {
        const char* what;
        std::function<void(Replay&)> change;
    } cases[] = {
        {"an action flipped", [](Replay& r) { r.inputs[100].actions ^= 1u << static_cast<int>(Action::Left); }},
        {"the clock a millisecond on", [](Replay& r) { r.inputs[200].realMillis += 1; }},
        {"focus lost", [](Replay& r) { r.inputs[300].focused = !r.inputs[300].focused; }},
        {"another seed", [](Replay& r) { r.header.seed += 1; }},
        {"a frame missing", [](Replay& r) { r.inputs.erase(r.inputs.begin() + 400); }},
    };
    for (const Case& c : cases) {
        Replay changed = replay;
        c.change(changed);
        cReplayRun run;
        std::string why;
        ASSERT_TRUE(run.start(changed, shippedFromLevel2(), nullptr, why)) << why;
        while (run.step()) {
        }
        run.checkEnd();
        EXPECT_TRUE(std::regex_search(run.difference(), std::regex("^frame [0-9]+: "))) << c.what << ": " << run.difference();
    }
}

// Play reads time, input and chance only through the platform's hooks and
// the run's random source: no other clock, key or generator in its folders.
TEST(Determinism, PlayReadsNothingFromOutsideDirectly) {
    const std::regex forbidden(
        R"(\bs?rand\s*\(|\btime\s*\(|system_clock|steady_clock|high_resolution_clock|random_device|)"
        R"(sf::Keyboard::isKeyPressed|sf::Joystick::|sf::Mouse::|sf::Clock\b|\bclock\s*\(\s*\)|gettimeofday|clock_gettime)");
    std::vector<std::string> found;
    for (const char* folder : {"world", "objects", "game"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(QUORVELLE_SOURCE_DIR) + "/" + folder)) {
            std::ifstream file(entry.path());
            std::string line;
            for (int number = 1; std::getline(file, line); ++number) {
                const std::string code = line.substr(0, line.find("//"));
                if (std::regex_search(code, forbidden)) {
                    found.push_back(entry.path().filename().string() + ":" + std::to_string(number) + ": " + line);
                }
            }
        }
    }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST_F(ReplayTest, BadRecordingsAreRefusedWithAReason) {
    std::vector<std::uint32_t> states;
    const std::string good = replayBytes(recordRandomRun(4, 300, states));
    auto refused = [](const std::string& bytes) {
        Replay replay;
        std::string why;
        const bool read = parseReplay(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), replay, why);
        return !read && !why.empty() && why.find('\n') == std::string::npos;
    };
    // Cut anywhere.
    for (std::size_t size = 0; size < good.size(); ++size) ASSERT_TRUE(refused(good.substr(0, size))) << size;
    // Junk, another layout, huge counts.
    std::string otherFormat = good;
    otherFormat[8] = 9;
    std::string hugeFrames = good;
    std::string hugeBlock = good;
    // The frame count follows the header's texts, hashes and the saved run.
    std::size_t at = 12;
    for (int text = 0; text < 2; ++text) at += 1 + static_cast<unsigned char>(good[at]);
    at += 16;
    at += 1 + static_cast<unsigned char>(good[at]);
    at += 1;
    at += 4;  // an empty saved run
    const std::size_t framesAt = at + 4;
    for (int i = 0; i < 4; ++i) hugeFrames[framesAt + static_cast<std::size_t>(i)] = static_cast<char>(0xff);
    const std::size_t inputBlockAt = framesAt + 4 + 4 + 41 + 4;
    hugeBlock[inputBlockAt + 3] = 0x7f;
    std::string manyFramesFewBytes = good;
    manyFramesFewBytes[framesAt + 2] = 0x10;  // a million frames, a few hundred bytes
    // One frame whose written clock step is the largest a step can say
    // (found by fuzzing: it overflowed the sum before the range was checked).
    Replay oneFrame;
    FrameInput input;
    input.realMillis = 5000;  // not a usual step: written out
    oneFrame.inputs.push_back(input);
    oneFrame.header.startMillis = 1000;
    std::string hugeStep = replayBytes(oneFrame);
    const std::string usualTail("\x03\0\0\0\x03\xc0\x3e\0\0\0\0", 11);  // the clock block, no checks
    ASSERT_EQ(hugeStep.substr(hugeStep.size() - usualTail.size()), usualTail);
    hugeStep.resize(hugeStep.size() - usualTail.size());
    hugeStep += std::string("\x0b\0\0\0\x03\xfe\xff\xff\xff\xff\xff\xff\xff\xff\x01\0\0\0\0", 19);
    for (const std::string& bad : {std::string("this is not a recording"), otherFormat, hugeFrames, hugeBlock,
                                   manyFramesFewBytes, good + "junk", hugeStep}) {
        EXPECT_TRUE(refused(bad));
    }
    auto reason = [](const std::string& bytes) {
        Replay replay;
        std::string why;
        parseReplay(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), replay, why);
        return why;
    };
    EXPECT_EQ(reason(hugeStep), "the clock stream runs past the clock's range");
    Replay replay;
    std::string why;
    parseReplay(reinterpret_cast<const unsigned char*>(otherFormat.data()), otherFormat.size(), replay, why);
    EXPECT_NE(why.find("format 9"), std::string::npos) << why;
}

// A recording whose input stream runs on past its frame count fails the
// check after its last frame, though every frame before agrees.
TEST_F(ReplayTest, InputsRunningPastTheFrameCountFailTheCheck) {
    std::vector<std::uint32_t> states;
    const Replay recorded = recordRandomRun(9, 100, states);
    Replay runOn = throughBytes(recorded);
    FrameInput extra = runOn.inputs.back();  // a run of its own
    extra.actions ^= 1;
    extra.realMillis += 17;
    runOn.inputs.push_back(extra);
    std::string bytes = replayBytes(runOn);
    // The frame count is the one recorded, not the stream's.
    const std::string plain = replayBytes(recorded);
    const std::uint32_t frames = recorded.header.frames, written = frames + 1;
    const std::string countWritten(reinterpret_cast<const char*>(&written), 4);
    const std::size_t at = bytes.find(countWritten, 12);
    ASSERT_NE(at, std::string::npos);
    std::memcpy(&bytes[at], &frames, 4);
    ASSERT_EQ(bytes.substr(0, at + 4), plain.substr(0, at + 4));
    for (bool runsOn : {false, true}) {
        const std::string& file = runsOn ? bytes : plain;
        Replay replay;
        std::string why;
        ASSERT_TRUE(parseReplay(reinterpret_cast<const unsigned char*>(file.data()), file.size(), replay, why)) << why;
        cReplayRun run;
        ASSERT_TRUE(run.start(replay, shippedFromLevel2(), nullptr, why)) << why;
        while (run.step()) {
        }
        run.checkEnd();
        if (!runsOn) {
            EXPECT_EQ(run.difference(), "");
        } else {
            EXPECT_NE(run.difference().find("run on past its 100 frames"), std::string::npos) << run.difference();
        }
    }
}

// An hour of play, keys changing twice a second and the clock stepping
// unevenly, takes at most 200 KB.
TEST(ReplayFormat, AnHourTakesAtMost200KB) {
    std::mt19937 random(5);
    Replay replay;
    FrameInput input;
    for (int frame = 0; frame < 3600 * 60; ++frame) {
        if (random() % 30 == 0) input.actions = static_cast<std::uint16_t>(random() % 64);
        input.realMillis += random() % 50 == 0 ? 20 + static_cast<std::int32_t>(random() % 40) : 16 + (frame % 3 == 0);
        replay.inputs.push_back(input);
        if ((frame + 1) % kReplayCheckEvery == 0) replay.checks.push_back(static_cast<std::uint32_t>(random()));
    }
    replay.header.frames = static_cast<std::uint32_t>(replay.inputs.size());
    const std::string bytes = replayBytes(replay);
    EXPECT_LE(bytes.size(), 200u * 1024u);
    Replay read;
    std::string why;
    ASSERT_TRUE(parseReplay(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), read, why)) << why;
    EXPECT_TRUE(read.inputs == replay.inputs);
}

// What the menus read of a frame comes back as it was written: the keys,
// Escape, the key held, and the mouse (inside the picture or not, its left
// button, where it is), each apart from the others.
TEST(ReplayFormat, TheMenusPartOfAFrameComesBackAsWritten) {
    auto frame = [](std::int32_t millis, void (*set)(FrameInput&)) {
        FrameInput in;
        in.realMillis = millis;
        set(in);
        return in;
    };
    Replay replay;
    replay.inputs = {
        frame(17, [](FrameInput& in) { in.menuKeys = 5; }),
        frame(33, [](FrameInput& in) { in.escapePressed = true; }),
        frame(50, [](FrameInput& in) { in.keyDown = sf::Keyboard::Q; }),
        frame(67, [](FrameInput& in) { in.mouseInside = true, in.mouseX = 300, in.mouseY = 17; }),
        frame(83, [](FrameInput& in) { in.mouseInside = true, in.mouseLeft = true, in.mouseX = 5, in.mouseY = 470; }),
        frame(100, [](FrameInput& in) { in.mouseInside = true, in.mouseLeft = true, in.mouseX = 639, in.mouseY = 0; }),
        frame(117, [](FrameInput& in) { in.menuKeys = 1, in.escapePressed = true, in.keyDown = 0; }),
        frame(133, [](FrameInput&) {}),
    };
    replay.header.frames = static_cast<std::uint32_t>(replay.inputs.size());
    const Replay read = throughBytes(replay);
    ASSERT_EQ(read.inputs.size(), replay.inputs.size());
    for (std::size_t i = 0; i < read.inputs.size(); ++i) {
        const FrameInput &a = replay.inputs[i], &b = read.inputs[i];
        EXPECT_TRUE(a == b) << "frame " << i << ": keys " << int(b.menuKeys) << ", escape " << b.escapePressed
                            << ", key " << b.keyDown << ", inside " << b.mouseInside << ", left " << b.mouseLeft
                            << " at " << b.mouseX << "," << b.mouseY;
    }
}

// A pack's identity covers every file of it a run sees: its list, its level
// images, its sign texts and its pack.ini (the intro page and the signature).
TEST_F(ReplayTest, APacksIdentityChangesWithEachOfItsFiles) {
    LevelDir dir;
    const std::string pack = dir.root() + "/mypack";
    writeText(pack + "/levels.txt", "a.png\n");
    const sf::Image image = levelImage({"@....", "....."});
    std::filesystem::create_directories(pack);
    ASSERT_TRUE(image.saveToFile(pack + "/a.png"));
    writeText(pack + "/a.txt", "Hello");
    writeText(pack + "/pack.ini", "[pack]\ntitle = Mine\n");
    LevelSource source;
    source.kind = LevelSource::Pack;
    source.folder = pack;
    auto identity = [&source] {
        cGame game(nullptr, source);
        game.startUp();
        return packIdentity(game);
    };
    const PackIdentity first = identity();
    EXPECT_EQ(first.name, "mypack");
    EXPECT_EQ(identity().hash, first.hash);
    struct Change {
        const char* file;
        const char* text;
    };
    std::uint64_t before = first.hash;
    for (const Change& c : {Change{"pack.ini", "[pack]\ntitle = Yours\n"}, Change{"a.txt", "Goodbye"},
                            Change{"levels.txt", "a.png\na.png\n"}}) {
        SCOPED_TRACE(c.file);
        writeText(pack + "/" + c.file, c.text);
        const std::uint64_t after = identity().hash;
        EXPECT_NE(after, before);
        before = after;
    }
}

TEST_F(ReplayTest, OtherRulesOrAnotherPackAreRefusedSayingWhy) {
    std::vector<std::uint32_t> states;
    const Replay replay = recordRandomRun(6, 60, states);
    struct Case {
        std::function<void(Replay&)> change;
        const char* reason;
    } cases[] = {
        {[](Replay& r) { r.header.rules = kReplayRules + 1; r.header.gameVersion = "9.9"; }, "rules of play differ"},
        // Rules 1 had narrower wide pits: a run with them played out otherwise.
        {[](Replay& r) { r.header.rules = 1; r.header.assists = "wide_pits"; }, "rules of play differ"},
        {[](Replay& r) { r.header.packHash ^= 1; }, "another version of the levels"},
        {[](Replay& r) { r.header.packName = "elsewhere"; }, "levels of 'elsewhere'"},
    };
    for (const Case& c : cases) {
        Replay changed = replay;
        c.change(changed);
        cReplayRun run;
        std::string why;
        EXPECT_FALSE(run.start(changed, shippedFromLevel2(), nullptr, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // Another version of the game with the same rules plays.
    Replay newer = replay;
    newer.header.gameVersion = "9.9";
    cReplayRun run;
    std::string why;
    EXPECT_TRUE(run.start(newer, shippedFromLevel2(), nullptr, why)) << why;
    // The message names this version as the build does (the project's).
    {
        Replay other = replay;
        other.header.rules = kReplayRules + 1;
        other.header.gameVersion = "0.0.0";
        cReplayRun otherRun;
        EXPECT_FALSE(otherRun.start(other, shippedFromLevel2(), nullptr, why));
        EXPECT_EQ(why, "it was made by Quorvelle 0.0.0, whose rules of play differ from this version's (" +
                           gameVersion() + ")");
        EXPECT_EQ(versionText().rfind("quorvelle " + gameVersion() + "\n", 0), 0u);
        EXPECT_NE(gameVersion(), "0.0.0");
        EXPECT_EQ(replay.header.gameVersion, gameVersion());  // as recorded
    }
    // A run of rules 1 without wide pits plays as it did.
    Replay older = replay;
    older.header.rules = 1;
    older.header.gameVersion = "0.0.0";
    cReplayRun olderRun;
    EXPECT_TRUE(olderRun.start(older, shippedFromLevel2(), nullptr, why)) << why;
    EXPECT_FALSE(replayRulesPlay(0, ""));
    EXPECT_FALSE(replayRulesPlay(1, "slide_corners, wide_pits"));
    EXPECT_TRUE(replayRulesPlay(1, "slide_corners, speed 50"));
}

TEST(Records, BestTimesAndFewestDeathsPerPackWithAssistedRunsApart) {
    ScratchHome home;
    EXPECT_TRUE(noteFinishedRun({"quorvelle", false, 300000, 3, {60000, 90000}}));
    EXPECT_FALSE(noteFinishedRun({"quorvelle", false, 320000, 1, {50000, -1}}));  // slower, but fewer deaths
    EXPECT_TRUE(noteFinishedRun({"quorvelle", true, 100000, 0, {10000, 10000}}));  // assisted: apart
    const PackRecords plain = readPackRecords("quorvelle", false);
    EXPECT_EQ(plain.bestMillis, 300000);
    EXPECT_EQ(plain.fewestDeaths, 1);
    EXPECT_EQ(plain.levelMillis, (std::vector<std::int32_t>{50000, 90000}));
    EXPECT_EQ(readPackRecords("quorvelle", true).bestMillis, 100000);
    EXPECT_EQ(readPackRecords("other", false).bestMillis, -1);
    EXPECT_EQ(recordsText(),
              "quorvelle: best time 5:00.0, fewest deaths 1; level 1 0:50.0; level 2 1:30.0\n"
              "quorvelle assisted: best time 1:40.0, fewest deaths 0; level 1 0:10.0; level 2 0:10.0\n");
    // The packs screen's line: the run without assists only.
    EXPECT_EQ(packRecordsLine("quorvelle"), "best 5:00.0, 1 death");
    EXPECT_EQ(packRecordsLine("other"), "");
}

// The records' numbers follow the number rules, within what each keeps: a
// time is a 32-bit count of milliseconds, deaths a 32-bit count.
TEST(Records, HandWrittenNumbersAreReadByTheNumberRules) {
    struct Case {
        const char* value;
        std::int32_t best;
        std::int64_t deaths;
    };
    const Case cases[] = {
        {"1234", 1234, 1234},
        {"0", 0, 0},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", -1, 2147483648LL},  // too long a time; deaths go to 4294967295
        {"4294967296", -1, -1},
        {"007", -1, -1},
        {"-1", -1, -1},
        {"+5", -1, -1},
        {"12ms", -1, -1},
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.value + "'");
        ScratchHome home;
        std::filesystem::create_directories(home.root() + "/data/quorvelle");
        std::ofstream(home.root() + "/data/quorvelle/records.ini")
            << "[castle]\nbest_time = " << c.value << "\nfewest_deaths = " << c.value << "\n";
        const PackRecords records = readPackRecords("castle", false);
        EXPECT_EQ(records.bestMillis, c.best);
        EXPECT_EQ(records.fewestDeaths, c.deaths);
    }
}

TEST(Records, AFinishedRunIsKeptWithItsRecordingAndTheLastRunAlways) {
    ScratchHome home;
    FakePlatform platform;
    cGame game(nullptr);
    game.holdInput(sampleFrameInput());
    game.startUp();
    cRunRecorder recorder;
    recorder.begin(game);
    for (int i = 0; i < 20; ++i) {
        fakeNow += 17;
        const FrameInput input = sampleFrameInput();
        game.frameStepFrom(input);
        recorder.frame(game, input);
    }
    game.state = Ending;  // as if he had fallen through the last pit
    game.startClock = fakeNow - 1000;
    game.endClock = fakeNow;
    recorder.frame(game, sampleFrameInput());
    recorder.finish(game);
    const std::string replays = home.root() + "/data/quorvelle/replays/";
    Replay last, best;
    std::string why;
    EXPECT_TRUE(readReplayFile(replays + "last.qrec", last, why)) << why;
    EXPECT_TRUE(readReplayFile(replays + "best-quorvelle.qrec", best, why)) << why;
    EXPECT_TRUE(best.header.finished);
    EXPECT_EQ(readPackRecords("quorvelle", false).bestMillis, 1000);
}

// A finished run is assisted when it used an assist at any time, whatever
// is in force as it ends: its records and its best recording go apart.
TEST(Records, ARunIsAssistedByTheAssistsItUsedNotThoseAtItsEnd) {
    struct Case {
        const char* name;
        bool used, atEnd, assisted;
    };
    for (const Case& c : {Case{"used, then switched off", true, false, true},
                          Case{"switched on only as it ended", false, true, false}}) {
        SCOPED_TRACE(c.name);
        ScratchHome home;
        FakePlatform platform;
        cGame game(nullptr);
        game.holdInput(sampleFrameInput());
        game.startUp();
        cRunRecorder recorder;
        recorder.begin(game);
        for (int i = 0; i < 5; ++i) {
            fakeNow += 17;
            const FrameInput input = sampleFrameInput();
            game.frameStepFrom(input);
            recorder.frame(game, input);
        }
        Assists invincible;
        invincible.invincible = true;
        game.assistsUsed = c.used ? invincible : Assists();
        game.setAssists(c.atEnd ? invincible : Assists());
        game.state = Ending;
        game.startClock = fakeNow - 1000;
        game.endClock = fakeNow;
        recorder.frame(game, sampleFrameInput());
        recorder.finish(game);
        const std::string replays = home.root() + "/data/quorvelle/replays/";
        EXPECT_EQ(readPackRecords("quorvelle", c.assisted).bestMillis, 1000);
        EXPECT_EQ(readPackRecords("quorvelle", !c.assisted).bestMillis, -1);
        EXPECT_EQ(std::filesystem::exists(replays + "best-quorvelle-assisted.qrec"), c.assisted);
        EXPECT_EQ(std::filesystem::exists(replays + "best-quorvelle.qrec"), !c.assisted);
    }
}

// The loop's part for the title's demo: the player's game (owned by its
// screen) at the bottom of a stack, the top screen run on each frame's
// input; a press, when asked, is a key going down in the window's events.
// frame() says whether the demo is on top after the frame.
class DemoLoop {
public:
    explicit DemoLoop(cGame& game) : game_(game) {
        auto play = std::make_unique<cPlayScreen>(&game, nullptr);
        stack.push(std::move(play));
        stack.takeChanged();
    }
    ~DemoLoop() { stack.leaveAll(); }
    bool frame(bool pressed, sf::Keyboard::Key key = sf::Keyboard::Space) {
        fakeNow += 17;
        cScreen& top = stack.top();
        const FrameInput input = sampler_.sample(top.menuShown());
        Context context;
        context.audio.sounds = &silent_;
        context.frame.target = &mainWindow;
        if (pressed) {
            sf::Event press;
            press.type = sf::Event::KeyPressed;
            press.key = {key, false, false, false, false};
            context.frame.events.push_back(press);
        }
        mainWindow.clear(kClearColour);
        top.update(input, context);
        top.afterFrame();
        stack.settle();
        return dynamic_cast<cDemoScreen*>(&stack.top()) != nullptr;
    }
    cScreenStack stack;

private:
    cGame& game_;
    cInputSampler sampler_;
    cSilentSounds silent_;
};

// Whatever ends the demo does nothing more: a key that would open a menu on
// the title (O, L), and a pad's action held without any press the window saw.
TEST_F(ReplayTest, WhateverEndsTheDemoDoesNothingMore) {
    ASSERT_FALSE(shippedDemos().empty());
    struct Case {
        const char* name;
        sf::Keyboard::Key key;  // held from the frame that ends the demo
        bool pad;               // the pad's south button held instead
        bool pressEvent;        // the window's events held a press
    };
    const Case cases[] = {{"O", sf::Keyboard::O, false, true},
                          {"L", sf::Keyboard::L, false, true},
                          {"pad action held", sf::Keyboard::Unknown, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cGame& game = *new cGame(&mainWindow);
        game.holdInput(sampleFrameInput());
        game.startUp();
        DemoLoop loop(game);
        auto frame = [&](bool pressed) { return loop.frame(pressed, c.key); };
        EXPECT_FALSE(frame(false));
        fakeNow += kDemoIdleMillis;
        bool shown = false;
        for (int i = 0; i < 30; ++i) shown = frame(false);
        ASSERT_TRUE(shown);
        if (c.pad) {
            fakePads[0].connected = true;
            fakePads[0].buttons[kPadActionButton] = true;
        } else {
            heldKeys = {c.key};
        }
        EXPECT_FALSE(frame(c.pressEvent));
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(frame(false));
        EXPECT_EQ(game.state, Title);
        EXPECT_FALSE(game.menuShown());
        heldKeys.clear();
        fakePads[0] = GamepadState();
        for (int i = 0; i < 3; ++i) frame(false);
        EXPECT_EQ(game.state, Title);
        EXPECT_FALSE(game.menuShown());
    }
}

// The demo waits for the bare title: not over a menu, and time spent in a
// screen above the game (a pack's records, a run watched) is no wait.
TEST_F(ReplayTest, TheDemoWaitsForTheBareTitle) {
    ASSERT_FALSE(shippedDemos().empty());
    struct Above final : cScreen {
        bool over = false;
        void update(const FrameInput&, Context&) override {}
        bool done() const override { return over; }
    };
    cGame& game = *new cGame(&mainWindow);
    game.holdInput(sampleFrameInput());
    game.startUp();
    DemoLoop loop(game);
    EXPECT_FALSE(loop.frame(false));
    auto above = std::make_unique<Above>();
    Above& screen = *above;
    loop.stack.push(std::move(above));
    fakeNow += kDemoIdleMillis + 1000;
    loop.frame(false);
    screen.over = true;
    loop.stack.settle();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(loop.frame(false)) << "a demo at once after a screen above";
    game.openMenu(MenuScreen::Options);
    fakeNow += kDemoIdleMillis + 1000;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(loop.frame(false)) << "a demo over the options";
    game.backFromMenu();
    bool shown = false;
    for (int i = 0; i < 3; ++i) shown = loop.frame(false);
    EXPECT_FALSE(shown);
    fakeNow += kDemoIdleMillis;
    for (int i = 0; i < 3; ++i) shown = loop.frame(false);
    EXPECT_TRUE(shown) << "the bare title waited long enough";
}

// After 30 s on the title without a key a shipped demo plays, marked DEMO;
// a key brings the title back exactly as it was, and is not a press there.
TEST_F(ReplayTest, TitleDemoAfterThirtySecondsAndBackOnAKey) {
    ASSERT_FALSE(shippedDemos().empty());
    cGame& game = *new cGame(&mainWindow);
    game.holdInput(sampleFrameInput());
    game.startUp();
    DemoLoop loop(game);
    auto frame = [&](bool pressed) { return loop.frame(pressed); };
    EXPECT_FALSE(frame(false));
    const sf::Image title = windowPixels();
    fakeNow += kDemoIdleMillis - 1000;
    EXPECT_FALSE(frame(false));
    fakeNow += 1000;
    bool shown = false;
    for (int i = 0; i < 400; ++i) shown = frame(false);
    ASSERT_TRUE(shown);
    const sf::Image demoPicture = windowPixels();
    EXPECT_NE(std::memcmp(demoPicture.getPixelsPtr(), title.getPixelsPtr(), 640 * 480 * 4), 0);

    heldKeys = {sf::Keyboard::Space};
    EXPECT_FALSE(frame(true));
    EXPECT_EQ(game.state, Title);
    const sf::Image back = windowPixels();
    EXPECT_EQ(std::memcmp(back.getPixelsPtr(), title.getPixelsPtr(), 640 * 480 * 4), 0);
    EXPECT_FALSE(frame(false));
    EXPECT_EQ(game.state, Title);  // the key that ended the demo is no press
    heldKeys.clear();
}

// The title's demo plays a run of its own, with its own assists, clock and
// silent sounds: the player's run beneath it, with other assists and a clock
// that has stood still before, is exactly as it was during and after it, and
// the player's mute is never written.
TEST_F(ReplayTest, TheDemoLeavesThePlayersRunAsItWas) {
    ASSERT_FALSE(shippedDemos().empty());
    cGame& game = *new cGame(&mainWindow);
    Assists mine;
    mine.invincible = true;
    mine.widePits = true;
    mine.speed = 75;
    game.setAssists(mine);
    GameClockState clock;
    clock.pausedMillis = 4321;
    clock.percent = 75;
    game.clock.setState(clock);
    game.holdInput(sampleFrameInput());
    game.startUp();
    soundMuted = false;
    DemoLoop loop(game);
    auto frame = [&](bool pressed) { return loop.frame(pressed); };
    auto asItWas = [&] {
        EXPECT_TRUE(game.assists == mine);
        EXPECT_EQ(game.clock.state().pausedMillis, 4321);
        EXPECT_FALSE(game.clock.stopped());
        EXPECT_EQ(game.clock.percent(), 75);
        EXPECT_FALSE(soundMuted);
    };
    EXPECT_FALSE(frame(false));
    fakeNow += kDemoIdleMillis;
    int shownFrames = 0;
    for (int i = 0; i < 400; ++i) {
        if (frame(false)) ++shownFrames;
        if (::testing::Test::HasFailure()) break;
        asItWas();
    }
    ASSERT_GT(shownFrames, 300);
    heldKeys = {sf::Keyboard::Space};
    EXPECT_FALSE(frame(true));
    heldKeys.clear();
    EXPECT_FALSE(frame(false));
    asItWas();
    EXPECT_EQ(game.state, Title);
    // The player's clock reads on from the real clock, 75 percent of it.
    EXPECT_EQ(game.clock.now(), static_cast<std::int32_t>(static_cast<std::int64_t>(fakeNow - 4321) * 75 / 100));
}

// A recording in which S switched the sound plays back through the replay's
// own silent output: the player's mute and the settings file are untouched
// (once the demo switched soundMuted and wrote the switch to settings.ini).
TEST_F(ReplayTest, ARecordedSoundSwitchTouchesNeitherTheMuteNorTheSettings) {
    ScratchHome home;
    writeText(home.settingsPath(), "[game]\nsound = on\n");
    loadUserSettings();
    soundMuted = false;
    cSilentSounds recordedSounds(false);
    cGame game(nullptr);
    game.sounds = &recordedSounds;  // the recording itself writes nothing either
    game.holdInput(sampleFrameInput());
    game.startUp();
    cRunRecorder recorder;
    recorder.begin(game);
    for (int i = 0; i < 30; ++i) {
        fakeNow += 17;
        heldKeys.clear();
        if (i % 10 == 5) heldKeys.insert(sf::Keyboard::S);
        const FrameInput input = sampleFrameInput();
        game.frameStepFrom(input);
        recorder.frame(game, input);
    }
    heldKeys.clear();
    ASSERT_TRUE(recordedSounds.muted()) << "three presses of S: off, on, off";
    const Replay replay = throughBytes(recorder.take(game));
    const std::string settings = fileText(home.settingsPath());

    cReplayRun run(false);
    std::string why;
    ASSERT_TRUE(run.start(replay, LevelSource(), nullptr, why)) << why;
    while (run.step()) {
        EXPECT_FALSE(soundMuted);
    }
    run.checkEnd();
    EXPECT_EQ(run.difference(), "");
    EXPECT_TRUE(run.game()->sounds->muted()) << "the replay's own output switched as recorded";
    EXPECT_FALSE(soundMuted);
    EXPECT_EQ(fileText(home.settingsPath()), settings);
    forgetUserSettingsForTesting();
}

namespace {

// Whether any pixel of the box is bright: a glyph of the font, not the
// picture of play under the dark panel.
bool brightIn(const sf::Image& image, unsigned left, unsigned top, unsigned right, unsigned bottom) {
    for (unsigned y = top; y < bottom; ++y) {
        for (unsigned x = left; x < right; ++x) {
            const sf::Color c = image.getPixel(x, y);
            if (c.r + c.g + c.b > 450) return true;
        }
    }
    return false;
}

}  // namespace

TEST(ReplayViewerStrip, SaysTheModeTheLevelAndThePlayTime) {
    struct Mode {
        int speed;
        bool paused, over;
        const char* text;
    };
    for (const Mode& m : {Mode{1, false, false, "REPLAY 1X"}, Mode{4, false, false, "REPLAY 4X"},
                          Mode{2, true, false, "REPLAY 2X  PAUSED"}, Mode{1, true, true, "REPLAY 1X  END"}}) {
        EXPECT_EQ(replayViewerModeText(m.speed, m.paused, m.over), m.text);
    }
    FakePlatform platform;
    cGame game(nullptr);
    game.holdInput(sampleFrameInput());
    game.startUp();
    const std::string levels = std::to_string(game.levelNames.size());
    EXPECT_EQ(replayViewerRunText(game), "0:00");  // the title: no level, no time yet
    game.currentLevel = 3;
    game.startClock = 1000;
    game.endClock = 1000 + 4 * 60000 + 7999;
    EXPECT_EQ(replayViewerRunText(game), "LEVEL 3/" + levels + "  4:07");
    game.endClock = 1000 + 61 * 60000;
    EXPECT_EQ(replayViewerRunText(game), "LEVEL 3/" + levels + "  61:00");
    // After the last level's fall the run's level number is one past the
    // list (the ending and the results): the strip never names a level the
    // pack does not have.
    for (const GameState after : {Ending, Won}) {
        game.state = after;
        game.currentLevel = static_cast<int>(game.levelNames.size()) + 1;
        EXPECT_EQ(replayViewerRunText(game).rfind("LEVEL " + levels + "/" + levels + "  ", 0), 0u)
            << replayViewerRunText(game);
    }
}

// The strip is drawn over the picture: "PAUSED" shows only while paused and
// stays when the last picture is shown again.
TEST(ReplayViewerStrip, IsDrawnOverThePictureAndShowsThePause) {
    FakePlatform platform;
    ASSERT_FALSE(shippedDemos().empty());
    std::unique_ptr<cScreen> viewer = openReplayViewer(shippedDemos().front(), LevelSource());
    ASSERT_TRUE(viewer);
    Context context;
    context.frame.target = &mainWindow;
    auto step = [&](bool pressP) {
        context.frame.events.clear();
        if (pressP) {
            sf::Event event;
            event.type = sf::Event::KeyPressed;
            event.key.code = sf::Keyboard::P;
            context.frame.events.push_back(event);
        }
        mainWindow.clear(kClearColour);
        viewer->update(FrameInput(), context);
        return windowPixels();
    };
    // "REPLAY 1X" at the left of the strip, "PAUSED" two glyphs after it.
    const unsigned pausedLeft = 8 + 11 * 16, pausedRight = pausedLeft + 6 * 16;
    sf::Image shot;
    for (int i = 0; i < 3; ++i) shot = step(false);
    EXPECT_TRUE(brightIn(shot, 8, 460, 8 + 9 * 16, 476));
    EXPECT_FALSE(brightIn(shot, pausedLeft, 460, pausedRight, 476));
    shot = step(true);
    EXPECT_TRUE(brightIn(shot, pausedLeft, 460, pausedRight, 476));
    shot = step(false);  // still paused: the last picture again, with the strip
    EXPECT_TRUE(brightIn(shot, pausedLeft, 460, pausedRight, 476));
    EXPECT_TRUE(brightIn(shot, 8, 460, 8 + 9 * 16, 476));
    shot = step(true);
    EXPECT_FALSE(brightIn(shot, pausedLeft, 460, pausedRight, 476));
}
