// The screen state machine: one frame of whichever page `state` names.
#include "app/assets.h"
#include "app/bindings.h"
#include "app/controls.h"
#include "app/drawing.h"
#include "app/platform.h"
#include "app/settings.h"
#include "game/game.h"
#include "app/font.h"
#include "game/texts.h"
#include "world/rules.h"

#include <vector>

namespace {


constexpr double kFullScale = 1.0;
constexpr double kHalfScale = 0.5;

// The title's line of menu keys (and the offer of a saved run) along the bottom edge, below "to play game".
constexpr double kMenuKeysLineY = 464;
constexpr std::size_t kHalfScaleColumns = 40;

std::string firstKeyName(Action action) {
    const KeyList& keys = currentBindings().of(action);
    return keys.empty() ? std::string() : keyName(keys.front());
}

}  // namespace

void cGame::setScreenView() {
    level.view.reset(kScreenRect);
    if (window) window->setView(level.view);
}

void cGame::drawPicture(sf::Sprite* sprite) {
    if (window) drawSpriteAt(*window, sprite, 0, 0);
}

void cGame::drawTextPanel() {
    if (window) drawRectangle(*window, 16, 16, 624, 432, kPanelColour);
}

std::string titleKeysLine(const std::string& optionsKey, const std::string& packsKey, const std::string& continueKey,
                          int level) {
    // From the roomiest wording to the tightest, the first that fits.
    for (int tight = 0; tight < 4; ++tight) {
        const std::string gap = tight == 0 ? "   " : tight == 1 ? "  " : " ";
        std::vector<std::string> parts;
        if (!optionsKey.empty()) parts.push_back(optionsKey + " options");
        if (!packsKey.empty()) parts.push_back(packsKey + (tight < 2 ? " level packs" : " packs"));
        if (level > 0 && !continueKey.empty()) {
            parts.push_back(continueKey + (tight < 3 ? " continue at level " : " continue level ") +
                            std::to_string(level));
        }
        std::string line;
        for (const std::string& part : parts) line += (line.empty() ? "" : gap) + part;
        if (line.size() <= kHalfScaleColumns || tight == 3) return fitted(line, kHalfScaleColumns);
    }
    return std::string();
}

void cGame::drawMenuKeysLine() {
    const int level = runMemory.offered ? runMemory.offer.currentLevel : 0;
    const std::string line = titleKeysLine(firstKeyName(Action::Options), firstKeyName(Action::Packs),
                                           firstKeyName(Action::Continue), level);
    drawText(line, (kViewWidth - static_cast<double>(line.size()) * kGlyphSize * kHalfScale) / 2, kMenuKeysLineY, kHalfScale);
}

void cGame::keepKeyHistory() {
    spaceWasDown = spaceDown;
    sWasDown = sDown;
}

void cGame::beginFirstLevel() {
    setFontSmoothing(false);
    if (packInfo.intro.empty()) {
        leaveIntro();
    } else {
        state = PackIntro;  // once per run: only the way into level 1 leads here
    }
}

void cGame::leaveIntro() {
    startClock = clock.now();  // the play time starts with the first level, after any intro
    nextLevel();
}

void cGame::frameStep() {
    // The platform's readings now, held for this frame alone.
    frameStepFrom(sampleFrameInput(menuShown()));
    releaseInput();
}

void cGame::frameStepFrom(FrameInput input) {
    deriveEdges(input, lastRead_);
    lastRead_ = input;
    frameStep(input);
}

void cGame::frameStep(const FrameInput& input) {
    // Play reads the frame's input through the run for the whole frame, and
    // after it until the next: the clock's reading stays that of the frame.
    holdInput(input);
    frame_ = input;
    if (settleInput_) settleInput();
    settleInput_ = false;
    screensStep();
}

void cGame::screensStep() {
    spaceDown = frame_.held(Action::Act);
    sDown = frame_.held(Action::Sound);

    if (shownMenu() != MenuScreen::None) {
        menuStep();  // S is the menus' to bind, not a toggle here
        if (shownMenu() != MenuScreen::None || restartRequested || quitRequested) {
            keepKeyHistory();
            return;
        }
        // Back out of the menus: the screen beneath shows in this frame, and
        // the key that left them is no press there.
        spaceWasDown = sWasDown = true;
        settleInput();
    }

    switch (state) {
        case Title:
            setScreenView();
            if (spacePressed()) {
                chooseNewRun();  // asks first when a saved run would be dropped
            } else if (frame_.pressed(Action::Continue) && runMemory.offered) {
                continueRun();
            } else if (frame_.pressed(Action::Options)) {
                openMenu(MenuScreen::Options);
            } else if (frame_.pressed(Action::Packs)) {
                openMenu(MenuScreen::Packs);
            }
            drawPicture(titleSprite);
            setFontSmoothing(true);
            drawText("Created in 48 hours for Plimbo 20", 24, 0, kHalfScale);
            setFontSmoothing(false);
            drawText("Press space", 144, 384, kFullScale);
            drawText("to play game", 112, 432, kFullScale);
            drawMenuKeysLine();
            break;

        case Story1:
            setScreenView();
            if (spacePressed()) state = Story2;
            drawPicture(story1Sprite);
            drawText(kStoryVerse1, 80, 80, kHalfScale);
            drawText("press space", 240, 448, kHalfScale);
            break;

        case Story2:
            setScreenView();
            if (spacePressed()) state = Controls;
            drawPicture(story2Sprite);
            drawTextPanel();
            drawText(kStoryVerse2, 48, 48, kHalfScale);
            drawText("press space", 240, 448, kHalfScale);
            break;

        case Controls:
            setScreenView();
            if (spacePressed()) beginFirstLevel();
            drawPicture(story2Sprite);
            drawTextPanel();
            drawText(kControlsText, 48, 48, kHalfScale);
            drawText("press space", 240, 448, kHalfScale);
            break;

        case PackIntro:
            setScreenView();
            if (spacePressed()) leaveIntro();
            drawPicture(story2Sprite);
            drawTextPanel();
            drawText(packInfo.intro, kIntroTextX, kIntroTextY, kIntroScale);
            drawText("press space", 240, 448, kHalfScale);
            break;

        case Playing:
            if (!paused()) watchLevelFiles();  // an author's save rebuilds the level before this frame
            playingStep();
            if (level.levelChanged) return;  // the level was replaced: no tail this frame
            if (!paused()) drawReloadNotice();
            break;

        case Dead:
            setScreenView();
            if (spacePressed()) restartLevel();
            drawPicture(loseSprite);
            drawText("Press space", 144, 384, kFullScale);
            drawText("to lose again", 112, 432, kFullScale);
            break;

        case Ending:
            if (endClock == -1) {
                setFontSmoothing(true);
                endClock = clock.now();
            }
            if (levelSource.kind == LevelSource::Single) {
                // A level tried on its own ends on the results, with no verse between.
                state = Won;
                resultsStep();
                break;
            }
            setScreenView();
            if (spacePressed()) state = Won;
            drawPicture(gameFinishedSprite);
            drawText(kEndingVerse, 24, 64, kHalfScale);
            drawText("press space", 240, 448, kHalfScale);
            break;

        case Won:
            removeSavedRun();  // the run is finished: nothing left to continue
            resultsStep();
            break;
    }

    if (!sWasDown && sDown) {
        sounds->switchSound();  // the speakers remember it in the settings
    }
    keepKeyHistory();
}
