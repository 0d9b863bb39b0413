/*
 * Runs readLevelNames over in-memory streams and compares the names it yields with the expected
 * ones. The table fixes how text becomes names: LF, CR LF and a lone CR each end a line, empty
 * lines yield nothing, and the last line needs no line break. Spaces, tabs and a leading # stay
 * part of the name.
 */
#include "world/level_list.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ListCase {
    const char* label;
    std::string file;
    std::vector<std::string> names;
};

TEST(LevelList, LineEndRules) {
    const ListCase cases[] = {
        {"LF", "a.png\nb.png\n", {"a.png", "b.png"}},
        {"CR LF", "a.png\r\nb.png\r\n", {"a.png", "b.png"}},
        {"lone CR", "a.png\rb.png\r", {"a.png", "b.png"}},
        {"runs and empty lines", "\n\r\na.png\r\n\r\n\n\rb.png\n\n", {"a.png", "b.png"}},
        {"last line without a line break", "a.png\nb.png", {"a.png", "b.png"}},
        {"single line without a line break", "a.png", {"a.png"}},
        {"last line after CR LF lines", "a.png\r\nb.png", {"a.png", "b.png"}},
        {"ending in a lone CR", "a.png\rb.png\r", {"a.png", "b.png"}},
        {"empty file", "", {}},
        {"only line breaks", "\n\r\n\r", {}},
        {"spaces and tabs kept", " a.png \n\tb.png\t\n", {" a.png ", "\tb.png\t"}},
        {"one-character name", "x\n", {"x"}},
        {"no comments", "# not a comment\n", {"# not a comment"}},
    };
    for (const ListCase& c : cases) {
        std::istringstream in(c.file);
        std::vector<std::string> names;
        EXPECT_TRUE(readLevelNames(in, names)) << c.label;
        EXPECT_EQ(names, c.names) << c.label;
    }
}

TEST(LevelList, LongNamesAndManyLines) {
    std::string file;
    // The index adds one to three digits, so names run from 301 to 303 characters, and the last
    // one ends in its own number: a cut or misplaced name would show.
    for (int i = 0; i < 1000; ++i) file += std::string(300, 'n') + std::to_string(i) + "\n";
    std::istringstream in(file);
    std::vector<std::string> names;
    ASSERT_TRUE(readLevelNames(in, names));
    ASSERT_EQ(names.size(), 1000u);
    EXPECT_EQ(names[999], std::string(300, 'n') + "999");
}

}  // namespace
