/*
 * Settles on one media root and puts it in front of the relative paths asked for. The root is a
 * single string shared by mediaPath and chooseMediaRoot, so a path built before the choice still
 * points into ./media. Candidates are tested in order and the first match wins.
 */
#include "app/media_path.h"

#include <cstdio>
#include <filesystem>

// The installed media, relative to the installed program; set by the build
// from the install folders.
#ifndef QUORVELLE_INSTALLED_MEDIA
#define QUORVELLE_INSTALLED_MEDIA "../share/games/quorvelle/media"
#endif

namespace fs = std::filesystem;

namespace {

const char* const kWorkingMedia = "./media";

// Built on first use, so it is ready even for a call made during static initialisation.
std::string& rootStorage() {
    static std::string root = kWorkingMedia;
    return root;
}

// Where this program's file is, with every link resolved; empty if unknown.
std::string runningProgram() {
    std::error_code error;
    // Where this link cannot be read, the empty result leaves ./media as the only candidate.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

}  // namespace

std::string mediaPath(const std::string& relative) { return rootStorage() + "/" + relative; }

std::vector<std::string> mediaCandidates(const std::string& programPath) {
    std::vector<std::string> candidates = {kWorkingMedia};
    if (programPath.empty()) return candidates;
    const fs::path programDir = fs::path(programPath).parent_path();
    // Folds ".." as text, without touching the disk: /opt/q/build/game gives /opt/q/media.
    candidates.push_back((programDir / ".." / "media").lexically_normal().string());
    candidates.push_back((programDir / QUORVELLE_INSTALLED_MEDIA).lexically_normal().string());
    return candidates;
}

bool isMediaFolder(const std::string& dir) {
    std::error_code error;
    // With the error code, a failed lookup counts as false instead of throwing.
    return fs::is_directory(fs::path(dir) / "data", error);
}

bool chooseMediaRoot() {
    const std::vector<std::string> candidates = mediaCandidates(runningProgram());
    for (const std::string& dir : candidates) {
        if (isMediaFolder(dir)) {
            rootStorage() = dir;
            return true;
        }
    }
    std::fprintf(stderr, "quorvelle: cannot find the game's media; looked in:\n");
    for (const std::string& dir : candidates) {
        std::error_code error;
        // Made absolute so that ./media shows which working directory was searched.
        const fs::path shown = fs::absolute(dir, error).lexically_normal();
        std::fprintf(stderr, "  %s\n", (error ? dir : shown.string()).c_str());
    }
    return false;
}
