// The music mkmedia makes from the scores in media/src/music: pieces that loop
// go round without a step, every piece sits under the effects, and a score
// with a mistake is refused with its file and line.
#include "tests/tools/tool_run.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;
using tool_tests::readFile;
using tool_tests::runIn;
using tool_tests::ScratchDir;
using tool_tests::writeFile;

namespace {

const fs::path kRepo = QUORVELLE_SOURCE_DIR;
const std::string kMkmedia = QUORVELLE_MKMEDIA;

struct Piece {
    const char* name;
    bool loops;
    double minSeconds, maxSeconds;
};
// The pieces the game asks for, by the name of the file.
const Piece kPieces[] = {
    {"title", true, 15, 90},  {"surface", true, 15, 90}, {"underground", true, 15, 90},
    {"death", false, 1.5, 3}, {"ending", true, 15, 90},
};

std::vector<sf::Int16> decode(const fs::path& path, unsigned& rate) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path.string())) return {};
    EXPECT_EQ(file.getChannelCount(), 1u) << path;
    rate = file.getSampleRate();
    std::vector<sf::Int16> samples(std::size_t(file.getSampleCount()));
    samples.resize(std::size_t(file.read(samples.data(), samples.size())));
    return samples;
}

TEST(MusicScores, EveryPieceIsThereLoopsWithoutAStepAndStaysUnderTheEffects) {
    for (const Piece& piece : kPieces) {
        SCOPED_TRACE(piece.name);
        unsigned rate = 0;
        const std::vector<sf::Int16> samples = decode(kRepo / "media/music" / (std::string(piece.name) + ".ogg"), rate);
        ASSERT_FALSE(samples.empty()) << "media/music/" << piece.name << ".ogg cannot be read";
        const double seconds = double(samples.size()) / rate;
        EXPECT_GE(seconds, piece.minSeconds);
        EXPECT_LE(seconds, piece.maxSeconds);
        int peak = 0;
        for (sf::Int16 s : samples) peak = std::max(peak, std::abs(int(s)));
        // The effects peak at -3 dBFS; the music stays at least 6 dB under them.
        EXPECT_LT(peak, 16400) << "too loud";
        EXPECT_GT(peak, 3000) << "too quiet to hear";
        const int join = std::abs(int(samples.back()) - int(samples.front()));
        if (piece.loops) {
            // 0.3 % of full scale, under what the music moves from one sample to
            // the next on average (85 to 200): no step where the piece goes round.
            EXPECT_LT(join, 100) << "the loop steps from " << samples.back() << " to " << samples.front();
        } else {
            EXPECT_LT(std::abs(int(samples.front())), 100) << "a sting starts from silence";
            EXPECT_LT(std::abs(int(samples.back())), 100) << "a sting ends in silence";
        }
    }
}

// Whether the score says "loop yes": the test above must agree with it.
TEST(MusicScores, TheScoresSayWhichPiecesLoop) {
    for (const Piece& piece : kPieces) {
        const std::string score = readFile(kRepo / "media/src/music" / (std::string(piece.name) + ".txt"));
        ASSERT_FALSE(score.empty()) << piece.name;
        EXPECT_NE(score.find(piece.loops ? "\nloop yes" : "\nloop no"), std::string::npos) << piece.name;
    }
}

TEST(MusicScores, AMistakeInAScoreIsRefusedWithItsFileAndLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"part lead C5:1 H5:1 C5:2 |", "is not a note"},
        {"part lead C5:1 C5:1 C5:1 | C5:1", "in the middle of a bar"},
        {"part lead C5:0 C5:4", "is not above 0"},
        {"part tuba C5:4", "no instrument of that name"},
        {"part kick C5:4", "a drum plays x"},
        {"part lead [ C5:1 C5:1", "never closed"},
        {"instrument horn sine vol=0.5", "unknown wave"},
        {"tempo fast", "is not a number"},
    };
    ScratchDir scratch;
    const fs::path src = scratch.path() / "src";
    fs::copy(kRepo / "media/src", src, fs::copy_options::recursive);
    const std::string original = readFile(src / "music/title.txt");
    const int badLine = int(std::count(original.begin(), original.end(), '\n')) + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeFile(src / "music/title.txt", original + c.line + "\n");
        const auto run = runIn(scratch.path(), "'" + kMkmedia + "' src out");
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find("music/title.txt:" + std::to_string(badLine) + ":"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // A loop whose parts do not go round together names the part's line.
    writeFile(src / "music/title.txt", original + "part kick x:4\n");
    const auto run = runIn(scratch.path(), "'" + kMkmedia + "' src out");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("goes round together"), std::string::npos) << run.output;
}

}  // namespace
