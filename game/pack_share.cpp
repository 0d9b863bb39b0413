/*
 * Packs a pack's folder into one archive file, and unpacks such a file into a new folder among the
 * packs. Export examines the pack, reads its whole tree into memory under the limits on files and
 * bytes, and only then writes the archive. Install judges the archive's list of entries first,
 * unpacks into a temporary folder inside the packs folder, examines the result as a pack and
 * renames it into place. Until that rename the pack's final name is untouched, and a Scratch
 * object clears up on every early return. The two commands at the end print the outcome and return
 * an exit status.
 */
#include "game/pack_share.h"

#include "app/files.h"
#include "app/zip_archive.h"
#include "game/pack_list.h"
#include "world/level_format.h"
#include "world/level_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A shared pack may hold folders besides its files; their number is bounded too.
constexpr std::uint64_t kMaxPackEntries = 2 * kMaxPackFiles + 1;
// The temporary folder an install unpacks into, inside the packs folder.
constexpr const char* kUnpackPattern = ".qpack-install-XXXXXX";

std::string inQuotes(const std::string& name) { return "'" + printableName(name) + "'"; }

// ---- Export ----

struct ExportWalk {
    // Holds the files' bytes as well as their names, so the whole pack is in memory until the
    // archive is written.
    std::vector<ZipItem> items;
    // Running totals for the whole tree: the recursive calls share one walk, so the limits hold
    // for the pack and not for each folder.
    std::uint64_t files = 0, bytes = 0;
    std::string error;
};

// lstat gives a link's own time and not its target's. A time that cannot be read becomes 0 and
// does not stop the export.
std::int64_t modifiedTime(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_mtime) : 0;
}

// Adds the folder `path` (stored as `stored`, ending in '/') and all it
// holds, in the order of their names.
bool addFolder(const std::string& path, const std::string& stored, bool top, ExportWalk& walk) {
    // The folder gets an entry of its own, ahead of its contents, so that an empty folder is kept
    // too.
    walk.items.push_back(ZipItem{stored, true, "", modifiedTime(path)});
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms report a failure through `error` instead of throwing. A failed step
    // ends the loop, and the test after it tells that from a normal end.
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    if (error) {
        walk.error = "cannot read the folder " + inQuotes(path) + ": " + error.message();
        return false;
    }
    // A directory is listed in no particular order; sorting makes the order of entries depend on
    // the names alone.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Only the trash directly in the pack's folder is left out; a folder of that name deeper
        // down is exported.
        if (top && name == kPackTrashName) continue;  // removed levels stay with their author
        const std::string file = joinPath(path, name);
        const PathStatus status = linkStatus(file);
        if (status.kind == PathKind::Folder) {
            if (!addFolder(file, stored + name + "/", false, walk)) return false;
            continue;
        }
        // One such entry stops the whole export; it is not silently left out of the archive.
        if (status.kind != PathKind::Regular) {
            walk.error = inQuotes(file) + " is not a plain file or folder (a link?): a shared pack holds only those";
            return false;
        }
        if (++walk.files > kMaxPackFiles) {
            walk.error = "the pack holds more than " + std::to_string(kMaxPackFiles) + " files";
            return false;
        }
        std::vector<unsigned char> bytes;
        // What is left of the size limit. It goes to the read as well as to the size test, because
        // the file may have grown since its status was taken.
        const std::uint64_t room = kMaxPackBytes - walk.bytes;
        if (status.size > room || !readRegularFile(file, bytes, static_cast<std::size_t>(room))) {
            walk.error = status.size > room ? "the pack is larger than " + std::to_string(kMaxPackBytes >> 20) + " MiB"
                                            : "cannot read " + inQuotes(file);
            return false;
        }
        walk.bytes += bytes.size();
        walk.items.push_back(ZipItem{stored + name, false, std::string(bytes.begin(), bytes.end()), modifiedTime(file)});
    }
    return true;
}

// ---- Install ----

