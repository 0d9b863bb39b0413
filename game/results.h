#pragma once

#include <cstdint>
#include <string>

// Decimal digits of n, no sign, no leading zeros; 0 gives "0".
std::string numberToText(std::uint32_t n);

// "M minutes S seconds" for a play time of `millis` milliseconds.
std::string playTimeText(std::int32_t millis);

// The results screen's last line, at half scale along the bottom edge:
// "NEW BEST TIME" and "FEWEST DEATHS" for the records of its pack the run
// beat, "ASSISTED" for a run that used an assist, two spaces apart; empty
// (nothing drawn) for none.
std::string resultsRecordsLine(bool newBestTime, bool fewestDeaths, bool assisted);
