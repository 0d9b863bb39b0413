// The level list: one level image name per line.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// Where the list of levels lives, inside the media folder (see mediaPath).
inline constexpr const char* kLevelListPath = "data/levels.txt";
// The largest level list read (a list of thousands of levels is a few kilobytes).
inline constexpr std::size_t kMaxLevelListBytes = 64u << 20;

// Appends the names of `in` to `names`. Any run of LF and CR ends a line,
// empty lines give nothing, nothing is trimmed, and the last line is a name
// whether a line break ends it or not. Returns false if reading failed before
// the end.
bool readLevelNames(std::istream& in, std::vector<std::string>& names);

// Reads the level list file at `path` (a regular file of at most
// kMaxLevelListBytes) and appends its names to `names` as readLevelNames
// does. False, with `names` as it was, when the file cannot be read.
bool readLevelListFile(const std::string& path, std::vector<std::string>& names);