// The parts of an entry's name: the pack's folder first. False with `error`
// when the name may not be unpacked.
bool entryParts(const ZipEntry& entry, std::string& top, std::string& inside, std::string& error) {
    const std::string& name = entry.name;
    const std::string shown = inQuotes(name);
    if (name.empty()) {
        error = "an entry has no name";
        return false;
    }
    if (name[0] == '/') {
        error = shown + " is an absolute path";
        return false;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // One closing slash, the mark of a folder, is dropped. The loop runs while start <= end so
    // that an empty last part is still seen: "caves//" gives "caves" and "", and is refused below.
    const std::size_t end = name.back() == '/' ? name.size() - 1 : name.size();
    while (start <= end) {
        const std::size_t slash = std::min(name.find('/', start), end);
        parts.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    for (const std::string& part : parts) {
        // Only a whole part of ".." is refused; a name such as "a..b" passes.
        if (part == "..") {
            error = shown + " leads out of the pack";
            return false;
        }
        if (part.empty() || part == ".") {
            error = shown + " is not a plain path";
            return false;
        }
    }
    // "caves/art/wall.png" gives top "caves" and inside "art/wall.png"; "caves/" gives "caves" and
    // an empty inside, which unpack takes as the pack's folder itself.
    top = parts.front();
    inside.clear();
    for (std::size_t i = 1; i < parts.size(); ++i) inside += (i > 1 ? "/" : "") + parts[i];
    // A file with a single part, such as "readme.txt", lies beside the pack's folder and not in
    // it.
    if (inside.empty() && entry.kind != ZipEntryKind::Folder) {
        error = shown + " is not inside the pack's folder";
        return false;
    }
    return true;
}

// Makes the folder `path` and those above it that are missing; each made is
// added to `made` (outermost first).
bool makeFolders(const std::string& path, std::vector<std::string>& made) {
    if (path.empty() || isFolder(path)) return true;
    const std::string parent = fs::path(path).parent_path().string();
    // Parents are made first, which gives `made` its order. The root is its own parent, so the
    // comparison with `path` keeps the recursion from running on there.
    if (!parent.empty() && parent != path && !makeFolders(parent, made)) return false;
    // Another program may have made the folder since the test above. That is no failure, but the
    // folder is not added to `made`, so it is not taken away later as one of ours.
    if (::mkdir(path.c_str(), 0755) != 0) return errno == EEXIST && isFolder(path);
    made.push_back(path);
    return true;
}

bool writeNewFile(const std::string& path, const std::string& bytes, std::string& error) {
    // O_EXCL makes the open fail when the name is taken, so a second entry of the same path cannot
    // overwrite the first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // unpack compares this text to word its own message, so the two must change together.
        error = errno == EEXIST ? "is in the file twice" : std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write may take fewer bytes than it was given, so the loop goes on from `done`. A signal's
    // interruption is retried, and a return of 0 counts as failure so that the loop cannot spin.
    // An empty file skips the loop but is still created.
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // The reason is taken before close, which may change errno.
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    // close stands first in the condition so that the descriptor is given back even when fsync
    // failed.
    return ::close(fd) == 0 && ok;
}

// Flushes the folder's own list of names, which syncing the files in it does not do. Failure is
// ignored: the install goes on without it.
void syncFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Takes away what an install made before it was refused.
struct Scratch {
    std::string unpacked;            // the temporary folder, removed unless handed on
    std::vector<std::string> made;  // folders made on the way to the packs folder
    bool keep = false;
    // Runs on every return from installPack once the scratch exists. Folders made on the way go
    // innermost first, since rmdir takes only empty ones; one that has gained other contents
    // meanwhile stays. `keep` spares those folders but not `unpacked`, which must be cleared to be
    // spared.
    ~Scratch() {
        std::error_code ignored;
        if (!unpacked.empty()) fs::remove_all(unpacked, ignored);
        if (keep) return;
        for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folder->c_str());
    }
};

// The result is passed on with what it holds so far, so a refusal can still carry the pack's name.
PackInstallResult refused(PackInstallResult result, const std::string& error) {
    result.outcome = PackInstall::Refused;
    result.error = error;
    return result;
}

PackInstallResult exists(PackInstallResult result) {
    result.outcome = PackInstall::Exists;
    result.error = "a pack named " + inQuotes(result.name) + " is there already";
    return result;
}

// Every entry unpacked into `into`, none holding more than what is left of
// the size limit.
bool unpack(const cZipReader& zip, const std::vector<ZipEntry>& entries, const std::vector<std::string>& inside,
            const std::string& into, std::string& error) {
    // Counts the bytes that really came out, since the sizes an archive declares need not be true.
    std::uint64_t total = 0;
    // Not needed for clearing up: these folders lie inside the temporary one, which is removed
    // whole.
    std::vector<std::string> made;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (inside[i].empty()) continue;  // the pack's folder itself
        const std::string path = joinPath(into, inside[i]);
        const std::string shown = inQuotes(entries[i].name);
        const bool folder = entries[i].kind == ZipEntryKind::Folder;
        // A file's folders are made from its own path, so the archive need not list them, or list
        // them first. "caves/art/wall.png" makes "art" even when "caves/art/" comes later or not
        // at all.
        if (!makeFolders(folder ? path : fs::path(path).parent_path().string(), made)) {
            error = shown + " cannot be unpacked: a file stands in its way";
            return false;
        }
        if (folder) continue;
        std::string bytes, why;
        // `i` is the entry's index in the archive, so `entries` and `inside` must keep the
        // archive's order.
        if (!zip.read(i, static_cast<std::size_t>(kMaxPackBytes - total), bytes, why)) {
            error = why == "unpacks to too many bytes"
                        ? "the pack unpacks to more than " + std::to_string(kMaxPackBytes >> 20) + " MiB"
                        : shown + " cannot be unpacked: " + why;
            return false;
        }
        total += bytes.size();
        if (!writeNewFile(path, bytes, why)) {
            error = shown + " " + (why == "is in the file twice" ? why : "cannot be written: " + why);
            return false;
        }
    }
    return true;
}

}  // namespace

