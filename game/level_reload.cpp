// Reload on save, the record's part: F5 and the watch looked at while an
// author plays, the level rebuilt from a good save, the notice kept and drawn
// when a save could not be used.
#include "world/level_reload.h"

#include "app/drawing.h"
#include "app/font.h"
#include "app/platform.h"
#include "game/game.h"
#include "world/level_format.h"
#include "world/level_source.h"
#include "world/sign_texts.h"

#include <cstdio>

namespace {

constexpr double kNoticeScale = 0.5;
constexpr double kNoticeHeight = 24;  // the strip behind the line

void countHeartsAndSigns(const sf::Image& image, std::uint32_t& hearts, std::uint32_t& signs) {
    hearts = signs = 0;
    const sf::Vector2u size = image.getSize();
    for (unsigned c = 0; c < size.x; ++c) {
        for (unsigned r = 0; r < size.y; ++r) {
            const Tile tile = tileOf(image.getPixel(c, r));
            if (tile == Tile::Heart) ++hearts;
            if (tile == Tile::Sign) ++signs;
        }
    }
}

}  // namespace

bool cGame::readLevelFiles(std::int32_t level, sf::Image& image, SignTexts& text, std::string& error) {
    const std::string& name = levelNames[static_cast<std::size_t>(level - 1)];
    if (!readLevelImage(levelSource, name, image, error)) return false;
    if (!levelHasHero(image)) {
        error = kNoHeroMessage + printableName(shownLevelName(levelSource, name));
        return false;
    }
    return readLevelSignText(levelSource, name, text, error);
}

void cGame::loadAuthorLevel(std::int32_t level, sf::Image& image, SignTexts& text) {
    const std::string& name = levelNames[static_cast<std::size_t>(level - 1)];
    levelWatch.watch(level, sourceFilePath(levelSource, name), sourceFilePath(levelSource, signTextFileName(name)));
    levelWatch.nextPoll = clock.now() + kReloadPollMillis;
    std::string error;
    if (readLevelFiles(level, image, text, error)) {
        levelWatch.keep(level, image, text);
        levelWatch.notice.clear();
        return;
    }
    // A broken save of the level being played (found on a restart after a
    // death) keeps the level as it was last built; any other is fatal, as for
    // the game's own levels.
    if (levelWatch.keptLevel != level) fatalError(error);
    image = levelWatch.keptImage;
    text = levelWatch.keptText;
    showReloadNotice(error);
}

void cGame::showReloadNotice(const std::string& error) {
    levelWatch.notice = error;
    levelWatch.noticeShown = noticeLine(error);
    std::fprintf(stderr, "quorvelle: not reloaded, the old level plays on: %s\n", error.c_str());
}

bool cGame::reloadLevel() {
    if (state != Playing || currentLevel < 1 || currentLevel > static_cast<std::int32_t>(levelNames.size())) {
        return false;
    }
    const std::string& name = levelNames[static_cast<std::size_t>(currentLevel - 1)];
    levelWatch.watch(currentLevel, levelWatch.imagePath, levelWatch.textPath);
    sf::Image image;
    SignTexts text;
    std::string error;
    if (!readLevelFiles(currentLevel, image, text, error)) {
        showReloadNotice(error);
        return false;
    }

    // The totals follow the level as it now is.
    std::uint32_t oldHearts = 0, oldSigns = 0, newHearts = 0, newSigns = 0;
    if (levelWatch.keptLevel == currentLevel) countHeartsAndSigns(levelWatch.keptImage, oldHearts, oldSigns);
    countHeartsAndSigns(image, newHearts, newSigns);
    heartsTotal = heartsTotal - oldHearts + newHearts;
    signsTotal = signsTotal - oldSigns + newSigns;

    // As if freshly entered: every heart and sign is back, the hero at his start.
    levelMarks[static_cast<std::size_t>(currentLevel - 1)]->clear();
    level.deleteAllObjects();
    level.resetPlayView();
    levelWatch.keep(currentLevel, image, text);
    levelWatch.notice.clear();
    placeLevel(image, name, text);
    std::fprintf(stderr, "quorvelle: reloaded %s\n", printableName(shownLevelName(levelSource, name)).c_str());
    return true;
}

void cGame::watchLevelFiles() {
    if (!authorMode() || state != Playing) return;
    const bool byHand = frame_.reloadPressed;
    const std::int32_t now = clock.now();
    bool saved = false;
    if (now >= levelWatch.nextPoll) {
        levelWatch.nextPoll = now + kReloadPollMillis;
        saved = levelWatch.changed();
    }
    if (byHand || saved) reloadLevel();
}

void cGame::drawReloadNotice() {
    if (!window || levelWatch.notice.empty()) return;
    const sf::Vector2f centre = level.view.getCenter();
    const sf::Vector2f size = level.view.getSize();
    const double left = centre.x - size.x / 2, bottom = centre.y + size.y / 2;
    drawRectangle(*window, left, bottom - kNoticeHeight, left + size.x, bottom, kPanelColour);
    drawText(levelWatch.noticeShown, left + 8, bottom - kNoticeHeight + 4, kNoticeScale);
}
