// The menus' frame: which menu shows, going into one and back out, the
// picture behind them, and the question asked before a saved run is dropped.
#include "game/menus.h"

#include "app/assets.h"
#include "app/drawing.h"
#include "app/font.h"
#include "app/platform.h"
#include "app/user_files.h"
#include "game/game.h"
#include "game/run_file.h"
#include "world/rules.h"

namespace {

const sf::Color kBackdropDim(0, 0, 0, 128);  // the picture behind, dimmed as the pause dims play
constexpr double kPanelLeft = 16, kPanelTop = 16, kPanelRight = 624, kPanelBottom = 464;

// The question's rows.
enum AskRow { AskContinue, AskAnew, AskBack, kAskRows };

}  // namespace

std::string savedRunPath(const std::string& packName) {
    if (packName.empty()) return runFilePath();
    const std::string folder = dataFolder();
    return folder.empty() ? "" : folder + "/runs/" + packName + ".ini";
}

void cGame::openMenu(MenuScreen screen) {
    if (menus.screen != MenuScreen::None) menus.trail.push_back(menus.screen);
    menus.screen = screen;
    MenuList& list = menus.lists[static_cast<int>(screen)];
    list.selected = 0;
    list.firstShown = 0;
    menus.waiting = false;
    menus.askingDefaults = false;
    menus.notice.clear();
    settleInput();  // the key that opened it is no press in it
    if (screen == MenuScreen::Packs) loadPackList();
}

void cGame::backFromMenu() {
    menus.waiting = false;
    menus.askingDefaults = false;
    menus.notice.clear();
    if (menus.trail.empty()) {
        menus.screen = MenuScreen::None;
        menus.packs.clear();
        menus.previews.clear();
    } else {
        menus.screen = menus.trail.back();
        menus.trail.pop_back();
    }
    settleInput();
}

void cGame::drawMenuBackdrop() {
    if (!window) return;
    window->setView(sf::View(kScreenRect));
    if (state == Playing && pausedFrame()) {
        drawPictureAt(*window, *pausedFrame(), 0, 0);
        drawRectangle(*window, 0, 0, kViewWidth, kViewHeight, kBackdropDim);
    } else {
        drawSpriteAt(*window, titleSprite, 0, 0);
        drawRectangle(*window, 0, 0, kViewWidth, kViewHeight, kBackdropDim);
    }
    drawRectangle(*window, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanelColour);
}

void cGame::menuStep() {
    switch (menus.screen) {
        case MenuScreen::Options: optionsStep(); break;
        case MenuScreen::Keys: keysStep(); break;
        case MenuScreen::Packs: packsStep(); break;
        case MenuScreen::Ask: askStep(); break;
        case MenuScreen::Pack: packStep(); break;
        case MenuScreen::Install: installStep(); break;
        case MenuScreen::Downloads: downloadsStep(); break;
        case MenuScreen::TextEntry: textEntryStep(); break;
        case MenuScreen::PackLevel: packLevelStep(); break;
        case MenuScreen::Trash: trashStep(); break;
        case MenuScreen::None: break;
    }
    // Out of the menus, the screen beneath draws this frame; a record about
    // to be replaced shows the menus' picture once more.
    if (menus.screen == MenuScreen::None && !restartRequested) return;
    drawMenuBackdrop();
    switch (menus.screen) {
        case MenuScreen::Options: drawOptions(); break;
        case MenuScreen::Keys: drawKeys(); break;
        case MenuScreen::Packs: drawPacks(); break;
        case MenuScreen::Ask: drawAsk(); break;
        case MenuScreen::Pack: drawPack(); break;
        case MenuScreen::Install: drawInstall(); break;
        case MenuScreen::Downloads: drawDownloads(); break;
        case MenuScreen::TextEntry: drawTextEntry(); break;
        case MenuScreen::PackLevel: drawPackLevel(); break;
        case MenuScreen::Trash: drawTrash(); break;
        case MenuScreen::None: break;
    }
    if (state == Playing && window) window->setView(level.view);  // play's camera, for the frame that resumes
}

void cGame::requestRun(const LevelSource& source, const std::string& pack, RunRequest::Begin begin) {
    nextRun.pending = true;
    nextRun.source = source;
    nextRun.packName = pack;
    nextRun.begin = begin;
    restartRequested = true;
}

// Space on the title: a new run, after asking when it would drop a saved one.
void cGame::chooseNewRun() {
    if (!runMemory.offered) {
        state = Story1;
        return;
    }
    menus.question = SaveQuestion();
    menus.question.run = runMemory.offer;
    menus.question.path = runMemory.path;
    openMenu(MenuScreen::Ask);
}

namespace {

std::vector<MenuRow> askRows(const SaveQuestion& question) {
    std::vector<MenuRow> rows(kAskRows);
    rows[AskContinue].label = "Continue at level " + std::to_string(question.run.currentLevel);
    rows[AskAnew].label = "Start anew and drop the save";
    rows[AskBack].label = "Back";
    return rows;
}

}  // namespace

void cGame::askStep() {
    SaveQuestion& question = menus.question;
    MenuList& list = menus.lists[static_cast<int>(MenuScreen::Ask)];
    list.left = 128;
    list.top = 224;
    list.rowHeight = 32;
    list.visibleRows = kAskRows;

    const bool chosen = list.step(frame_, kAskRows);
    if (menuPressed(frame_, MenuControl::Back)) {
        backFromMenu();
    } else if (chosen && list.selected == AskBack) {
        backFromMenu();
    } else if (chosen) {
        const bool anew = list.selected == AskAnew;
        if (anew && !question.path.empty()) removeRunFile(question.path);
        if (question.pack < 0) {
            // This record's own run: on with it, or the story pages of a new one.
            menus.trail.clear();
            backFromMenu();
            if (anew) {
                runMemory.offered = false;
                state = Story1;
            } else {
                continueRun();
            }
        } else {
            const PackEntry& pack = menus.packs[static_cast<std::size_t>(question.pack)];
            requestRun(pack.source, pack.name, anew ? RunRequest::NewRun : RunRequest::Continue);
        }
    }
}

void cGame::drawAsk() {
    if (!window) return;
    drawMenuTitle(*window, "SAVED RUN", 64);
    drawCentredLine(*window, "A run is saved here.", 144);
    drawCentredLine(*window, "A new run would drop it.", 168);
    drawMenuRows(*window, menus.lists[static_cast<int>(MenuScreen::Ask)], askRows(menus.question));
}
