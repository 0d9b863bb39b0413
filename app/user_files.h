// The player's own files: where they live (the XDG base folders), reading
// them without ever blocking or trusting them, and writing them so that a
// crash or a full disk never leaves half a file behind.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// $XDG_CONFIG_HOME/quorvelle (default ~/.config/quorvelle) and
// $XDG_DATA_HOME/quorvelle (default ~/.local/share/quorvelle). A variable that
// is unset, empty or not an absolute path counts as unset. Empty when neither
// the variable nor $HOME gives a folder: then the game has nowhere to keep files.
std::string configFolder();
std::string dataFolder();
// $XDG_STATE_HOME/quorvelle (default ~/.local/state/quorvelle), by the same
// rules: what is worth keeping but no setting nor data, such as the
// editor's recovery copies of unsaved work.
std::string stateFolder();

// What stood at a path when it was read.
enum class FileRead {
    Missing,     // nothing there: the defaults apply, and writing may create it
    Read,        // a regular file, read whole into `bytes`
    Unreadable,  // something there that could not be read (a folder, a fifo, a file too big,
                 // no permission, a loop of links): it is never overwritten
};

// Reads the regular file at `path`, at most `limit` bytes. `why` says what was
// wrong when the answer is Unreadable.
FileRead readUserFile(const std::string& path, std::vector<unsigned char>& bytes, std::size_t limit,
                      std::string& why);

// Writes `bytes` to `path` atomically: a temporary file in the same folder,
// written, flushed to the disk, then renamed over the old file; the folder is
// made first if need be. On failure the old file is left as it was, the
// temporary file is removed and `why` says what went wrong.
bool writeUserFileAtomically(const std::string& path, const std::string& bytes, std::string& why);

// Moves the file at `path` out of the way, to `path`.bad (or `path`.bad.2,
// .bad.3, ... when that is taken), never replacing anything. Returns the new
// name, or an empty string (and `why`) when it could not be moved.
std::string setFileAside(const std::string& path, std::string& why);

// Removes the regular file at `path`. Anything else standing there (or
// nothing) is left alone and counts as done; false, with `why`, when the
// file could not be removed.
bool removeUserFile(const std::string& path, std::string& why);

// The system calls an atomic write goes through, in the order it makes them:
// open the temporary file, fchmod, write, fsync, close, rename over the old
// file, then open, fsync and close the folder (unlink on a failure). Tests
// replace them to watch the order or make one fail.
struct FileSystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fchmod)(int fd, mode_t mode);
    ssize_t (*write)(int fd, const void* bytes, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

// The real calls.
const FileSystemCalls& systemFileCalls();

// Test hook: writes go through `calls` (kept by pointer) until nullptr
// restores the real ones.
void setFileSystemForTesting(const FileSystemCalls* calls);

// Test hook: called after the temporary file is written and flushed and
// before it is renamed over the old one. nullptr restores the plain write.
void setBeforeRenameHookForTesting(void (*hook)());
