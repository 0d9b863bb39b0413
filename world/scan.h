// The start-up check of every listed level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LevelSource;

// Reads every level of `names` from `source`, refusing (fatally) one that
// cannot be read, that has no hero, or whose sign text file is bad, and adds
// up the hearts and signs the whole list holds.
void scanLevels(const LevelSource& source, const std::vector<std::string>& names, std::uint32_t& heartsTotal,
                std::uint32_t& signsTotal);
