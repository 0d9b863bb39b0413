// The screen state machine: one frame of whichever page `state` names.
#include "app/assets.h"
#include "app/bindings.h"
#include "app/controls.h"
#include "app/drawing.h"
#include "app/platform.h"
#include "app/settings.h"
#include "game/game.h"
#include "game/texts.h"
#include "world/rules.h"

namespace {


constexpr double kFullScale = 1.0;
constexpr double kHalfScale = 0.5;

// The title screen's offer of a saved run: above "Press space", clear of the hero's feet.
constexpr double kContinueLineX = 176;
constexpr double kContinueLineY = 352;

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

void cGame::drawContinueOffer() {
    const KeyList& keys = currentBindings().of(Action::Continue);
    if (!runMemory.offered || keys.empty()) return;
    const std::string line =
        std::string(keyName(keys.front())) + ": continue at level " + std::to_string(runMemory.offer.level);
    drawText(line, kContinueLineX, kContinueLineY, kHalfScale);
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
    startClock = clockNow();  // the play time starts with the first level, after any intro
    nextLevel();
}

void cGame::frameStep() {
    spaceDown = actionHeld(Action::Act);
    sDown = actionHeld(Action::Sound);
    pauseDown = actionHeld(Action::Pause);
    continueDown = actionHeld(Action::Continue);

    switch (state) {
        case Title:
            setScreenView();
            if (spacePressed()) {
                state = Story1;
            } else if (continuePressed() && runMemory.offered) {
                continueRun();
            }
            drawPicture(titleSprite);
            setFontSmoothing(true);
            drawText("Created in 48 hours for Plimbo 20", 24, 0, kHalfScale);
            setFontSmoothing(false);
            drawContinueOffer();
            drawText("Press space", 144, 384, kFullScale);
            drawText("to play game", 112, 432, kFullScale);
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
            if (!paused) watchLevelFiles();  // an author's save rebuilds the level before this frame
            playingStep();
            if (level.levelChanged) return;  // the level was replaced: no tail this frame
            if (!paused) drawReloadNotice();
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
                endClock = clockNow();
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
        soundMuted = !soundMuted;
        rememberSound(!soundMuted);
    }
    spaceWasDown = spaceDown;
    sWasDown = sDown;
    pauseWasDown = pauseDown;
    continueWasDown = continueDown;
}
