/*
 * Turns the command line's choice of levels into a LevelSource, and from it finds, reads and names
 * the level files. levelSourceFor fills the source; the readers then take it with a listed name,
 * build a path, and for a pack's images and sign texts go through confinedPackFile before opening
 * anything. The source is all that is carried between calls: paths and links are worked out anew
 * for each read. Failures come back as a value and a message, except in the loadLevelImage
 * wrapper, which ends the game.
 */
#include "world/level_source.h"

#include "app/files.h"
#include "app/media_path.h"
#include "app/platform.h"
#include "world/level_list.h"
#include "world/level_format.h"
#include "world/sign_texts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The path with every link resolved, or empty when it does not exist.
std::string realPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, so it is copied and then
    // released with free.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string out = resolved;
    std::free(resolved);
    return out;
}

// Compares whole pieces between slashes: "a/../b" is caught at its second piece, while "a..b" and
// "..." pass as ordinary names.
bool hasDotDotComponent(const std::string& name) {
    std::size_t start = 0;
    // After a trailing slash `start` equals the length; compare accepts that position as an empty
    // piece and would throw for one beyond it.
    while (start <= name.size()) {
        const std::size_t end = name.find('/', start);
        const std::size_t stop = end == std::string::npos ? name.size() : end;
        if (name.compare(start, stop - start, "..") == 0 && stop - start == 2) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}


}  // namespace

bool isValidPackName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Taken as unsigned, the bytes of a UTF-8 name stay above 0x20; as signed chars they could be
    // negative and be refused as control characters.
    for (unsigned char c : name) {
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string packsFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return joinPath(dataHome, "quorvelle/packs");
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return joinPath(home, ".local/share/quorvelle/packs");
    return std::string();
}

// A level file wins over `levels`, and `start` is then ignored. Found says only that a place was
// worked out, not that it exists: a missing pack folder shows up later, in unknownPackName or when
// the list is read. `error` is written only for the other outcomes.
LevelSourceOutcome levelSourceFor(const std::string& levelFile, const std::string& levels, std::int32_t start,
                                  LevelSource& source, std::string& error) {
    source = LevelSource();
    if (!levelFile.empty()) {
        const fs::path path(levelFile);
        source.kind = LevelSource::Single;
        // "maps/a.png" gives folder "maps" and single "a.png"; a bare "a.png" gives ".", so that
        // joining the two later still works.
        source.folder = path.has_parent_path() ? path.parent_path().string() : ".";
        source.single = path.filename().string();
        if (source.single.empty()) source.single = ".";  // "dir/": no image there, refused when loaded
        return LevelSourceOutcome::Found;
    }
    if (levels.empty()) return LevelSourceOutcome::Found;
    source.kind = LevelSource::Pack;
    source.start = start;
    // A slash makes it a path even when nothing is there, and a folder in the working directory
    // comes before an installed pack of the same name.
    if (levels.find('/') != std::string::npos || isFolder(levels)) {
        source.folder = levels;
        return LevelSourceOutcome::Found;
    }
    if (!isValidPackName(levels)) {
        error = "'" + printableName(levels) + "' is neither a folder nor a pack's name";
        return LevelSourceOutcome::BadName;
    }
    const std::string packs = packsFolder();
    if (packs.empty()) {
        error = "cannot find the packs folder: neither XDG_DATA_HOME nor HOME is set";
        return LevelSourceOutcome::NoDataHome;
    }
    source.folder = joinPath(packs, levels);
    return LevelSourceOutcome::Found;
}

// Needs the same `levels` that levelSourceFor was given: a folder differing from it shows that the
// name was looked up. "caves" filed under the packs folder differs; a local folder "caves" is kept
// as typed and gives false.
bool unknownPackName(const std::string& levels, const LevelSource& source, std::string& error) {
    const bool byName = source.kind == LevelSource::Pack && levels.find('/') == std::string::npos &&
                        source.folder != levels;
    if (!byName || isFolder(source.folder)) return false;
    const std::string packs = packsFolder();
    const std::vector<std::string> names = packNames(packs);
    std::string known;
    for (const std::string& name : names) known += (known.empty() ? "" : ", ") + printableName(name);
    error = "no pack named '" + printableName(levels) + "' in " + printableName(packs) +
            (names.empty() ? "; there are no packs there" : "; the packs there: " + known);
    return true;
}

std::vector<std::string> packNames(const std::string& packs) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing; an error midway ends
    // the loop with the names gathered so far.
    for (fs::directory_iterator entry(packs, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // A hidden folder is none: an install cut short leaves its work folder (.qpack-install-*).
        if (isValidPackName(name) && name[0] != '.' && isFolder(entry->path().string())) names.push_back(name);
    }
    // Directory order is unspecified, so sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string sourceFilePath(const LevelSource& source, const std::string& name) {
    if (source.kind == LevelSource::Shipped) return mediaPath(kLevelDirectory + name);
    return joinPath(source.folder, name);
}

