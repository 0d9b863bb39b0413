// Making, sharing and managing packs inside the game: the packs screen's
// New pack and Install, a shared pack offered to install and play, a pack's
// texts typed in the game, its levels renamed, moved, removed and restored,
// the pack exported to the download folder and its folder shown.
#include "app/drawing.h"
#include "app/files.h"
#include "game/game.h"
#include "game/pack_manage.h"
#include "game/pack_share.h"
#include "world/level_format.h"
#include "world/level_source.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// The pack's own rows, in order.
enum PackManageRow { RowTitle, RowAuthor, RowIntro, RowSignature, RowTrash, RowExport, RowFolder };
// The packs screen's.
enum PacksManageRow { RowNewPack, RowInstall };
// A level's menu.
enum PackLevelRow { LevelEdit, LevelRename, LevelUp, LevelDown, LevelRemove, LevelBack, kPackLevelRows };

constexpr double kTextLeft = 64;
// A row's label and value share these 34 columns. "Signature: " takes 11 of them, so its value is
// fitted into the other 23.
constexpr std::size_t kLineColumns = 34;

// The order must follow the first four rows of PackManageRow, as packManageChosen uses the row
// number as the index here. kFieldLabels is read by row and also by the PackText value itself in
// drawTextEntry, so the enum, both arrays and the rows have to change together.
const PackText kTextFields[] = {PackText::Title, PackText::Author, PackText::Intro, PackText::Signature};
const char* const kFieldLabels[] = {"Title", "Author", "Intro", "Signature"};

// A path as the player knows it: the home written as ~.
std::string homeShort(const std::string& path) {
    const char* home = std::getenv("HOME");
    // The slash at the end keeps the match to whole folder names: with HOME as /home/ann,
    // /home/ann/packs becomes ~/packs, while /home/annex/packs stays as it is. An unset or
    // relative HOME gives an empty prefix, and the path is shown in full.
    const std::string prefix = home != nullptr && home[0] == '/' ? std::string(home) + "/" : "";
    return !prefix.empty() && path.rfind(prefix, 0) == 0 ? "~/" + path.substr(prefix.size()) : path;
}

MenuList& listOf(MenuState& menus, MenuScreen screen) { return menus.lists[static_cast<int>(screen)]; }

}  // namespace

// The order is that of PacksManageRow, by which packsManageChosen reads the chosen row.
std::vector<MenuRow> packsManageRows() { return {MenuRow{"New pack", "", ""}, MenuRow{"Install a pack", "", ""}}; }

// Builds the rows in the order of PackManageRow, which packManageChosen relies on. The texts and
// the trash count are asked for by folder on each call, so a saved change shows without any copy
// to keep in step.
std::vector<MenuRow> packManageRows(const PackEntry& pack) {
    const std::string& folder = pack.source.folder;
    std::vector<MenuRow> rows;
    for (int i = 0; i < 4; ++i) {
        std::string value = packTextValue(folder, kTextFields[i]);
        // An intro may hold several lines, but a row has only one.
        std::replace(value.begin(), value.end(), '\n', ' ');
        const std::string label = std::string(kFieldLabels[i]) + ": ";
        MenuRow row;
        row.label = label + fitted(value.empty() ? "-" : value, kLineColumns - label.size(), row.whole);
        rows.push_back(row);
    }
    rows.push_back(MenuRow{"Trash: " + std::to_string(trashedLevels(folder).size()) + " levels", "", ""});
    rows.push_back(MenuRow{"Export to the download folder", "", ""});
    MenuRow folderRow;
    folderRow.label = fitted("Folder: " + homeShort(folder), kLineColumns, folderRow.whole);
    rows.push_back(folderRow);
    return rows;
}

