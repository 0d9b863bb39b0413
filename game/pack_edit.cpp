/*
 * Finds where a pack's level files lie and adds new levels to its list. A new level takes its name
 * from newLevelName and its path from editablePackLevel; appendPackLevel gives it a line in the
 * list as a separate, later step. That step reads the list with readPackListText, builds the new
 * bytes with listWithLevel and writes them back whole. Nothing is remembered between calls, so
 * each one judges the folder as it stands at that moment.
 */
#include "game/pack_edit.h"

#include "app/files.h"
#include "app/user_files.h"
#include "world/level_list.h"
#include "world/level_source.h"
#include "world/sign_texts.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Whether anything stands at `path`, a link that leads nowhere included.
bool standsThere(const std::string& path) { return linkStatus(path).exists(); }

}  // namespace

bool editablePackLevel(const std::string& folder, const std::string& name, std::string& path) {
    if (!confinedPackFile(folder, name, path)) return false;
    std::error_code ignored;
    if (fs::exists(path, ignored)) return true;
    // Not there yet: the editor makes it, so the folder it goes in must be
    // the pack's own (a link out of the pack would take the new file along).
    if (standsThere(path)) return false;  // a link that leads nowhere
    // For "sub/a.png" the parent is "sub", which must be a folder already and must itself pass the
    // confinement check. A bare "a.png" has no parent and goes straight into the pack's folder.
    const std::string parent = fs::path(name).parent_path().string();
    if (parent.empty()) return true;
    std::string parentPath;
    return fs::is_directory(joinPath(folder, parent), ignored) && confinedPackFile(folder, parent, parentPath);
}

std::string newLevelName(const std::string& folder, const std::vector<std::string>& listed) {
    // With three levels listed the first try is level4.png; if that is listed, or its image or
    // sign text file stands there, level5.png is next.
    for (std::size_t n = listed.size() + 1;; ++n) {
        const std::string name = "level" + std::to_string(n) + ".png";
        const bool taken = std::find(listed.begin(), listed.end(), name) != listed.end() ||
                           standsThere(joinPath(folder, name)) ||
                           standsThere(joinPath(folder, signTextFileName(name)));
        if (!taken) return name;
    }
}

std::string listWithLevel(const std::string& list, const std::string& name) {
    const std::size_t firstBreak = list.find_first_of("\r\n");
    const bool crlf = firstBreak != std::string::npos && list.compare(firstBreak, 2, "\r\n") == 0;
    const std::string lineBreak = crlf ? "\r\n" : "\n";
    std::string out = list;
    // "a.png\r\nb.png" with c.png added becomes "a.png\r\nb.png\r\nc.png\r\n". An empty list gets
    // no break in front, only "c.png\n".
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += lineBreak;
    return out + name + lineBreak;
}

bool readPackListText(const std::string& folder, std::string& list, std::string& error) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (readUserFile(joinPath(folder, kPackListName), bytes, kMaxLevelListBytes, why) == FileRead::Unreadable) {
        error = "Could not read " + std::string(kPackListName) + ": " + why;
        return false;
    }
    list.assign(bytes.begin(), bytes.end());
    return true;
}

bool appendPackLevel(const std::string& folder, const std::string& name, std::string& error) {
    std::string list, why;
    if (!readPackListText(folder, list, error)) return false;
    std::vector<std::string> names;
    std::istringstream lines(list);
    readLevelNames(lines, names);
    // Success without a write, so a second call for the same level adds no second line.
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    list = listWithLevel(list, name);
    if (!writeUserFileAtomically(joinPath(folder, kPackListName), list, why)) {
        error = "Could not write " + std::string(kPackListName) + ": " + why;
        return false;
    }
    return true;
}
