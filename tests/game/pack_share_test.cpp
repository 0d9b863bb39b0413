// A pack shared as one file: export and install give back the pack byte for
// byte, and the installer refuses every file that is not a pack the game
// would play, writing nothing. The bad files are built here with libzip.
#include "game/pack_share.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <zip.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A walled room with the hero (@) and a sign (S). Both writePack and the hand-made zips use it, so
// a bad zip that holds this level has to be refused for something other than the level.
const std::vector<std::string> kLevelRows = {"#####", "#@ S#", "#####"};

// A small pack that plays: two levels, one with its sign texts, a pack.ini,
// a file in a folder of its own, and a removed level in the trash.
void writePack(const std::string& folder) {
    // Creating the inner folder first also creates the pack folder above it, which the writes
    // below need.
    fs::create_directories(folder + "/art");
    // A failed ASSERT in a helper leaves only the helper: the calling test is marked failed but
    // runs on with a half-written pack.
    ASSERT_TRUE(levelImage(kLevelRows).saveToFile(folder + "/one.png"));
    ASSERT_TRUE(levelImage({"####", "#@B#", "####"}).saveToFile(folder + "/two.png"));
    writeText(folder + "/levels.txt", "one.png\ntwo.png\n");
    writeText(folder + "/one.txt", "A sign of the first level.\n");
    writeText(folder + "/pack.ini", "title = Two Rooms\nauthor = Ada\n");
    writeText(folder + "/art/notes.md", "drafts");
    // The trash holds a real file, so an export that forgot to skip it would show up in the
    // comparison of trees.
    fs::create_directories(folder + "/" + kPackTrashName);
    writeText(folder + "/" + kPackTrashName + "/old.png", "gone");
}

// Every file under `folder` by its path inside it, with its bytes.
std::map<std::string, std::string> tree(const std::string& folder) {
    std::map<std::string, std::string> files;
    // A missing folder gives an empty map instead of the exception the iterator would throw.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string inside = fs::relative(entry.path(), folder).string();
        // Folders get a marker in place of bytes, so a lost or added empty folder also makes two
        // trees differ. Keys are relative, so trees under different roots can be compared.
        files[inside] = entry.is_directory() ? "<folder>" : fileText(entry.path().string());
    }
    return files;
}

// One entry of a zip made by hand: a file, a folder (name ending in '/'), or
// whatever `mode` says.
struct Entry {
    std::string name;
    std::string bytes;
    // File type and permissions together, as in st_mode. goodEntries leaves this default on its
    // folder entry too, so there the trailing '/' is what marks the folder.
    std::uint32_t mode = S_IFREG | 0644;
};

// Writes the entries in the given order with no checks on their names, which is how the bad packs
// come about. Names must differ from one another, because zip_file_add without the overwrite flag
// fails on a duplicate. With no entries at all, libzip writes no file when closing.
void writeZipFile(const std::string& path, const std::vector<Entry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
        zip_int64_t index;
        if (!entry.name.empty() && entry.name.back() == '/') {
            index = zip_dir_add(archive, entry.name.c_str(), 0);
        } else {
            // The last 0 means libzip neither copies nor frees the bytes. It reads them in
            // zip_close, so `entries` has to stay alive and unchanged until then.
            zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, 0);
        }
        ASSERT_GE(index, 0) << entry.name;
        // A zip keeps the Unix mode in the upper 16 bits of the external attributes: S_IFREG |
        // 0644 is 0x81A4, stored as 0x81A40000. The Unix system tag tells a reader to take those
        // bits as a mode; without it the link and fifo cases would lose their meaning.
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, entry.mode << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Goes through a file because the bytes are wanted as they stand on disk. Each call overwrites the
// same level.png, which is harmless since the bytes are returned by value.
std::string pngOf(const std::vector<std::string>& rows, const std::string& scratch) {
    const std::string path = scratch + "/level.png";
    levelImage(rows).saveToFile(path);
    return fileText(path);
}

// The entries of a good pack named `name`, to spoil one at a time.
std::vector<Entry> goodEntries(const std::string& name, const std::string& png) {
    return {{name + "/", ""}, {name + "/levels.txt", "one.png\n"}, {name + "/one.png", png}};
}

}  // namespace

