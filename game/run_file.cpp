/*
 * Moves a saved run between its file and memory, and turns each failure into one line on standard
 * error. Reading passes the bytes through parseSavedRun and then runFitsLevels, and a run refused
 * by either is set aside. The `writable` flag carries the outcome on to the caller, which must
 * look at it before a later writeRunFile replaces what stands at the path. Writing and removing
 * return nothing, so their callers can't tell that they failed.
 */
#include "game/run_file.h"

#include "app/files.h"
#include "app/user_files.h"

#include <cstdio>

std::string runFilePath() {
    const std::string folder = dataFolder();
    // An empty folder gives an empty path, which callers test for before they touch the disk.
    return folder.empty() ? "" : joinPath(folder, kRunFileName);
}

RunFileRead readRunFile(const std::string& path, const std::vector<std::string>& levelNames) {
    RunFileRead found;
    std::vector<unsigned char> bytes;
    std::string why;
    switch (readUserFile(path, bytes, kMaxRunBytes, why)) {
        case FileRead::Missing:
            // With no file there is nothing to lose, so a quit may write one although no run is
            // offered.
            found.writable = true;
            return found;
        case FileRead::Unreadable:
            std::fprintf(stderr, "quorvelle: %s: %s; no run to continue, and the file is left alone\n", path.c_str(),
                         why.c_str());
            // Both flags are still false here, which keeps a later quit from writing over a file
            // whose content is unknown.
            return found;
        case FileRead::Read:
            break;
    }
    int line = 0;
    std::string where;
    // The order matters: the level names can be compared only once the parse has filled them in.
    if (!parseSavedRun(std::string(bytes.begin(), bytes.end()), found.run, line, why)) {
        where = line > 0 ? "line " + std::to_string(line) + ": " : "";
    } else if (!runFitsLevels(found.run, levelNames, why)) {
        where = "the saved run no longer fits the levels: ";
    } else {
        found.offered = found.writable = true;
        return found;
    }
    // Never half-used: the whole run is put out of the way, its bytes kept.
    found.run = SavedRun();
    std::string asideWhy;
    const std::string aside = setFileAside(path, asideWhy);
    if (aside.empty()) {
        std::fprintf(stderr, "quorvelle: %s: %s%s; not used, and it could not be set aside (%s)\n", path.c_str(),
                     where.c_str(), why.c_str(), asideWhy.c_str());
        // `writable` stays false, as the refused bytes still stand at the path and a save would
        // destroy them.
        return found;
    }
    std::fprintf(stderr, "quorvelle: %s: %s%s; not used, and set aside as %s\n", path.c_str(), where.c_str(),
                 why.c_str(), aside.c_str());
    // The path is free again, so the next quit may save there.
    found.writable = true;
    return found;
}

void writeRunFile(const std::string& path, const SavedRun& run) {
    std::string why;
    if (!writeUserFileAtomically(path, savedRunText(run), why)) {
        std::fprintf(stderr, "quorvelle: %s: the run could not be saved: %s\n", path.c_str(), why.c_str());
    }
}

void removeRunFile(const std::string& path) {
    std::string why;
    if (!removeUserFile(path, why)) {
        std::fprintf(stderr, "quorvelle: %s: the finished run could not be removed: %s\n", path.c_str(), why.c_str());
    }
}