// Shows the pack's screen afresh after its folder has changed. The list is loaded again and the
// pack looked up by name, as its old index may no longer hold. Callers copy the names they still
// need first, since references into menus.packs do not outlast the reload. If the pack is not
// found, menus.pack stays -1 and the player is left on the packs screen with the notice.
void cGame::showOwnPack(const std::string& name, const std::string& notice) {
    // Read before the menus are unwound, so that the mark can return to the same row below.
    const int keep = listOf(menus, MenuScreen::Pack).selected;
    // Back to the packs screen the menus went through, or to a new one.
    if (!backToMenu(MenuScreen::Packs)) {
        closeMenus();
        openMenu(MenuScreen::Packs);
    }
    loadPackList();
    menus.pack = -1;
    for (std::size_t i = 0; i < menus.packs.size(); ++i) {
        // The name alone is not enough: a pack that is not the player's own may share it.
        if (menus.packs[i].own && menus.packs[i].name == name) menus.pack = static_cast<int>(i);
    }
    if (menus.pack < 0) {
        menus.notice = notice;
        return;
    }
    MenuList& packs = listOf(menus, MenuScreen::Packs);
    packs.selected = menus.pack;
    packs.keepSelectedShown(static_cast<int>(menus.packs.size()) + kPacksManageRows + 1);
    openMenu(MenuScreen::Pack);
    MenuList& list = listOf(menus, MenuScreen::Pack);
    const int count = static_cast<int>(menus.packs[static_cast<std::size_t>(menus.pack)].levelNames.size()) + 3 +
                      kPackManageRows;
    // The pack may have lost a level since `keep` was read. If the mark was on the last row, that
    // row number is now one too high, and the clamp puts it on the new last row.
    list.selected = std::clamp(keep, 0, count - 1);
    list.keepSelectedShown(count);
    menus.notice = notice;
}

// ---- The packs screen's rows ----

void cGame::packsManageChosen(int row) {
    if (row == RowNewPack) {
        // Nothing is made yet: textEntryStep creates the pack once a name has been entered.
        startTyping(PackManageState::Typing::PackName, "");
    } else if (row == RowInstall) {
        menus.manage.downloadFolder = downloadFolder();
        // The folder is read once, here. downloadsStep and drawDownloads both work from this list,
        // so a row number means the same file in both, and a file that arrives later shows only
        // when Install is chosen again.
        menus.manage.downloads = packFilesIn(menus.manage.downloadFolder);
        openMenu(MenuScreen::Downloads);
    }
}

void layOutDownloadsMenu(MenuList& list) {
    list.left = kTextLeft;
    list.top = 100;
    list.rowHeight = 28;
    // Ten rows of 28 from 100 end at 380, clear of the footer at 432.
    list.visibleRows = 10;
}

void cGame::downloadsStep() {
    MenuList& list = listOf(menus, MenuScreen::Downloads);
    layOutDownloadsMenu(list);
    const int files = static_cast<int>(menus.manage.downloads.size());
    if (menuPressed(frame_, MenuControl::Back)) {
        backFromMenu();
        return;
    }
    // One row more than the files, for Back. With no files Back is row 0, so the list is never
    // empty.
    if (!list.step(frame_, files + 1)) return;
    if (list.selected == files) {
        backFromMenu();
    } else {
        const std::string file = menus.manage.downloads[static_cast<std::size_t>(list.selected)];
        menus.manage.offerFile = file;
        // Forgets the answer for a file offered before. Otherwise installStep would start with
        // three rows and take the first choice as leave to replace a pack.
        menus.manage.offerExists = false;
        openMenu(MenuScreen::Install);
    }
}

void cGame::drawDownloads() {
    if (!window) return;
    drawMenuTitle(*window, "INSTALL A PACK", 20);
    drawCentredLine(*window, homeShort(menus.manage.downloadFolder), 64);
    std::vector<MenuRow> rows;
    for (const std::string& file : menus.manage.downloads) {
        MenuRow row;
        row.label = fitted(lastName(file), 34, row.whole);
        rows.push_back(row);
    }
    rows.push_back(MenuRow{"Back", "", ""});
    drawMenuRows(*window, listOf(menus, MenuScreen::Downloads), rows);
    drawMenuFooter(*window,
                   menus.manage.downloads.empty() ? "No .qpack files here."
                                                  : footerText(menus.notice, listOf(menus, MenuScreen::Downloads), rows),
                   kTextLeft, 432);
}

