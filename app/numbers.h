// Whole numbers as the player writes them, in one set of rules for the
// command line, settings.ini and run.ini.
#pragma once

#include <string>

// Reads `text` as a whole number from `min` to `max`: plain decimal digits,
// a minus sign before a negative number, nothing else (no plus sign, no
// spaces, no leading zeros but a lone "0", no "-0"). Leaves `value` alone
// and returns false for anything else, however long.
bool wholeNumber(const std::string& text, long long min, long long max, long long& value);

// The same for an int.
bool wholeNumber(const std::string& text, int min, int max, int& value);
