/*
 * Reads whole regular files through POSIX calls under a size cap, builds and splits path strings,
 * and classifies what stands at a path. A read passes three gates in turn: the path text, the type
 * and size of the opened descriptor, then a running total while the bytes arrive. The two status
 * queries differ only in stat against lstat and share one translation of the result.
 */
#include "app/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads to the end of `fd`; false on a read error or when more than `limit` bytes come.
bool readAll(int fd, std::vector<unsigned char>& bytes, std::size_t limit) {
    unsigned char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Tested before the append, so the buffer never holds more than the limit even if the file
        // grows after its size was checked.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) return false;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

}  // namespace

bool readRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::size_t limit) {
    bytes.clear();
    // The system call sees the name only up to its first NUL, so such a path would open a
    // different, shorter one.
    if (path.find('\0') != std::string::npos) return false;
    // Non-blocking, so that opening a fifo does not wait for a writer; only a
    // regular file is read at all, so the flag never matters for the reads.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
    // Asked of the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<unsigned long long>(info.st_size) <= limit;
    if (ok) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        ok = readAll(fd, bytes, limit);
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string lastName(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const std::size_t slash = name.rfind('/');
    // Without the size test "/" would come out empty, since nothing follows its slash.
    return slash == std::string::npos || name.size() == 1 ? name : name.substr(slash + 1);
}

namespace {

PathStatus statusFrom(int result, const struct stat& info) {
    PathStatus status;
    if (result != 0) {
        status.error = errno;
        status.kind = status.error == ENOENT || status.error == ENOTDIR ? PathKind::Missing : PathKind::Unknown;
        return status;
    }
    if (S_ISREG(info.st_mode)) {
        status.kind = PathKind::Regular;
        status.size = static_cast<unsigned long long>(info.st_size);
    } else if (S_ISDIR(info.st_mode)) {
        status.kind = PathKind::Folder;
    } else if (S_ISFIFO(info.st_mode)) {
        status.kind = PathKind::Fifo;
    } else {
        status.kind = PathKind::Other;
    }
    return status;
}

}  // namespace

PathStatus pathStatus(const std::string& path) {
    struct stat info {};
    const int result = ::stat(path.c_str(), &info);
    return statusFrom(result, info);
}

PathStatus linkStatus(const std::string& path) {
    struct stat info {};
    const int result = ::lstat(path.c_str(), &info);
    return statusFrom(result, info);
}

bool isFolder(const std::string& path) { return pathStatus(path).kind == PathKind::Folder; }
