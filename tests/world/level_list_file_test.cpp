// The level list file, read by one function wherever a list is read (the
// game's own, a pack's, the packs screen, the checker, the benchmarks): the
// list's rules, and a refusal (never a wait or a crash) for whatever else
// stands at the path.
#include "world/level_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(LevelListFile, ReadsTheListRulesAndRefusesAnythingButAFile) {
    char pattern[] = "/tmp/quorvelle-list-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::ofstream(root + "/levels.txt", std::ios::binary) << "\xef\xbb\xbf" "a.png\r\n\r\nb c.png\rlast.png";
    fs::create_directory(root + "/folder");
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0600), 0);

    std::vector<std::string> names = {"kept.png"};
    ASSERT_TRUE(readLevelListFile(root + "/levels.txt", names));
    // Appended, by the list's rules (a byte order mark is part of the first name, as it always was).
    EXPECT_EQ(names, (std::vector<std::string>{"kept.png", "\xef\xbb\xbf" "a.png", "b c.png", "last.png"}));
    for (const char* other : {"/missing.txt", "/folder", "/fifo", "/levels.txt/below"}) {
        std::vector<std::string> none = {"kept.png"};
        EXPECT_FALSE(readLevelListFile(root + other, none)) << other;
        EXPECT_EQ(none, std::vector<std::string>{"kept.png"}) << other;
    }
    fs::remove_all(root);
}

}  // namespace
