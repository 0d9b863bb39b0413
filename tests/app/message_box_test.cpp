// The fatal error box wraps its text so that every character stays inside it.
#include "app/message_box.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace {

struct WrapCase {
    const char* name;
    std::string text;
    int columns;
    int maxRows;
    std::string wrapped;
};

// Failures name the case, not its bytes.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrapMessage : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapMessage, BreaksAtSpacesAndSlashes) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrapMessage(c.text, c.columns, c.maxRows), c.wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapMessage,
    ::testing::Values(
        WrapCase{"short", "Could not load level file: x.png", 48, 24, "Could not load level file: x.png"},
        WrapCase{"words", "one two three four", 9, 24, "one two\nthree\nfour"},
        WrapCase{"exactFit", "abcd efgh", 4, 24, "abcd\nefgh"},
        WrapCase{"pathAtSlashes", "Level file is too large: /home/ann/packs/forest/deep.png", 20, 24,
                 "Level file is too\nlarge: /home/ann/\npacks/forest/\ndeep.png"},
        WrapCase{"longWordSplit", "abcdefghij", 4, 24, "abcd\nefgh\nij"},
        WrapCase{"keepsBreaks", "first\nsecond", 48, 24, "first\nsecond"},
        WrapCase{"cutAtMaxRows", "aa bb cc dd ee", 5, 2, "aa bb\ncc..."},
        WrapCase{"cutKeepsWidth", "aaaaa bbbbb ccccc", 5, 2, "aaaaa\nbb..."}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// Whatever the text, no line is wider than the box, and every character of a
// text that fits the rows is shown, in order.
TEST(WrapMessage, NothingLostNothingTooWide) {
    const std::string text =
        "Level file is too large: /very/long/path/with/many/folders/and_a_rather_long_file_name_for_a_level.png "
        "(more than 16 MiB)";
    for (int columns = 8; columns <= 48; ++columns) {
        const std::string out = wrapMessage(text, columns, 1000);
        std::istringstream lines(out);
        std::string line, joined;
        while (std::getline(lines, line)) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
            joined += line;
        }
        std::string squeezed;
        for (char c : text) if (c != ' ') squeezed += c;
        std::string shown;
        for (char c : joined) if (c != ' ') shown += c;
        EXPECT_EQ(shown, squeezed) << "columns " << columns;
    }
}

}  // namespace