// ---- A shared pack offered ----

void cGame::offerPackFile(const std::string& file) {
    // Starts from a clean state, so no typed text, trash list or earlier offer carries over into
    // this one.
    menus.manage = PackManageState();
    menus.manage.offerFile = file;
    openMenu(MenuScreen::Install);
}

void layOutInstallMenu(MenuList& list) {
    list.left = 128;
    list.top = 224;
    list.rowHeight = 32;
    list.visibleRows = 3;
}

// Works in up to two rounds. The first choice tries to install without replacing. If a pack of
// that name exists, offerExists is set, the menu grows from two rows to three, and the player
// chooses again: replace it, play the one there, or go back. A successful install and "Play the
// one there" both go on to the check and the run at the end.
void cGame::installStep() {
    MenuList& list = listOf(menus, MenuScreen::Install);
    layOutInstallMenu(list);
    const int count = menus.manage.offerExists ? 3 : 2;
    if (menuPressed(frame_, MenuControl::Back)) {
        backFromMenu();
        return;
    }
    const int before = list.selected;
    if (!list.step(frame_, count)) {
        // A refusal stays readable until the mark moves to another row.
        if (list.selected != before) menus.notice.clear();
        return;
    }
    if (list.selected == count - 1) {
        backFromMenu();
        return;
    }
    // Row 1 means this only in the second round; in the first it is Back, which has already
    // returned above.
    const bool playThere = menus.manage.offerExists && list.selected == 1;
    std::string name = menus.manage.offerName;
    if (!playThere) {
        const std::string packs = packsFolder();
        // The last argument is false in the first round, so an existing pack is reported and not
        // replaced. It is true only after the player has seen the question and chosen the first
        // row.
        const PackInstallResult result = installPack(menus.manage.offerFile, packs, menus.manage.offerExists);
        if (result.outcome == PackInstall::Exists) {
            menus.manage.offerExists = true;
            menus.manage.offerName = result.name;
            // The rows have just changed meaning under the mark, so it goes back to the first.
            list.selected = 0;
            menus.notice.clear();
            return;
        }
        if (result.outcome == PackInstall::Refused) {
            menus.notice = result.error;
            return;
        }
        name = result.name;
    }
    LevelSource source;
    PackEntry pack;
    // The order matters: examinePack needs the folder that findPackNamed fills in. Its result is
    // kept in `pack` so that the message can give the reason.
    if (!findPackNamed(name, source) || !(pack = examinePack(source.folder, name)).playable) {
        menus.notice = "The pack " + name + " cannot be played: " + pack.reason;
        return;
    }
    requestRun(source, name, RunRequest::NewRun);
}

void cGame::drawInstall() {
    if (!window) return;
    drawMenuTitle(*window, "INSTALL PACK", 64);
    const int fileLines = drawCentredLine(*window, lastName(menus.manage.offerFile), 144);
    std::vector<MenuRow> rows;
    if (menus.manage.offerExists) {
        // The file's name may wrap, and this line moves down with it: at 176 below one line, at
        // 192 below two.
        drawCentredLine(*window, "A pack " + menus.manage.offerName + " is there.", 160 + 16.0 * fileLines);
        // The rows must match the numbers installStep tests: replace 0, play 1, Back last.
        rows = {MenuRow{"Replace it and play", "", ""}, MenuRow{"Play the one there", "", ""}};
    } else {
        rows = {MenuRow{"Install and play", "", ""}};
    }
    rows.push_back(MenuRow{"Back", "", ""});
    drawMenuRows(*window, listOf(menus, MenuScreen::Install), rows);
    // A refusal's reason over as many lines as it takes.
    drawMenuFooter(*window, menus.notice, 16 + 16, 352);
}

// ---- Typing a name or a text ----

