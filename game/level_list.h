// The level list: one level image name per line.
#pragma once

#include <istream>
#include <string>
#include <vector>

// Appends the names of `in` to `names`. Any run of LF and CR ends a line,
// empty lines give nothing, nothing is trimmed, and the last line is a name
// whether a line break ends it or not. Returns false if reading failed before
// the end.
bool readLevelNames(std::istream& in, std::vector<std::string>& names);
