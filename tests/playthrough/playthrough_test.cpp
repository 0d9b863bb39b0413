// The whole game, played: one game record on the shipped media, run frame by
// frame the way the main loop runs it, with a bot on the fake keyboard and a
// fake clock that lets the frames go as fast as they can be drawn. The bot
// works out each level's route from the level itself, so these tests follow
// the levels as they change, and fail on a level that cannot be finished.
#include "app/assets.h"
#include "app/assists.h"
#include "app/window.h"
#include "game/game.h"
#include "game/results.h"
#include "tests/playthrough/bot.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

using namespace testing_support;
using playthrough::Bot;
using playthrough::Plan;
using playthrough::Tally;

namespace {

constexpr std::int32_t kClockStart = 100000;
constexpr int kFramesPerSecond = 60;
constexpr std::int32_t kLongestRun = 60 * 60 * 1000;  // game time; the shipped game takes minutes
// Drawing a whole 640x480 frame in software costs ten times what the game
// itself does. Every frame is drawn all the same (ghosts move while drawn),
// but while nobody looks the window is made this much smaller. Pages, the
// results and the last seconds before the bot would give up are full size.
constexpr unsigned kShrink = 10;
constexpr std::int32_t kFullSizeBeforeStuck = 2000;

// Game time and deaths on one level of a run.
struct LevelTally {
    std::int32_t millis = 0;
    unsigned deaths = 0;
};

// The main loop, on the fake clock, with the bot's keys.
class Session {
public:
    explicit Session(std::string name, const LevelSource& source = LevelSource(), const std::string& pack = "")
        : platform_(kClockStart), name_(std::move(name)) {
        soundMuted = false;
        game = new cGame(&mainWindow, source);
        game->packName = pack;  // as the packs screen starts a pack's run
        game->startUp();
    }
    ~Session() {
        delete game;
        fitWindow(true);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One frame as the main loop runs it: events, clear, frameStep, display,
    // and a fresh record when the results screen asked for one.
    void frame(Bot& bot) {
        fakeNow = kClockStart + static_cast<std::int32_t>(frames * 1000 / kFramesPerSecond);
        bot.chooseKeys(*game, fakeNow);
        EXPECT_FALSE(drainEvents(mainWindow)) << "nothing but the fake keyboard plays here";
        const int level = game->currentLevel;
        const GameState before = game->state;
        fitWindow(game->state != Playing || bot.sinceProgress(fakeNow) > Bot::kStuckMillis - kFullSizeBeforeStuck);
        mainWindow.clear(kClearColour);
        game->frameStep();
        bot.observe(*game, fakeNow);
        if (before == Playing || before == Dead) {
            LevelTally& tally = levels[level];
            tally.millis += 1000 / kFramesPerSecond;
            tally.deaths += before == Playing && game->state == Dead;
        }
        ++frames;
        if (game->state == Won) lastPicture = windowPixels();
        if (bot.stuck() && failure.empty()) failure = stuckReport(bot, level);
        mainWindow.display();
        if (game->restartRequested) game = replaceGame(game);
    }

    // Plays until the results screen has counted everything up. Returns why
    // it could not, naming the level and the frame, or "" when it got there.
    std::string playToResults(Bot& bot) {
        while (!(game->state == Won && countedUp())) {
            frame(bot);
            if (!failure.empty()) return failure;
            if (fakeNow - kClockStart > kLongestRun) {
                return "the run took more than an hour of game time; at frame " + std::to_string(frames) +
                       " it was on level " + std::to_string(game->currentLevel) + " (" + levelName(game->currentLevel) +
                       ")";
            }
        }
        frame(bot);  // one more, to look at
        return "";
    }

    // Space on the results screen.
    void pressSpace() {
        heldKeys = {sf::Keyboard::Space};
        mainWindow.clear(kClearColour);
        game->frameStep();
        mainWindow.display();
        ++frames;
        if (game->restartRequested) game = replaceGame(game);
        heldKeys.clear();
    }

    cGame* game = nullptr;
    long frames = 0;
    std::map<int, LevelTally> levels;  // by level number: time on it (playing or dead) and deaths there
    sf::Image lastPicture;  // the last results frame, read back before it was shown
    std::string failure;

private:
    bool countedUp() const {
        return game->shownDeaths == game->deaths && game->shownDoors == game->doorsBroken &&
               game->shownHearts == game->heartsObtained && game->shownSigns == game->signsRead;
    }

    void fitWindow(bool full) {
        const sf::Vector2u size = full ? sf::Vector2u(kWindowWidth, kWindowHeight)
                                       : sf::Vector2u(kWindowWidth / kShrink, kWindowHeight / kShrink);
        if (mainWindow.getSize() != size) mainWindow.setSize(size);
    }

    std::string levelName(int level) const {
        return level >= 1 && level <= int(game->levelNames.size()) ? game->levelNames[std::size_t(level - 1)] : "?";
    }

    std::string stuckReport(const Bot& bot, int level) {
        const std::string name = levelName(level);
        const std::string picture = std::string(PLAYTHROUGH_PICTURE_DIR) + "/playthrough-" + name_ + "-level" +
                                    std::to_string(level) + "-frame" + std::to_string(frames) + ".png";
        const bool saved = windowPixels().saveToFile(picture);
        std::ostringstream text;
        text << "stuck on level " << level << " (" << name << ") at frame " << frames << " (game time "
             << (fakeNow - kClockStart) / 1000 << " s): " << bot.stuckReason << "\n  picture of that frame: "
             << (saved ? picture : "could not be saved to " + picture);
        return text.str();
    }

    FakePlatform platform_;
    std::string name_;
};

// Which of the two results pictures the screen shows, judged on the pixels
// where the two differ (the texts cover a few of them).
bool showsBrainPicture(const sf::Image& shot, bool& decided) {
    const sf::Image withBrain = winHasBrainImage.copyToImage(), without = winImage.copyToImage();
    int likeWith = 0, likeWithout = 0;
    for (unsigned y = 0; y < 480; y += 2) {
        for (unsigned x = 0; x < 640; x += 2) {
            const sf::Color a = withBrain.getPixel(x, y), b = without.getPixel(x, y);
            if (near(a, b, 40)) continue;
            const sf::Color seen = shot.getPixel(x, y);
            if (near(seen, a, 6)) ++likeWith;
            if (near(seen, b, 6)) ++likeWithout;
        }
    }
    decided = likeWith + likeWithout > 200 && (likeWith > 10 * likeWithout || likeWithout > 10 * likeWith);
    return likeWith > likeWithout;
}

// The game clock's reading at a reading of the fake clock: the same, unless
// an assist slows the game.
std::int32_t clockAt(std::int32_t fake) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(fake) * userSettings().assists.speed / 100);
}

