/*
 * Finds the player's folders from the environment and reads, replaces, renames or removes single
 * files. A write resolves its target, makes missing folders, fills a temporary file beside the
 * target and renames it into place, each step running only if the ones before it worked. Failures
 * come back as a return value with a short reason in `why`. The write's system calls go through
 * the `calls` table, which tests can swap; the rest of the code calls the system directly.
 */
#include "app/user_files.h"

#include "app/files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void (*beforeRenameHook)() = nullptr;

// ::open takes a variable argument list, so it cannot fill a three-argument pointer; the lambda
// adapts it.
const FileSystemCalls kSystemCalls = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::fchmod,
    ::write,
    ::fsync,
    ::close,
    ::rename,
    ::unlink,
};
const FileSystemCalls* calls = &kSystemCalls;

// Bounds the search in setFileAside: the last name tried ends in .bad.1000.
constexpr int kMaxAsideNames = 1000;

std::string errorText(int error) { return std::strerror(error); }

// An XDG variable counts only when it holds an absolute path.
std::string baseFolder(const char* variable, const char* fallbackUnderHome) {
    // getenv gives null for an unset variable, and an empty value fails the '/' test, so both fall
    // through to HOME.
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return "";
    return joinPath(home, fallbackUnderHome);
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".". The results "/" and "." are reached
// without ever becoming empty, which would not name a folder.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p, the new folders private to the player.
bool makeFolders(const std::string& folder, std::string& why) {
    const PathStatus status = pathStatus(folder);
    if (status.kind == PathKind::Folder) return true;
    if (status.exists()) {
        why = folder + " is not a folder";
        return false;
    }
    if (status.kind == PathKind::Unknown) {  // Missing holds ENOTDIR too: the parent below says which
        why = folder + ": " + errorText(status.error);
        return false;
    }
    // Parents are made first: with only /a there, /a/b/c makes /a/b and then /a/b/c. The climb
    // ends at a folder that exists, or where folderOf returns its own argument, as it does for "/"
    // and ".".
    const std::string parent = folderOf(folder);
    if (parent != folder && !makeFolders(parent, why)) return false;
    // EEXIST is no failure: another process may have made the folder since the check above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "cannot make " + folder + ": " + errorText(errno);
        return false;
    }
    return true;
}

// A write may take fewer bytes than asked, so the loop goes on from `done` until all are out. A
// signal before any byte was written (EINTR) only means trying again. On other errors errno is
// left as it is for the caller to report; an empty string succeeds without a call.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = calls->write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// A fresh name beside `path` for the temporary file, unique in this process.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(path);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string name = path.substr(path.rfind('/') + 1);
    // The process id keeps two running processes apart, the counter two writes in one process: the
    // first write to /a/b uses /a/.b.tmp-<pid>-0.
    return folder + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// A link to a regular file is written through: the file it names is replaced,
// and the link (the player's dotfiles, say) stays.
std::string writeTarget(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    // A link that leads nowhere comes back unresolved; writeUserFileAtomically then finds a link
    // at its target and refuses to write.
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

}  // namespace

std::string configFolder() {
    const std::string base = baseFolder("XDG_CONFIG_HOME", ".config");
    // An empty base is passed on as it is, so the caller can tell that there is no folder;
    // dataFolder and stateFolder do the same.
    return base.empty() ? base : joinPath(base, "quorvelle");
}

std::string dataFolder() {
    const std::string base = baseFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : joinPath(base, "quorvelle");
}

std::string stateFolder() {
    const std::string base = baseFolder("XDG_STATE_HOME", ".local/state");
    return base.empty() ? base : joinPath(base, "quorvelle");
}

