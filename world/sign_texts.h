// The words on a level's signs: the game's own table, or for a level an
// author made, a UTF-8 text file beside its image, with one text for every
// sign or a text of its own for some. The checker uses the same reading and
// the same measure of the sign box as the game.
#pragma once

#include "app/font.h"
#include "world/rules.h"

#include <SFML/Graphics/Color.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The words on every sign of the level listed under `levelName` (exact,
// case-sensitive match); "ERROR" for a level that has no text of its own.
std::string signTextFor(const std::string& levelName);

// The largest sign text file read. A full sign is 160 characters; the limit
// only keeps a stray huge file out, and the level checker reads with the same.
inline constexpr std::size_t kMaxSignTextBytes = 64u << 10;

// The sign text file of a level image: "NAME.png" (any case of the
// extension) gives "NAME.txt"; any other name gets ".txt" added.
std::string signTextFileName(const std::string& levelFileName);

// A character of a sign text file that the font cannot show: it is drawn as
// '?'. `line` and `column` count from 1, in characters of the decoded text.
struct SignTextMissingGlyph {
    int line;
    int column;
    std::uint32_t codePoint;  // the character, or the byte when `invalid`
    bool invalid;             // a byte that is not part of valid UTF-8
};

struct SignTextDecoded {
    std::string text;  // what the sign shows: only characters the font has, '\n' and spaces
    std::vector<SignTextMissingGlyph> missing;
};

// Decodes the bytes of a sign text file: UTF-8, a leading byte order mark
// dropped, CR LF and lone CR read as line breaks, one final line break (the
// one an editor ends a file with) dropped. Every character the font lacks,
// and every byte that is not valid UTF-8, becomes one '?'.
SignTextDecoded decodeSignText(const std::string& bytes);

// The words of one sign that has its own: a section of a sign text file.
struct SignTextSection {
    int column = 0;     // the sign's pixel in the level image, from 0
    int row = 0;
    int headerLine = 0; // the file's line that opened the section, from 1 (its text starts on the next)
    std::string text;   // as decodeSignText gives it
};

// What the signs of one level say. A built-in text, or a file in the plain
// form, is one text for every sign: `common` alone.
struct SignTexts {
    SignTexts() = default;
    SignTexts(std::string text) : common(std::move(text)) {}  // one text for every sign
    SignTexts(const char* text) : common(text) {}

    std::string common;                     // the text of every sign without one of its own
    std::vector<SignTextSection> sections;  // in the file's order

    // The text of the sign at pixel (column, row): its section's (the first
    // one, should the file repeat it), else the common text.
    const std::string& textFor(int column, int row) const;
};

// A line of a sign text file that opens a section: exactly "[sign X,Y]",
// X and Y written as whole numbers (digits only, no spaces, at most 9
// digits). Any other line is text, even one that looks nearly like it.
bool signSectionHeader(const std::string& line, int& column, int& row);

struct SignTextsDecoded {
    SignTexts texts;
    std::vector<SignTextMissingGlyph> missing;  // lines counted in the whole file
    // Lines that begin like a section's header ("[sign", in any case) but are
    // not one, so are shown as text: likely a slip the checker points out.
    std::vector<int> nearHeaders;
};

// Decodes a sign text file as decodeSignText does, split into its sections:
// a section runs from its header to the next header or the end of the file.
// Empty lines at the end of a part that a header follows are dropped (they
// would show nothing), so that sections may be set apart by a blank line. A
// file without a header is decoded exactly as decodeSignText decodes it.
SignTextsDecoded decodeSignTexts(const std::string& bytes);

// The bytes of a sign text file that says `texts`: the common text, then
// each section under its header, a blank line between parts. Reading them
// back with decodeSignTexts gives `texts` again (line numbers aside) as long
// as no text ends in an empty line or holds a line that is a header.
std::string signTextFileBytes(const SignTexts& texts);

// Writes signTextFileBytes(texts) to `path` atomically (a half-written file
// never replaces the old one). False, with `why`, when it could not.
bool writeSignTextFile(const std::string& path, const SignTexts& texts, std::string& why);

enum class SignTextFileStatus {
    Absent,      // no such file: the level uses the built-in table
    Loaded,      // read and decoded
    TooLarge,    // more than kMaxSignTextBytes
    Unreadable,  // there, but not a readable regular file
};

struct SignTextFile {
    SignTextFileStatus status = SignTextFileStatus::Absent;
    SignTextsDecoded decoded;
};

// Reads and decodes the sign text file at `path`. Never blocks on a fifo or
// a device and never reads more than the limit.
SignTextFile readSignTextFile(const std::string& path);

// The sign box shows at most this many characters on a line and this many
// lines: the text starts inside the box, glyphs are 32 pixels, and the last
// line must end above the signature.
inline constexpr int kSignTextColumns = int((kSignBoxRight - kSignTextX) / kGlyphSize);
inline constexpr int kSignTextLines = int((kSignatureY - kSignTextY) / kGlyphSize);

// The sign box's colour, as the play step paints it (the editor shows the same box).
inline const sf::Color kSignBoxColour(177, 122, 74, 224);

struct SignTextFit {
    bool fits = true;
    int lines = 0;          // lines of the text, empty ones included
    int widestLine = 0;     // 1-based line with the most characters (the first of equals)
    int widestColumns = 0;  // its characters
};

// How `text` (as decodeSignText returns it, or a built-in one) fills the sign box.
SignTextFit measureSignText(const std::string& text);