// The results screen shows what the bot saw happen.
void checkResults(Session& session, const Bot& bot, bool withBrain) {
    const cGame& game = *session.game;
    const Tally& seen = bot.tally;
    EXPECT_EQ(seen.levelsEntered, game.levelNames.size()) << "every level is played";
    EXPECT_TRUE(seen.missed.empty()) << "left behind: " << ::testing::PrintToString(seen.missed);

    EXPECT_EQ(game.shownHearts, seen.hearts);
    EXPECT_EQ(game.shownSigns, seen.signs);
    EXPECT_EQ(game.shownDoors, seen.doors);
    EXPECT_EQ(game.shownDeaths, seen.deaths);
    EXPECT_EQ(game.heartsTotal, seen.heartsInLevels);
    EXPECT_EQ(game.signsTotal, seen.signsInLevels);
    // Every heart taken and every sign read, each counted once however often he died.
    EXPECT_EQ(seen.hearts, seen.heartsInLevels);
    EXPECT_EQ(seen.signs, seen.signsInLevels);

    EXPECT_EQ(game.hasBrain, withBrain);
    EXPECT_EQ(seen.tookBrain, withBrain);
    bool decided = false;
    const bool brainPicture = showsBrainPicture(session.lastPicture, decided);
    EXPECT_TRUE(decided) << "the results picture is neither of the two";
    EXPECT_EQ(brainPicture, withBrain) << "the results picture does not match the path taken";

    // The play time is the fake clock's, from the controls page to the ending
    // verse, at the game's speed (the game clock runs at half the rate at 50%).
    ASSERT_GE(seen.playStart, kClockStart);
    ASSERT_GT(seen.playEnd, seen.playStart);
    const std::int32_t played = clockAt(seen.playEnd) - clockAt(seen.playStart);
    EXPECT_EQ(game.endClock - game.startClock, played);
    EXPECT_EQ(playTimeText(game.endClock - game.startClock), std::to_string(played / 60000) + " minutes " +
                                                                 std::to_string(played / 1000 % 60) + " seconds");
}

