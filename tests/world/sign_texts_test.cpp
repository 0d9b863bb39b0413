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

TEST(SignTexts, TextFileBesideTheImage) {
    EXPECT_EQ(signTextFileName("castle.png"), "castle.txt");
    EXPECT_EQ(signTextFileName("CASTLE.PNG"), "CASTLE.txt");
    EXPECT_EQ(signTextFileName("world 1/cave.png"), "world 1/cave.txt");
    EXPECT_EQ(signTextFileName("level"), "level.txt");
    EXPECT_EQ(signTextFileName(".png"), ".txt");
}

TEST(SignTexts, ReadingTheFile) {
    char pattern[] = "/tmp/quorvelle-sign-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    EXPECT_EQ(readSignTextFile(dir + "/none.txt").status, SignTextFileStatus::Absent);

    const SignTextFile words = readSignTextFile(write("words.txt", "Mind\n\nthe gap\n"));
    EXPECT_EQ(words.status, SignTextFileStatus::Loaded);
    EXPECT_EQ(words.decoded.texts.common, "Mind\n\nthe gap");

    EXPECT_EQ(readSignTextFile(write("full.txt", std::string(kMaxSignTextBytes, 'a'))).status,
              SignTextFileStatus::Loaded);
    EXPECT_EQ(readSignTextFile(write("big.txt", std::string(kMaxSignTextBytes + 1, 'a'))).status,
              SignTextFileStatus::TooLarge);
    ASSERT_EQ(mkdir((dir + "/folder.txt").c_str(), 0700), 0);
    EXPECT_EQ(readSignTextFile(dir + "/folder.txt").status, SignTextFileStatus::Unreadable);
    ASSERT_EQ(mkfifo((dir + "/fifo.txt").c_str(), 0600), 0);
    EXPECT_EQ(readSignTextFile(dir + "/fifo.txt").status, SignTextFileStatus::Unreadable);  // and no hang

    std::remove((dir + "/words.txt").c_str());
    std::remove((dir + "/full.txt").c_str());
    std::remove((dir + "/big.txt").c_str());
    std::remove((dir + "/fifo.txt").c_str());
    rmdir((dir + "/folder.txt").c_str());
    rmdir(dir.c_str());
}

TEST(SignTexts, WhatFitsTheSignBox) {
    struct Case {
        std::string text;
        bool fits;
        int lines, widestLine, widestColumns;
    };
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
