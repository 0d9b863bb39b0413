// The small text rules the players' and authors' files share: the comma list
// (key bindings, assists, a saved run's marks) and the byte order mark (sign
// texts, pack.ini).
#include "app/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommaList, SplitsAtEveryCommaTrimsEachPartAndKeepsTheEmptyOnes) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {" a ,\tb", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {",", {"", ""}},
        {"a,", {"a", ""}},
        {"  ", {""}},
        {"slow speed 50 , no ghosts", {"slow speed 50", "no ghosts"}},
        {"1 2, -3 4", {"1 2", "-3 4"}},  // spaces inside a part stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(commaList(c.text), c.parts);
    }
}

TEST(ByteOrderMark, OnlyAWholeMarkAtTheVeryStartIsDropped) {
    struct Case {
        std::string bytes;
        std::size_t mark;
        std::string rest;
    };
    const Case cases[] = {
        {"\xef\xbb\xbftext", 3, "text"},
        {"\xef\xbb\xbf", 3, ""},
        {"text", 0, "text"},
        {"", 0, ""},
        {"\xef\xbb", 0, "\xef\xbb"},             // cut short: not a mark
        {" \xef\xbb\xbf", 0, " \xef\xbb\xbf"},   // not at the start
        {"\xef\xbb\xbf\xef\xbb\xbfx", 3, "\xef\xbb\xbfx"},  // one mark only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(byteOrderMarkLength(c.bytes), c.mark);
        EXPECT_EQ(withoutByteOrderMark(c.bytes), c.rest);
    }
}

}  // namespace
