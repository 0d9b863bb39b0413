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
#include "app/font.h"
#include "app/platform.h"
#include "game/game.h"
#include "game/run_screens.h"

#include <memory>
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
    if (cPauseMenu* pause = pauseOnStack()) {
        Context context = ownContext();
        pause->update(frame_, context);
        dropClosedScreens();
        return;
    }
    level.playStep();
    if (level.levelChanged || state != Playing) return;  // a new level or the death screen comes first
    // Away from the window the player cannot play: stop until he is back.
    // Escape reaches play only when the settings say it pauses (escape = pause).
    if (frame_.pressed(Action::Pause) || frame_.escapePressed || !inputFocused()) pausePlay();
}

cPauseMenu* cGame::pauseOnStack() {
    for (std::size_t i = 0; i < screens_.size(); ++i) {
        auto* pause = dynamic_cast<cPauseMenu*>(&screens_.at(i));
        if (pause && !pause->done()) return pause;
    }
    return nullptr;
}

const cPauseMenu* cGame::pauseMenu() const { return const_cast<cGame*>(this)->pauseOnStack(); }

bool cGame::paused() const { return pauseMenu() != nullptr; }

cPauseMenu::Question cGame::pauseQuestion() const {
    const cPauseMenu* pause = pauseMenu();
    return pause ? pause->question() : cPauseMenu::NoQuestion;
}

cPauseMenu::cPauseMenu(cGame& game) : cRunScreen(game, MenuScreen::Pause) {
    list_.left = 152;
    list_.top = 216;
    list_.rowHeight = 24;
    list_.visibleRows = kPauseRows;
    list_.right = kPanelRight - 8;
    list_.selected = ResumeRow;  // Space alone resumes
}

// The pause steps and draws in one: a resume hands the frame straight back
// to play, which draws it.
void cPauseMenu::step(const FrameInput& input) {
    if (question_ != NoQuestion) {
        questionStep(input);
        return;
    }
    const bool chosen = list_.step(input, kPauseRows);
    const bool resume = input.pressed(Action::Pause) || menuPressed(input, MenuControl::Back) ||
                        (chosen && list_.selected == ResumeRow);
    if (resume) {
        game_.resumePlay();
        if (chosen) game_.spaceWasDown = true;  // the Space that chose "Resume" is no press in the level
        game_.level.playStep();  // the frame of the press plays on
        return;
    }
    if (chosen && game_.pauseAsks && (list_.selected == RestartRow || list_.selected == QuitGameRow)) {
        question_ = list_.selected == RestartRow ? RestartQuestion : QuitQuestion;
        questionList_ = list_;
        questionList_.top = kQuestionRowsTop;
        questionList_.visibleRows = kQuestionRows;
        questionList_.firstShown = 0;
        questionList_.selected = QuestionBackRow;  // a second Space changes nothing
        if (game_.window) draw(*game_.window);
        return;
    }
    if (chosen && list_.selected == RestartRow) {
        restartLevel();
        return;
    }
    if (chosen && list_.selected == OptionsRow) game_.openMenu(MenuScreen::Options);
    if (chosen && list_.selected == QuitToTitleRow) {
        game_.saveRunOnQuit();
        game_.resumePlay();
        game_.restartRequested = true;  // a fresh record on the same levels: its title offers the run
    }
    if (chosen && list_.selected == QuitGameRow) game_.quitRequested = true;  // the main loop saves the run as it quits
    if (game_.window) draw(*game_.window);
}

void cPauseMenu::questionStep(const FrameInput& input) {
    const bool chosen = questionList_.step(input, kQuestionRows);
    if (input.pressed(Action::Pause)) {
        question_ = NoQuestion;
        game_.resumePlay();
        game_.level.playStep();
        return;
    }
    const bool back = menuPressed(input, MenuControl::Back) || (chosen && questionList_.selected == QuestionBackRow);
    if (back || !chosen) {
        if (back) question_ = NoQuestion;
        if (game_.window) draw(*game_.window);
        return;
    }
    const Question question = question_;
    question_ = NoQuestion;
    if (question == RestartQuestion) {
        restartLevel();
        return;
    }
    game_.quitRequested = true;  // the main loop saves the run as it quits
    if (game_.window) draw(*game_.window);
}

// As the death screen's restart: it counts as a death.
void cPauseMenu::restartLevel() {
    game_.deaths += 1;
    game_.resumePlay();
    game_.restartLevel();
    game_.spaceWasDown = true;  // the Space that chose is no press in the level
}

void cGame::pausePlay() {
    screens_.push(std::make_unique<cPauseMenu>(*this));
    clock.stop();
    // This frame, just drawn. The texture is made the first time (a texture
    // needs the display, which a run checked without a window never opens).
    if (window && !pausedPicture_) pausedPicture_ = std::make_unique<sf::Texture>();
    hasPausedPicture_ = window && copyPicture(*window, *pausedPicture_);
    if (window) pauseOnStack()->draw(*window);
}

void cGame::resumePlay() {
    if (cPauseMenu* pause = pauseOnStack()) pause->close();
    clock.start();
}

void cPauseMenu::draw(sf::RenderTarget& target) {
    target.setView(sf::View(kScreenRect));
    if (game_.pausedFrame()) drawPictureAt(target, *game_.pausedFrame(), 0, 0);
    drawRectangle(target, 0, 0, kViewWidth, kViewHeight, kDimColour);
    drawRectangle(target, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanelColour);
    drawText(target, "PAUSED", kTitleX, kTitleY, 1.0);
    if (question_ != NoQuestion) {
        const bool restart = question_ == RestartQuestion;
        drawCentredLine(target, restart ? "Restart the level?" : "Quit the game?", kQuestionLineY);
        drawCentredLine(target, restart ? "It counts as a death." : game_.runMemory.enabled ? "The run is saved." : "",
                        kQuestionLineY + 24);
        std::vector<MenuRow> rows(kQuestionRows);
        rows[QuestionYesRow].label = restart ? "Restart level" : "Quit game";
        rows[QuestionBackRow].label = "Back";
        drawMenuRows(target, questionList_, rows);
    } else {
        std::vector<MenuRow> rows(kPauseRows);
        rows[ResumeRow].label = "Resume";
        rows[OptionsRow].label = "Options";
        rows[RestartRow].label = "Restart level";
        rows[QuitToTitleRow].label = game_.runMemory.enabled ? "Save and quit to title" : "Quit to title";
        rows[QuitGameRow].label = "Quit game";
        drawMenuRows(target, list_, rows);
    }
    drawText(target, kSoundLine, kSoundLineX, kSoundLineY, 0.5);
    drawSpriteAt(target, game_.sounds->muted() ? soundOffSprite : soundOnSprite, kSoundIconX, kSoundIconY);
    target.setView(game_.level.view);  // play's camera, for the frame that resumes
}
