// Managing a pack of the player's own: a new pack, its levels renamed,
// reordered, removed to the trash and restored (levels.txt checked after
// each), its pack.ini edited within the limits, and the folders around it
// found and shown through stub programs on the PATH.
#include "game/pack_list.h"
#include "game/pack_manage.h"
#include "game/pack_share.h"
#include "tests/support/test_support.h"
#include "world/pack_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// PATH set to one folder of stub programs while it lives.
class StubPath {
public:
    // The folder replaces the whole PATH instead of going in front of it, so a program is found by
    // name only if a stub was added; a test can thus start with a program absent. An unset PATH is
    // saved as an empty string and comes back set but empty.
    explicit StubPath(const std::string& folder) : folder_(folder) {
        const char* old = std::getenv("PATH");
        saved_ = old != nullptr ? old : "";
        fs::create_directories(folder);
        setenv("PATH", folder.c_str(), 1);
    }
    ~StubPath() { setenv("PATH", saved_.c_str(), 1); }
    // Adding a name a second time replaces the earlier stub, which lets one test change a
    // program's answer halfway. The owner's permissions include execute, without which the script
    // could not be started by name.
    void add(const std::string& name, const std::string& script) const {
        const std::string path = folder_ + "/" + name;
        writeText(path, "#!/bin/sh\n" + script + "\n");
        fs::permissions(path, fs::perms::owner_all);
    }

private:
    std::string folder_, saved_;
};

}  // namespace

TEST(PackManage, ANewPackHasAPackIniAndAFirstLevelThatPlays) {
    ScratchHome home;
    const std::string packs = home.root() + "/data/quorvelle/packs";
    std::string folder, error;
    ASSERT_TRUE(createPack(packs, "my rooms", folder, error)) << error;
    EXPECT_EQ(folder, packs + "/my rooms");
    EXPECT_EQ(fileText(folder + "/levels.txt"), std::string(kFirstLevelName) + "\n");
    EXPECT_EQ(readPackInfo(folder).title, "my rooms");
    EXPECT_TRUE(examinePack(folder, "my rooms").playable) << examinePack(folder, "my rooms").reason;

    // The first name is the pack just made, so it is refused as a duplicate; the others are empty,
    // start with a dot, hold a slash or are too long.
    for (const char* bad : {"my rooms", "", ".hidden", "a/b", "a name far too long for a line of the list"}) {
        EXPECT_FALSE(createPack(packs, bad, folder, error)) << bad;
    }
    // The refused duplicate must not have rewritten the list of the pack already there.
    EXPECT_EQ(fileText(packs + "/my rooms/levels.txt"), std::string(kFirstLevelName) + "\n");
}