// Space on the results screen starts a new play-through at the title.
void checkNewPlayThrough(Session& session) {
    session.pressSpace();
    const cGame& fresh = *session.game;
    EXPECT_EQ(fresh.state, Title);
    EXPECT_EQ(fresh.currentLevel, 0);
    EXPECT_EQ(fresh.heartsObtained + fresh.signsRead + fresh.doorsBroken + fresh.deaths, 0u);
    EXPECT_FALSE(fresh.hasBrain);
    // And it plays on: the title leaves for the first story page.
    Bot next(Plan{});
    for (int i = 0; i < 4 && session.game->state == Title; ++i) session.frame(next);
    EXPECT_EQ(session.game->state, Story1);
}

TEST(Playthrough, WithTheBrainTheGhostsChaseAndAreDodged) {
    Session session("brain");
    Plan plan;
    plan.takeBrain = true;
    Bot bot(plan);
    const std::string failure = session.playToResults(bot);
    ASSERT_EQ(failure, "");
    checkResults(session, bot, true);
    EXPECT_GT(bot.tally.chaseFrames, 0u) << "ghosts chased the hero below ground";
    std::printf("with the brain: %ld frames, %u with a ghost chasing, %u hurts, %u deaths, %u doors\n", session.frames,
                bot.tally.chaseFrames, bot.tally.hurts, bot.tally.deaths, bot.tally.doors);
    checkNewPlayThrough(session);
}

TEST(Playthrough, WithoutTheBrainThroughTheShufflesAndADeathOnPurpose) {
    Session session("nobrain");
    Plan plan;
    plan.dieOnce = true;
    Bot bot(plan);
    const std::string failure = session.playToResults(bot);
    ASSERT_EQ(failure, "");
    checkResults(session, bot, false);
    EXPECT_GT(bot.tally.shuffledFrames, 0u) << "it steered through shuffled keys";
    EXPECT_EQ(bot.tally.chaseFrames, 0u) << "without the brain no ghost ever moves";
    // He died once, and the rebuilt level kept the hearts he had taken and
    // the signs he had read there; the totals above count each once.
    ASSERT_EQ(bot.tally.deaths, 1u) << "the hero walked into ghosts until he died, once";
    EXPECT_EQ(bot.tally.heartsRemembered, bot.tally.heartsBeforeDeath);
    EXPECT_EQ(bot.tally.signsRemembered, bot.tally.signsBeforeDeath);
    EXPECT_GT(bot.tally.heartsBeforeDeath + bot.tally.signsBeforeDeath, 0u) << "he died where he had done something";
    std::printf("without the brain: %ld frames, %u with shuffled keys, %u hurts, died on level %d after %u hearts and "
                "%u signs there, %u doors\n",
                session.frames, bot.tally.shuffledFrames, bot.tally.hurts, bot.tally.deathLevel,
                bot.tally.heartsBeforeDeath, bot.tally.signsBeforeDeath, bot.tally.doors);
    checkNewPlayThrough(session);
}

// Every assist on, the brain taken, at half speed: the run is won all the
// same, no ghost costs a heart, the arrows never move, and the saved run's
// record would say which assists it used.
TEST(Playthrough, WithEveryAssistOnAtHalfSpeed) {
    Assists all;
    all.showShuffle = all.slideCorners = all.widePits = all.noShuffle = all.invincible = true;
    all.speed = 50;
    struct Off {
        ~Off() { forgetUserSettingsForTesting(); }
    } offAfter;
    rememberAssists(all);  // the player's choice: every run begins with them
    {
        Session session("assists");
        Plan plan;
        plan.takeBrain = true;
        Bot bot(plan);
        const std::string failure = session.playToResults(bot);
        EXPECT_EQ(failure, "");
        if (failure.empty()) {
            checkResults(session, bot, true);
            EXPECT_EQ(bot.tally.shuffledFrames, 0u) << "no shuffle: the arrows kept their places";
            EXPECT_EQ(session.game->health, session.game->maxHealth) << "invincible: no heart lost";
            EXPECT_EQ(assistsText(session.game->assistsUsed),
                      "show_shuffle, slide_corners, wide_pits, no_shuffle, invincible, speed 50");
            std::printf("every assist on: %ld frames, %u touches of a ghost, %u doors\n", session.frames,
                        bot.tally.hurts, bot.tally.doors);
        }
    }
}

