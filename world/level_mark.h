// One remembered spot of a level.
#pragma once

#include <cstdint>

// A spot of a level where a heart was taken or a sign read, in whole world pixels.
struct LevelMark {
    std::int32_t x;
    std::int32_t y;
};
