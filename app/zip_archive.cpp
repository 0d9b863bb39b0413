/*
 * Reads and writes zip archives through libzip. A reader opens a regular file, then lists entries
 * by index and unpacks them one at a time into memory under a byte limit chosen by the caller.
 * Writing goes the other way: a list of items is queued in a new archive, and libzip produces the
 * file when the archive is closed. Failures return false with a message in `error`.
 */
#include "app/zip_archive.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// libzip's words for an error code of zip_open.
std::string openErrorText(int code) {
    // The message may belong to the error object, so it is copied into `text` before
    // zip_error_fini releases it.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The Unix modes written for what a pack holds: plain files and folders.
constexpr std::uint32_t kFileMode = S_IFREG | 0644;
constexpr std::uint32_t kFolderMode = S_IFDIR | 0755;

}  // namespace

cZipReader::~cZipReader() {
    // The reader changes nothing, so the archive is discarded rather than closed; this also closes
    // the file it took over.
    if (archive_ != nullptr) zip_discard(archive_);
}

bool cZipReader::open(const std::string& path, std::string& error) {
    // c_str() would end at the first NUL, and the system would open a different, shorter name.
    if (path.find('\0') != std::string::npos) {
        error = "bad file name";
        return false;
    }
    // Only a regular file, opened without waiting (a fifo would block a plain open).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info;
    // The check is made on the open descriptor, so the file tested is the very one libzip reads,
    // even if the path is changed meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    int code = 0;
    // ZIP_CHECKCONS adds stricter consistency checks, and an archive that fails them is not
    // opened.
    archive_ = zip_fdopen(fd, ZIP_CHECKCONS, &code);  // owns `fd` once it succeeds
    if (archive_ == nullptr) {
        ::close(fd);
        error = "not a zip file that can be read (" + openErrorText(code) + ")";
        return false;
    }
    return true;
}

std::uint64_t cZipReader::count() const {
    if (archive_ == nullptr) return 0;
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

bool cZipReader::entry(std::uint64_t index, ZipEntry& out, std::string& error) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks in `valid` which fields it filled in; an entry without a name is refused.
    if (archive_ == nullptr || zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0) {
        error = archive_ != nullptr ? zip_strerror(archive_) : "no archive";
        return false;
    }
    out = ZipEntry();
    out.name = stat.name;
    // A size of 0 can also mean that none was known, so it is no proof of an empty entry. read()
    // counts the real bytes instead.
    out.size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    const bool slash = !out.name.empty() && out.name.back() == '/';
    out.kind = slash ? ZipEntryKind::Folder : ZipEntryKind::File;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
        // Archives made on Unix keep the file mode in the upper 16 bits: 0x41ED0000 gives octal
        // 040755, a folder. For other systems the verdict from the name stands.
        const std::uint32_t mode = attributes >> 16;
        switch (mode & S_IFMT) {
            case 0: break;  // no mode given: the name tells
            // The name still decides here: a trailing slash keeps the entry a Folder even with a
            // regular file's mode.
            case S_IFREG: break;
            case S_IFDIR: out.kind = ZipEntryKind::Folder; break;
            case S_IFLNK: out.kind = ZipEntryKind::Link; break;
            default: out.kind = ZipEntryKind::Other; break;
        }
    }
    return true;
}

bool cZipReader::read(std::uint64_t index, std::size_t limit, std::string& bytes, std::string& error) const {
    bytes.clear();
    zip_file_t* file = archive_ != nullptr ? zip_fopen_index(archive_, index, 0) : nullptr;
    if (file == nullptr) {
        error = archive_ != nullptr ? zip_strerror(archive_) : "no archive";
        return false;
    }
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            error = zip_file_strerror(file);
            ok = false;
            break;
        }
        // Checked before the append, so `bytes` never grows past `limit`, whatever size the
        // archive states. With a limit of 100000, a first chunk of 65536 fits and a second one
        // would make 131072, so the read fails.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            error = "unpacks to too many bytes";
            ok = false;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    // A failed read hands back no partial contents.
    if (!ok) bytes.clear();
    return ok;
}

bool writeZip(const std::string& path, const std::vector<ZipItem>& items, std::string& error) {
    if (path.find('\0') != std::string::npos) {
        error = "bad file name";
        return false;
    }
    int code = 0;
    // ZIP_TRUNCATE disregards what an existing archive at this path holds, so the result has only
    // `items`.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        error = openErrorText(code);
        return false;
    }
    const std::time_t now = std::time(nullptr);
    for (const ZipItem& item : items) {
        // Stays -1 if the source cannot be made, so that case meets the same error exit as a
        // failed add.
        zip_int64_t index = -1;
        if (item.folder) {
            index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The bytes stay where they are until zip_close has written them.
            zip_source_t* source = zip_source_buffer(archive, item.bytes.data(), item.bytes.size(), 0);
            if (source != nullptr) {
                index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
                // A successful add gives the source to the archive; after a failed one it is still
                // ours to free.
                if (index < 0) zip_source_free(source);
            }
        }
        const std::uint32_t mode = item.folder ? kFolderMode : kFileMode;
        if (index < 0 ||
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             mode << 16) != 0 ||
            zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), item.modified != 0 ? item.modified : now,
                               0) != 0) {
            // The text belongs to the archive, so it must be copied before the discard.
            error = zip_strerror(archive);
            zip_discard(archive);
            return false;
        }
    }
    // The file is written here, so a full disk shows up only now. A failed zip_close leaves the
    // archive open, and it must still be discarded.
    if (zip_close(archive) != 0) {
        error = zip_strerror(archive);
        zip_discard(archive);
        return false;
    }
    return true;
}
