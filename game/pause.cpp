// The pause of play. Nothing moves while paused: play is not stepped (a
// chasing ghost moves only when drawn), and the game clock stands still, so
// the hero's hurt, blink, fall and key-shuffle timers and the play time all
// leave the pause out. The paused frame shows the last frame of play dimmed,
// with the keys that resume and quit.
#include "app/assets.h"
#include "app/drawing.h"
#include "app/platform.h"
#include "game/game.h"
#include "game/texts.h"
#include "world/rules.h"

namespace {

const sf::Color kDimColour(0, 0, 0, 128);

// A panel in the middle; on it "PAUSED" at full scale, centred, and the keys
// below it at half scale, the sound icon showing whether S has silenced the game.
constexpr double kPanelLeft = 136, kPanelTop = 128, kPanelRight = 504, kPanelBottom = 352;
constexpr double kTitleX = 224, kTitleY = 160;
constexpr double kKeysX = 168, kKeysY = 240;
constexpr double kSoundIconX = 448, kSoundIconY = 292;  // after "Sound", on its line

}  // namespace

void cGame::playingStep() {
    if (paused) {
        if (!pausePressed()) {
            drawPause();
            return;
        }
        resumePlay();
        level.playStep();  // the frame of the press plays on
        return;
    }
    level.playStep();
    if (level.levelChanged || state != Playing) return;  // a new level or the death screen comes first
    // Away from the window the player cannot play: stop until he is back.
    if (pausePressed() || !inputFocused()) pausePlay();
}

void cGame::pausePlay() {
    paused = true;
    stopGameClock();
    pausedPicture = window ? copyPicture(*window) : nullptr;  // this frame, just drawn
    drawPause();
}

void cGame::resumePlay() {
    paused = false;
    startGameClock();
}

void cGame::drawPause() {
    if (!window) return;
    window->setView(sf::View(kScreenRect));
    if (pausedPicture) drawPictureAt(*window, *pausedPicture, 0, 0);
    drawRectangle(*window, 0, 0, kViewWidth, kViewHeight, kDimColour);
    drawRectangle(*window, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanelColour);
    drawText("PAUSED", kTitleX, kTitleY, 1.0);
    drawText(kPauseKeysText, kKeysX, kKeysY, 0.5);
    drawSpriteAt(*window, soundMuted ? soundOffSprite : soundOnSprite, kSoundIconX, kSoundIconY);
    window->setView(level.view);  // play's camera, for the frame that resumes
}
