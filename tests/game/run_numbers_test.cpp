// The run's numbers are one value: each of them, changed alone, reaches
// run.ini and back, the recording's end state and back, the end's
// comparison and the state digest.
#include "game/run_numbers.h"

#include "game/game.h"
#include "game/replay.h"
#include "game/run_format.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// A run on level 2 of 3, within every range of run.ini.
RunNumbers someNumbers() {
    RunNumbers n;
    n.currentLevel = 2;
    n.health = 2;
    n.maxHealth = 4;
    n.hasBrain = false;
    n.heartsObtained = 5;
    n.deaths = 6;
    n.doorsBroken = 7;
    n.signsRead = 8;
    return n;
}

// `n` with its `which`-th number moved by one (down for the level and the
// health, so that each stays in range; the brain flips).
RunNumbers changed(RunNumbers n, int which) {
    int i = 0;
    forEachRunNumber(n, [&](const char*, auto& number) {
        if (i++ != which) return;
        using T = std::remove_reference_t<decltype(number)>;
        if constexpr (std::is_same<T, bool>::value) {
            number = !number;
        } else if constexpr (std::is_signed<T>::value) {
            number = static_cast<T>(number - 1);
        } else {
            number = static_cast<T>(number + 1);
        }
    });
    return n;
}

constexpr int kNumbers = sizeof kRunNumberNames / sizeof kRunNumberNames[0];

TEST(RunNumbers, EachNumberReachesRunIniTheRecordingAndTheDigest) {
    cGame game(nullptr);
    game.numbers() = someNumbers();
    const std::uint32_t baseDigest = runStateHash(game, kNoInputsDigest);
    const ReplayEnd baseEnd = runEnd(game);
    for (int which = 0; which < kNumbers; ++which) {
        SCOPED_TRACE(kRunNumberNames[which]);
        const RunNumbers n = changed(someNumbers(), which);
        ASSERT_NE(n, someNumbers());

        SavedRun run;
        run.numbers() = n;
        run.levelNames = {"a.png", "b.png", "c.png"};
        run.levelMarks.resize(3);
        SavedRun back;
        int line = 0;
        std::string why;
        ASSERT_TRUE(parseSavedRun(savedRunText(run), back, line, why)) << line << ": " << why;
        EXPECT_EQ(back.numbers(), n);
        EXPECT_NE(savedRunText(run).find(std::string(kRunNumberNames[which]) + " = "), std::string::npos);

        game.numbers() = n;
        EXPECT_NE(runStateHash(game, kNoInputsDigest), baseDigest);
        const ReplayEnd end = runEnd(game);
        EXPECT_EQ(end.numbers(), n);
        EXPECT_FALSE(end == baseEnd);

        Replay replay;
        replay.header.end = end;
        Replay read;
        const std::string bytes = replayBytes(replay);
        ASSERT_TRUE(parseReplay(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), read, why)) << why;
        EXPECT_TRUE(read.header.end == end);
        EXPECT_EQ(read.header.end.numbers(), n);
    }
}

// run.ini keeps its entries, in its order, whatever the type's layout.
TEST(RunNumbers, RunIniKeepsItsEntriesInOrder) {
    SavedRun run;
    run.numbers() = someNumbers();
    run.hasBrain = true;
    run.playMillis = 9;
    run.levelNames = {"a.png", "b.png"};
    run.levelMarks.resize(2);
    const std::string text = savedRunText(run);
    const std::string expected =
        "[run]\nformat = 1\nlevel = 2\nhealth = 2\nmax_health = 4\nbrain = 1\nhearts_obtained = 5\ndeaths = 6\n"
        "doors_broken = 7\nsigns_read = 8\nplay_time_ms = 9\nlevels = 2\n\n[level 1]\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

}  // namespace