bool isPackFileName(const std::string& path) {
    const std::string extension = kPackFileExtension;
    // Something must stand before the extension. The size test also comes first so that the
    // subtraction cannot wrap below zero.
    return path.size() > extension.size() && path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

bool exportPack(const std::string& folder, const std::string& outPath, std::string& error) {
    // The folder's last name becomes the top folder in the archive, and so the name the pack is
    // installed under.
    const std::string name = lastName(folder);
    if (!isValidPackName(name) || !isFolder(folder)) {
        error = inQuotes(folder) + " is not a pack's folder";
        return false;
    }
    // The same examination is made at install, so a pack that fails it is turned away before it is
    // shared.
    const PackEntry pack = examinePack(folder, name);
    if (!pack.playable) {
        error = "the pack cannot be played: " + pack.reason;
        return false;
    }
    ExportWalk walk;
    if (!addFolder(folder, name + "/", true, walk)) {
        error = walk.error;
        return false;
    }
    std::string why;
    if (!writeZip(outPath, walk.items, why)) {
        error = "cannot write " + inQuotes(outPath) + ": " + why;
        return false;
    }
    return true;
}

PackInstallResult installPack(const std::string& archive, const std::string& packs, bool replace) {
    PackInstallResult result;
    cZipReader zip;
    std::string why;
    if (!zip.open(archive, why)) return refused(result, "cannot open " + inQuotes(archive) + ": " + why);

    // Everything the file says of itself first: names, kinds, counts, sizes.
    const std::uint64_t count = zip.count();
    if (count == 0) return refused(result, "the file holds nothing");
    // Tested before the vectors below are sized by this count, which is only what the file claims.
    if (count > kMaxPackEntries) {
        return refused(result, "the file holds more than " + std::to_string(kMaxPackFiles) + " files");
    }
    std::vector<ZipEntry> entries(count);
    std::vector<std::string> inside(count);
    std::uint64_t files = 0, declared = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        ZipEntry& entry = entries[i];
        if (!zip.entry(i, entry, why)) return refused(result, "the file is damaged: " + why);
        if (entry.kind == ZipEntryKind::Link) return refused(result, inQuotes(entry.name) + " is a link");
        if (entry.kind == ZipEntryKind::Other) return refused(result, inQuotes(entry.name) + " is not a file or folder");
        std::string top;
        if (!entryParts(entry, top, inside[i], why)) return refused(result, why);
        // The first entry sets the name and the others must match it. entryParts gives no empty
        // top, so the name is set once: after "caves/a.png", an entry "hills/b.png" is refused.
        if (result.name.empty()) result.name = top;
        if (top != result.name) {
            return refused(result, "the file holds more than one folder (" + inQuotes(result.name) + " and " +
                                       inQuotes(top) + "): a pack is one folder");
        }
        if (entry.kind == ZipEntryKind::File) {
            ++files;
            // Each size is cut to one byte over the limit. That is still enough to be refused by
            // itself, and it keeps huge declared sizes from wrapping the sum round to a small
            // number.
            declared += std::min(entry.size, kMaxPackBytes + 1);
        }
    }
    if (files > kMaxPackFiles) {
        return refused(result, "the file holds more than " + std::to_string(kMaxPackFiles) + " files");
    }
    if (declared > kMaxPackBytes) {
        return refused(result, "the pack unpacks to more than " + std::to_string(kMaxPackBytes >> 20) + " MiB");
    }
    // The ban on a leading dot also keeps a pack from taking a name like that of the temporary
    // folders.
    if (!isValidPackName(result.name) || result.name[0] == '.') {
        return refused(result, inQuotes(result.name) + " cannot be a pack's name");
    }
    const std::string target = joinPath(packs, result.name);
    // Kept for later: it also chooses the kind of rename and what becomes of the temporary folder.
    const bool there = linkStatus(target).exists();
    if (there && !replace) return exists(result);

    // Unpacked beside the packs, then looked over as the game reads a pack.
    Scratch scratch;
    // The folders are noted in the scratch as they are made, so a failure halfway still removes
    // the first ones.
    if (packs.empty() || !makeFolders(packs, scratch.made)) {
        return refused(result, "cannot make the packs folder " + inQuotes(packs));
    }
    std::string pattern = joinPath(packs, kUnpackPattern);
    // mkdtemp writes the name it chose over the X's in `pattern`. The folder lies inside `packs`
    // because a rename cannot cross file systems.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return refused(result, "cannot write in the packs folder " + inQuotes(packs) + ": " + std::strerror(errno));
    }
    // Set only once the folder exists, so that the scratch removes nothing that was not made here.
    scratch.unpacked = pattern;
    if (!unpack(zip, entries, inside, scratch.unpacked, why)) return refused(result, why);
    // The name is passed separately because the folder still has its temporary one.
    const PackEntry pack = examinePack(scratch.unpacked, result.name);
    if (!pack.playable) return refused(result, "the game would not play the pack: " + pack.reason);
    syncFolder(scratch.unpacked);

    // Into place at once: a new name, or swapped with the pack it replaces.
    const unsigned flags = there ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    // RENAME_EXCHANGE swaps the two names in one step, so the pack's name is at no moment without
    // a folder. RENAME_NOREPLACE fails with EEXIST when something has taken the name since the
    // test above, and that is reported as Exists.
    if (::renameat2(AT_FDCWD, scratch.unpacked.c_str(), AT_FDCWD, target.c_str(), flags) != 0) {
        if (errno == EEXIST) return exists(result);
        if (errno == ENOENT && there) return refused(result, "the pack " + inQuotes(result.name) + " went away meanwhile");
        return refused(result, "cannot move the pack into place: " + std::string(std::strerror(errno)));
    }
    if (!there) scratch.unpacked.clear();  // else it now holds the replaced pack, removed with the scratch
    // The installed pack now lies in the packs folder, so the folders made on the way to it must
    // stay.
    scratch.keep = true;
    // The rename changed the list of names in `packs`, so that folder is flushed as well.
    syncFolder(packs);
    result.outcome = PackInstall::Installed;
    result.folder = target;
    return result;
}

