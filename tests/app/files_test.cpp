// Paths: the one join, a folder's last name, and what stands at a path,
// which every reader asks to tell "missing" from "there but unreadable".
#include "app/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// joinPath() adds a slash only after a folder that is not empty and does not end in one, so an
// empty folder leaves the name relative.
TEST(Paths, JoinAndLastName) {
    struct Join {
        const char* folder;
        const char* name;
        const char* path;
    };
    const Join joins[] = {
        {"packs", "castle", "packs/castle"},
        {"packs/", "castle", "packs/castle"},
        {"/", "castle", "/castle"},
        {"", "levels.txt", "levels.txt"},
        {"a/b", "c/d.png", "a/b/c/d.png"},
    };
    for (const Join& j : joins) EXPECT_EQ(joinPath(j.folder, j.name), j.path) << j.folder << " + " << j.name;
    struct Last {
        const char* path;
        const char* name;
    };
    // Trailing slashes do not count, but a path of nothing but slashes still gives one.
    const Last lasts[] = {
        {"packs/castle", "castle"},
        {"packs/castle/", "castle"},
        {"packs/castle///", "castle"},
        {"/home/me/castle", "castle"},
        {"castle", "castle"},
        {"castle/", "castle"},
        {"/castle", "castle"},
        {"/", "/"},
        {"//", "/"},
        {"", ""},
    };
    for (const Last& l : lasts) EXPECT_EQ(lastName(l.path), l.name) << l.path;
}

// Gives each test a new folder of its own, so its links and fifo meet no leftovers.
class PathStatusTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/quorvelle-paths-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    std::string root;
};

TEST_F(PathStatusTest, TellsEachKindApart) {
    // The temporary stream closes at the end of the statement, so the five bytes are written
    // before the size is read below.
    std::ofstream(root + "/file") << "12345";
    fs::create_directory(root + "/folder");
    // Nothing ever writes to this fifo: opening it to read would block, so its kind has to be
    // found without opening it.
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0600), 0);
    fs::create_symlink(root + "/nowhere", root + "/dangling");
    fs::create_symlink(root + "/file", root + "/link");
    struct Case {
        std::string path;
        // The kind pathStatus() gives after following links, and the kind linkStatus() gives for
        // the entry itself; they differ only for the two symlinks.
        PathKind followed, itself;
    };
    const Case cases[] = {
        {root + "/file", PathKind::Regular, PathKind::Regular},
        {root + "/folder", PathKind::Folder, PathKind::Folder},
        {root + "/fifo", PathKind::Fifo, PathKind::Fifo},
        {root + "/missing", PathKind::Missing, PathKind::Missing},
        {root + "/file/below", PathKind::Missing, PathKind::Missing},  // a file on the way: nothing there
        {root + "/dangling", PathKind::Missing, PathKind::Other},
        {root + "/link", PathKind::Regular, PathKind::Other},
        {"/dev/null", PathKind::Other, PathKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pathStatus(c.path).kind, c.followed);
        EXPECT_EQ(linkStatus(c.path).kind, c.itself);
        EXPECT_EQ(isFolder(c.path), c.followed == PathKind::Folder);
        EXPECT_EQ(pathStatus(c.path).exists(), c.followed != PathKind::Missing);
    }
    EXPECT_EQ(pathStatus(root + "/file").size, 5u);
    EXPECT_NE(pathStatus(root + "/missing").error, 0);
}

TEST_F(PathStatusTest, AFolderThatMayNotBeLookedIntoIsNotMissing) {
    // Root passes the permission bits, so the closed folder would not stop it.
    if (::geteuid() == 0) GTEST_SKIP() << "root may look into any folder";
    fs::create_directory(root + "/closed");
    std::ofstream(root + "/closed/file") << "x";
    ::chmod((root + "/closed").c_str(), 0);
    // Read while the folder is shut but checked only after its mode is restored: a failed check
    // must not leave a folder that TearDown() cannot empty.
    const PathStatus status = pathStatus(root + "/closed/file");
    ::chmod((root + "/closed").c_str(), 0700);
    // exists() is false for a missing file too, so only the kind tells the two apart.
    EXPECT_EQ(status.kind, PathKind::Unknown);
    EXPECT_FALSE(status.exists());
}

}  // namespace
