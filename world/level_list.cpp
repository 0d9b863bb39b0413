#include "world/level_list.h"

namespace {

bool isLineBreak(std::istream::int_type c) { return c == '\n' || c == '\r'; }

}  // namespace

bool readLevelNames(std::istream& in, std::vector<std::string>& names, std::string* unterminated) {
    using Traits = std::istream::traits_type;
    std::string scratch;
    if (unterminated) unterminated->clear();
    while (in.peek() != Traits::eof()) {
        std::istream::int_type c = in.get();
        while (isLineBreak(c)) c = in.get();
        if (c == Traits::eof()) break;
        scratch.push_back(Traits::to_char_type(c));
        const std::istream::int_type next = in.peek();
        if (isLineBreak(next)) {
            names.push_back(scratch);
            scratch.clear();
        } else if (next == Traits::eof()) {
            if (unterminated) *unterminated = scratch;
            break;  // an unterminated last line is not a name
        }
    }
    return !in.bad();
}