int exportPackCommand(const std::string& name, const std::string& outPath, std::FILE* out, std::FILE* err) {
    LevelSource source;
    // The name is checked first, so findPackNamed is asked only for names a pack may have.
    if (!isValidPackName(name) || !findPackNamed(name, source)) {
        std::fprintf(err, "quorvelle: no pack named %s to export\n", inQuotes(name).c_str());
        return 1;
    }
    std::string error;
    if (!exportPack(source.folder, outPath, error)) {
        std::fprintf(err, "quorvelle: cannot export the pack %s: %s\n", inQuotes(name).c_str(), error.c_str());
        return 1;
    }
    std::fprintf(out, "Exported the pack %s to %s\n", inQuotes(name).c_str(), inQuotes(outPath).c_str());
    return 0;
}

int installPackCommand(const std::string& archive, bool replace, std::FILE* out, std::FILE* err) {
    const std::string packs = packsFolder();
    if (packs.empty()) {
        std::fprintf(err, "quorvelle: cannot find the packs folder: neither XDG_DATA_HOME nor HOME is set\n");
        return 1;
    }
    const PackInstallResult result = installPack(archive, packs, replace);
    switch (result.outcome) {
        case PackInstall::Installed:
            std::fprintf(out, "Installed the pack %s in %s\n", inQuotes(result.name).c_str(), inQuotes(result.folder).c_str());
            return 0;
        // Kept apart from a refusal because the user can settle it: the message names the option
        // that replaces the pack.
        case PackInstall::Exists:
            std::fprintf(err, "quorvelle: cannot install %s: %s (--replace replaces it)\n", inQuotes(archive).c_str(),
                         result.error.c_str());
            return 1;
        case PackInstall::Refused:
            break;
    }
    std::fprintf(err, "quorvelle: cannot install %s: %s\n", inQuotes(archive).c_str(), result.error.c_str());
    return 1;
}
