/*
 * Runs parseOptions on tables of command lines and compares the outcome and the options it fills
 * in, then checks the texts printed for --help and --version. Each row goes through parse, which
 * adds the program name in front. A row that should be refused is checked only for its outcome and
 * for having some error message, so the wording of errors is left free. The two tables cover the
 * display options and the options for level authors separately.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

namespace {

// Takes the list by value because it puts a program name in front, where main's argv has it. Only
// the pointers are copied, so the texts they point to must outlive the call; the string literals
// in the tables do.
ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "quorvelle");
    return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, CommandLinesAndWhatTheyMean) {
    // The last two fields are compared only when the outcome is not Bad; in the refused rows they
    // are fillers.
    struct Case {
        std::vector<const char*> args;
        OptionsOutcome outcome;
        int scale;
        bool fullscreen;
    };
    // The rows also fix how mixed lines are read. A scale given before --help is still stored, and
    // an unknown option after --help makes the whole line Bad, so reading does not stop at --help.
    // Both --scale 2 and --scale=2 forms are covered, and a flag that takes no value refuses one.
    const Case cases[] = {
        {{}, OptionsOutcome::Play, 1, false},
        {{"--scale", "2"}, OptionsOutcome::Play, 2, false},
        {{"--scale=8"}, OptionsOutcome::Play, 8, false},
        {{"--scale", "1"}, OptionsOutcome::Play, 1, false},
        {{"--fullscreen"}, OptionsOutcome::Play, 1, true},
        {{"--fullscreen", "--scale", "3"}, OptionsOutcome::Play, 3, true},
        {{"--help"}, OptionsOutcome::Help, 1, false},
        {{"-h"}, OptionsOutcome::Help, 1, false},
        {{"--scale", "2", "--help"}, OptionsOutcome::Help, 2, false},
        {{"--version"}, OptionsOutcome::Version, 1, false},
        {{"--help", "--version"}, OptionsOutcome::Help, 1, false},
        // bad command lines
        {{"--scale"}, OptionsOutcome::Bad, 1, false},
        {{"--scale", "0"}, OptionsOutcome::Bad, 1, false},
        {{"--scale", "9"}, OptionsOutcome::Bad, 1, false},
        {{"--scale", "-2"}, OptionsOutcome::Bad, 1, false},
        {{"--scale", "2x"}, OptionsOutcome::Bad, 1, false},
        {{"--scale", ""}, OptionsOutcome::Bad, 1, false},
        {{"--scale", "002"}, OptionsOutcome::Bad, 1, false},
        {{"--scale="}, OptionsOutcome::Bad, 1, false},
        {{"--fullscreen=yes"}, OptionsOutcome::Bad, 1, false},
        {{"--bogus"}, OptionsOutcome::Bad, 1, false},
        {{"level1.png"}, OptionsOutcome::Bad, 1, false},
        {{"--help", "--bogus"}, OptionsOutcome::Bad, 1, false},
    };
    for (const Case& c : cases) {
        std::string line;
        // Joins the arguments only to name the row in a failure; the parser gets the list itself,
        // so an argument with a space or an empty one stays whole.
        for (const char* a : c.args) line += std::string(a) + " ";
        SCOPED_TRACE(line);
        const ParsedOptions parsed = parse(c.args);
        EXPECT_EQ(parsed.outcome, c.outcome);
        if (c.outcome == OptionsOutcome::Bad) {
            EXPECT_FALSE(parsed.error.empty());
        } else {
            EXPECT_EQ(parsed.options.scale, c.scale);
            EXPECT_EQ(parsed.options.fullscreen, c.fullscreen);
        }
    }
}

TEST(Options, AuthorOptions) {
    struct Case {
        std::vector<const char*> args;
        OptionsOutcome outcome;
        // An empty text means the option was not given, which is why an empty value on the command
        // line is refused and not stored.
        std::string levelFile, levels;
        // 0 stands for no --start at all. It cannot be mixed up with a real choice, since --start
        // 0 is refused.
        int start;
    };
    // --level and --levels exclude each other, and --start needs --levels. The order does not
    // matter: --start=12 before --levels is accepted, so the rule can only be judged once the
    // whole line is read. The start number runs from 1 to 99999: 99999 passes and 100000 does not,
    // nor does a number too long for any integer type.
    const Case cases[] = {
        {{"--level", "mine.png"}, OptionsOutcome::Play, "mine.png", "", 0},
        {{"--level=art/a b.png", "--scale", "2"}, OptionsOutcome::Play, "art/a b.png", "", 0},
        {{"--levels", "pack"}, OptionsOutcome::Play, "", "pack", 0},
        {{"--levels=castles", "--start", "2"}, OptionsOutcome::Play, "", "castles", 2},
        {{"--start=12", "--levels", "./p"}, OptionsOutcome::Play, "", "./p", 12},
        {{"--levels", "p", "--start", "1"}, OptionsOutcome::Play, "", "p", 1},
        {{"--levels", "p", "--start", "99999"}, OptionsOutcome::Play, "", "p", 99999},
        // bad command lines
        {{"--level"}, OptionsOutcome::Bad, "", "", 0},
        {{"--level", ""}, OptionsOutcome::Bad, "", "", 0},
        {{"--level="}, OptionsOutcome::Bad, "", "", 0},
        {{"--levels"}, OptionsOutcome::Bad, "", "", 0},
        {{"--levels", ""}, OptionsOutcome::Bad, "", "", 0},
        {{"--level", "a.png", "--levels", "p"}, OptionsOutcome::Bad, "", "", 0},
        {{"--start", "2"}, OptionsOutcome::Bad, "", "", 0},
        {{"--level", "a.png", "--start", "1"}, OptionsOutcome::Bad, "", "", 0},
        {{"--levels", "p", "--start"}, OptionsOutcome::Bad, "", "", 0},
        {{"--levels", "p", "--start", "0"}, OptionsOutcome::Bad, "", "", 0},
        {{"--levels", "p", "--start", "-1"}, OptionsOutcome::Bad, "", "", 0},
        {{"--levels", "p", "--start", "02"}, OptionsOutcome::Bad, "", "", 0},
        {{"--levels", "p", "--start", "2x"}, OptionsOutcome::Bad, "", "", 0},
        {{"--levels", "p", "--start", "100000"}, OptionsOutcome::Bad, "", "", 0},
        {{"--levels", "p", "--start", "99999999999999999999"}, OptionsOutcome::Bad, "", "", 0},
        {{"--levelz", "p"}, OptionsOutcome::Bad, "", "", 0},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        SCOPED_TRACE(line);
        const ParsedOptions parsed = parse(c.args);
        EXPECT_EQ(parsed.outcome, c.outcome);
        if (c.outcome == OptionsOutcome::Bad) {
            EXPECT_FALSE(parsed.error.empty());
        } else {
            EXPECT_EQ(parsed.options.levelFile, c.levelFile);
            EXPECT_EQ(parsed.options.levels, c.levels);
            EXPECT_EQ(parsed.options.startLevel, c.start);
        }
    }
}

TEST(Options, UsageAndVersionTexts) {
    // rfind with position 0 can match only at the very beginning, so this asks whether the text
    // starts with the line, and 0u is the answer for yes.
    EXPECT_EQ(usageText().rfind("Usage: quorvelle [--scale N] [--fullscreen] [--help] [--version]\n", 0), 0u);
    EXPECT_EQ(versionText().rfind("quorvelle ", 0), 0u);
    // Longer than the bare prefix, so something must follow the program name.
    EXPECT_GT(versionText().size(), std::string("quorvelle ").size());
}

// `--version` as GNU programs print it: the version alone on the first line
// (scripts and the package check read it), then the copyright and both licences.
TEST(Options, VersionTextCarriesCopyrightAndLicences) {
    std::vector<std::string> lines;
    std::istringstream text(versionText());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 3u) << versionText();
    // regex_match has to cover the whole line, so three numbers with dots pass, while a word after
    // them, as in quorvelle 1.2.3 beta, fails.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("quorvelle [0-9]+\\.[0-9]+\\.[0-9]+"))) << lines[0];
    EXPECT_EQ(lines[1], "Copyright (C) 2026 The Quorvelle developers");
    EXPECT_NE(lines[2].find("MIT"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("CC BY 4.0"), std::string::npos) << lines[2];
    // back needs a text that is not empty, which the three lines asserted above ensure. The list
    // of lines could not show this, since getline gives the same lines with or without a final
    // line break.
    EXPECT_NE(versionText().back(), '\n');  // printed with one line break of its own
}

}  // namespace
