// Fuzz target: installing a shared pack (.qpack) from any bytes.
//
// Whatever the file: the installer answers, and either refuses with a reason,
// leaving no trace (not even the packs folder it would have made), or
// installs one pack folder that holds only plain files and folders, no more
// than the limits allow, and that the game would play.
#include "game/pack_list.h"
#include "game/pack_share.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One scratch folder for the whole run, made on first use.
const std::string& scratch() {
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "qpack-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = scratch() + "/in.qpack";
    const std::string packs = scratch() + "/packs";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);

    const PackInstallResult result = installPack(file, packs, true);
    if (result.outcome == PackInstall::Exists) std::abort();  // replace was given
    if (result.outcome == PackInstall::Refused) {
        if (result.error.empty() || fs::exists(packs)) std::abort();
        return 0;
    }
    // One pack, nothing else beside it.
    std::size_t beside = 0;
    for (const auto& entry : fs::directory_iterator(packs)) {
        (void)entry;
        ++beside;
    }
    if (beside != 1 || !fs::is_directory(result.folder)) std::abort();
    std::uint64_t files = 0, bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(result.folder)) {
        if (entry.is_symlink()) std::abort();
        if (entry.is_regular_file()) {
            ++files;
            bytes += entry.file_size();
        } else if (!entry.is_directory()) {
            std::abort();
        }
    }
    if (files > kMaxPackFiles || bytes > kMaxPackBytes) std::abort();
    if (!examinePack(result.folder, result.name).playable) std::abort();
    fs::remove_all(packs);
    return 0;
}