void cGame::startTyping(PackManageState::Typing typing, const std::string& text) {
    // `typing` decides what textEntryStep does with the finished text, and `text` is what the
    // player starts from, empty for a new pack.
    menus.manage.typing = typing;
    menus.manage.typed = text;
    openMenu(MenuScreen::TextEntry);
}

// One entry screen serves three uses: a new pack's name, one of a pack's texts, and a level's file
// name. Keys edit manage.typed until Enter, and then `typing` picks the action. If that fails, the
// screen stays open with the error and the typed text, to be corrected.
void cGame::textEntryStep() {
    PackManageState& manage = menus.manage;
    const bool intro = manage.typing == PackManageState::Typing::Field && manage.field == PackText::Intro;
    if (frame_.escapePressed || (frame_.menuPressed & kMenuKeyPadBack) != 0) {
        backFromMenu();
        return;
    }
    if (frame_.menuKeyPressed(kMenuKeyBackspace) && !manage.typed.empty()) manage.typed.pop_back();
    manage.typed += typedText;
    if (!frame_.menuKeyPressed(kMenuKeyEnter)) return;
    // The intro takes lines: Enter on an empty line ends it.
    if (intro && !manage.typed.empty() && manage.typed.back() != '\n') {
        // So "Hi" and Enter gives a new empty line, and a second Enter finishes. An intro with
        // nothing typed finishes at the first Enter.
        manage.typed += '\n';
        return;
    }
    // A copy, so the line ends the intro's closing Enter leaves behind are cut from what is saved
    // and not from what is on the screen.
    std::string text = manage.typed;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string error;
    if (manage.typing == PackManageState::Typing::PackName) {
        std::string folder;
        if (!createPack(packsFolder(), text, folder, error)) {
            menus.notice = error;
            return;
        }
        showOwnPack(text, "Made the pack " + text);
        // showOwnPack keeps the row marked on the pack screen before, which belonged to another
        // pack; a new one starts at the top.
        listOf(menus, MenuScreen::Pack).selected = 0;
        // showOwnPack leaves -1 when the reloaded list does not hold the pack, and then there is
        // no entry to hand to the editor.
        if (menus.pack >= 0) {
            std::string path;
            if (editablePackLevel(folder, kFirstLevelName, path)) {
                requestEdit(menus.packs[static_cast<std::size_t>(menus.pack)], path, "");
            }
        }
        return;
    }
    if (menus.pack < 0) {
        backFromMenu();
        return;
    }
    const PackEntry& pack = menus.packs[static_cast<std::size_t>(menus.pack)];
    // Copied because showOwnPack reloads the list that `pack` refers into.
    const std::string name = pack.name;
    bool done = false;
    if (manage.typing == PackManageState::Typing::Field) {
        done = setPackText(pack.source.folder, manage.field, text, error);
    } else {
        done = renamePackLevel(pack.source.folder, static_cast<std::size_t>(manage.level), text, error);
    }
    if (!done) {
        menus.notice = error;
        return;
    }
    showOwnPack(name, manage.typing == PackManageState::Typing::Field ? "Saved" : "Renamed to " + text);
}

