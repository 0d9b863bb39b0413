/*
 * Makes and changes a pack's files on disk: its folder, level list, trash and pack.ini. It also
 * starts desktop programs to show a folder or to ask where downloads go. The level operations read
 * the list afresh, check the index or name, move the image and its sign text file where files must
 * move, and write the list last. Files are moved by a rename that refuses to replace anything.
 * Operations that can be refused return false with a message in `error`. The only state kept
 * between calls is the list of child processes not yet reaped.
 */
#include "game/pack_manage.h"

#include "app/files.h"
#include "app/ini_file.h"
#include "app/png_write.h"
#include "app/user_files.h"
#include "game/pack_edit.h"
#include "game/pack_share.h"
#include "world/level_format.h"
#include "world/level_list.h"
#include "world/level_source.h"
#include "world/pack_info.h"
#include "world/sign_texts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the programs
// started get the game's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFirstLevelColumns = 20, kFirstLevelRows = 15;

std::string inQuotes(const std::string& name) { return "\"" + printableName(name) + "\""; }

// The list's bytes with `names` in it, one a line, in the list's own kind of line break.
bool writeLevelList(const std::string& folder, const std::string& oldList, const std::vector<std::string>& names,
                    std::string& error) {
    // The old bytes serve only to tell the kind of line break; the new list is built from `names`
    // alone. An old list with no break in it gives LF.
    const std::size_t firstBreak = oldList.find_first_of("\r\n");
    const bool crlf = firstBreak != std::string::npos && oldList.compare(firstBreak, 2, "\r\n") == 0;
    std::string list;
    for (const std::string& name : names) list += name + (crlf ? "\r\n" : "\n");
    std::string why;
    if (!writeUserFileAtomically(joinPath(folder, kPackListName), list, why)) {
        error = "Could not write " + std::string(kPackListName) + ": " + why;
        return false;
    }
    return true;
}

// Hands back both forms of the list: callers change the names, and pass the raw bytes on to
// writeLevelList for their line break.
bool readList(const std::string& folder, std::string& list, std::vector<std::string>& names, std::string& error) {
    if (!readPackListText(folder, list, error)) return false;
    names.clear();
    std::istringstream lines(list);
    readLevelNames(lines, names);
    return true;
}

// Moves a file that must not replace anything; nothing there to move is no fault.
bool moveFile(const std::string& from, const std::string& to, std::string& error) {
    // A level need not have a sign text file, so callers can move the pair without asking first
    // whether the second file exists.
    if (!linkStatus(from).exists()) return true;
    // RENAME_NOREPLACE makes the check and the move one step in the kernel: a file that appeared
    // at `to` after an earlier check makes the call fail with EEXIST instead of being overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        error = "Could not move " + inQuotes(lastName(from)) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Whether `name` may name a new level of the pack: a .png name inside it,
// no file of it or of its sign texts there yet.
bool freeLevelName(const std::string& folder, const std::string& name, std::string& error) {
    std::string path;
    // The empty name is ruled out first, which the look at name[0] relies on. "a/b.png" and
    // ".a.png" are both refused: a new name lies directly in the pack's folder and is not hidden.
    if (name.empty() || !pngFileName(name) || name.find('/') != std::string::npos ||
        !confinedPackFile(folder, name, path) || name[0] == '.') {
        error = inQuotes(name) + " cannot name a level: a name ending in .png";
        return false;
    }
    // The sign text name must be free as well, or a text file left there would become the new
    // level's.
    if (linkStatus(joinPath(folder, name)).exists() || linkStatus(joinPath(folder, signTextFileName(name))).exists()) {
        error = "A file named " + inQuotes(name) + " is there already";
        return false;
    }
    return true;
}

// A room of 20 by 15 tiles, floor inside a border of brick, with the hero at column 2, row 2,
// counted from 0. The hero is needed: examinePack refuses a pack with a level that has none.
sf::Image firstLevel() {
    sf::Image image;
    image.create(kFirstLevelColumns, kFirstLevelRows, colourOf(Tile::Floor));
    for (unsigned x = 0; x < kFirstLevelColumns; ++x) {
        image.setPixel(x, 0, colourOf(Tile::Brick));
        image.setPixel(x, kFirstLevelRows - 1, colourOf(Tile::Brick));
    }
    for (unsigned y = 0; y < kFirstLevelRows; ++y) {
        image.setPixel(0, y, colourOf(Tile::Brick));
        image.setPixel(kFirstLevelColumns - 1, y, colourOf(Tile::Brick));
    }
    image.setPixel(2, 2, colourOf(Tile::Player));
    return image;
}

// The entry of pack.ini for `field`, and the lines it stands on.
const char* fieldName(PackText field) {
    switch (field) {
        case PackText::Title: return "title";
        case PackText::Author: return "author";
        case PackText::Intro: return "intro";
        case PackText::Signature: return "signature";
    }
    // Reached only by a value outside the four fields.
    return "title";
}

// Entries before any section header count as the pack's own, the same as those under [pack].
bool inPackSection(const IniLine& line) { return line.section.empty() || line.section == "pack"; }

}  // namespace

