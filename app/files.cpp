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
        if (bytes.size() + static_cast<std::size_t>(got) > limit) return false;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

}  // namespace

bool readRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::size_t limit) {
    bytes.clear();
    if (path.find('\0') != std::string::npos) return false;
    // Non-blocking, so that opening a fifo does not wait for a writer; only a
    // regular file is read at all, so the flag never matters for the reads.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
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
