// Whole numbers as the player writes them: one set of rules for --scale,
// --start, settings.ini and run.ini.
#include "app/numbers.h"
#include "app/options.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WholeNumber, PlainDigitsWithinTheRangeAndNothingElse) {
    // The type's own limits serve as a range, so that a number one past either end, such as
    // 9223372036854775808, has to be refused and not wrap round.
    constexpr long long kMin = std::numeric_limits<long long>::min();
    constexpr long long kMax = std::numeric_limits<long long>::max();
    struct Case {
        const char* text;
        long long min, max;
        bool taken;
        // Read only when taken is true; in the refused rows the 0 is a filler.
        long long value;
    };
    const Case cases[] = {
        {"1", 1, 8, true, 1},
        {"8", 1, 8, true, 8},  // both ends of a range count
        {"0", 1, 8, false, 0},
        {"9", 1, 8, false, 0},
        {"0", 0, 1, true, 0},
        {"-5", -5, 5, true, -5},
        {"-6", -5, 5, false, 0},
        {"-0", -5, 5, false, 0},
        {"02", 1, 8, false, 0},
        {"00", 0, 8, false, 0},
        {"+2", 1, 8, false, 0},
        {" 2", 1, 8, false, 0},
        {"2 ", 1, 8, false, 0},
        {"2x", 1, 8, false, 0},
        {"", 1, 8, false, 0},
        {"-", -5, 5, false, 0},
        {"--1", -5, 5, false, 0},
        {"1.0", 1, 8, false, 0},
        {"9223372036854775807", kMin, kMax, true, kMax},
        {"-9223372036854775808", kMin, kMax, true, kMin},
        {"9223372036854775808", kMin, kMax, false, 0},
        {"-9223372036854775809", kMin, kMax, false, 0},
        {"99999999999999999999999999", kMin, kMax, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' in " << c.min << ".." << c.max);
        // No row expects 77, so both mistakes show: a refused text that still writes a value, and
        // an accepted one that writes none.
        long long value = 77;
        EXPECT_EQ(wholeNumber(c.text, c.min, c.max, value), c.taken);
        EXPECT_EQ(value, c.taken ? c.value : 77);  // left alone when refused
    }
}

TEST(WholeNumber, TheScaleRangeAndItsText) {
    EXPECT_EQ(scaleRangeText(), "1 to 8");
    int scale = 0;
    // Runs from the constants and not from 1 and 8, so the accepted range is tied to kMinScale and
    // kMaxScale, while the text above is compared word for word. One step outside either end must
    // fail.
    for (int n = kMinScale; n <= kMaxScale; ++n) {
        EXPECT_TRUE(scaleFromText(std::to_string(n), scale)) << n;
        EXPECT_EQ(scale, n);
    }
    EXPECT_FALSE(scaleFromText(std::to_string(kMinScale - 1), scale));
    EXPECT_FALSE(scaleFromText(std::to_string(kMaxScale + 1), scale));
}

}  // namespace