TEST(PackManage, RenameReorderRemoveAndRestoreKeepTheListAndTheFilesTogether) {
    ScratchHome home;
    const std::string folder = home.root() + "/data/quorvelle/packs/p";
    // Each file holds its own first name, so its contents still tell which level it is after a
    // rename or a trip through the trash: bee.png later reads "b.png".
    for (const char* name : {"a.png", "b.png", "c.png"}) writeText(folder + "/" + name, name);
    writeText(folder + "/b.txt", "b's signs");
    writeText(folder + "/levels.txt", "a.png\r\nb.png\r\nc.png\r\n");
    const std::string list = folder + "/levels.txt";
    std::string error;

    // Levels are addressed by their position in the list, from 0, so 1 is b.png. Its sign text
    // b.txt has to take the new name too.
    ASSERT_TRUE(renamePackLevel(folder, 1, "bee.png", error)) << error;
    EXPECT_EQ(fileText(list), "a.png\r\nbee.png\r\nc.png\r\n");  // the list's own line breaks
    EXPECT_EQ(fileText(folder + "/bee.png"), "b.png");
    EXPECT_EQ(fileText(folder + "/bee.txt"), "b's signs");
    EXPECT_FALSE(fs::exists(folder + "/b.png"));
    // In turn: a name another level has, an ending other than .png, a path out of the pack, a path
    // into a subfolder, and an ending with no name before it.
    for (const char* bad : {"a.png", "c.txt", "../out.png", "sub/x.png", ".png"}) {
        EXPECT_FALSE(renamePackLevel(folder, 1, bad, error)) << bad;
    }
    EXPECT_EQ(fileText(list), "a.png\r\nbee.png\r\nc.png\r\n");

    // The last argument is a shift in the list: position 2 by -1 turns a, bee, c into a, c, bee,
    // and position 0 by 1 then gives c, a, bee.
    ASSERT_TRUE(movePackLevel(folder, 2, -1, error)) << error;
    EXPECT_EQ(fileText(list), "a.png\r\nc.png\r\nbee.png\r\n");
    ASSERT_TRUE(movePackLevel(folder, 0, 1, error)) << error;
    EXPECT_EQ(fileText(list), "c.png\r\na.png\r\nbee.png\r\n");
    // A move past either end is refused, not wrapped round, and leaves the list unchanged.
    EXPECT_FALSE(movePackLevel(folder, 0, -1, error));
    EXPECT_FALSE(movePackLevel(folder, 2, 1, error));
    EXPECT_EQ(fileText(list), "c.png\r\na.png\r\nbee.png\r\n");

    ASSERT_TRUE(removePackLevel(folder, 2, error)) << error;
    EXPECT_EQ(fileText(list), "c.png\r\na.png\r\n");
    EXPECT_FALSE(fs::exists(folder + "/bee.png"));
    EXPECT_EQ(fileText(folder + "/" + kPackTrashName + "/bee.txt"), "b's signs");
    ASSERT_TRUE(removePackLevel(folder, 0, error)) << error;
    EXPECT_EQ(fileText(list), "a.png\r\n");
    // The trash also holds bee.txt, but only the levels are named.
    EXPECT_EQ(trashedLevels(folder), (std::vector<std::string>{"bee.png", "c.png"}));

    // Restoring puts the level back in the list as its last line and brings its sign text along.
    ASSERT_TRUE(restorePackLevel(folder, "bee.png", error)) << error;
    EXPECT_EQ(fileText(list), "a.png\r\nbee.png\r\n");
    EXPECT_EQ(fileText(folder + "/bee.png"), "b.png");
    EXPECT_EQ(fileText(folder + "/bee.txt"), "b's signs");
    EXPECT_EQ(trashedLevels(folder), std::vector<std::string>{"c.png"});
    EXPECT_FALSE(restorePackLevel(folder, "bee.png", error));  // no longer in the trash

    // A level of the same name removed twice: both kept.
    writeText(folder + "/c.png", "second c");
    // The trash still holds the first c.png, so the second goes in as c-2.png. It is named first
    // because '-' sorts before '.'.
    writeText(list, "a.png\r\nbee.png\r\nc.png\r\n");
    ASSERT_TRUE(removePackLevel(folder, 2, error)) << error;
    EXPECT_EQ(trashedLevels(folder), (std::vector<std::string>{"c-2.png", "c.png"}));
    EXPECT_EQ(fileText(folder + "/" + kPackTrashName + "/c-2.png"), "second c");
}