bool createPack(const std::string& packs, const std::string& name, std::string& folder, std::string& error) {
    // The emptiness of the name is left to isValidPackName, which therefore has to stand before
    // the look at name[0].
    if (!isValidPackName(name) || name[0] == '.' || name.size() > static_cast<std::size_t>(kPackNameColumns)) {
        error = "A pack's name: up to " + std::to_string(kPackNameColumns) + " characters, no / and no . first";
        return false;
    }
    folder = joinPath(packs, name);
    std::error_code code;
    // The result is not looked at here: if the packs folder could not be made, mkdir below fails
    // and its message is the one shown.
    fs::create_directories(packs, code);
    // mkdir fails on a name already taken, so past this point the folder is one that this call
    // made.
    if (::mkdir(folder.c_str(), 0755) != 0) {
        error = errno == EEXIST ? "A pack named " + inQuotes(name) + " is there already"
                                : "Could not make the pack's folder: " + std::string(std::strerror(errno));
        return false;
    }
    std::string why;
    // The steps run in this order and stop at the first failure, with `why` telling its cause. The
    // list comes last, when the level it names has been written.
    if (!writeUserFileAtomically(joinPath(folder, kPackInfoName), "title = " + name + "\n", why) ||
        !writePngFile(joinPath(folder, kFirstLevelName), firstLevel(), why) ||
        !writeUserFileAtomically(joinPath(folder, kPackListName), std::string(kFirstLevelName) + "\n", why)) {
        // Takes away whatever part was written, so that no half-made pack is listed and the name
        // can be tried again. mkdir's refusal above keeps this from reaching a pack that was there
        // before.
        fs::remove_all(folder, code);
        error = "Could not make the pack: " + why;
        return false;
    }
    return true;
}

bool packLevelNames(const std::string& folder, std::vector<std::string>& names, std::string& error) {
    std::string list;
    return readList(folder, list, names, error);
}

bool renamePackLevel(const std::string& folder, std::size_t index, const std::string& newName, std::string& error) {
    std::string list;
    std::vector<std::string> names;
    if (!readList(folder, list, names, error)) return false;
    if (index >= names.size()) {
        error = "No such level";
        return false;
    }
    const std::string old = names[index];
    // Must come before freeLevelName, which would find the level's own file and call the name
    // taken.
    if (newName == old) return true;
    std::string path;
    // The old name comes from the list, which may hold anything, so it is checked before a file is
    // moved by it.
    if (!confinedPackFile(folder, old, path)) {
        error = "That level's name leads out of the pack";
        return false;
    }
    if (!freeLevelName(folder, newName, error)) return false;
    if (!moveFile(joinPath(folder, old), joinPath(folder, newName), error)) return false;
    // If the sign text cannot follow, the image is moved back, since the list still has the old
    // name. A failure of that move goes to `ignored`, so `error` keeps the first cause.
    if (!moveFile(joinPath(folder, signTextFileName(old)), joinPath(folder, signTextFileName(newName)), error)) {
        std::string ignored;
        moveFile(joinPath(folder, newName), joinPath(folder, old), ignored);
        return false;
    }
    // A level may be listed more than once, and every such line means the one file that was moved,
    // so all of them change.
    for (std::string& name : names) {
        if (name == old) name = newName;
    }
    return writeLevelList(folder, list, names, error);
}

bool movePackLevel(const std::string& folder, std::size_t index, int step, std::string& error) {
    std::string list;
    std::vector<std::string> names;
    if (!readList(folder, list, names, error)) return false;
    // Signed, so that index 0 with step -1 gives -1 and is refused, where an unsigned sum would
    // wrap round.
    const long to = static_cast<long>(index) + step;
    if (index >= names.size() || to < 0 || to >= static_cast<long>(names.size())) {
        error = "The level cannot move there";
        return false;
    }
    const std::string name = names[index];
    names.erase(names.begin() + static_cast<long>(index));
    // `to` is the place in the finished list, so it needs no correction after the erase: in a, b,
    // c, moving index 0 by 1 leaves b, c and then puts a at 1, giving b, a, c.
    names.insert(names.begin() + to, name);
    return writeLevelList(folder, list, names, error);
}

