// Zip files, read and written through libzip: a shared pack (.qpack) is one.
// Reading never trusts the archive: what an entry says it is comes from its
// own fields, and reading an entry stops at a limit whatever its header says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct zip;

// What an entry of an archive is.
enum class ZipEntryKind {
    File,
    Folder,  // a name ending in '/', or a folder's mode
    Link,    // a symbolic link (a Unix mode saying so)
    Other,   // a fifo, a device or a socket by its Unix mode
};

struct ZipEntry {
    std::string name;        // as stored (converted to UTF-8 when not flagged as such)
    std::uint64_t size = 0;  // what its header says it unpacks to
    ZipEntryKind kind = ZipEntryKind::File;
};

// An archive open for reading. Every call answers at once; on failure
// `error` says why.
class cZipReader {
public:
    cZipReader() = default;
    ~cZipReader();
    cZipReader(const cZipReader&) = delete;
    cZipReader& operator=(const cZipReader&) = delete;

    // Opens the zip file at `path` (a regular file only), checking that its
    // directories agree.
    bool open(const std::string& path, std::string& error);
    // The number of entries, as the central directory tells.
    std::uint64_t count() const;
    // The entry at `index` (0 to count() - 1).
    bool entry(std::uint64_t index, ZipEntry& out, std::string& error) const;
    // The unpacked bytes of the entry at `index`, at most `limit` of them:
    // false when it unpacks to more, whatever its header said, or when it is
    // damaged (a wrong checksum).
    bool read(std::uint64_t index, std::size_t limit, std::string& bytes, std::string& error) const;

private:
    ::zip* archive_ = nullptr;
};

// One thing to put in an archive: a folder (`folder`, its name ending in
// '/') or a file with its bytes.
struct ZipItem {
    std::string name;
    bool folder = false;
    std::string bytes;
    std::int64_t modified = 0;  // seconds since 1970; 0: now
};

// Writes `items`, in their order, as the zip file at `path`. The file
// appears whole or not at all: libzip writes a temporary file beside it and
// renames it into place. False with `error` when it could not be written.
bool writeZip(const std::string& path, const std::vector<ZipItem>& items, std::string& error);