// Compares whole trees, so a file changed, lost or added anywhere in the pack fails the test, not
// just a damaged level.
TEST(PackShare, ExportThenInstallGivesThePackBackByteForByteWithoutItsTrash) {
    ScratchHome home;
    const std::string mine = home.root() + "/made/rooms";
    writePack(mine);
    const std::string file = home.root() + "/rooms.qpack";
    std::string error;
    ASSERT_TRUE(exportPack(mine, file, error)) << error;

    const std::string packs = home.root() + "/friend/packs";  // not there yet: made by the install
    const PackInstallResult result = installPack(file, packs, false);
    ASSERT_EQ(result.outcome, PackInstall::Installed) << result.error;
    EXPECT_EQ(result.name, "rooms");
    EXPECT_EQ(result.folder, packs + "/rooms");
    std::map<std::string, std::string> expected = tree(mine);
    // The trash folder and its file are separate keys, so both have to go. Seven entries remain:
    // art, art/notes.md, levels.txt, one.png, one.txt, pack.ini and two.png.
    expected.erase(std::string(kPackTrashName));
    expected.erase(std::string(kPackTrashName) + "/old.png");
    EXPECT_EQ(tree(packs + "/rooms"), expected);
    EXPECT_EQ(tree(packs).size(), expected.size() + 1);  // the pack alone: no scratch left beside it

    // Exported again from where it was installed, it makes the same pack.
    const std::string again = home.root() + "/again.qpack";
    ASSERT_TRUE(exportPack(packs + "/rooms", again, error)) << error;
    const std::string third = home.root() + "/third/packs";
    ASSERT_EQ(installPack(again, third, false).outcome, PackInstall::Installed);
    // The file was called again.qpack, yet the pack lands in "rooms": the name comes from the
    // folder inside the zip, not from the file.
    EXPECT_EQ(tree(third + "/rooms"), expected);
}

// Each bad zip is meant to break one rule, and the expected reason is checked as well, so a
// refusal for an unrelated cause does not pass.
TEST(PackShare, TheInstallerRefusesWhatIsNotAPackTheGameWouldPlayAndWritesNothing) {
    ScratchHome home;
    const std::string png = pngOf(kLevelRows, home.root());
    const std::string noHero = pngOf({"###", "# #", "###"}, home.root());
    std::vector<Entry> many = goodEntries("p", png);
    // The folder entry is not a file: 999 extras, levels.txt and one.png make the 1,001.
    for (int i = 0; i < 999; ++i) many.push_back({"p/extra" + std::to_string(i) + ".txt", "x"});  // 1,001 files in all
    std::vector<Entry> huge = goodEntries("p", png);
    // This file alone is exactly kMaxPackBytes long; the list and the level push the sum over it.
    // Zeros compress well, so the zip itself stays small and the unpacked size is what has to be
    // measured.
    huge.push_back({"p/big.bin", std::string(static_cast<std::size_t>(kMaxPackBytes), '\0')});
    // A good pack with `extra` appended, so the additions are the only thing to object to.
    auto with = [&](std::vector<Entry> extra) {
        std::vector<Entry> entries = goodEntries("p", png);
        entries.insert(entries.end(), extra.begin(), extra.end());
        return entries;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        const char* reason;  // a part of the reason given
    };
    // Entries starting with "p/levels.txt" or "p/one.png" have no entry for the folder itself,
    // which is then only implied by the names. In "p/art/../../evil.txt" the first ".." returns to
    // p and the second leaves it, though the name starts inside the pack. The empty case leaves no
    // file on disk, hence "cannot open".
    const std::vector<Case> cases = {
        {"a name climbing out", with({{"../evil.txt", "x"}}), "leads out of the pack"},
        {"a name climbing out inside", with({{"p/art/../../evil.txt", "x"}}), "leads out of the pack"},
        {"an absolute name", with({{"/tmp/evil.txt", "x"}}), "absolute path"},
        {"a link", with({{"p/link.png", "/etc/passwd", S_IFLNK | 0777}}), "is a link"},
        {"a fifo", with({{"p/fifo", "", S_IFIFO | 0644}}), "not a file or folder"},
        {"1,001 files", many, "more than 1000 files"},
        {"more than 64 MiB", huge, "more than 64 MiB"},
        {"a second folder", with({{"q/levels.txt", "one.png\n"}}), "more than one folder"},
        {"a file beside the folder", with({{"readme.txt", "x"}}), "not inside the pack's folder"},
        {"a hidden name", goodEntries(".p", png), "cannot be a pack's name"},
        {"a file where a folder goes", with({{"p/one.png/x.txt", "x"}}), "stands in its way"},
        {"no list", {{"p/one.png", png}}, "levels.txt"},
        {"a listed level missing", {{"p/levels.txt", "one.png\nmissing.png\n"}, {"p/one.png", png}}, "missing.png"},
        {"a level without a hero", {{"p/levels.txt", "one.png\n"}, {"p/one.png", noHero}}, "has no hero"},
        {"a level that is no picture", {{"p/levels.txt", "one.png\n"}, {"p/one.png", "not a png"}}, "game would not play"},
        {"a list leading out", {{"p/levels.txt", "../one.png\n"}, {"p/one.png", png}}, "outside the pack"},
        {"nothing", {}, "cannot open"},
    };
    const std::string packs = home.root() + "/data/quorvelle/packs";
    for (const Case& c : cases) {
        const std::string file = home.root() + "/bad.qpack";
        writeZipFile(file, c.entries);
        // Replacing is allowed here, so no refusal can be put down to a pack already being there.
        const PackInstallResult result = installPack(file, packs, true);
        EXPECT_EQ(result.outcome, PackInstall::Refused) << c.what;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
        // The folder must not exist after a case, which also gives the next case the same bare
        // start.
        EXPECT_FALSE(fs::exists(packs)) << c.what << ": the packs folder was left behind";
        fs::remove(file);
    }
    // Not a zip at all.
    writeText(home.root() + "/plain.qpack", "PK but not really");
    // The text begins with the two letters of a zip signature, so looking at those alone would not
    // be enough to refuse it.
    EXPECT_EQ(installPack(home.root() + "/plain.qpack", packs, true).outcome, PackInstall::Refused);
    EXPECT_FALSE(fs::exists(packs));
}

