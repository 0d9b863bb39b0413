// The level packs screen: the game's own levels and every pack found, each
// with its name, its number of levels and a small picture of its first
// level; a pack the game would refuse shows greyed, with the reason.
#include "app/drawing.h"
#include "game/game.h"
#include "game/records.h"
#include "game/run_file.h"

namespace {

constexpr double kPreviewX = 48;

std::vector<MenuRow> packRows(const std::vector<PackEntry>& packs) {
    std::vector<MenuRow> rows;
    for (const PackEntry& pack : packs) {
        MenuRow row;
        row.label = fitted(pack.shownName, 30) + "\n" + std::to_string(pack.levelCount) +
                    (pack.levelCount == 1 ? " level" : " levels");
        if (!pack.playable) {
            row.label += "\n" + fitted(pack.reason, 30);
        } else {
            // The pack's records, under the name its runs are recorded by.
            const std::string records = packRecordsLine(pack.name.empty() ? kShippedRecordName : pack.name);
            if (!records.empty()) row.label += "\n" + fitted(records, 30);
        }
        row.greyed = !pack.playable;
        rows.push_back(row);
    }
    rows.push_back(MenuRow{"Back", "", ""});
    return rows;
}

}  // namespace

void cGame::loadPackList() {
    menus.packs = listPacks();
    menus.previews.clear();
    menus.previews.resize(menus.packs.size());
    for (std::size_t i = 0; i < menus.packs.size(); ++i) {
        const sf::Image& preview = menus.packs[i].preview;
        if (preview.getSize().x > 0) menus.previews[i].loadFromImage(preview);
    }
}

void cGame::choosePack(int entry) {
    const PackEntry& pack = menus.packs[static_cast<std::size_t>(entry)];
    if (!pack.playable) {
        menus.notice = "This pack cannot be played.";
        return;
    }
    // A saved run of it is never dropped unasked.
    const std::string path = savedRunPath(pack.name);
    if (!path.empty()) {
        RunFileRead saved = readRunFile(path, pack.levelNames);
        if (saved.offered) {
            menus.question = SaveQuestion();
            menus.question.pack = entry;
            menus.question.run = saved.run;
            menus.question.path = path;
            openMenu(MenuScreen::Ask);
            return;
        }
    }
    requestRun(pack.source, pack.name, RunRequest::NewRun);
}

void cGame::packsStep() {
    MenuList& list = menus.lists[static_cast<int>(MenuScreen::Packs)];
    list.left = 136;
    list.top = 76;
    list.rowHeight = 56;
    list.rowLines = 3;
    list.visibleRows = 6;
    const int count = static_cast<int>(menus.packs.size()) + 1;  // and Back
    if (menus.input.pressed(MenuControl::Back)) {
        backFromMenu();
        return;
    }
    const int before = list.selected;
    if (!list.step(menus.input, count)) {
        if (list.selected != before) menus.notice.clear();
        return;
    }
    if (list.selected == count - 1) {
        backFromMenu();
    } else {
        choosePack(list.selected);
    }
}

void cGame::drawPacks() {
    if (!window) return;
    drawMenuTitle(*window, "LEVEL PACKS", 20);
    const MenuList& list = menus.lists[static_cast<int>(MenuScreen::Packs)];
    drawMenuRows(*window, list, packRows(menus.packs));
    for (int shown = 0; shown < list.visibleRows; ++shown) {
        const std::size_t i = static_cast<std::size_t>(list.firstShown + shown);
        if (i >= menus.previews.size()) break;
        const sf::Texture& preview = menus.previews[i];
        const double y = list.top + shown * list.rowHeight;
        if (preview.getSize().x > 0) drawPictureAt(*window, preview, kPreviewX, y);
        if (!menus.packs[i].playable) dimArea(*window, kPreviewX, y, kPreviewX + kPreviewWidth, y + kPreviewHeight);
    }
    drawText(menus.notice, list.left, 432, kMenuTextScale);
}
