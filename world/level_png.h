// The check a level file passes before its pixels are decoded. The image
// decoder believes whatever a file claims: a header of 100000 x 100000 pixels
// or a few hundred kilobytes of image data that inflate to gigabytes would
// make it allocate all of that. So the file is walked here first, with the
// image data inflated and counted but not kept.
#pragma once

#include <vector>

enum class LevelPngVerdict {
    Fine,      // a PNG whose size and image data are within bounds
    TooLarge,  // a PNG wider or taller than kMaxLevelSide
    NotPng,    // anything else: another format, a broken or lying PNG
};

LevelPngVerdict checkLevelPng(const std::vector<unsigned char>& bytes);