void cGame::drawTextEntry() {
    if (!window) return;
    const PackManageState& manage = menus.manage;
    std::string title = "NEW PACK", prompt = "The new pack's name:";
    // Only named in the footer as a hint; nothing in this method cuts the text to it.
    int columns = kPackNameColumns;
    if (manage.typing == PackManageState::Typing::Field) {
        title = "PACK TEXT";
        prompt = std::string(kFieldLabels[static_cast<int>(manage.field)]) + ":";
        columns = packTextColumns(manage.field);
    } else if (manage.typing == PackManageState::Typing::LevelName) {
        title = "RENAME LEVEL";
        prompt = "The level's new file name (.png):";
        columns = 34;
    }
    drawMenuTitle(*window, title, 20);
    drawText(prompt, kTextLeft, 80, kMenuTextScale);
    // The text, its last lines, a cursor after it.
    std::vector<std::string> lines(1);
    for (char c : manage.typed) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    lines.back() += "_";
    // Typing happens at the end, so the last twelve lines are shown: of 15 lines, those from index
    // 3 on.
    const std::size_t first = lines.size() > 12 ? lines.size() - 12 : 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The end of a long line is kept, cursor included: 40 characters become ".." and the last
        // 34, which makes 36.
        const std::string shown = line.size() > 36 ? ".." + line.substr(line.size() - 34) : line;
        drawText(shown, kTextLeft, 112 + 20.0 * static_cast<double>(i - first), kMenuTextScale);
    }
    const bool intro = manage.typing == PackManageState::Typing::Field && manage.field == PackText::Intro;
    const std::string keys = intro ? "Enter: next line; twice: done" : "Enter: done  Escape: back";
    drawMenuFooter(*window, menus.notice.empty() ? keys + "  (" + std::to_string(columns) + " a line)" : menus.notice,
                   kTextLeft - 32, 432);
}

// ---- A pack of the player's own ----

void cGame::packManageChosen(int row) {
    if (menus.pack < 0) return;
    const PackEntry& pack = menus.packs[static_cast<std::size_t>(menus.pack)];
    const std::string& folder = pack.source.folder;
    if (row >= RowTitle && row <= RowSignature) {
        menus.manage.field = kTextFields[row];
        startTyping(PackManageState::Typing::Field, packTextValue(folder, menus.manage.field));
    } else if (row == RowTrash) {
        // Read once on opening; trashStep and drawTrash both index this same list.
        menus.manage.trash = trashedLevels(folder);
        openMenu(MenuScreen::Trash);
    } else if (row == RowExport) {
        const std::string downloads = downloadFolder();
        if (downloads.empty()) {
            menus.notice = "No download folder: HOME is not set";
            return;
        }
        std::error_code ignored;
        // An error here is not reported: it also matters only if the export then fails, and
        // exportPack gives its own message.
        std::filesystem::create_directories(downloads, ignored);
        const std::string file = joinPath(downloads, pack.name + kPackFileExtension);
        std::string error;
        menus.notice = exportPack(folder, file, error) ? "Exported to " + homeShort(file) : error;
    } else if (row == RowFolder) {
        menus.notice = openInFileManager(folder) ? "Opened in the file manager"
                                                 : "The folder: " + homeShort(folder);
    }
}

void layOutPackLevelMenu(MenuList& list) {
    list.left = 128;
    list.top = 144;
    list.rowHeight = 32;
    list.visibleRows = kPackLevelRows;
}

void cGame::packLevelStep() {
    MenuList& list = listOf(menus, MenuScreen::PackLevel);
    layOutPackLevelMenu(list);
    if (menus.pack < 0) {
        backFromMenu();
        return;
    }
    const PackEntry& pack = menus.packs[static_cast<std::size_t>(menus.pack)];
    const std::size_t level = static_cast<std::size_t>(menus.manage.level);
    // The level's index may lie past the end of the list, so it is checked before levelNames is
    // indexed with it.
    if (menuPressed(frame_, MenuControl::Back) || level >= pack.levelNames.size()) {
        backFromMenu();
        return;
    }
    const int before = list.selected;
    const bool chosen = list.step(frame_, kPackLevelRows);
    if (list.selected != before) menus.notice.clear();
    if (!chosen) return;
    // Copies, as showOwnPack below reloads the list `pack` refers into.
    const std::string name = pack.name, folder = pack.source.folder;
    // Kept apart from the list, whose mark is set again from it once the menu has been reopened
    // after a move.
    const int choice = list.selected;
    std::string error;
    switch (choice) {
        case LevelEdit: {
            std::string path;
            if (!editablePackLevel(folder, pack.levelNames[level], path)) {
                menus.notice = "That level's name leads out of the pack.";
                return;
            }
            backFromMenu();
            requestEdit(pack, path, "");
            return;
        }
        case LevelRename: startTyping(PackManageState::Typing::LevelName, pack.levelNames[level]); return;
        case LevelUp:
        case LevelDown: {
            const int step = choice == LevelUp ? -1 : 1;
            if (!movePackLevel(folder, level, step, error)) {
                menus.notice = error;
                return;
            }
            // Must come before showOwnPack, which reads this row as the one to keep. The mark then
            // follows the level: moved up from index 2, it is at index 1 and its row is one higher
            // on the screen.
            listOf(menus, MenuScreen::Pack).selected += step;
            showOwnPack(name, "Moved");
            // The same level is now at its new index. With the menu reopened and the mark back on
            // the same choice, pressing again moves it a further place.
            menus.manage.level += step;
            openMenu(MenuScreen::PackLevel);
            listOf(menus, MenuScreen::PackLevel).selected = choice;
            return;
        }
        case LevelRemove:
            if (!removePackLevel(folder, level, error)) {
                menus.notice = error;
                return;
            }
            // The level menu is not reopened here, as its index would now mean another level or
            // none.
            showOwnPack(name, "Moved to the trash");
            return;
        default: backFromMenu(); return;
    }
}

