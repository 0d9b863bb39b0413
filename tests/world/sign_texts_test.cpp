// Sign texts of authors' levels: decoding the UTF-8 file, the file beside
// the image, and whether a text fits the sign box.
#include "world/sign_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A valid character that the font lacks becomes one question mark however many bytes it takes,
// while malformed UTF-8 gives one for each byte. The number of entries in `missing` must match the
// question marks put in.
TEST(SignTexts, DecodingShowsOneQuestionMarkPerCharacterTheFontLacks) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string text;
        std::size_t missing;
    };
    const Case cases[] = {
        {"plain words and the font's punctuation", "Hello, world!\nIt's 5:30 - go/stay?", "Hello, world!\nIt's 5:30 - go/stay?", 0},
        {"two-byte letters", "caf\xc3\xa9 \xc3\x9c" "ber", "caf? ?ber", 2},
        {"three- and four-byte characters", "\xe2\x82\xac\xf0\x9f\x98\x80!", "?" "?!", 2},
        {"characters of ASCII the font lacks", "(a)\t\"b\"", "?a???b?", 5},
        {"a byte order mark is dropped", "\xef\xbb\xbfHi", "Hi", 0},
        {"CR LF and lone CR are line breaks", "a\r\nb\rc\n", "a\nb\nc", 0},
        {"one final line break dropped, empty lines kept", "a\n\n\nb\n\n", "a\n\n\nb\n", 0},
        {"stray continuation byte", "a\x80" "b", "a?b", 1},
        {"truncated sequence at the end", "ab\xe2\x82", "ab??", 2},
        {"overlong form", "\xc0\xaf", "??", 2},
        {"UTF-16 surrogate", "\xed\xa0\x80", "???", 3},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "????", 4},
        {"NUL", std::string("a\0b", 3), "a?b", 1},
        {"empty file", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SignTextDecoded decoded = decodeSignText(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.missing.size(), c.missing);
    }
}

// Lines and columns count from 1, and columns count characters, not bytes: in the second line the
// two-byte letter is column 3 and the euro sign column 7, though it starts at byte 8. For an
// invalid byte, codePoint holds the byte itself.
TEST(SignTexts, MissingCharactersAreNamedWithLineAndColumn) {
    const SignTextDecoded decoded = decodeSignText("ok\nna\xc3\xafve \xe2\x82\xac\n\xff");
    ASSERT_EQ(decoded.missing.size(), 3u);
    EXPECT_EQ(decoded.missing[0].line, 2);
    EXPECT_EQ(decoded.missing[0].column, 3);
    EXPECT_EQ(decoded.missing[0].codePoint, 0xefu);
    EXPECT_FALSE(decoded.missing[0].invalid);
    EXPECT_EQ(decoded.missing[1].column, 7);
    EXPECT_EQ(decoded.missing[1].codePoint, 0x20acu);
    EXPECT_EQ(decoded.missing[2].line, 3);
    EXPECT_TRUE(decoded.missing[2].invalid);
    EXPECT_EQ(decoded.missing[2].codePoint, 0xffu);
}

