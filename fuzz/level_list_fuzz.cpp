// Fuzz target: the level list reader, fed whole level list files.
//
// Whatever the bytes, the reader ends, and every name it gives is a non-empty
// run of the file's bytes holding no line break, ending at a line break or at
// the end of the file (the last line needs none).
#include "world/level_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    std::istringstream in(file);
    std::vector<std::string> names;
    if (!readLevelNames(in, names)) std::abort();  // memory cannot fail to read

    std::size_t at = 0;
    for (const std::string& name : names) {
        if (name.empty() || name.find_first_of("\r\n") != std::string::npos) std::abort();
        at = file.find(name, at);
        if (at == std::string::npos) std::abort();  // names come in file order
        at += name.size();
        if (at < file.size() && file[at] != '\n' && file[at] != '\r') std::abort();  // and end at a line break
    }
    return 0;
}
