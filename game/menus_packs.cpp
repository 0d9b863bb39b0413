// The level packs screen: the game's own levels and every pack found, each
// with its name, its number of levels and a small picture of its first
// level; a pack the game would refuse shows greyed, with the reason.
#include "app/drawing.h"
#include "game/game.h"
#include "game/records.h"
#include "game/run_file.h"
#include "world/level_list.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

constexpr double kPreviewX = 48;

}  // namespace

std::vector<MenuRow> packRows(const std::vector<PackEntry>& packs) {
    std::vector<MenuRow> rows;
    for (const PackEntry& pack : packs) {
        MenuRow row;
        std::string about = std::to_string(pack.levelCount) + (pack.levelCount == 1 ? " level" : " levels");
        if (pack.savedRun) about += ", run saved";
        if (!pack.author.empty()) about += ", by " + pack.author;
        row.label = fitted(pack.shownName, 30, row.whole) + "\n" + fitted(about, 30, row.whole);
        if (!pack.playable) {
            row.label += "\n" + fitted(pack.reason, 30, row.whole);
        } else {
            // The pack's records, under the name its runs are recorded by.
            const std::string records = packRecordsLine(pack.name.empty() ? kShippedRecordName : pack.name);
            if (!records.empty()) row.label += "\n" + fitted(records, 30, row.whole);
        }
        row.greyed = !pack.playable;
        rows.push_back(row);
    }
    rows.push_back(MenuRow{"Back", "", ""});
    return rows;
}

namespace {

// The Pack menu's rows: Play, one "Edit" per listed level, New level, the
// pack's own rows (menus_pack_manage.cpp), Back.
constexpr int kPackFirstLevelRow = 1;
int packRowCount(const PackEntry& pack) { return static_cast<int>(pack.levelNames.size()) + 3 + kPackManageRows; }

std::vector<MenuRow> packMenuRows(const PackEntry& pack) {
    std::vector<MenuRow> rows;
    MenuRow play{"Play", "", ""};
    play.greyed = !pack.playable;
    rows.push_back(play);
    for (std::size_t i = 0; i < pack.levelNames.size(); ++i) {
        const std::string number = "Edit level " + std::to_string(i + 1) + " ";
        MenuRow row;
        row.label = number + fitted(printableName(pack.levelNames[i]), 34 - number.size(), row.whole);
        rows.push_back(row);
    }
    rows.push_back(MenuRow{"New level", "", ""});
    for (const MenuRow& row : packManageRows(pack)) rows.push_back(row);
    rows.push_back(MenuRow{"Back", "", ""});
    return rows;
}

// The packs screen's rows: the packs, New pack and Install, Back.
std::vector<MenuRow> packsScreenRows(const std::vector<PackEntry>& packs) {
    std::vector<MenuRow> rows = packRows(packs);
    const std::vector<MenuRow> more = packsManageRows();
    rows.insert(rows.end() - 1, more.begin(), more.end());
    return rows;
}

}  // namespace

