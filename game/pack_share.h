// A pack shared as one file: a zip (.qpack) holding the pack's folder. A
// player exports his pack to give it away and installs one he was given.
// Installing trusts nothing in the file: every name must stay inside the
// pack, sizes and counts are bounded, and the pack must be one the game
// would play; it is unpacked beside the packs and renamed into place only
// once all of that passed, so the packs folder never holds half a pack.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// What a shared pack's file is called.
inline constexpr const char* kPackFileExtension = ".qpack";
// The most a shared pack may unpack to, and the most entries it may hold.
inline constexpr std::uint64_t kMaxPackBytes = 64ull << 20;
inline constexpr std::uint64_t kMaxPackFiles = 1000;
// The folder inside a pack where its removed levels wait: never exported.
inline constexpr const char* kPackTrashName = ".trash";

// Writes the pack in `folder` (its folder's name is the pack's name) as the
// zip file `outPath`: every file and folder but the trash, under one folder
// of the pack's name. Refused (false with `error`) when the game would not
// play the pack, when it holds a link or anything but files and folders, or
// when it would pass the limits the installer keeps to.
bool exportPack(const std::string& folder, const std::string& outPath, std::string& error);

enum class PackInstall {
    Installed,
    Exists,   // a pack of that name is there and `replace` was not given: nothing written
    Refused,  // the file is not a pack that may be installed: nothing written
};

struct PackInstallResult {
    PackInstall outcome = PackInstall::Refused;
    std::string name;    // the pack's name, when the file got as far as telling it
    std::string folder;  // where it is installed
    std::string error;   // why not
};

// Installs the shared pack in the file `archive` into the folder `packs` (made
// when missing) as packs/NAME, replacing a pack of that name only when `replace`.
PackInstallResult installPack(const std::string& archive, const std::string& packs, bool replace);

// Whether the name of a file is one of a shared pack (ends in ".qpack").
bool isPackFileName(const std::string& path);

// The command-line forms, --export-pack NAME FILE and --install-pack FILE
// [--replace]: what they did on `out`, why not on `err`; the exit status (0
// done, 1 refused).
int exportPackCommand(const std::string& name, const std::string& outPath, std::FILE* out, std::FILE* err);
int installPackCommand(const std::string& archive, bool replace, std::FILE* out, std::FILE* err);
