// --new-pack: a fresh pack made from the starter pack, which sits in the
// source tree's docs/examples and in the installed game's doc folder.
#include "check/author_check.h"

#include <filesystem>
#include <system_error>

// The installed starter pack, relative to the installed program; set by the
// build from the install folders.
#ifndef QUORVELLE_INSTALLED_EXAMPLES
#define QUORVELLE_INSTALLED_EXAMPLES "../share/doc/quorvelle/examples"
#endif

namespace fs = std::filesystem;

namespace authorcheck {

namespace {

bool isStarterPack(const fs::path& dir) {
    std::error_code error;
    return fs::is_regular_file(dir / kPackListName, error);
}

}  // namespace

std::vector<std::string> starterPackCandidates(const std::string& programPath) {
    std::vector<std::string> candidates = {"./docs/examples/starter"};
    if (programPath.empty()) return candidates;
    const fs::path programDir = fs::path(programPath).parent_path();
    candidates.push_back((programDir / ".." / "docs/examples/starter").lexically_normal().string());
    candidates.push_back((programDir / QUORVELLE_INSTALLED_EXAMPLES / "starter").lexically_normal().string());
    return candidates;
}

bool newPack(const std::string& dir, const std::vector<std::string>& candidates, Report& report) {
    std::error_code error;
    const fs::path target(dir);
    if (fs::exists(target, error)) {
        if (!fs::is_directory(target, error)) {
            report.error(dir, "is there already and is not a folder; the new pack was not made. Name a new folder.");
            return false;
        }
        if (!fs::is_empty(target, error) || error) {
            report.error(dir, "is a folder that is not empty; nothing in it was touched. Name a new or an empty "
                              "folder.");
            return false;
        }
    }
    fs::path starter;
    for (const std::string& candidate : candidates)
        if (isStarterPack(candidate)) {
            starter = candidate;
            break;
        }
    if (starter.empty()) {
        std::string looked;
        for (const std::string& candidate : candidates) looked += (looked.empty() ? "" : ", ") + inQuotes(candidate);
        report.error(dir, "was not made: the starter pack is not installed (looked in " + looked + ").");
        return false;
    }
    fs::create_directories(target, error);
    if (error) {
        report.error(dir, "could not be made: " + error.message() + ".");
        return false;
    }
    // Only the starter pack's plain files: its levels, their sign texts and its list.
    for (fs::directory_iterator entry(starter, error), end; !error && entry != end; entry.increment(error)) {
        if (!entry->is_regular_file()) continue;
        std::error_code copyError;
        fs::copy_file(entry->path(), target / entry->path().filename(), copyError);
        if (copyError) {
            report.error((target / entry->path().filename()).string(),
                         "could not be written: " + copyError.message() + ".");
            return false;
        }
    }
    if (error) {
        report.error(starter.string(), "could not be read: " + error.message() + ".");
        return false;
    }
    return true;
}

}  // namespace authorcheck
