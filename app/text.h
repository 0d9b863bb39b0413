// Small rules for the texts players and authors write, kept in one place:
// lists split at commas, and the byte order mark some editors put first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The parts of `text` between its commas, each with spaces and tabs trimmed
// from both ends. Empty parts are kept (the caller decides what they mean):
// "a, ,b" gives "a", "", "b", and the empty text gives one empty part.
std::vector<std::string> commaList(const std::string& text);

// The UTF-8 byte order mark, which a text may start with.
inline constexpr const char* kByteOrderMark = "\xef\xbb\xbf";

// How many bytes of a byte order mark `bytes` starts with: 3 or 0.
std::size_t byteOrderMarkLength(const std::string& bytes);

// `bytes` without a byte order mark at its start.
std::string withoutByteOrderMark(const std::string& bytes);
