// Fuzz target: the level image check, the start-up scan and the builder, fed
// whole level files.
//
// The bytes are written as the one listed level of a scratch game folder.
// Then the level is scanned and built exactly as the game does. A refused file
// ends in fatalError, whose box is replaced here by one that unwinds back to
// this target instead of ending the process. A level that is accepted must
// build what the scan counted: one hero at least, as many hearts and signs.
#include "app/platform.h"
#include "check/level_host.h"
#include "objects/object.h"
#include "world/level_source.h"
#include "world/scan.h"

#include <SFML/System/Err.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct FatalStop {};

[[noreturn]] void unwindingBox(const std::string&, const std::string&) { throw FatalStop{}; }

std::string scratchRoot;

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchRoot, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/quorvelle-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    scratchRoot = pattern;
    std::filesystem::create_directories(scratchRoot + "/media/data");
    std::filesystem::current_path(scratchRoot);
    std::atexit(removeScratch);
    setMessageBoxForTesting(unwindingBox);
    sf::err().rdbuf(nullptr);  // the image loader's complaints about every bad input
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out("media/data/fuzz.png", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    cLevelHost host;
    std::uint32_t heartsTotal = 0, signsTotal = 0;
    try {
        scanLevels(LevelSource(), {"fuzz.png"}, heartsTotal, signsTotal);
        host.buildShippedLevel(1, "fuzz.png");
    } catch (const FatalStop&) {
        return 0;
    }
    std::uint32_t hearts = 0, signs = 0, heroes = 0;
    for (const cObject* object : host.level.objects) {
        hearts += object->kind == Heart;
        signs += object->kind == Sign;
        heroes += object->kind == Player;
    }
    if (heroes == 0 || host.level.player == nullptr || hearts != heartsTotal || signs != signsTotal) std::abort();
    return 0;
}
