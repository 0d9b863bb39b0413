/*
 * Turns text into a bounded integer. The int overload hands its limits to the long long one, so a
 * result it accepts fits when narrowed.
 */
#include "app/numbers.h"

#include <limits>

bool wholeNumber(const std::string& text, long long min, long long max, long long& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    if (first >= text.size()) return false;                                  // "" or "-"
    if (text[first] == '0' && (text.size() > first + 1 || negative)) return false;  // "007", "-0"
    // Counted as a negative number, which reaches one further than a positive one.
    constexpr long long kLowest = std::numeric_limits<long long>::min();
    long long n = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const int digit = text[i] - '0';
        // Tested before multiplying, since signed overflow is undefined. The division rounds
        // towards zero: with n at -922337203685477580 a digit 8 passes and lands exactly on
        // kLowest, while a 9 is refused.
        if (n < (kLowest + digit) / 10) return false;  // beyond any range
        n = n * 10 - digit;
    }
    if (!negative) {
        if (n == kLowest) return false;
        n = -n;
    }
    if (n < min || n > max) return false;
    value = n;
    return true;
}

bool wholeNumber(const std::string& text, int min, int max, int& value) {
    long long n = 0;
    if (!wholeNumber(text, static_cast<long long>(min), static_cast<long long>(max), n)) return false;
    value = static_cast<int>(n);
    return true;
}
