#pragma once

#include <cstdint>
#include <string>

// Decimal digits of n, no sign, no leading zeros; 0 gives "0".
std::string numberToText(std::uint32_t n);

// "M minutes S seconds" for a play time of `millis` milliseconds.
std::string playTimeText(std::int32_t millis);
