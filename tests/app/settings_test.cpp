/*
 * Feeds ini text to the parser, the settings reader and the user settings kept in memory, and
 * checks the values, warnings and file bytes that come out. The parser tests work on text alone;
 * the reader tests pass parsed text to readSettings with an empty warning list; the remaining
 * settings tests mostly put a file into a scratch home, load it, change a setting and look at the
 * disk. The loaded settings are shared state between tests, so a restart is played by forgetting
 * them and loading again. Warning texts are compared closely, so rewording a message or moving a
 * line number breaks these tests.
 */
#include "app/bindings.h"
#include "app/ini_file.h"
#include "app/options.h"
#include "app/settings.h"
#include "game/game.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

namespace {

// Splits at line feeds. A line feed at the very end adds no empty entry and empty text gives an
// empty list, so the size of the result can be compared with a number of expected messages. A
// carriage return would stay on its line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// What stands at a path, to show it was not touched: its kind and, for a file, its bytes.
std::string snapshot(const std::string& path) {
    // lstat looks at the link itself, so a link that leads back to itself still gives "<link>"
    // where stat would fail. The kinds are sorted out before any reading, because opening a fifo
    // that has no writer would block the test. Above 1 MiB the size stands for the contents, so a
    // change of bytes at the same size would go unseen there.
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return "<nothing>";
    if (S_ISDIR(info.st_mode)) return "<folder>";
    if (S_ISFIFO(info.st_mode)) return "<fifo>";
    if (S_ISLNK(info.st_mode)) return "<link>";
    if (info.st_size > (1 << 20)) return "<big file " + std::to_string(info.st_size) + ">";
    return fileText(path);
}

TEST(IniFile, ARewriteChangesOneLineAndKeepsEveryOtherByte) {
    const std::string original =
        "# my settings\r\n[game]\r\nsound   =   on  \r\nfuture = 42\r\n; note\r\n[keys]\r\nleft = A\r\n[later]\r\nx = y";
    // The same IniFile is edited by all the set calls down to the reparse, so each expected text
    // also holds the edits before it.
    IniFile file = parseIni(original);
    EXPECT_EQ(file.text(), original);  // read and written back unchanged

    file.set("game", "sound", "off");
    EXPECT_EQ(file.text(), "# my settings\r\n[game]\r\nsound = off\r\nfuture = 42\r\n; note\r\n[keys]\r\nleft = A\r\n"
                           "[later]\r\nx = y");
    file.set("keys", "right", "D");   // a new entry goes after the section's last one
    // The section's last entry is the anchor, not its last line: `scale = 2` lands under `future =
    // 42` and above `; note`, though that comment belongs to [game] too.
    file.set("game", "scale", "2");
    // `x = y` had no line end, so it must get one first, or the new header would be glued to it.
    // Then come a blank line and the section, all with the carriage return and line feed used by
    // the rest of the file.
    file.set("display", "gamma", "1");  // a new section at the end, after a line end
    EXPECT_EQ(file.text(),
              "# my settings\r\n[game]\r\nsound = off\r\nfuture = 42\r\nscale = 2\r\n; note\r\n[keys]\r\nleft = A\r\n"
              "right = D\r\n[later]\r\nx = y\r\n\r\n[display]\r\ngamma = 1\r\n");
    EXPECT_EQ(parseIni(file.text()).find("keys", "right")->value, "D");

    // A last line ending in a lone carriage return is ended before anything follows it.
    IniFile lone = parseIni("[game]\nx = 1\r");
    // The stray carriage return is completed to one line end by a line feed, rather than followed
    // by a second break. The added line ends in a plain line feed, as the first line of this file
    // does.
    lone.set("game", "sound", "off");
    EXPECT_EQ(lone.text(), "[game]\nx = 1\r\nsound = off\n");

    IniFile empty = parseIni("");
    // With nothing before it, the new section gets no blank line above its header.
    empty.set("game", "sound", "off");
    EXPECT_EQ(empty.text(), "[game]\nsound = off\n");
}

// Setting a value: its own line rewritten, or a new line at the end of its
// section, or a new section at the end.
TEST(IniFile, AValueGoesIntoItsSectionOnce) {
    struct Case {
        const char* label;
        std::string before, after;
    };
    // When the section has no entry yet, its header is the anchor, so the new line stands directly
    // below it, even above `# quiet`. A header at the end of the text without a line end is ended
    // first. A blank line is put in just for a section that has to be created.
    const Case cases[] = {
        {"a section with only its header", "[game]\n[keys]\nleft = A\n", "[game]\nsound = off\n[keys]\nleft = A\n"},
        {"a header alone at the end, no line end", "# mine\n[game]", "# mine\n[game]\nsound = off\n"},
        {"a header and a comment after it", "[game]\n# quiet\n", "[game]\nsound = off\n# quiet\n"},
        {"the entry already there", "[game]\nsound = on\n", "[game]\nsound = off\n"},
        {"the section elsewhere", "[keys]\nup = W\n", "[keys]\nup = W\n\n[game]\nsound = off\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        IniFile file = parseIni(c.before);
        file.set("game", "sound", "off");
        EXPECT_EQ(file.text(), c.after);
    }
}

// In the player's file a comment may follow a value or a header: a `#` or
// `;` with a space or tab before it. Glued to a value, it is part of it.
TEST(IniFile, ACommentAfterAValueIsLeftOutOfTheValue) {
    struct Case {
        const char* line;
        IniLine::Kind kind;
        const char* value;  // an entry's value, or a header's name
        const char* comment;
    };
    // The first marker with a space or tab before it starts the comment, and later ones belong to
    // it: `off # a # b ; c` gives the value `off` and the comment ` # a # b ; c`. The blanks
    // before the marker are kept in the comment, so the line can be put together again byte for
    // byte. In `sound # = on` the equals sign falls inside the comment, which leaves a bare name
    // and so a bad line. A line that is nothing but a comment has its comment field empty.
    const Case cases[] = {
        {"sound = off  # quiet", IniLine::Entry, "off", "  # quiet"},
        {"sound = off\t; quiet", IniLine::Entry, "off", "\t; quiet"},
        {"sound = off # a # b ; c", IniLine::Entry, "off", " # a # b ; c"},
        {"left = A#", IniLine::Entry, "A#", ""},
        {"left = A;B", IniLine::Entry, "A;B", ""},
        {"sound = # nothing", IniLine::Entry, "", " # nothing"},
        {"[game]  # the game", IniLine::Section, "game", "  # the game"},
        {"  # a whole line", IniLine::Comment, "", ""},
        {"sound # = on", IniLine::Bad, "", " # = on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const IniFile file = parseIni(std::string(c.line) + "\n", IniComments::AfterValues);
        // An assertion, not an expectation, since the next line indexes the list.
        ASSERT_EQ(file.lines.size(), 1u);
        const IniLine& line = file.lines[0];
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(c.kind == IniLine::Section ? line.name : line.value, c.value);
        EXPECT_EQ(line.comment, c.comment);
        EXPECT_EQ(file.text(), std::string(c.line) + "\n");
        // The game's own files keep `#` and `;` in their values.
        const IniFile own = parseIni(std::string(c.line) + "\n");
        // The default mode may sort a line into another kind than the mode above does, so the
        // empty comment is asked for just where the line is still an entry.
        if (own.lines[0].kind == IniLine::Entry) {
            EXPECT_EQ(own.lines[0].comment, "");
        }
    }
    // Cutting at ` #` here would leave `"a`. The quotes are also part of the value that comes
    // back.
    EXPECT_EQ(parseIni("name = \"a #1.png\"\n").lines[0].value, "\"a #1.png\"");
}

TEST(IniFile, ARewriteKeepsTheCommentAfterTheValueInItsColumn) {
    struct Case {
        const char* before;
        const char* after;  // with sound set to "off"
    };
    // The padding is recomputed so that the marker keeps its column: `sound = on` is 10 characters
    // plus 10 blanks, `sound = off` is 11 plus 9, and both put `#` at column 20. If the new text
    // reaches that column, one blank is left and the comment moves right, as in `sound = on # x`.
    // In `on# x ; y` the glued `#` belongs to the old value, so just ` ; y` survives, at column
    // 14. Tabs are kept as they are, not turned into blanks. The name is rewritten as given to
    // set, so `Sound=on` becomes `sound = off`.
    const Case cases[] = {
        {"sound = on          # on or off", "sound = off         # on or off"},
        {"sound = on # x", "sound = off # x"},
        {"Sound=on # x", "sound = off # x"},
        {"sound = on# x ; y", "sound = off   ; y"},
        {"sound = on\t\t# x", "sound = off\t\t# x"},
        {"sound = maybe-not   ; x", "sound = off         ; x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        IniFile file = parseIni(std::string("[game]\n") + c.before + "\r\n", IniComments::AfterValues);
        file.set("game", "sound", "off");
        EXPECT_EQ(file.text(), std::string("[game]\n") + c.after + "\r\n");
        // Reading the result again shows that enough blank was left before the marker for it to
        // count as a comment and not as part of the value.
        EXPECT_EQ(parseIni(file.text(), IniComments::AfterValues).find("game", "sound")->value, "off");
    }
}

// The settings example in the README, pasted as it is, reads without a word
// and sets what it says are the defaults.
TEST(Settings, TheReadmesExampleReadsAsTheDefaults) {
    const std::string readme = fileText(std::string(QUORVELLE_SOURCE_DIR) + "/README.md");
    const std::size_t heading = readme.find("### Settings and key bindings");
    ASSERT_NE(heading, std::string::npos);
    // The search starts at the heading, so an ini block earlier in the README is not taken by
    // mistake.
    const std::size_t open = readme.find("```ini\n", heading);
    ASSERT_NE(open, std::string::npos);
    // 7 is the length of the opening fence with its line end: three backticks, `ini` and the line
    // feed.
    const std::size_t start = open + 7, close = readme.find("```", start);
    ASSERT_NE(close, std::string::npos);
    const std::string example = readme.substr(start, close - start);
    // Without a comment after a value in the example, the test would still pass but no longer show
    // that such comments are read properly.
    ASSERT_NE(example.find(" # "), std::string::npos) << "an example with comments after values";

    ScratchHome home;
    writeText(home.settingsPath(), example);
    const SettingsFile file = loadSettingsFile(home.settingsPath());
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty list. The same pattern is used in the tests below.
    EXPECT_TRUE(file.warnings.empty()) << file.warnings.front();
    const Settings defaults;
    EXPECT_EQ(file.settings.sound, defaults.sound);
    EXPECT_EQ(file.settings.scale, defaults.scale);
    EXPECT_EQ(file.settings.fullscreen, defaults.fullscreen);
    EXPECT_EQ(file.settings.volume, defaults.volume);
    EXPECT_EQ(file.settings.musicVolume, defaults.musicVolume);
    EXPECT_EQ(file.settings.escapePauses, defaults.escapePauses);
    EXPECT_TRUE(file.settings.assists == defaults.assists);
    for (int a = 0; a < kActionCount; ++a) {
        EXPECT_EQ(file.settings.keys.keys[a], defaults.keys.keys[a]) << actionName(static_cast<Action>(a));
        EXPECT_EQ(file.settings.keys.pad[a], defaults.keys.pad[a]) << actionName(static_cast<Action>(a));
    }
}

TEST(Settings, TheScaleFromEndToEnd) {
    struct Case {
        const char* value;
        int scale;  // 1, the default, for a value refused with a warning
        bool warned;
    };
    // One digit from 1 to 8 is taken. `08` is refused although its number would be in range, and
    // an empty value is refused with a warning too, unlike an entry that is missing.
    const Case cases[] = {
        {"1", 1, false}, {"2", 2, false}, {"8", 8, false}, {"0", 1, true},  {"9", 1, true},
        {"08", 1, true}, {"-1", 1, true}, {"", 1, true},   {"2x", 1, true}, {"10", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<std::string> warnings;
        const Settings s = readSettings(parseIni(std::string("[game]\nscale = ") + c.value + "\n"), "s.ini", warnings);
        EXPECT_EQ(s.scale, c.scale);
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned && !warnings.empty()) {
            EXPECT_EQ(warnings[0], std::string("quorvelle: s.ini: line 2: bad value '") + c.value +
                                       "' for scale (a whole number from 1 to 8); using 1");
        }
    }
}

// The two volumes are read alike and apart: the effects' at 100 and the
// music's at 70 when the file says nothing or something wrong.
TEST(Settings, TheMusicVolumeIsReadApartFromTheEffects) {
    struct Case {
        const char* lines;
        int volume, musicVolume;
        const char* warning;  // "" for none
    };
    // The order of the two entries does not matter, and a bad value for one leaves the other as
    // the file has it: `volume = loud` falls back to 100 while the music stays at 20. `035` is
    // refused for its leading zero, though 35 is within 0 to 100.
    const Case cases[] = {
        {"", 100, 70, ""},
        {"music_volume = 0\n", 100, 0, ""},
        {"music_volume = 100\nvolume = 40\n", 40, 100, ""},
        {"music_volume = 035\n", 100, 70, "line 2: bad value '035' for music_volume (a whole number from 0 to 100); using 70"},
        {"music_volume = 101\n", 100, 70, "line 2: bad value '101' for music_volume (a whole number from 0 to 100); using 70"},
        {"music_volume = -1\nvolume = 5\n", 5, 70,
         "line 2: bad value '-1' for music_volume (a whole number from 0 to 100); using 70"},
        {"volume = loud\nmusic_volume = 20\n", 100, 20,
         "line 2: bad value 'loud' for volume (a whole number from 0 to 100); using 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::vector<std::string> warnings;
        const Settings s = readSettings(parseIni(std::string("[game]\n") + c.lines), "s.ini", warnings);
        EXPECT_EQ(s.volume, c.volume);
        EXPECT_EQ(s.musicVolume, c.musicVolume);
        if (*c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], std::string("quorvelle: s.ini: ") + c.warning);
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
    }
}

TEST(Settings, TheMusicVolumeIsWrittenAtOnceAndThereAtTheNextStart) {
    ScratchHome home;
    loadUserSettings();
    EXPECT_EQ(userSettings().musicVolume, 70);
    // There is no file yet, so the first call creates it with its section, and entries stand in
    // the order in which they were first remembered. The later call with 0 rewrites its own line
    // in place and leaves `volume` below it.
    rememberMusicVolume(30);
    rememberVolume(90);
    EXPECT_EQ(fileText(home.settingsPath()), "[game]\nmusic_volume = 30\nvolume = 90\n");
    rememberMusicVolume(0);
    EXPECT_EQ(fileText(home.settingsPath()), "[game]\nmusic_volume = 0\nvolume = 90\n");
    // Drops the values in memory, so the 0 and 90 checked next can only have come from the file. 0
    // matters here: it must be kept as a real volume and not be taken for a missing one.
    forgetUserSettingsForTesting();
    loadUserSettings();
    EXPECT_EQ(userSettings().musicVolume, 0);
    EXPECT_EQ(userSettings().volume, 90);
    forgetUserSettingsForTesting();
}

// What Escape does in play: quit (the default) or pause, read and written.
TEST(Settings, EscapeQuitsOrPausesAndIsWrittenAtOnce) {
    // The words are matched without regard to case, so `Quit` and `PAUSE` count. An unknown word
    // falls back to quitting.
    const struct {
        const char* lines;
        bool pauses;
        const char* warning;
    } cases[] = {
        {"", false, ""},
        {"escape = pause\n", true, ""},
        {"escape = Quit\n", false, ""},
        {"escape = PAUSE\n", true, ""},
        {"escape = menu\n", false, "line 2: bad value 'menu' for escape (quit or pause); using quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        std::vector<std::string> warnings;
        const Settings s = readSettings(parseIni(std::string("[game]\n") + c.lines), "s.ini", warnings);
        EXPECT_EQ(s.escapePauses, c.pauses);
        if (*c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], std::string("quorvelle: s.ini: ") + c.warning);
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
    }
    ScratchHome home;
    loadUserSettings();
    rememberEscapePauses(true);
    EXPECT_EQ(fileText(home.settingsPath()), "[game]\nescape = pause\n");
    forgetUserSettingsForTesting();
    loadUserSettings();
    EXPECT_TRUE(userSettings().escapePauses);
    rememberEscapePauses(false);
    EXPECT_EQ(fileText(home.settingsPath()), "[game]\nescape = quit\n");
    forgetUserSettingsForTesting();
}

TEST(Settings, AFullFileIsReadWithoutAWord) {
    std::vector<std::string> warnings;
    // Names are mixed in case on both sides of the equals sign to show that it does not matter. A
    // listed action gets exactly its list, in the file's order: `up = W` replaces the arrow key
    // rather than adding to it.
    const Settings s = readSettings(parseIni("[game]\nsound = off\nscale = 3\nfullscreen = on\n"
                                             "[keys]\nLeft = left, a\nup = W\naction = Enter, space\n"),
                                    "settings.ini", warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_FALSE(s.sound);
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.keys.of(Action::Left), (KeyList{Key::Left, Key::A}));
    EXPECT_EQ(s.keys.of(Action::Up), (KeyList{Key::W}));
    EXPECT_EQ(s.keys.of(Action::Act), (KeyList{Key::Enter, Key::Space}));
    EXPECT_EQ(s.keys.of(Action::Down), (KeyList{Key::Down}));  // left out: today's key
    EXPECT_EQ(s.keys.of(Action::Sound), (KeyList{Key::S}));
}

TEST(Settings, KeyNamesReadBackAsTheyAreWritten) {
    for (Key key : namedKeys()) {
        // Starting from Unknown means that a lookup that reports success without storing a key is
        // caught.
        Key back = Key::Unknown;
        ASSERT_TRUE(keyFromName(keyName(key), back)) << keyName(key);
        EXPECT_EQ(back, key) << keyName(key);
        ASSERT_TRUE(keyFromName(lowerCase(keyName(key)), back));
        EXPECT_EQ(back, key);
    }
    Key ignored;
    EXPECT_FALSE(keyFromName("Escape", ignored));  // always quits
    EXPECT_FALSE(keyFromName("", ignored));
    EXPECT_STREQ(keyName(Key::Escape), "");
    EXPECT_EQ(keyListText({Key::Left, Key::A, Key::Num1}), "Left, A, 1");
}

// Every kind of bad settings file: what the game plays with, what it says
// (one line per bad entry, naming the file and the line), and whether the S
// key may write the file afterwards.
struct BadSettings {
    const char* label;
    std::function<void(const ScratchHome&, const std::string& path)> make;
    std::vector<std::string> warnings;  // in order; each is found in its own line after "quorvelle: <path>: "
    bool sound;
    int scale;
    KeyList left, right, action;
    bool writable;
};

// The bytes are captured by value, because the returned function runs long after the argument is
// gone.
std::function<void(const ScratchHome&, const std::string&)> text(const std::string& bytes) {
    return [bytes](const ScratchHome&, const std::string& path) { writeText(path, bytes); };
}

const KeyList kLeft{Key::Left}, kRight{Key::Right}, kSpace{Key::Space};

TEST(Settings, BadFilesFallBackToDefaultsAndSayWhere) {
    // A repeated entry is decided by the first one even when that one is bad: `scale = 9` followed
    // by `scale = 2` plays with 1, not 2. A key named for an action is taken away from another
    // action's defaults, so `action = Left` leaves left with no key at all. Between two listed
    // actions the earlier line keeps the key. The binary row gives its length because a plain C
    // string would end at the first zero byte.
    const BadSettings cases[] = {
        {"no file", [](const ScratchHome&, const std::string&) {}, {}, true, 1, kLeft, kRight, kSpace, true},
        {"garbage lines", text("this is not\n[game\nsound = off\n"),
         {"line 1: not a setting", "line 2: not a setting", "line 3: 'sound' stands outside any section"},
         true, 1, kLeft, kRight, kSpace, true},
        {"binary garbage", text(std::string("\x7f" "ELF\0\0\x01garbage\n[game]\nsound = off\n", 28)),
         {"not a text file; playing with the default settings, and the file is left alone"},
         true, 1, kLeft, kRight, kSpace, false},
        {"bad values", text("[game]\nsound = maybe\nscale = 9\nfullscreen = sometimes\nscale = 2\n"),
         {"line 2: bad value 'maybe' for sound (on or off); using on",
          "line 3: bad value '9' for scale (a whole number from 1 to 8); using 1",
          "line 4: bad value 'sometimes' for fullscreen (on or off); using off",
          "line 5: scale is set again; the first one, on line 3, counts"},
         true, 1, kLeft, kRight, kSpace, true},
        {"unknown key names", text("[keys]\nleft = Banana\nright = Banana, D\naction = Escape\n"),
         {"line 2: unknown key name 'Banana' for left; left out", "line 2: no usable key for left",
          "line 3: unknown key name 'Banana' for right", "line 4: Escape always quits and cannot be bound",
          "line 4: no usable key for action"},
         true, 1, kLeft, {Key::D}, kSpace, true},
        {"a key bound twice", text("[keys]\nleft = A\nright = A, D\nsound = D\n"),
         {"line 3: key A is already bound to left on line 2; it stays there",
          "line 4: key D is already bound to right on line 3; it stays there", "line 4: no usable key for sound"},
         true, 1, {Key::A}, {Key::D}, kSpace, true},
        {"the same key twice for one action", text("[keys]\nleft = A, a\nright = D, Right, d\n"), {}, true, 1,
         {Key::A}, {Key::D, Key::Right}, kSpace, true},
        {"a default key taken", text("[keys]\naction = Left\n"),
         {"line 2: key Left is bound to action, so left no longer has it"}, true, 1, {}, kRight, {Key::Left}, true},
        {"unknown names", text("[game]\nbrightness = 7\n[keys]\njump = Up\n[extras]\nfoo = 1\n"),
         {"line 2: unknown setting 'brightness' (kept, not used)", "line 4: unknown action 'jump' (kept, not used)",
          "line 5: unknown section [extras] (kept, not used)"},
         true, 1, kLeft, kRight, kSpace, true},
        {"a folder in its place", [](const ScratchHome&, const std::string& path) { fs::create_directories(path); },
         {"is a folder, not a file; playing with the default settings"}, true, 1, kLeft, kRight, kSpace, false},
        {"a fifo", [](const ScratchHome&, const std::string& path) {
             // mkfifo does not create missing folders, so the parent has to be there first.
             fs::create_directories(fs::path(path).parent_path());
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         {"is a fifo, not a file"}, true, 1, kLeft, kRight, kSpace, false},
        {"100 MB", [](const ScratchHome&, const std::string& path) {
             writeText(path, "[game]\nsound = off\n");
             // 100 times 2 to the power of 20 is 104857600, the size named in the expected
             // warning. The valid text at the start shows that the file is refused whole, since
             // its `sound = off` must not take effect.
             fs::resize_file(path, 100u << 20);  // sparse: costs no disk
         },
         {"is too large (104857600 bytes; at most 1048576)"}, true, 1, kLeft, kRight, kSpace, false},
        {"unreadable", [](const ScratchHome&, const std::string& path) {
             writeText(path, "[game]\nsound = off\n");
             if (::geteuid() == 0) {
                 // root reads any file: a loop of links cannot be opened by anyone
                 fs::remove(path);
                 // The link points to itself, so opening it fails with the loop error. The
                 // expected warning makes the same choice by user id and has to stay in step with
                 // this branch.
                 fs::create_symlink(path, path);
             } else {
                 fs::permissions(path, fs::perms::none);
             }
         },
         {::geteuid() == 0 ? "Too many levels of symbolic links" : "Permission denied"},
         true, 1, kLeft, kRight, kSpace, false},
        {"the config folder is a file", [](const ScratchHome& home, const std::string&) {
             // A plain file stands where the folder should be, so nothing can exist at the
             // settings path. Loading treats that as having no file and stays quiet; the trouble
             // shows when the settings are saved.
             writeText(home.root() + "/config", "not a folder");
         },
         {}, true, 1, kLeft, kRight, kSpace, true},
    };
    for (const BadSettings& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchHome home;
        const std::string path = home.settingsPath();
        c.make(home, path);
        // Taken before loading, so that a change made by the load itself would be noticed as well.
        const std::string before = snapshot(path);

        testing::internal::CaptureStderr();
        loadUserSettings();
        const std::vector<std::string> said = lines(testing::internal::GetCapturedStderr());
        // Both lists are indexed together below, so a different length has to end the test here.
        ASSERT_EQ(said.size(), c.warnings.size()) << testing::PrintToString(said);
        for (std::size_t i = 0; i < said.size(); ++i) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the line begins with the prefix.
            EXPECT_EQ(said[i].rfind("quorvelle: " + path + ": ", 0), 0u) << said[i];
            EXPECT_NE(said[i].find(c.warnings[i]), std::string::npos) << said[i] << "\nwanted: " << c.warnings[i];
        }
        const Settings& s = userSettings();
        EXPECT_EQ(s.sound, c.sound);
        EXPECT_EQ(s.scale, c.scale);
        EXPECT_FALSE(s.fullscreen);
        EXPECT_EQ(s.keys.of(Action::Left), c.left);
        EXPECT_EQ(s.keys.of(Action::Right), c.right);
        EXPECT_EQ(s.keys.of(Action::Act), c.action);
        EXPECT_EQ(currentBindings().of(Action::Left), c.left);  // the bindings the game plays with

        // The player presses S.
        testing::internal::CaptureStderr();
        rememberSound(false);
        const std::string afterS = testing::internal::GetCapturedStderr();
        if (!c.writable) {
            EXPECT_EQ(snapshot(path), before) << "a file that could not be read was written";
            EXPECT_NE(afterS.find("not saved, as the file could not be read"), std::string::npos) << afterS;
            // A second change must be refused just as the first was, but without repeating the
            // message.
            testing::internal::CaptureStderr();
            rememberSound(true);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once";
            EXPECT_EQ(snapshot(path), before);
            continue;
        }
        // This row counts as writable, since no file was found unreadable, yet the save fails for
        // want of a folder. The file in the way must keep its text.
        if (std::string(c.label) == "the config folder is a file") {
            EXPECT_NE(afterS.find("settings not saved: " + home.root() + "/config is not a folder"), std::string::npos)
                << afterS;
            EXPECT_EQ(fileText(home.root() + "/config"), "not a folder");
            continue;
        }
        EXPECT_EQ(afterS, "");
        const std::string after = fileText(path);
        EXPECT_EQ(parseIni(after).find("game", "sound")->value, "off");
        // A missing file gives the marker `<nothing>`, which is not text to look for, so it is
        // replaced by nothing. For the other rows each old line must still be found somewhere,
        // including garbage and unknown entries.
        for (const std::string& line : lines(before == "<nothing>" ? "" : before)) {
            if (line == "sound = maybe") continue;  // the one line the player changed
            EXPECT_NE(after.find(line), std::string::npos) << "lost: " << line;
        }
    }
}

TEST(Settings, NoHomeMeansDefaultsAndNothingWritten) {
    ScratchHome home;
    // Copied into a string before the variable is unset, as the pointer from getenv need not stay
    // valid after that.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(configFolder(), "");
    EXPECT_EQ(dataFolder(), "");
    setenv("XDG_CONFIG_HOME", "relative/path", 1);  // only absolute paths count
    EXPECT_EQ(configFolder(), "");
    // The relative XDG_CONFIG_HOME is still set here, so this shows that it is passed over in
    // favour of HOME rather than ending the search.
    setenv("HOME", "/nowhere", 1);
    EXPECT_EQ(configFolder(), "/nowhere/.config/quorvelle");
    unsetenv("HOME");

    testing::internal::CaptureStderr();
    loadUserSettings();
    // Two changes, one message: the failure to save is told once. The exact comparison also shows
    // that loading without a home prints nothing.
    rememberSound(false);
    rememberSound(true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quorvelle: settings not saved: neither XDG_CONFIG_HOME nor HOME names a folder\n");
    EXPECT_TRUE(userSettings().scale == 1 && !userSettings().fullscreen);
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

TEST(Settings, SoundSwitchedOffIsThereAtTheNextStart) {
    ScratchHome home;
    loadUserSettings();
    EXPECT_TRUE(userSettings().sound);
    rememberSound(false);
    EXPECT_EQ(fileText(home.settingsPath()), "[game]\nsound = off\n");
    forgetUserSettingsForTesting();
    loadUserSettings();
    EXPECT_FALSE(userSettings().sound);
}

TEST(Settings, TheCommandLineDecidesTheWindowForItsRunOnly) {
    Settings file;
    file.scale = 3;
    file.fullscreen = true;
    const char* none[] = {"quorvelle"};
    const char* scale2[] = {"quorvelle", "--scale", "2"};
    const char* full[] = {"quorvelle", "--fullscreen"};
    // The first argument is the length of the array and has to match it. With no option given, the
    // file's scale and full screen both stand.
    GameOptions o = windowOptions(parseOptions(1, none), file);
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.fullscreen);
    // Asking for a scale on the command line also asks for a window, so the file's full screen is
    // set aside.
    o = windowOptions(parseOptions(3, scale2), file);
    EXPECT_EQ(o.scale, 2);
    EXPECT_FALSE(o.fullscreen);
    o = windowOptions(parseOptions(2, full), Settings());
    EXPECT_TRUE(o.fullscreen);
}

}  // namespace

namespace {

TEST(Settings, TheAssistsReadAndFallBackEachWithOneLine) {
    struct Case {
        const char* entries;  // under [assist]
        const char* assists;  // as the saved run would write them
        const char* warning;  // the one warning, or empty
    };
    // `on`, `yes`, `1` and `true` all switch an assist on. Speed takes three exact spellings, so
    // `60` and `050` fall back to 100. Full speed is the default and leaves no trace in the text,
    // which is why `speed = 100` gives an empty string. Of two lines for the same assist the first
    // counts.
    const Case cases[] = {
        {"", "", ""},
        {"show_shuffle = on\nslide_corners = yes\nwide_pits = 1\nno_shuffle = true\ninvincible = on\nspeed = 50\n",
         "show_shuffle, slide_corners, wide_pits, no_shuffle, invincible, speed 50", ""},
        {"wide_pits = off\nspeed = 100\n", "", ""},
        {"speed = 75\n", "speed 75", ""},
        {"speed = 60\n", "", "line 2: bad value '60' for speed (100, 75 or 50); using 100"},
        {"speed = 050\n", "", "line 2: bad value '050' for speed (100, 75 or 50); using 100"},
        {"speed = fast\n", "", "line 2: bad value 'fast' for speed (100, 75 or 50); using 100"},
        {"invincible = maybe\n", "", "line 2: bad value 'maybe' for invincible (on or off); using off"},
        {"wide_pits = on\nwide_pits = off\n", "wide_pits", "line 3: wide_pits is set again; the first one, on line 2, counts"},
        {"fly = on\n", "", "line 2: unknown setting 'fly' (kept, not used)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        std::vector<std::string> warnings;
        const Settings s = readSettings(parseIni(std::string("[assist]\n") + c.entries), "s.ini", warnings);
        EXPECT_EQ(assistsText(s.assists), c.assists);
        if (*c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], std::string("quorvelle: s.ini: ") + c.warning);
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
    }
}

TEST(Settings, AssistsLoadedSetTheNextRunAndItsClockAndForgettingThemRestoresBoth) {
    // The platform's time stands at 100000, and both games below read their clocks from it.
    FakePlatform platform(100000);
    ScratchHome home;
    const std::string path = home.settingsPath();
    writeText(path, "[assist]\nwide_pits = on\nspeed = 50\n");
    loadUserSettingsFrom(path);
    {
        // A game takes the assists when it is constructed, so the settings have to be loaded
        // before this line. The block ends this game before the settings are forgotten and the
        // next one is made.
        cGame game(nullptr);
        EXPECT_TRUE(game.assists.widePits);
        EXPECT_TRUE(game.assistsUsed.widePits);
        // Half speed halves the time: 100000 * 50 / 100 = 50000.
        EXPECT_EQ(game.clock.now(), 50000);
    }
    // Without this the second game would start with wide pits and the halved clock. Its clock must
    // read the full 100000 again, which shows that the speed is restored along with the assists.
    forgetUserSettingsForTesting();
    cGame game(nullptr);
    EXPECT_FALSE(game.assists.any());
    EXPECT_EQ(game.clock.now(), 100000);
}

}  // namespace