// Nothing is deleted: the image and its sign text go to the trash folder inside the pack, where
// trashedLevels and restorePackLevel find them.
bool removePackLevel(const std::string& folder, std::size_t index, std::string& error) {
    std::string list;
    std::vector<std::string> names;
    if (!readList(folder, list, names, error)) return false;
    if (index >= names.size()) {
        error = "No such level";
        return false;
    }
    const std::string name = names[index];
    std::string path;
    if (!confinedPackFile(folder, name, path)) {
        error = "That level's name leads out of the pack";
        return false;
    }
    const std::string trash = joinPath(folder, kPackTrashName);
    // EEXIST is the ordinary case once a level has been removed before.
    if (::mkdir(trash.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "Could not make the trash folder: " + std::string(std::strerror(errno));
        return false;
    }
    // Its name in the trash: the file's own, numbered when one is there already.
    const std::string base = lastName(name);
    // Only the last part of the name is kept, so "sub/level3.png" is level3.png in the trash. The
    // four characters cut off are ".png", put back below after the number.
    const std::string stem = base.substr(0, base.size() - 4);
    std::string kept = base;
    // Image and sign text must both be free under the same name, so that the pair stays together.
    // With level3.png in the trash already, the next one becomes level3-2.png and the one after it
    // level3-3.png.
    for (int n = 2; linkStatus(joinPath(trash, kept)).exists() ||
                    linkStatus(joinPath(trash, signTextFileName(kept))).exists();
         ++n) {
        kept = stem + "-" + std::to_string(n) + ".png";
    }
    if (!moveFile(joinPath(folder, name), joinPath(trash, kept), error)) return false;
    if (!moveFile(joinPath(folder, signTextFileName(name)), joinPath(trash, signTextFileName(kept)), error)) {
        return false;
    }
    // Each line with this name goes, as they all meant the file now in the trash.
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    return writeLevelList(folder, list, names, error);
}

std::vector<std::string> trashedLevels(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A pack without a trash folder sets `error` at once, so the loop does not run and the result
    // is empty. The error_code forms are used so that a folder that cannot be read throws nothing.
    for (fs::directory_iterator entry(joinPath(folder, kPackTrashName), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Leaves out the sign text files, which restorePackLevel finds from the image's name.
        if (pngFileName(name) && linkStatus(entry->path().string()).kind == PathKind::Regular) names.push_back(name);
    }
    // A folder is read in no fixed order; sorting keeps the rows the same from one look to the
    // next.
    std::sort(names.begin(), names.end());
    return names;
}

bool restorePackLevel(const std::string& folder, const std::string& name, std::string& error) {
    const std::vector<std::string> trashed = trashedLevels(folder);
    // Only a name from the trash's own listing is taken. Those are bare file names, so something
    // like "../a.png" is refused here.
    if (std::find(trashed.begin(), trashed.end(), name) == trashed.end()) {
        error = "No such level in the trash";
        return false;
    }
    std::string list;
    std::vector<std::string> names;
    if (!readList(folder, list, names, error)) return false;
    // Another level may have taken the name since the removal; the restore is then refused and the
    // trash stays as it is.
    if (!freeLevelName(folder, name, error)) return false;
    const std::string trash = joinPath(folder, kPackTrashName);
    if (!moveFile(joinPath(trash, name), joinPath(folder, name), error)) return false;
    if (!moveFile(joinPath(trash, signTextFileName(name)), joinPath(folder, signTextFileName(name)), error)) {
        return false;
    }
    // The level's old place is not recorded, so it comes back as the last one, under its name in
    // the trash: level3-2.png stays level3-2.png.
    names.push_back(name);
    return writeLevelList(folder, list, names, error);
}

// The title and the author share the limit of a pack's name, through the default case.
int packTextColumns(PackText field) {
    switch (field) {
        case PackText::Intro: return kIntroColumns;
        case PackText::Signature: return kSignatureColumns;
        default: return kPackNameColumns;
    }
}

int packTextLines(PackText field) { return field == PackText::Intro ? kIntroLines : 1; }

std::string packTextValue(const std::string& folder, PackText field) {
    const PackInfo info = readPackInfo(folder);
    switch (field) {
        case PackText::Title: return info.title;
        case PackText::Author: return info.author;
        case PackText::Intro: return info.intro;
        case PackText::Signature: return info.signature;
    }
    return "";
}

// Each line of `value` becomes an entry of its own, so an intro of three lines is stored as three
// "intro = " lines. An empty value has no lines, which removes the field's entries. The whole
// value is checked before the file is read, so a refused one changes nothing.
bool setPackText(const std::string& folder, PackText field, const std::string& value, std::string& error) {
    std::vector<std::string> lines;
    std::istringstream in(value);
    // A line break at the very end starts no further line: "a\nb\n" counts as two, while "a\n\nb"
    // counts as three with an empty one between.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (static_cast<int>(lines.size()) > packTextLines(field)) {
        error = "At most " + std::to_string(packTextLines(field)) + " lines";
        return false;
    }
    for (const std::string& line : lines) {
        if (static_cast<int>(line.size()) > packTextColumns(field)) {
            error = "At most " + std::to_string(packTextColumns(field)) + " characters a line";
            return false;
        }
        for (char c : line) {
            if (c < 0x20 || c == 0x7f) {  // a char at or past 0x80 is negative
                error = "Letters, digits and signs only";
                return false;
            }
        }
    }
    const std::string path = joinPath(folder, kPackInfoName);
    std::vector<unsigned char> bytes;
    std::string why;
    // Only an unreadable file stops the change. Going on after a failed read would replace the
    // player's pack.ini with the one new field.
    if (readUserFile(path, bytes, kMaxPackInfoBytes, why) == FileRead::Unreadable) {
        error = "Could not read pack.ini: " + why;
        return false;
    }
    IniFile file = parseIni(std::string(bytes.begin(), bytes.end()));
    const std::string name = fieldName(field);
    // The field's old lines go; the new ones take the place of the first.
    std::string section = "pack";
    // An index equal to the number of lines stands for "not found"; the loop tests for it so that
    // only the first matching entry is taken.
    std::size_t at = file.lines.size();
    bool anySection = false;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const IniLine& line = file.lines[i];
        if (line.kind == IniLine::Section) anySection = true;
        if (line.kind == IniLine::Entry && inPackSection(line) && line.name == name && at == file.lines.size()) {
            at = i;
            section = line.section;
        }
    }
    if (at == file.lines.size() && !anySection) section = "";  // a file of bare entries stays one
    std::vector<IniLine> kept;
    std::size_t insertAt = kept.size();
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const IniLine& line = file.lines[i];
        // Counted in `kept`, not in the file, and noted before the entry itself is dropped. For
        // [pack], title, intro, intro, author, a new intro has `at` 2; `kept` becomes [pack],
        // title, author, and the new lines go in at 2, between title and author.
        if (i == at) insertAt = kept.size();
        if (line.kind == IniLine::Entry && inPackSection(line) && line.name == name) continue;
        kept.push_back(line);
    }
    std::vector<IniLine> added;
    for (const std::string& text : lines) {
        IniLine line;
        line.kind = IniLine::Entry;
        // A text with a space at either end is written in quotes, which mark the space as part of
        // it: " Hi" becomes title = " Hi" with the quotes, while "Hi" becomes title = Hi.
        const bool spaces = !text.empty() && (text.front() == ' ' || text.back() == ' ');
        line.text = name + " = " + (spaces ? "\"" + text + "\"" : text);
        line.ending = "\n";
        added.push_back(line);
    }
    if (at == file.lines.size()) {
        // No such entry yet: at the end of its section, the section made when there is none.
        file.lines = kept;
        // The file's last line may end without a break, and the new entry would otherwise run on
        // behind it.
        if (!file.lines.empty() && file.lines.back().ending.empty()) file.lines.back().ending = "\n";
        if (section == "pack") {
            bool hasPack = false;
            for (const IniLine& line : file.lines) hasPack = hasPack || (line.kind == IniLine::Section && line.name == "pack");
            // A file that has sections, but not this one, gets [pack] at its end; the search below
            // then finds that header and puts the entries after it.
            if (!hasPack) {
                IniLine header;
                header.kind = IniLine::Section;
                header.text = "[pack]";
                header.ending = "\n";
                file.lines.push_back(header);
            }
            // After the last line of [pack].
            std::size_t end = file.lines.size();
            bool inPack = false;
            // Looks for the header that follows [pack]. In [pack], title, [other] the `end` is 2,
            // so the new entry comes before [other]. When [pack] is the last section no header
            // follows, and `end` stays at the end of the file.
            for (std::size_t i = 0; i < file.lines.size(); ++i) {
                if (file.lines[i].kind == IniLine::Section) {
                    if (inPack) {
                        end = i;
                        break;
                    }
                    inPack = file.lines[i].name == "pack";
                }
            }
            file.lines.insert(file.lines.begin() + static_cast<long>(end), added.begin(), added.end());
        } else {
            // A file with no section header at all: the entries simply follow its last line.
            file.lines.insert(file.lines.end(), added.begin(), added.end());
        }
    } else {
        kept.insert(kept.begin() + static_cast<long>(insertAt), added.begin(), added.end());
        file.lines = kept;
    }
    // The file is replaced whole and atomically, so a write that fails leaves the earlier pack.ini
    // in place.
    if (!writeUserFileAtomically(path, file.text(), why)) {
        error = "Could not write pack.ini: " + why;
        return false;
    }
    return true;
}

