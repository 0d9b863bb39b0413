// Reading the game's own files safely: whatever stands at a path (a folder, a
// fifo, a device, a file that cannot be read), the read ends at once with an
// answer, never blocks and never throws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reads the whole regular file at `path` into `bytes`. Returns false, with
// `bytes` empty, when the path is missing or is not a regular file, when it
// cannot be opened or read, or when it holds more than `limit` bytes.
bool readRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::size_t limit);