void cGame::drawPackLevel() {
    if (!window || menus.pack < 0) return;
    const PackEntry& pack = menus.packs[static_cast<std::size_t>(menus.pack)];
    const std::size_t level = static_cast<std::size_t>(menus.manage.level);
    drawMenuTitle(*window, "LEVEL " + std::to_string(level + 1), 64);
    if (level < pack.levelNames.size()) drawCentredLine(*window, printableName(pack.levelNames[level]), 104);
    // In the order of PackLevelRow, which packLevelStep switches on.
    const std::vector<MenuRow> rows = {{"Edit", "", ""},    {"Rename", "", ""},
                                       {"Move up", "", ""}, {"Move down", "", ""},
                                       {"Remove to the trash", "", ""}, {"Back", "", ""}};
    drawMenuRows(*window, listOf(menus, MenuScreen::PackLevel), rows);
    drawMenuFooter(*window, menus.notice, 32, 432);
}

void layOutTrashMenu(MenuList& list) {
    list.left = kTextLeft;
    list.top = 100;
    list.rowHeight = 28;
    list.visibleRows = 10;
}

void cGame::trashStep() {
    MenuList& list = listOf(menus, MenuScreen::Trash);
    layOutTrashMenu(list);
    // The last row is Back, so an empty trash still has one row to choose.
    const int count = static_cast<int>(menus.manage.trash.size()) + 1;
    if (menuPressed(frame_, MenuControl::Back) || menus.pack < 0) {
        backFromMenu();
        return;
    }
    if (!list.step(frame_, count)) return;
    if (list.selected == count - 1) {
        backFromMenu();
        return;
    }
    const PackEntry& pack = menus.packs[static_cast<std::size_t>(menus.pack)];
    const std::string name = pack.name, level = menus.manage.trash[static_cast<std::size_t>(list.selected)];
    std::string error;
    if (!restorePackLevel(pack.source.folder, level, error)) {
        menus.notice = error;
        return;
    }
    // Goes to the pack's screen and not back to the trash, whose list was read before the level
    // was restored.
    showOwnPack(name, "Restored " + level);
}

void cGame::drawTrash() {
    if (!window) return;
    drawMenuTitle(*window, "TRASH", 20);
    drawCentredLine(*window, "Choose a level to restore it.", 64);
    std::vector<MenuRow> rows;
    for (const std::string& level : menus.manage.trash) {
        MenuRow row;
        // printableName is for the screen only; trashStep restores by the name as it stands in the
        // list.
        row.label = fitted(printableName(level), 34, row.whole);
        rows.push_back(row);
    }
    rows.push_back(MenuRow{"Back", "", ""});
    drawMenuRows(*window, listOf(menus, MenuScreen::Trash), rows);
    drawMenuFooter(*window, footerText(menus.notice, listOf(menus, MenuScreen::Trash), rows), kTextLeft, 432);
}