void cGame::loadPackList() {
    menus.packs = listPacks();
    for (PackEntry& pack : menus.packs) {
        const std::string path = savedRunPath(pack.name);
        pack.savedRun = pack.playable && !path.empty() && readRunFile(path, pack.levelNames).offered;
    }
    menus.previews.clear();  // made as they are first drawn: a check without a window makes none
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

void layOutPacksMenu(MenuList& list) {
    list.left = 136;
    list.top = 76;
    list.rowHeight = 56;
    list.rowLines = 3;
    list.visibleRows = 6;
}

void cGame::packsStep() {
    MenuList& list = menus.lists[static_cast<int>(MenuScreen::Packs)];
    layOutPacksMenu(list);
    const int packs = static_cast<int>(menus.packs.size());
    const int count = packs + kPacksManageRows + 1;  // New pack, Install, Back
    if (menuPressed(frame_, MenuControl::Back)) {
        backFromMenu();
        return;
    }
    const int before = list.selected;
    const bool chosen = list.step(frame_, count);
    if (list.selected != before) menus.notice.clear();
    // Right on a pack of the player's own: its menu, to edit its levels.
    if (!chosen && menuPressed(frame_, MenuControl::Right) && list.selected >= 0 && list.selected < packs &&
        menus.packs[static_cast<std::size_t>(list.selected)].own) {
        menus.pack = list.selected;
        openMenu(MenuScreen::Pack);
        return;
    }
    // Left on a pack: its records, a screen above (cPlayScreen::takeAbove).
    if (!chosen && menuPressed(frame_, MenuControl::Left) && list.selected >= 0 && list.selected < packs) {
        recordsPack = list.selected;
        return;
    }
    if (!chosen) return;
    if (list.selected == count - 1) {
        backFromMenu();
    } else if (list.selected >= packs) {
        packsManageChosen(list.selected - packs);
    } else {
        choosePack(list.selected);
    }
}

void cGame::drawPacks() {
    if (!window) return;
    if (menus.previews.size() != menus.packs.size()) {
        menus.previews.clear();
        menus.previews.resize(menus.packs.size());
        for (std::size_t i = 0; i < menus.packs.size(); ++i) {
            const sf::Image& preview = menus.packs[i].preview;
            if (preview.getSize().x > 0) menus.previews[i].loadFromImage(preview);
        }
    }
    drawMenuTitle(*window, "LEVEL PACKS", 20);
    const MenuList& list = menus.lists[static_cast<int>(MenuScreen::Packs)];
    const std::vector<MenuRow> rows = packsScreenRows(menus.packs);
    drawMenuRows(*window, list, rows);
    for (int shown = 0; shown < list.visibleRows; ++shown) {
        const std::size_t i = static_cast<std::size_t>(list.firstShown + shown);
        if (i >= menus.previews.size()) break;
        const sf::Texture& preview = menus.previews[i];
        const double y = list.top + shown * list.rowHeight;
        if (preview.getSize().x > 0) drawPictureAt(*window, preview, kPreviewX, y);
        if (!menus.packs[i].playable) dimArea(*window, kPreviewX, y, kPreviewX + kPreviewWidth, y + kPreviewHeight);
    }
    const bool own = list.selected >= 0 && list.selected < static_cast<int>(menus.packs.size()) &&
                     menus.packs[static_cast<std::size_t>(list.selected)].own;
    const bool onPack = list.selected >= 0 && list.selected < static_cast<int>(menus.packs.size());
    const std::string keys = own ? "Left: records  Right: edit" : onPack ? "Left: records" : "";
    drawMenuFooter(*window, footerText(menus.notice, list, rows, keys), list.left, 432);
}

// ---- One pack of the player's own ----

void cGame::requestEdit(const PackEntry& pack, const std::string& path, const std::string& newLevel) {
    editRequest = EditRequest();
    editRequest.pending = true;
    editRequest.path = path;
    editRequest.packName = pack.name;
    editRequest.packFolder = pack.source.folder;
    editRequest.newLevel = newLevel;
}

void layOutPackMenu(MenuList& list) {
    list.left = 64;
    list.top = 76;
    list.rowHeight = 28;
    list.rowLines = 1;
    list.visibleRows = 12;
}

void cGame::packStep() {
    MenuList& list = menus.lists[static_cast<int>(MenuScreen::Pack)];
    layOutPackMenu(list);
    const PackEntry& pack = menus.packs[static_cast<std::size_t>(menus.pack)];
    const int count = packRowCount(pack);
    if (menuPressed(frame_, MenuControl::Back) || menuPressed(frame_, MenuControl::Left)) {
        backFromMenu();
        return;
    }
    const int before = list.selected;
    const bool chosen = list.step(frame_, count);
    if (list.selected != before) menus.notice.clear();
    const int row = list.selected;
    const int levels = static_cast<int>(pack.levelNames.size());
    // Right on a level: rename, move or remove it.
    if (!chosen && menuPressed(frame_, MenuControl::Right) && row >= kPackFirstLevelRow &&
        row < kPackFirstLevelRow + levels) {
        menus.manage.level = row - kPackFirstLevelRow;
        openMenu(MenuScreen::PackLevel);
        return;
    }
    if (!chosen) return;
    if (row == 0) {
        choosePack(menus.pack);
    } else if (row < kPackFirstLevelRow + levels) {
        const std::string& name = pack.levelNames[static_cast<std::size_t>(row - kPackFirstLevelRow)];
        std::string path;
        if (!editablePackLevel(pack.source.folder, name, path)) {
            menus.notice = "That level's name leads out of the pack.";
            return;
        }
        requestEdit(pack, path, "");
    } else if (row == kPackFirstLevelRow + levels) {
        // The list as it stands on disk now: the new name is free in it.
        std::string list, error;
        if (!readPackListText(pack.source.folder, list, error)) {
            menus.notice = error;
            return;
        }
        std::vector<std::string> names;
        std::istringstream lines(list);
        readLevelNames(lines, names);
        const std::string name = newLevelName(pack.source.folder, names);
        std::string path;
        if (!editablePackLevel(pack.source.folder, name, path)) {
            menus.notice = "The pack's folder cannot take a new level.";
            return;
        }
        requestEdit(pack, path, name);
    } else if (row < count - 1) {
        packManageChosen(row - kPackFirstLevelRow - levels - 1);
    } else {
        backFromMenu();
    }
}

void cGame::editFinished(const std::string& error) {
    const EditRequest done = editRequest;
    editRequest = EditRequest();
    std::string notice = error;
    if (error.empty() && !done.newLevel.empty()) {
        // A new level joins the list only once the editor saved it: a level
        // left unsaved leaves the pack as it was.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(done.path, ignored)) {
            std::string why;
            notice = appendPackLevel(done.packFolder, done.newLevel, why) ? "Added " + done.newLevel : why;
        } else {
            notice = "Not saved: no level added";
        }
    }
    // The pack as it is now, found again by its name.
    loadPackList();
    menus.pack = -1;
    for (std::size_t i = 0; i < menus.packs.size(); ++i) {
        if (menus.packs[i].own && menus.packs[i].name == done.packName) menus.pack = static_cast<int>(i);
    }
    MenuList& packs = menus.lists[static_cast<int>(MenuScreen::Packs)];
    if (menus.pack >= 0) {
        packs.selected = menus.pack;
        packs.keepSelectedShown(static_cast<int>(menus.packs.size()) + 1);
        MenuList& list = menus.lists[static_cast<int>(MenuScreen::Pack)];
        list.selected = std::min(list.selected, packRowCount(menus.packs[static_cast<std::size_t>(menus.pack)]) - 1);
    } else if (shownMenu() == MenuScreen::Pack) {
        backFromMenu();  // the pack is gone
        packs.selected = 0;
        packs.firstShown = 0;
    }
    menus.notice = notice;
}

void cGame::drawPack() {
    if (!window || menus.pack < 0) return;
    const PackEntry& pack = menus.packs[static_cast<std::size_t>(menus.pack)];
    if (pack.shownName.size() <= 18) {
        drawMenuTitle(*window, pack.shownName, 20);
    } else {
        // A longer name at half scale, on as many as three lines, all of it.
        // (A folder name longer than that ends its third line with "..".)
        std::vector<std::string> lines = wrappedLines(pack.shownName, 38);
        while (lines.size() > 3) {
            lines[2] += " " + lines.back();
            lines.erase(lines.begin() + 3);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            drawCentredLine(*window, lines[i], 20 + 16.0 * static_cast<double>(i));
        }
    }
    const MenuList& list = menus.lists[static_cast<int>(MenuScreen::Pack)];
    const std::vector<MenuRow> rows = packMenuRows(pack);
    drawMenuRows(*window, list, rows);
    const bool onLevel = list.selected >= kPackFirstLevelRow &&
                         list.selected < kPackFirstLevelRow + static_cast<int>(pack.levelNames.size());
    drawMenuFooter(*window, footerText(menus.notice, list, rows, onLevel ? "Right: rename, move or remove it" : ""),
                   list.left, 432);
}