TEST(PackShare, APackOfTheSameNameIsReplacedOnlyWhenAsked) {
    ScratchHome home;
    const std::string packs = home.root() + "/data/quorvelle/packs";
    writePack(packs + "/rooms");
    const std::map<std::string, std::string> before = tree(packs);
    const std::string png = pngOf(kLevelRows, home.root());
    const std::string file = home.root() + "/rooms.qpack";
    writeZipFile(file, goodEntries("rooms", png));

    // Without leave to replace, the outcome is Exists rather than Refused, and the name is still
    // filled in.
    PackInstallResult result = installPack(file, packs, false);
    EXPECT_EQ(result.outcome, PackInstall::Exists);
    EXPECT_EQ(result.name, "rooms");
    EXPECT_EQ(tree(packs), before);

    result = installPack(file, packs, true);
    ASSERT_EQ(result.outcome, PackInstall::Installed) << result.error;
    // The old pack is replaced whole, not merged: two.png, pack.ini, art and the trash are gone.
    // The extra parentheses keep the macro from splitting the map at its commas.
    EXPECT_EQ(tree(packs), (std::map<std::string, std::string>{{"rooms", "<folder>"},
                                                               {"rooms/levels.txt", "one.png\n"},
                                                               {"rooms/one.png", png}}));
}

TEST(PackShare, TheCommandsTellWhatTheyDidAndExitOneWhenRefused) {
    ScratchHome home;
    const std::string packs = home.root() + "/data/quorvelle/packs";
    writePack(packs + "/rooms");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Reads the stream from its start, then rewinds so the next command writes from the start
    // again. The rewind is also required by C between reading and writing one stream. Nothing is
    // truncated, so a later read may still end with the tail of an earlier, longer message.
    auto text = [](std::FILE* f) {
        std::string all;
        std::rewind(f);
        for (int c; (c = std::fgetc(f)) != EOF;) all += static_cast<char>(c);
        std::rewind(f);
        return all;
    };
    const std::string file = home.root() + "/rooms.qpack";
    // The commands take a pack's name and no packs folder, so the pack has to lie where they look:
    // under the scratch home, where writePack put it.
    EXPECT_EQ(exportPackCommand("rooms", file, out, err), 0);
    EXPECT_EQ(exportPackCommand("nosuch", home.root() + "/x.qpack", out, err), 1);
    EXPECT_NE(text(err).find("no pack named 'nosuch'"), std::string::npos);
    EXPECT_FALSE(fs::exists(home.root() + "/x.qpack"));

    // "rooms" is still installed, since exporting leaves it in place, so this stops at the
    // existing pack.
    EXPECT_EQ(installPackCommand(file, false, out, err), 1);
    EXPECT_NE(text(err).find("--replace"), std::string::npos);
    EXPECT_EQ(installPackCommand(file, true, out, err), 0);
    EXPECT_NE(text(out).find("Installed the pack 'rooms'"), std::string::npos);
    std::fclose(out);
    std::fclose(err);
}