bool programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        // By convention an empty part of PATH means the current folder; it is passed over here.
        if (folder.empty()) continue;
        const std::string file = joinPath(folder, name);
        // Both tests are needed, since a folder can have the execute permission too.
        if (pathStatus(file).kind == PathKind::Regular && ::access(file.c_str(), X_OK) == 0) return true;
    }
    return false;
}

namespace {

// The file managers started and not waited for, reaped as the next one starts.
std::vector<pid_t>& startedChildren() {
    // Lives as long as the program, so that a child started by one call can be reaped by a later
    // one.
    static std::vector<pid_t> children;
    return children;
}

void reapChildren() {
    std::vector<pid_t>& children = startedChildren();
    // With WNOHANG waitpid returns 0 while the child still runs, and only then is it kept. Its pid
    // means it has ended and is now reaped; -1 means there is nothing to wait for. Both are
    // dropped from the list.
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                   children.end());
}

}  // namespace

bool openInFileManager(const std::string& folder) {
    reapChildren();
    if (!programOnPath("xdg-open")) return false;
    // argv takes pointers to writable characters, so the texts are held in strings of their own
    // that last until the call is over.
    std::string program = "xdg-open", argument = folder;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns without waiting, so the game goes on while the file manager is open. True means only
    // that the program was started, not that it showed the folder.
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    startedChildren().push_back(pid);
    return true;
}

