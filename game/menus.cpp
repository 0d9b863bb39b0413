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
#include "game/run_screens.h"
#include "world/rules.h"

#include <memory>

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

void layOutMenu(MenuScreen screen, MenuList& list) {
    switch (screen) {
        case MenuScreen::Ask: layOutAskMenu(list); break;
        case MenuScreen::Options: layOutOptionsMenu(list); break;
        case MenuScreen::Keys: layOutKeysMenu(list); break;
        case MenuScreen::Packs: layOutPacksMenu(list); break;
        case MenuScreen::Pack: layOutPackMenu(list); break;
        case MenuScreen::Downloads: layOutDownloadsMenu(list); break;
        case MenuScreen::Install: layOutInstallMenu(list); break;
        case MenuScreen::PackLevel: layOutPackLevelMenu(list); break;
        case MenuScreen::Trash: layOutTrashMenu(list); break;
        default: break;
    }
}

void cGame::openMenu(MenuScreen screen) {
    screens_.push(std::make_unique<cMenuScreen>(*this, screen));
    MenuList& list = menus.lists[static_cast<int>(screen)];
    layOutMenu(screen, list);
    list.selected = 0;
    list.firstShown = 0;
    menus.waiting = false;
    menus.askingDefaults = false;
    menus.notice.clear();
    settleInput();  // the key that opened it is no press in it
    if (screen == MenuScreen::Packs) loadPackList();
}

cMenuScreen* cGame::shownMenuScreen() {
    for (std::size_t i = screens_.size(); i-- > 0;) {
        cRunScreen& screen = static_cast<cRunScreen&>(screens_.at(i));
        if (screen.done()) continue;
        return screen.kind() == MenuScreen::Pause ? nullptr : static_cast<cMenuScreen*>(&screen);
    }
    return nullptr;
}

MenuScreen cGame::shownMenu() const {
    const cMenuScreen* menu = const_cast<cGame*>(this)->shownMenuScreen();
    return menu ? menu->kind() : MenuScreen::None;
}

bool cGame::menuShown() const {
    for (std::size_t i = 0; i < screens_.size(); ++i) {
        if (!screens_.at(i).done()) return true;
    }
    return false;
}

void cGame::backFromMenu() {
    menus.waiting = false;
    menus.askingDefaults = false;
    menus.notice.clear();
    if (cMenuScreen* menu = shownMenuScreen()) menu->close();
    if (shownMenu() == MenuScreen::None) {
        menus.packs.clear();
        menus.previews.clear();
    }
    settleInput();
}

void cGame::closeMenus() {
    while (cMenuScreen* menu = shownMenuScreen()) menu->close();
}

bool cGame::backToMenu(MenuScreen screen) {
    for (std::size_t i = screens_.size(); i-- > 0;) {
        cRunScreen& shown = static_cast<cRunScreen&>(screens_.at(i));
        if (shown.done()) continue;
        if (shown.kind() == screen) return true;
        if (shown.kind() == MenuScreen::Pause) return false;
        shown.close();
    }
    return false;
}

void cGame::dropClosedScreens() { screens_.settle(); }

Context cGame::ownContext() {
    Context context;
    context.frame.target = window;
    context.audio.sounds = sounds;
    context.run = this;
    return context;
}

void cRunScreen::update(const FrameInput& input, Context& context) {
    (void)context;  // the record this screen belongs to is the context's run
    step(input);
}

void cGame::drawMenuBackdrop() {
    if (window) drawMenuBackdrop(*window);
}

void cGame::drawMenuBackdrop(sf::RenderTarget& target) const {
    target.setView(sf::View(kScreenRect));
    if (state == Playing && pausedFrame()) {
        drawPictureAt(target, *pausedFrame(), 0, 0);
        drawRectangle(target, 0, 0, kViewWidth, kViewHeight, kBackdropDim);
    } else {
        drawSpriteAt(target, titleSprite, 0, 0);
        drawRectangle(target, 0, 0, kViewWidth, kViewHeight, kBackdropDim);
    }
    drawRectangle(target, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanelColour);
}

void cMenuScreen::step(const FrameInput& input) {
    (void)input;  // the record's menus read the frame it holds, which is this one
    switch (kind()) {
        case MenuScreen::Options: game_.optionsStep(); break;
        case MenuScreen::Keys: game_.keysStep(); break;
        case MenuScreen::Packs: game_.packsStep(); break;
        case MenuScreen::Ask: game_.askStep(); break;
        case MenuScreen::Pack: game_.packStep(); break;
        case MenuScreen::Install: game_.installStep(); break;
        case MenuScreen::Downloads: game_.downloadsStep(); break;
        case MenuScreen::TextEntry: game_.textEntryStep(); break;
        case MenuScreen::PackLevel: game_.packLevelStep(); break;
        case MenuScreen::Trash: game_.trashStep(); break;
        case MenuScreen::None:
        case MenuScreen::Pause: break;
    }
}

void cMenuScreen::draw(sf::RenderTarget& target) {
    (void)target;  // the record's window, which its menus draw into
    game_.drawMenuBackdrop();
    switch (kind()) {
        case MenuScreen::Options: game_.drawOptions(); break;
        case MenuScreen::Keys: game_.drawKeys(); break;
        case MenuScreen::Packs: game_.drawPacks(); break;
        case MenuScreen::Ask: game_.drawAsk(); break;
        case MenuScreen::Pack: game_.drawPack(); break;
        case MenuScreen::Install: game_.drawInstall(); break;
        case MenuScreen::Downloads: game_.drawDownloads(); break;
        case MenuScreen::TextEntry: game_.drawTextEntry(); break;
        case MenuScreen::PackLevel: game_.drawPackLevel(); break;
        case MenuScreen::Trash: game_.drawTrash(); break;
        case MenuScreen::None:
        case MenuScreen::Pause: break;
    }
}

// A menu's frame: the menu on top moves on; then the menu on top (the same,
// another it opened, or the one Back returned to) is drawn over the picture
// behind. Out of the menus, the screen beneath draws this frame; a record
// about to be replaced shows the menus' picture once more.
void cGame::menuStep() {
    Context context = ownContext();
    shownMenuScreen()->update(frame_, context);
    dropClosedScreens();
    cMenuScreen* shown = shownMenuScreen();
    if (!shown && !restartRequested) return;
    if (shown && window) {
        shown->draw(*window);
    } else {
        drawMenuBackdrop();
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

void layOutAskMenu(MenuList& list) {
    list.left = 128;
    list.top = 224;
    list.rowHeight = 32;
    list.visibleRows = kAskRows;
}

void cGame::askStep() {
    SaveQuestion& question = menus.question;
    MenuList& list = menus.lists[static_cast<int>(MenuScreen::Ask)];
    layOutAskMenu(list);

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
            closeMenus();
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