std::string shownLevelName(const LevelSource& source, const std::string& name) {
    if (source.kind == LevelSource::Shipped) return name;
    // Avoids showing "./a.png" to a player who typed "a.png".
    if (source.kind == LevelSource::Single && source.folder == ".") return name;
    return joinPath(source.folder, name);
}

// `path` is overwritten even when the answer is false, so callers must look at the result before
// using it.
bool confinedPackFile(const std::string& folder, const std::string& name, std::string& path) {
    path = joinPath(folder, name);
    // These need only the text, so they come before the disk is asked. A zero byte would end the
    // name early in C calls, and the file examined would not be the one named.
    if (name.empty() || name[0] == '/' || hasDotDotComponent(name) || name.find('\0') != std::string::npos) {
        return false;
    }
    const std::string file = realPath(path);
    if (file.empty()) return true;  // nothing there: reading it fails with the usual message
    const std::string root = realPath(folder);
    if (root.empty()) return false;
    // The closing slash keeps root "/packs/cave" from matching "/packs/caves/a.png". The root "/"
    // has it already; a second would match nothing.
    const std::string inside = root == "/" ? root : root + "/";
    if (file.compare(0, inside.size(), inside) != 0) return false;
    path = file;
    return true;
}

bool readPackList(const LevelSource& source, std::vector<std::string>& names, std::string& error) {
    const std::string path = joinPath(source.folder, kPackListName);
    if (readLevelListFile(path, names)) return true;
    error = "Could not load level list: " + printableName(path);
    return false;
}

LevelFileFault readLevelImageFile(const LevelSource& source, const std::string& name, sf::Image& image,
                                  std::vector<unsigned char>* bytes) {
    std::string path = sourceFilePath(source, name);
    if (source.kind == LevelSource::Pack && !confinedPackFile(source.folder, name, path)) {
        // Emptied so that a caller reusing the buffer does not take the previous level's bytes for
        // this one's.
        if (bytes) bytes->clear();
        return LevelFileFault::OutsidePack;
    }
    return readLevelFile(path, image, bytes);
}

bool readLevelImage(const LevelSource& source, const std::string& name, sf::Image& image, std::string& error) {
    if (source.kind == LevelSource::Shipped) {
        // The game's own media keep their own rules and failures (plain file
        // names only, fatal); no author plays them, so nothing reloads them.
        loadLevelImage(name, image);
        return true;
    }
    const LevelFileFault fault = readLevelImageFile(source, name, image);
    if (fault == LevelFileFault::None) return true;
    // The mistake lies in the list rather than in the image, so this message also names the list
    // file.
    if (fault == LevelFileFault::OutsidePack) {
        error = "Level file is outside the pack's folder: " + printableName(name) + ", listed in " +
                printableName(joinPath(source.folder, kPackListName));
    } else {
        error = levelFileMessage(fault, shownLevelName(source, name));
    }
    return false;
}

void loadLevelImage(const LevelSource& source, const std::string& name, sf::Image& image) {
    std::string error;
    if (!readLevelImage(source, name, image, error)) fatalError(error);
}

// The built-in texts go in first and are replaced only by a file that loaded, so each other result
// still leaves the level with texts to show.
LevelSignText levelSignText(const LevelSource& source, const std::string& name) {
    LevelSignText sign;
    sign.texts = signTextFor(name);
    if (source.kind == LevelSource::Shipped) return sign;
    const std::string textName = signTextFileName(name);
    sign.shownFile = shownLevelName(source, textName);
    std::string path = sourceFilePath(source, textName);
    if (source.kind == LevelSource::Pack && !confinedPackFile(source.folder, textName, path)) {
        sign.outsidePack = true;
        return sign;
    }
    SignTextFile file = readSignTextFile(path);
    sign.status = file.status;
    if (file.status == SignTextFileStatus::Loaded) {
        sign.texts = std::move(file.decoded.texts);
        sign.missing = std::move(file.decoded.missing);
        sign.nearHeaders = std::move(file.decoded.nearHeaders);
    }
    return sign;
}

// `texts` is filled on failure too, with the built-in ones.
bool readLevelSignText(const LevelSource& source, const std::string& name, SignTexts& texts, std::string& error) {
    const LevelSignText sign = levelSignText(source, name);
    texts = sign.texts;
    // Must come before the switch: a refused name leaves the status at Absent, which would count
    // as success there.
    if (sign.outsidePack) {
        error = "Sign text file is outside the pack's folder: " + printableName(sign.shownFile);
        return false;
    }
    switch (sign.status) {
        case SignTextFileStatus::Absent:
        case SignTextFileStatus::Loaded: return true;
        case SignTextFileStatus::TooLarge:
            error = "Sign text file is too large: " + printableName(sign.shownFile);
            return false;
        case SignTextFileStatus::Unreadable: break;
    }
    error = "Could not load sign text file: " + printableName(sign.shownFile);
    return false;
}

// Stops at the first hero found; an empty image has no pixels to visit and gives false.
bool levelHasHero(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    for (unsigned c = 0; c < size.x; ++c) {
        for (unsigned r = 0; r < size.y; ++r) {
            if (tileOf(image.getPixel(c, r)) == Tile::Player) return true;
        }
    }
    return false;
}