std::string downloadFolder() {
    const char* home = std::getenv("HOME");
    // A HOME of "/home/me" gives "/home/me/Downloads". With HOME unset or not an absolute path the
    // fallback is empty, and callers must be ready for that.
    const std::string fallback = home != nullptr && home[0] == '/' ? joinPath(home, "Downloads") : "";
    if (!programOnPath("xdg-user-dir")) return fallback;
    int pipeEnds[2];
    // O_CLOEXEC closes both ends in the child as the program starts. The copy that adddup2 makes
    // on standard output does not carry the flag, so that is the one end the child keeps.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return fallback;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::string program = "xdg-user-dir", argument = "DOWNLOAD";
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const bool started = ::posix_spawnp(&pid, "xdg-user-dir", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string out;
    char chunk[512];
    // Read returns 0 only when no writer is left, which is why the game's own write end is closed
    // before this loop. A read broken off by a signal is tried again, and no new read starts once
    // 4096 bytes have come in.
    for (ssize_t got; started && out.size() < 4096 && (got = ::read(pipeEnds[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        out.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // The read end is closed before this wait: a child with more to write then meets a broken
    // pipe, where a full one could hold it up and the game with it. The wait also reaps the child,
    // so it does not join startedChildren.
    if (started) ::waitpid(pid, &status, 0);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // xdg-user-dir names the home when no download folder is set.
    const bool useful = started && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !out.empty() && out[0] == '/' &&
                        (home == nullptr || fs::path(out).lexically_normal() != fs::path(home).lexically_normal());
    // The answer counts only if the program ended with 0 and printed an absolute path other than
    // the home. The paths are compared in normal form, so "/home//me" is still seen as "/home/me".
    return useful ? out : fallback;
}

std::vector<std::string> packFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // A folder that cannot be opened gives an empty result, and an error midway ends the loop with
    // the files found so far.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string path = entry->path().string();
        // Full paths are returned, so a caller can open a file without joining the folder on
        // again.
        if (isPackFileName(path) && pathStatus(path).kind == PathKind::Regular) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}
