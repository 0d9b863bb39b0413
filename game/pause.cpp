// The pause of play. Nothing moves while paused: play is not stepped (a
// chasing ghost moves only when drawn), and the game clock stands still, so
// the hero's hurt, blink, fall and key-shuffle timers and the play time all
// leave the pause out. The paused frame shows the last frame of play dimmed
// under the pause menu: resume, the options, restart the level, save and quit
// to the title, quit the game. P (or the pad's Start) resumes at once, and
// so does Space, as "Resume" is marked when the pause opens. Restarting the
// level (it counts a death) and quitting the game ask first, "Back" marked.
// With escape = pause in the settings, Escape in play opens the pause.
#include "app/assets.h"
#include "app/drawing.h"
#include "app/platform.h"
#include "game/game.h"
#include "world/rules.h"

namespace {

const sf::Color kDimColour(0, 0, 0, 128);

// A panel in the middle; on it "PAUSED" at full scale, centred, the menu
// below it at half scale, and the sound icon showing whether S has silenced
// the game.
constexpr double kPanelLeft = 112, kPanelTop = 128, kPanelRight = 528, kPanelBottom = 400;
constexpr double kTitleX = 224, kTitleY = 160;
constexpr double kSoundLineX = 152, kSoundLineY = 360;
const char* const kSoundLine = "S - Sound";
constexpr double kSoundIconX = 448, kSoundIconY = 348;  // after "S - Sound", on its line

enum PauseRow { ResumeRow, OptionsRow, RestartRow, QuitToTitleRow, QuitGameRow, kPauseRows };
// The question's rows, below its two lines.
enum QuestionRow { QuestionYesRow, QuestionBackRow, kQuestionRows };
constexpr double kQuestionLineY = 216, kQuestionRowsTop = 280;

}  // namespace

void cGame::playingStep() {
    if (paused) {
        pauseMenuStep();
        return;
    }
    level.playStep();
    if (level.levelChanged || state != Playing) return;  // a new level or the death screen comes first
    // Away from the window the player cannot play: stop until he is back.
    // Escape reaches play only when the settings say it pauses (escape = pause).
    if (frame_.pressed(Action::Pause) || frame_.escapePressed || !inputFocused()) pausePlay();
}

void cGame::pauseQuestionStep() {
    MenuList& list = menus.pauseQuestionList;
    const bool chosen = list.step(frame_, kQuestionRows);
    if (frame_.pressed(Action::Pause)) {
        pauseQuestion = NoPauseQuestion;
        resumePlay();
        level.playStep();
        return;
    }
    if (menuPressed(frame_, MenuControl::Back) || (chosen && list.selected == QuestionBackRow)) {
        pauseQuestion = NoPauseQuestion;
        drawPause();
        return;
    }
    if (!chosen) {
        drawPause();
        return;
    }
    const PauseQuestion question = pauseQuestion;
    pauseQuestion = NoPauseQuestion;
    if (question == RestartQuestion) {
        // As the death screen's restart: it counts as a death.
        deaths += 1;
        resumePlay();
        restartLevel();
        spaceWasDown = true;  // the Space that chose is no press in the level
        return;
    }
    quitRequested = true;  // the main loop saves the run as it quits
    drawPause();
}

void cGame::pauseMenuStep() {
    if (pauseQuestion != NoPauseQuestion) {
        pauseQuestionStep();
        return;
    }
    MenuList& list = menus.pauseList;
    const bool chosen = list.step(frame_, kPauseRows);
    const bool resume = frame_.pressed(Action::Pause) || menuPressed(frame_, MenuControl::Back) ||
                        (chosen && list.selected == ResumeRow);
    if (resume) {
        resumePlay();
        if (chosen) spaceWasDown = true;  // the Space that chose "Resume" is no press in the level
        level.playStep();  // the frame of the press plays on
        return;
    }
    if (chosen && pauseAsks && (list.selected == RestartRow || list.selected == QuitGameRow)) {
        pauseQuestion = list.selected == RestartRow ? RestartQuestion : QuitQuestion;
        MenuList& question = menus.pauseQuestionList;
        question = list;
        question.top = kQuestionRowsTop;
        question.visibleRows = kQuestionRows;
        question.firstShown = 0;
        question.selected = QuestionBackRow;  // a second Space changes nothing
        drawPause();
        return;
    }
    if (chosen && list.selected == RestartRow) {
        // As the death screen's restart: it counts as a death.
        deaths += 1;
        resumePlay();
        restartLevel();
        spaceWasDown = true;  // the Space that chose is no press in the level
        return;
    }
    if (chosen && list.selected == OptionsRow) openMenu(MenuScreen::Options);
    if (chosen && list.selected == QuitToTitleRow) {
        saveRunOnQuit();
        resumePlay();
        restartRequested = true;  // a fresh record on the same levels: its title offers the run
    }
    if (chosen && list.selected == QuitGameRow) quitRequested = true;  // the main loop saves the run as it quits
    drawPause();
}

void cGame::pausePlay() {
    paused = true;
    pauseQuestion = NoPauseQuestion;
    clock.stop();
    pausedPicture = window ? copyPicture(*window) : nullptr;  // this frame, just drawn
    MenuList& list = menus.pauseList;
    list.left = 152;
    list.top = 216;
    list.rowHeight = 24;
    list.visibleRows = kPauseRows;
    list.right = kPanelRight - 8;
    list.selected = ResumeRow;  // Space alone resumes
    drawPause();
}

void cGame::resumePlay() {
    paused = false;
    clock.start();
}

void cGame::drawPause() {
    if (!window) return;
    window->setView(sf::View(kScreenRect));
    if (pausedPicture) drawPictureAt(*window, *pausedPicture, 0, 0);
    drawRectangle(*window, 0, 0, kViewWidth, kViewHeight, kDimColour);
    drawRectangle(*window, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanelColour);
    drawText("PAUSED", kTitleX, kTitleY, 1.0);
    if (pauseQuestion != NoPauseQuestion) {
        const bool restart = pauseQuestion == RestartQuestion;
        drawCentredLine(*window, restart ? "Restart the level?" : "Quit the game?", kQuestionLineY);
        drawCentredLine(*window, restart ? "It counts as a death." : runMemory.enabled ? "The run is saved." : "",
                        kQuestionLineY + 24);
        std::vector<MenuRow> rows(kQuestionRows);
        rows[QuestionYesRow].label = restart ? "Restart level" : "Quit game";
        rows[QuestionBackRow].label = "Back";
        drawMenuRows(*window, menus.pauseQuestionList, rows);
    } else {
        std::vector<MenuRow> rows(kPauseRows);
        rows[ResumeRow].label = "Resume";
        rows[OptionsRow].label = "Options";
        rows[RestartRow].label = "Restart level";
        rows[QuitToTitleRow].label = runMemory.enabled ? "Save and quit to title" : "Quit to title";
        rows[QuitGameRow].label = "Quit game";
        drawMenuRows(*window, menus.pauseList, rows);
    }
    drawText(kSoundLine, kSoundLineX, kSoundLineY, 0.5);
    drawSpriteAt(*window, sounds->muted() ? soundOffSprite : soundOnSprite, kSoundIconX, kSoundIconY);
    window->setView(level.view);  // play's camera, for the frame that resumes
}
