// Writing the player's files: all or nothing, also when the process dies in
// the middle, and never through a file that is not ours to replace.
#include "app/user_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

void dieNow() { ::raise(SIGKILL); }

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(UserFiles, AProcessKilledBetweenWriteAndRenameLeavesThePreviousSave) {
    ScratchHome home;
    const std::string path = home.runPath();
    std::string why;
    ASSERT_TRUE(writeUserFileAtomically(path, "the previous save\n", why)) << why;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The new bytes are written and flushed; the process dies before the rename.
        setBeforeRenameHookForTesting(dieNow);
        std::string ignored;
        writeUserFileAtomically(path, std::string(100000, 'x'), ignored);
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not stopped in between";

    EXPECT_EQ(fileText(path), "the previous save\n");
    // What the dead process left is a hidden temporary beside it, full length, and never read.
    const std::vector<std::string> names = entriesOf(fs::path(path).parent_path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind(".run.ini.tmp-", 0), 0u);
    EXPECT_EQ(fs::file_size(fs::path(path).parent_path() / names[0]), 100000u);

    // The next write goes through as usual.
    ASSERT_TRUE(writeUserFileAtomically(path, "the next save\n", why)) << why;
    EXPECT_EQ(fileText(path), "the next save\n");
}

TEST(UserFiles, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    ScratchHome home;
    const std::string folder = home.root() + "/data/quorvelle";
    const std::string path = folder + "/run.ini";
    std::string why;
    ASSERT_TRUE(writeUserFileAtomically(path, "old", why));

    // A folder standing where the file should be is never replaced.
    fs::create_directories(folder + "/run2.ini");
    EXPECT_FALSE(writeUserFileAtomically(folder + "/run2.ini", "new", why));
    EXPECT_EQ(why, "is not a regular file");
    EXPECT_TRUE(fs::is_directory(folder + "/run2.ini"));

    // A folder that cannot be made (a file in the way) is reported.
    writeText(home.root() + "/blocked", "a file");
    EXPECT_FALSE(writeUserFileAtomically(home.root() + "/blocked/quorvelle/run.ini", "new", why));
    EXPECT_EQ(why, home.root() + "/blocked is not a folder");

    if (::geteuid() != 0) {  // root writes into read-only folders all the same
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(writeUserFileAtomically(path, "new", why));
        EXPECT_NE(why.find("Permission denied"), std::string::npos) << why;
        fs::permissions(folder, fs::perms::owner_all);
    }
    EXPECT_EQ(fileText(path), "old");
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"run.ini", "run2.ini"}));
}

TEST(UserFiles, ARewriteKeepsTheFilesPermissions) {
    ScratchHome home;
    const std::string path = home.settingsPath();
    writeText(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    std::string why;
    ASSERT_TRUE(writeUserFileAtomically(path, "new", why)) << why;
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(UserFiles, ALinkToTheFileStaysALink) {
    ScratchHome home;
    const std::string real = home.root() + "/dotfiles/settings.ini";
    writeText(real, "old");
    const std::string path = home.settingsPath();
    fs::create_directories(fs::path(path).parent_path());
    fs::create_symlink(real, path);
    std::string why;
    ASSERT_TRUE(writeUserFileAtomically(path, "new", why)) << why;
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fileText(real), "new");
}

// The calls of a write as they are made: "open temporary", "write", "fsync",
// "close", "rename", "open folder", ...; a call named in `failing` fails with EIO.
std::vector<std::string> journal;
std::string failing;

bool logged(const std::string& call) {
    journal.push_back(call);
    if (call != failing) return false;
    errno = EIO;
    return true;
}

const FileSystemCalls kJournalled = {
    [](const char* path, int flags, mode_t mode) {
        const bool fails = logged((flags & O_DIRECTORY) ? "open folder" : "open temporary");
        return fails ? -1 : systemFileCalls().open(path, flags, mode);
    },
    [](int fd, mode_t mode) { return logged("fchmod") ? -1 : systemFileCalls().fchmod(fd, mode); },
    [](int fd, const void* bytes, std::size_t count) {
        return logged("write") ? ssize_t{-1} : systemFileCalls().write(fd, bytes, count);
    },
    [](int fd) { return logged("fsync") ? -1 : systemFileCalls().fsync(fd); },
    [](int fd) { return logged("close") ? -1 : systemFileCalls().close(fd); },
    [](const char* from, const char* to) { return logged("rename") ? -1 : systemFileCalls().rename(from, to); },
    [](const char* path) { return logged("unlink") ? -1 : systemFileCalls().unlink(path); },
};

// The bytes reach the disk before the new name points at them, and the
// rename reaches it with the folder: a crash at any moment leaves the old
// file or the new one, whole. A step that fails leaves the old file.
TEST(UserFiles, AWriteIsWrittenSyncedThenRenamedAndAFailedStepKeepsTheOldFile) {
    struct Case {
        const char* label;
        bool replacing;
        std::string failing;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a new file", false, "",
         {"open temporary", "write", "fsync", "close", "rename", "open folder", "fsync", "close"}},
        {"over an old one", true, "",
         {"open temporary", "fchmod", "write", "fsync", "close", "rename", "open folder", "fsync", "close"}},
        {"the write fails", true, "write", {"open temporary", "fchmod", "write", "close", "unlink"}},
        {"the fsync fails", true, "fsync", {"open temporary", "fchmod", "write", "fsync", "close", "unlink"}},
        {"the rename fails", true, "rename",
         {"open temporary", "fchmod", "write", "fsync", "close", "rename", "unlink"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchHome home;
        const std::string path = home.settingsPath();
        std::string why;
        if (c.replacing) {
            ASSERT_TRUE(writeUserFileAtomically(path, "old\n", why)) << why;
        } else {
            fs::create_directories(fs::path(path).parent_path());
        }

        journal.clear();
        failing = c.failing;
        setFileSystemForTesting(&kJournalled);
        const bool written = writeUserFileAtomically(path, "new\n", why);
        setFileSystemForTesting(nullptr);
        failing.clear();

        EXPECT_EQ(journal, c.calls);
        EXPECT_EQ(written, c.failing.empty());
        EXPECT_EQ(fileText(path), c.failing.empty() ? "new\n" : "old\n");
        if (!written) {
            EXPECT_EQ(why, std::strerror(EIO));
        }
        EXPECT_EQ(entriesOf(fs::path(path).parent_path()), std::vector<std::string>{"settings.ini"});
    }
}

// A file of exactly the limit is read; one byte more is not the player's file.
TEST(UserFiles, AReadTakesAFileUpToItsLimitExactly) {
    ScratchHome home;
    const std::string path = home.settingsPath();
    struct Case {
        std::size_t size;
        FileRead read;
    };
    for (const Case& c : {Case{0, FileRead::Read}, Case{100, FileRead::Read}, Case{101, FileRead::Unreadable}}) {
        SCOPED_TRACE(c.size);
        writeText(path, std::string(c.size, 'x'));
        std::vector<unsigned char> bytes;
        std::string why;
        EXPECT_EQ(readUserFile(path, bytes, 100, why), c.read);
        EXPECT_EQ(bytes.size(), c.read == FileRead::Read ? c.size : 0u);
        if (c.read == FileRead::Unreadable) {
            EXPECT_EQ(why, "is too large (101 bytes; at most 100)");
        }
    }
}

}  // namespace
