/*
 * Splits a level list into names, from a stream or from a file read whole into memory first.
 */
#include "world/level_list.h"

#include "app/files.h"

#include <sstream>

namespace {

bool isLineBreak(std::istream::int_type c) { return c == '\n' || c == '\r'; }

}  // namespace

bool readLevelNames(std::istream& in, std::vector<std::string>& names) {
    using Traits = std::istream::traits_type;
    std::string scratch;
    for (std::istream::int_type c = in.get();; c = in.get()) {
        // The end of input closes a line as a break does. For "a\r\nb", CR stores "a", LF finds
        // nothing gathered, and the end stores "b".
        if (c == Traits::eof() || isLineBreak(c)) {
            if (!scratch.empty()) names.push_back(scratch);
            scratch.clear();
            if (c == Traits::eof()) break;
        } else {
            scratch.push_back(Traits::to_char_type(c));
        }
    }
    // Reaching the end sets the stream's eof and fail bits, so only the bad bit marks a real read
    // error.
    return !in.bad();
}

bool readLevelListFile(const std::string& path, std::vector<std::string>& names) {
    std::vector<unsigned char> bytes;
    if (!readRegularFile(path, bytes, kMaxLevelListBytes)) return false;
    std::istringstream file(std::string(bytes.begin(), bytes.end()));
    readLevelNames(file, names);  // reading from memory cannot fail
    return true;
}