// The packs shipped with the game, won by the bot from the pack's title to its
// results, once leaving the brain where it lies and once taking it. A ctest
// entry per pack (playthrough_pack_NAME) names the pack's folder in
// QUORVELLE_PLAYTHROUGH_PACK; without it these are skipped. A level the bot
// cannot finish fails with its name; the time and deaths of each level are
// printed for the pack's notes.
void winShippedPack(bool takeBrain) {
    const char* folder = std::getenv("QUORVELLE_PLAYTHROUGH_PACK");
    if (!folder || !*folder) GTEST_SKIP() << "QUORVELLE_PLAYTHROUGH_PACK names no pack";
    LevelSource source;
    source.kind = LevelSource::Pack;
    source.folder = folder;
    const std::string pack = std::filesystem::path(folder).filename().string();
    Session session(pack + (takeBrain ? "-brain" : "-nobrain"), source, pack);
    ASSERT_FALSE(session.game->levelNames.empty()) << "no levels in " << folder;
    Plan plan;
    plan.takeBrain = takeBrain;
    Bot bot(plan);
    const std::string failure = session.playToResults(bot);
    ASSERT_EQ(failure, "") << "the pack " << pack;
    const cGame& game = *session.game;
    EXPECT_EQ(bot.tally.levelsEntered, game.levelNames.size()) << "every level is played";
    EXPECT_TRUE(bot.tally.missed.empty()) << "left behind: " << ::testing::PrintToString(bot.tally.missed);
    EXPECT_EQ(bot.tally.hearts, bot.tally.heartsInLevels) << "every heart taken";
    EXPECT_EQ(bot.tally.signs, bot.tally.signsInLevels) << "every sign read";
    EXPECT_EQ(game.hasBrain, takeBrain);
    std::printf("%s, %s the brain: %ld frames, %u deaths, %u hurts, %u doors\n", pack.c_str(),
                takeBrain ? "taking" : "leaving", session.frames, bot.tally.deaths, bot.tally.hurts, bot.tally.doors);
    for (const auto& [level, tally] : session.levels) {
        if (level < 1 || level > int(game.levelNames.size())) continue;
        std::printf("  level %d %-16s %5.1f s  %u deaths\n", level, game.levelNames[std::size_t(level - 1)].c_str(),
                    tally.millis / 1000.0, tally.deaths);
    }
}

TEST(ShippedPack, WonLeavingTheBrain) { winShippedPack(false); }
TEST(ShippedPack, WonTakingTheBrain) { winShippedPack(true); }

// A level whose pit is walled in cannot be finished: the run stops there,
// says which level and frame, and leaves a picture of it.
TEST(Playthrough, AStuckRunNamesTheLevelAndFrameAndSavesAPicture) {
    LevelDir dir;
    dir.writeLevel("open.png", {"#######", "#@.H.O#", "#######"});
    dir.writeLevel("walled.png", {"########", "#@.S.#O#", "########"});
    dir.writeList({"open.png", "walled.png"});
    Session session("fixture");
    Bot bot(Plan{});
    const std::string failure = session.playToResults(bot);
    EXPECT_NE(failure.find("stuck on level 2 (walled.png) at frame "), std::string::npos) << failure;
    EXPECT_NE(failure.find("no way to a pit"), std::string::npos) << failure;
    EXPECT_EQ(bot.tally.signs, 1u) << "it did what it could first";
    const std::string marker = "picture of that frame: ";
    const std::size_t at = failure.find(marker);
    ASSERT_NE(at, std::string::npos) << failure;
    const std::string picture = failure.substr(at + marker.size());
    sf::Image saved;
    ASSERT_TRUE(saved.loadFromFile(picture)) << picture;
    EXPECT_EQ(saved.getSize(), sf::Vector2u(640, 480));
    std::filesystem::remove(picture);
}

}  // namespace
