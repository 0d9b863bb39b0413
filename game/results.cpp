// The results screen: counted-up statistics, play time and the restart prompt.
#include "game/results.h"

#include "app/assets.h"
#include "app/font.h"
#include "game/game.h"
#include "world/rules.h"

namespace {

constexpr double kStatsX = 16;
constexpr double kHalfScale = 0.5;
constexpr double kRecordsLineY = 464;  // below the original's lines, as the title's line of menu keys

// Each shown counter climbs by one per frame toward its statistic.
void countUp(std::uint32_t& shown, std::uint32_t actual) {
    // The test stops the counter at its statistic, so 3 hearts take three calls to show in full.
    if (shown < actual) shown += 1;
}

}  // namespace

std::string numberToText(std::uint32_t n) { return std::to_string(n); }

// Minutes are not carried into hours: 3725000 ms gives "62 minutes 5 seconds". Parts of a second
// are dropped, and the casts to unsigned need a `millis` that is not negative.
std::string playTimeText(std::int32_t millis) {
    const std::int32_t minutes = millis / 60000;
    const std::int32_t seconds = (millis / 1000) % 60;
    return numberToText(static_cast<std::uint32_t>(minutes)) + " minutes " +
           numberToText(static_cast<std::uint32_t>(seconds)) + " seconds";
}

std::string resultsRecordsLine(bool newBestTime, bool fewestDeaths, bool assisted) {
    std::string line;
    // The two spaces go in only when the line already has text, so a single record stands without
    // leading blanks and the result stays empty when no flag is set.
    auto add = [&line](const char* part) { line += (line.empty() ? "" : "  ") + std::string(part); };
    if (newBestTime) add("NEW BEST TIME");
    if (fewestDeaths) add("FEWEST DEATHS");
    if (assisted) add("ASSISTED");
    return line;
}

void cGame::resultsStep() {
    setScreenView();
    drawPicture(hasBrain ? winHasBrainSprite : winSprite);

    // Counting comes before drawing, so the first frame already shows 1 for a statistic above
    // zero.
    countUp(shownDoors, doorsBroken);
    countUp(shownDeaths, deaths);
    countUp(shownHearts, heartsObtained);
    countUp(shownSigns, signsRead);

    setFontSmoothing(false);
    drawText("YOU WIN", 16, 16, 1.0);

    // The full-size heading is drawn without smoothing and the half-scale text with it; smoothing
    // is still on when the step returns.
    setFontSmoothing(true);
    drawText("Number of times died: " + numberToText(shownDeaths), kStatsX, 96, kHalfScale);
    drawText("Doors Broken: " + numberToText(shownDoors), kStatsX, 128, kHalfScale);
    drawText("Hearts Obtained: " + numberToText(shownHearts) + "/" + numberToText(heartsTotal), kStatsX, 160,
             kHalfScale);
    drawText("Signs Read: " + numberToText(shownSigns) + "/" + numberToText(signsTotal), kStatsX, 192, kHalfScale);
    // continueRun sets `startClock` back by the saved play time, so this difference also covers
    // the play before a continued run was saved.
    drawText("Time Taken: " + playTimeText(endClock - startClock), kStatsX, 224, kHalfScale);

    if (!hasBrain) {
        drawText("You beat the game without a brain,\nA feat which caused you much pain,\nUnless you cheated.", 16,
                 320, kHalfScale);
    }
    drawText("Press Space to restart the game,", 72, 416, kHalfScale);
    drawText("    Or press Escape to quit.", 72, 448, kHalfScale);
    const std::string records = resultsRecordsLine(recordsBeaten.bestTime, recordsBeaten.fewestDeaths, assistsUsed.any());
    if (!records.empty()) {
        // Centres the line by its width, counting each character as one glyph at half scale: "NEW
        // BEST TIME  ASSISTED" is 23 glyphs wide.
        drawText(records, (kViewWidth - static_cast<double>(records.size()) * kGlyphSize * kHalfScale) / 2,
                 kRecordsLineY, kHalfScale);
    }

    // Only raises the flag; the restart itself does not happen in this step.
    if (spacePressed()) restartRequested = true;
}