FileRead readUserFile(const std::string& path, std::vector<unsigned char>& bytes, std::size_t limit,
                      std::string& why) {
    bytes.clear();
    const PathStatus own = linkStatus(path);
    // Missing is answered only here. A file that goes away after this check gives Unreadable, so
    // callers do not take it for a first start.
    if (own.kind == PathKind::Missing) return FileRead::Missing;
    if (own.kind == PathKind::Unknown) {
        why = errorText(own.error);
        return FileRead::Unreadable;
    }
    if (readRegularFile(path, bytes, limit)) return FileRead::Read;
    // Say why, from what stands there now.
    const PathStatus status = pathStatus(path);
    if (!status.exists()) {
        why = errorText(status.error);
    } else if (status.kind == PathKind::Folder) {
        why = "is a folder, not a file";
    } else if (status.kind == PathKind::Fifo) {
        why = "is a fifo, not a file";
    } else if (status.kind != PathKind::Regular) {
        why = "is not a regular file";
    } else if (status.size > limit) {
        why = "is too large (" + std::to_string(status.size) + " bytes; at most " + std::to_string(limit) + ")";
    } else {
        // Opened only to learn the reason from errno; nothing is read. O_NONBLOCK keeps this from
        // waiting if a fifo has taken the file's place meanwhile.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        why = fd < 0 ? errorText(errno) : "could not be read";
        if (fd >= 0) ::close(fd);
    }
    return FileRead::Unreadable;
}

bool writeUserFileAtomically(const std::string& path, const std::string& bytes, std::string& why) {
    const std::string target = writeTarget(path);
    struct stat info;
    // lstat does not follow a link, so one still standing at the target is refused below. `info`
    // is filled only when `replacing` is true.
    const bool replacing = ::lstat(target.c_str(), &info) == 0;
    if (replacing && !S_ISREG(info.st_mode)) {
        why = "is not a regular file";
        return false;
    }
    const std::string folder = folderOf(target);
    if (!makeFolders(folder, why)) return false;

    const std::string temporary = temporaryName(target);
    // O_EXCL fails if the name is taken, so no existing file is opened or cut short. The 0644,
    // less the umask, stays the mode of a file that replaces nothing.
    const int fd = calls->open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = "cannot write in " + folder + ": " + errorText(errno);
        return false;
    }
    // The new file keeps the old one's permissions (a player's 0600 stays 0600).
    bool ok = !replacing || calls->fchmod(fd, info.st_mode & 07777) == 0;
    if (ok) ok = writeAll(fd, bytes);
    if (ok) ok = calls->fsync(fd) == 0;  // the bytes on the disk before the name points at them
    // Saved before close can change errno. It means something only when a step above failed.
    int error = errno;
    // close can be the first call to report a failed write, so it counts; its error does not hide
    // an earlier one.
    if (calls->close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && beforeRenameHook) beforeRenameHook();
    if (ok && calls->rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        calls->unlink(temporary.c_str());
        why = errorText(error);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = calls->open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // Failures here are ignored: the new file already stands under its name, so the write is
    // reported as done.
    if (dir >= 0) {
        calls->fsync(dir);
        calls->close(dir);
    }
    return true;
}

std::string setFileAside(const std::string& path, std::string& why) {
    if (linkStatus(path).kind != PathKind::Regular) {
        why = "is not a regular file";
        return "";
    }
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string aside = path + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
        // A hard link never replaces an existing name; where the file system
        // has none, look first and rename.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // These errors mean that a hard link cannot be made here, so the rename below is tried.
        // Any other error would meet the next name too, and ends the search.
        if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK) {
            why = errorText(errno);
            return "";
        }
        // rename replaces whatever file has the new name, so a name in use must be passed over
        // first.
        if (linkStatus(aside).exists()) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        why = errorText(errno);
        return "";
    }
    why = "too many files set aside already";
    return "";
}

bool removeUserFile(const std::string& path, std::string& why) {
    if (linkStatus(path).kind != PathKind::Regular) return true;
    if (::unlink(path.c_str()) == 0) return true;
    why = errorText(errno);
    return false;
}

const FileSystemCalls& systemFileCalls() { return kSystemCalls; }

// A replacement must fill every pointer, since none is checked before it is called.
void setFileSystemForTesting(const FileSystemCalls* replacement) { calls = replacement ? replacement : &kSystemCalls; }

void setBeforeRenameHookForTesting(void (*hook)()) { beforeRenameHook = hook; }