TEST(PackManage, PackIniIsEditedWithinTheCheckersLimitsKeepingEveryOtherLine) {
    ScratchHome home;
    const std::string folder = home.root() + "/p";
    // The two intro lines together are one text of two lines. The new intro has three, the middle
    // one empty, and must replace both; author and signature have no line yet and must gain one.
    writeText(folder + "/pack.ini", "# made by hand\ntitle = Old\nintro = one\nintro = two\n; keep me too\n");
    std::string error;
    ASSERT_TRUE(setPackText(folder, PackText::Title, "New Title", error)) << error;
    ASSERT_TRUE(setPackText(folder, PackText::Intro, "First line\n\nThird", error)) << error;
    ASSERT_TRUE(setPackText(folder, PackText::Author, "Ada", error)) << error;
    ASSERT_TRUE(setPackText(folder, PackText::Signature, " Ada ", error)) << error;
    const PackInfo info = readPackInfo(folder);
    // Reading the file back must give no findings, so what the edits wrote also passes the
    // reader's own checks.
    for (const PackInfoFinding& finding : info.findings) ADD_FAILURE() << finding.line << ": " << finding.text;
    EXPECT_EQ(info.title, "New Title");
    EXPECT_EQ(info.author, "Ada");
    EXPECT_EQ(info.intro, "First line\n\nThird");
    EXPECT_EQ(info.signature, " Ada ");
    const std::string text = fileText(folder + "/pack.ini");
    EXPECT_NE(text.find("# made by hand\n"), std::string::npos);
    EXPECT_NE(text.find("; keep me too\n"), std::string::npos);

    const std::string before = fileText(folder + "/pack.ini");
    // The limit itself is allowed: kPackNameColumns characters fit, one more does not.
    EXPECT_FALSE(setPackText(folder, PackText::Title, std::string(kPackNameColumns + 1, 'x'), error));
    EXPECT_TRUE(setPackText(folder, PackText::Title, std::string(kPackNameColumns, 'x'), error));
    EXPECT_FALSE(setPackText(folder, PackText::Signature, std::string(kSignatureColumns + 1, 'x'), error));
    std::string tooMany;
    // The loop includes kIntroLines itself, so the text has one line more than the limit.
    for (int i = 0; i <= kIntroLines; ++i) tooMany += "line\n";
    EXPECT_FALSE(setPackText(folder, PackText::Intro, tooMany, error));
    EXPECT_FALSE(setPackText(folder, PackText::Author, "tab\there", error));
    EXPECT_NE(fileText(folder + "/pack.ini"), before);  // the one that fitted was written
}

TEST(PackManage, TheFolderOpensWithXdgOpenAndDownloadsAreFoundWithXdgUserDir) {
    ScratchHome home;
    const std::string stubs = home.root() + "/bin";
    StubPath path(stubs);
    // The space, the semicolon and the $( ) would each be acted on by a shell, so the name arrives
    // unchanged only if it is passed directly as an argument.
    const std::string folder = home.root() + "/a pack; $(rm -rf /)";
    fs::create_directories(folder);
    EXPECT_FALSE(openInFileManager(folder));  // no xdg-open on the PATH

    const std::string said = home.root() + "/said";
    // The stub writes the number of its arguments and then each argument, all ended by a bar. It
    // writes to a .tmp file and renames it, so the wait below cannot see a half-written answer; mv
    // needs its full path because PATH holds only stubs.
    path.add("xdg-open", "printf '%s|' \"$#\" \"$@\" > '" + said + ".tmp' && /bin/mv '" + said + ".tmp' '" + said + "'");
    ASSERT_TRUE(openInFileManager(folder));
    // The stub may still be running when the call returns, so its answer is awaited for up to 500
    // times 10 ms, about five seconds.
    for (int i = 0; i < 500 && !fs::exists(said); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(fileText(said), "1|" + folder + "|");  // one argument, as it is: no shell between

    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    // HOME points into the scratch folder so that the fallback, Downloads under HOME, is a known
    // path; the old value is put back after the last lookup.
    setenv("HOME", home.root().c_str(), 1);
    EXPECT_EQ(downloadFolder(), home.root() + "/Downloads");  // no xdg-user-dir
    // This stub prints a folder only when asked for DOWNLOAD, so the check also covers the
    // argument passed.
    path.add("xdg-user-dir", "[ \"$1\" = DOWNLOAD ] && echo /somewhere/Downloads-fr");
    EXPECT_EQ(downloadFolder(), "/somewhere/Downloads-fr");
    path.add("xdg-user-dir", "echo \"$HOME\"");  // what it says when none is set
    EXPECT_EQ(downloadFolder(), home.root() + "/Downloads");
    setenv("HOME", savedHome.c_str(), 1);

    // b is written before a to show that the result is sorted. The text file has the wrong ending,
    // and folder.qpack has the right one but is a directory, so both are left out.
    writeText(home.root() + "/dl/b.qpack", "x");
    writeText(home.root() + "/dl/a.qpack", "x");
    writeText(home.root() + "/dl/notes.txt", "x");
    fs::create_directories(home.root() + "/dl/folder.qpack");
    EXPECT_EQ(packFilesIn(home.root() + "/dl"),
              (std::vector<std::string>{home.root() + "/dl/a.qpack", home.root() + "/dl/b.qpack"}));
}
