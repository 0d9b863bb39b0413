// Reading the game's own files safely: whatever stands at a path (a folder, a
// fifo, a device, a file that cannot be read), the read ends at once with an
// answer, never blocks and never throws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reads the whole regular file at `path` into `bytes`. Returns false, with
// `bytes` empty, when the path is missing or is not a regular file, when it
// cannot be opened or read, or when it holds more than `limit` bytes.
bool readRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::size_t limit);

// `name` inside `folder`: "folder/name", with no second slash when the folder
// ends in one, and `name` alone when there is no folder.
std::string joinPath(const std::string& folder, const std::string& name);

// The last name of a path to a folder ("packs/castle/" gives "castle"); a
// path with no slash is its own name, and "/" stays "/".
std::string lastName(const std::string& path);

// What stands at a path, asked when a read failed or before one: the one
// place that tells "missing" from "there but unreadable".
enum class PathKind {
    Missing,  // nothing there (no such name, or a part of the path is no folder)
    Unknown,  // the system could not say (no permission on a folder on the way, a loop of links, ...)
    Regular,
    Folder,
    Fifo,
    Other,  // a device, a socket, (for linkStatus) a link
};
struct PathStatus {
    PathKind kind = PathKind::Missing;
    unsigned long long size = 0;  // bytes, for a regular file
    int error = 0;                // the system's errno when Missing or Unknown
    bool exists() const { return kind != PathKind::Missing && kind != PathKind::Unknown; }
};
// Links followed.
PathStatus pathStatus(const std::string& path);
// A link itself, not followed.
PathStatus linkStatus(const std::string& path);
// Whether a folder stands at `path` (links followed).
bool isFolder(const std::string& path);
