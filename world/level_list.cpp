#include "world/level_list.h"

namespace {

bool isLineBreak(std::istream::int_type c) { return c == '\n' || c == '\r'; }

}  // namespace

bool readLevelNames(std::istream& in, std::vector<std::string>& names) {
    using Traits = std::istream::traits_type;
    std::string scratch;
    for (std::istream::int_type c = in.get();; c = in.get()) {
        if (c == Traits::eof() || isLineBreak(c)) {
            if (!scratch.empty()) names.push_back(scratch);
            scratch.clear();
            if (c == Traits::eof()) break;
        } else {
            scratch.push_back(Traits::to_char_type(c));
        }
    }
    return !in.bad();
}