// A file with sections: the text before the first is every other sign's.
TEST(SignTexts, SectionsGiveSignsTheirOwnWords) {
    // The expected section; headerLine is the line of its header in the file, counted from 1.
    struct Section {
        int column, row, headerLine;
        std::string text;
    };
    struct Case {
        const char* label;
        std::string bytes;
        std::string common;
        std::vector<Section> sections;
    };
    // Blank lines just before a header only set it apart and are dropped, so "First" loses both of
    // its own. Blank lines after a header belong to the text, and at the end of the file just one
    // line break goes: "\nSecond\n\n" becomes "\nSecond\n". A header must fill its line exactly,
    // with numbers of at most nine digits and no leading zeros; anything else is ordinary text,
    // whose brackets turn into question marks.
    const Case cases[] = {
        {"no section: today's form, read as it always was", "Hi\n\nthere\n\n", "Hi\n\nthere\n", {}},
        {"one section and no common text", "[sign 3,4]\nMine\n", "", {{3, 4, 1, "Mine"}}},
        {"common text, then sections set apart by blank lines",
         "All\n\n[sign 0,0]\nFirst\n\n\n[sign 12,7]\n\nSecond\n\n", "All",
         {{0, 0, 3, "First"}, {12, 7, 7, "\nSecond\n"}}},
        {"CR LF and a byte order mark", "\xef\xbb\xbf" "All\r\n[sign 1,2]\r\nOne\r\n", "All", {{1, 2, 2, "One"}}},
        {"lone CR ends a line too", "All\r[sign 1,2]\rOne", "All", {{1, 2, 2, "One"}}},
        {"leading zeros break the number rules: text", "[sign 01,2]\n[sign 1,002]\nx", "?sign 01,2?\n?sign 1,002?\nx",
         {}},
        {"the largest and the smallest number", "[sign 999999999,0]\nx", "", {{999999999, 0, 1, "x"}}},
        {"a header's look-alikes are text (the font shows [ ] as ?)",
         "[Sign 1,2]\n[sign 1, 2]\n [sign 1,2]\n[sign 1,2] \n[sign -1,2]\n[sign 1,2\n[sign 1234567890,1]",
         "?Sign 1,2?\n?sign 1, 2?\n ?sign 1,2?\n?sign 1,2? \n?sign -1,2?\n?sign 1,2\n?sign 1234567890,1?", {}},
        {"an empty section", "Rest\n[sign 5,5]\n[sign 6,6]\nSix", "Rest", {{5, 5, 2, ""}, {6, 6, 3, "Six"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SignTextsDecoded decoded = decodeSignTexts(c.bytes);
        EXPECT_EQ(decoded.texts.common, c.common);
        // Must stop the test on a mismatch, as the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(decoded.texts.sections.size(), c.sections.size());
        for (std::size_t i = 0; i < c.sections.size(); ++i) {
            const SignTextSection& got = decoded.texts.sections[i];
            EXPECT_EQ(got.column, c.sections[i].column);
            EXPECT_EQ(got.row, c.sections[i].row);
            EXPECT_EQ(got.headerLine, c.sections[i].headerLine);
            EXPECT_EQ(got.text, c.sections[i].text);
        }
    }
}

TEST(SignTexts, EachSignFindsItsTextAndTheFileLinesStayTheFiles) {
    const SignTextsDecoded decoded =
        decodeSignTexts("Common \xe2\x82\xac\n[sign 2,1]\nTwo\n[Sign 9,9]\n[sign 2,1]\nRepeat\n[sign 4,0]\nna\xc3\xafve");
    const SignTexts& texts = decoded.texts;
    EXPECT_EQ(texts.textFor(2, 1), "Two\n?Sign 9,9?");  // the first section of a sign counts
    EXPECT_EQ(texts.textFor(4, 0), "na?ve");
    EXPECT_EQ(texts.textFor(1, 2), "Common ?");  // a sign without a section of its own
    ASSERT_EQ(decoded.missing.size(), 4u);  // the euro, the look-alike's brackets, the i
    EXPECT_EQ(decoded.missing[0].line, 1);
    EXPECT_EQ(decoded.missing[1].line, 4);
    EXPECT_EQ(decoded.missing[3].line, 8);
    EXPECT_EQ(decoded.missing[3].column, 3);
    EXPECT_EQ(decoded.nearHeaders, std::vector<int>{4});

    // Written back (as an editor saves them) and read again, they say the same.
    SignTexts written;
    written.common = "Hello\n\nall";
    written.sections = {{3, 4, 0, "Just\nme"}, {0, 7, 0, "\nLow"}};
    const std::string bytes = signTextFileBytes(written);
    // The writer puts one blank line before each header and one line break at the end. The reader
    // drops exactly these, so the texts survive the round trip, the leading blank line of "\nLow"
    // included.
    EXPECT_EQ(bytes, "Hello\n\nall\n\n[sign 3,4]\nJust\nme\n\n[sign 0,7]\n\nLow\n");
    const SignTexts back = decodeSignTexts(bytes).texts;
    EXPECT_EQ(back.common, written.common);
    ASSERT_EQ(back.sections.size(), 2u);
    EXPECT_EQ(back.textFor(3, 4), "Just\nme");
    EXPECT_EQ(back.textFor(0, 7), "\nLow");
    EXPECT_EQ(signTextFileBytes(SignTexts("One for all")), "One for all\n");
}

// The image extension is matched in either case and replaced by a lower-case .txt, while folder
// and stem stay as they are. A name without the extension just gets .txt added.
TEST(SignTexts, TextFileBesideTheImage) {
    EXPECT_EQ(signTextFileName("castle.png"), "castle.txt");
    EXPECT_EQ(signTextFileName("CASTLE.PNG"), "CASTLE.txt");
    EXPECT_EQ(signTextFileName("world 1/cave.png"), "world 1/cave.txt");
    EXPECT_EQ(signTextFileName("level"), "level.txt");
    EXPECT_EQ(signTextFileName(".png"), ".txt");
}

TEST(SignTexts, ReadingTheFile) {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/quorvelle-sign-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    // The stream is a temporary that closes at the end of its statement, so the bytes are in the
    // file before the path is returned to the reader.
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    EXPECT_EQ(readSignTextFile(dir + "/none.txt").status, SignTextFileStatus::Absent);

    const SignTextFile words = readSignTextFile(write("words.txt", "Mind\n\nthe gap\n"));
    EXPECT_EQ(words.status, SignTextFileStatus::Loaded);
    EXPECT_EQ(words.decoded.texts.common, "Mind\n\nthe gap");

    // What an editor saves reads back as it was.
    SignTexts saved("All");
    saved.sections = {{2, 5, 0, "Mine"}};
    std::string why;
    ASSERT_TRUE(writeSignTextFile(dir + "/saved.txt", saved, why)) << why;
    const SignTextFile back = readSignTextFile(dir + "/saved.txt");
    EXPECT_EQ(back.decoded.texts.textFor(2, 5), "Mine");
    EXPECT_EQ(back.decoded.texts.textFor(0, 0), "All");
    std::remove((dir + "/saved.txt").c_str());

    // The limit is inclusive: a file of exactly kMaxSignTextBytes loads and one byte more is
    // refused.
    EXPECT_EQ(readSignTextFile(write("full.txt", std::string(kMaxSignTextBytes, 'a'))).status,
              SignTextFileStatus::Loaded);
    EXPECT_EQ(readSignTextFile(write("big.txt", std::string(kMaxSignTextBytes + 1, 'a'))).status,
              SignTextFileStatus::TooLarge);
    // Something that exists under the name but is not a regular file must be told apart from
    // Absent.
    ASSERT_EQ(mkdir((dir + "/folder.txt").c_str(), 0700), 0);
    EXPECT_EQ(readSignTextFile(dir + "/folder.txt").status, SignTextFileStatus::Unreadable);
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here, so
    // a reader that opened it that way would stall the whole run.
    ASSERT_EQ(mkfifo((dir + "/fifo.txt").c_str(), 0600), 0);
    EXPECT_EQ(readSignTextFile(dir + "/fifo.txt").status, SignTextFileStatus::Unreadable);  // and no hang

    // rmdir removes only empty directories, so everything inside has to go first; saved.txt was
    // removed above.
    std::remove((dir + "/words.txt").c_str());
    std::remove((dir + "/full.txt").c_str());
    std::remove((dir + "/big.txt").c_str());
    std::remove((dir + "/fifo.txt").c_str());
    rmdir((dir + "/folder.txt").c_str());
    rmdir(dir.c_str());
}

// The box holds 10 lines of 16 columns. Lines count from 1, the first of equally wide lines is the
// one reported, and an empty text is one line of width 0.
TEST(SignTexts, WhatFitsTheSignBox) {
    struct Case {
        std::string text;
        bool fits;
        int lines, widestLine, widestColumns;
    };
    // A final line break opens another line, so ten lines plus a break measure as 11 and no longer
    // fit. decodeSignText drops one such break, so a ten-line file that ends in a newline still
    // fits once decoded.
    const Case cases[] = {
        {"Thanks for\nplaying my game!", true, 2, 2, 16},  // the shipped texts fit
        {"38-bit Linux\n\nis for wizards,\n\n\n\nlike Zorbix.", true, 7, 3, 15},
        {"", true, 1, 1, 0},
        {std::string(16, 'x'), true, 1, 1, 16},
        {std::string(17, 'x'), false, 1, 1, 17},
        {"a\nbb\n" + std::string(17, 'x') + "\n" + std::string(17, 'y'), false, 4, 3, 17},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", true, 10, 10, 2},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", false, 11, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SignTextFit fit = measureSignText(c.text);
        EXPECT_EQ(fit.fits, c.fits);
        EXPECT_EQ(fit.lines, c.lines);
        EXPECT_EQ(fit.widestLine, c.widestLine);
        EXPECT_EQ(fit.widestColumns, c.widestColumns);
    }
}

}  // namespace
