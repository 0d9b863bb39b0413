/*
 * Turns the bytes of sign text files into text the font can draw, and back into bytes.
 * readSignTextFile loads a file and passes it to decodeSignTexts, which splits it at its header
 * lines into a common text and sections for single signs. Each piece then goes through
 * decodeSignText, which puts '?' for whatever cannot be drawn and notes its place, counted from 1.
 * signTextFileBytes writes the form that decodeSignTexts reads, and measureSignText checks a text
 * against the box's lines and columns.
 */
#include "world/sign_texts.h"

#include "app/files.h"
#include "app/font.h"
#include "app/ini_file.h"
#include "app/numbers.h"
#include "app/text.h"
#include "app/user_files.h"

#include <cctype>

namespace {

struct SignText {
    const char* levelName;
    const char* text;
};

constexpr SignText kSignTexts[] = {
    {"level1.png", "Thanks for\nplaying my game!"},
    {"level3.png", "38-bit Linux\n\nis for wizards,\n\n\n\nlike Zorbix."},
    {"level5.png", "Quibbet\n\n\nis awesome."},
    {"level6.png", "The end is\n\nin the bottom\n\nleft corner."},
    {"level7.png", "Bwahaha\n\nYou actually\n\nmade it."},
};

}  // namespace

std::string signTextFor(const std::string& levelName) {
    for (const SignText& entry : kSignTexts) {
        if (levelName == entry.levelName) return entry.text;
    }
    // A level name outside the table still yields a visible text, not an empty one.
    return "ERROR";
}

std::string signTextFileName(const std::string& levelFileName) {
    const std::size_t n = levelFileName.size();
    // "Cave.PNG" becomes "Cave.txt", while "cave.bmp" keeps its ending and becomes "cave.bmp.txt".
    // The length test keeps substr from starting before the name.
    if (n >= 4) {
        std::string extension = levelFileName.substr(n - 4);
        // std::tolower is undefined for negative values, which a plain char above 0x7f may be,
        // hence the cast.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".png") return levelFileName.substr(0, n - 4) + ".txt";
    }
    return levelFileName + ".txt";
}

namespace {

// The length of the UTF-8 sequence that starts with `lead`, or 0 for a byte
// that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xc0 and 0xc1 are left out because they could only begin overlong forms; 0xf5 and up would
    // pass U+10FFFF.
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

// Decodes one code point at `at`; returns its length in bytes, or 0 when the
// bytes there are not valid UTF-8 (overlong forms, surrogates and values past
// U+10FFFF included).
std::size_t decodeOne(const std::string& bytes, std::size_t at, std::uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const int length = sequenceLength(lead);
    // A sequence cut short by the end of the bytes is refused here, which also keeps the loop
    // below within the string.
    if (length == 0 || at + static_cast<std::size_t>(length) > bytes.size()) return 0;
    if (length == 1) {
        codePoint = lead;
        return 1;
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0f, leaving 2; the two
    // following bytes add six bits each, giving 0x20ac.
    std::uint32_t value = lead & (0xff >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
        if ((next & 0xc0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3f);
    }
    // Indexed by length: the smallest value that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    static const std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
    codePoint = value;
    return static_cast<std::size_t>(length);
}

bool fontHas(std::uint32_t codePoint) {
    // The range test must come before the narrowing to char: U+0141 would otherwise shrink to 0x41
    // and pass as 'A'.
    return codePoint == ' ' || (codePoint < 0x80 && glyphCell(static_cast<char>(codePoint)) >= 0);
}

}  // namespace

SignTextDecoded decodeSignText(const std::string& bytes) {
    SignTextDecoded out;
    std::size_t at = byteOrderMarkLength(bytes);
    int line = 1, column = 0;
    while (at < bytes.size()) {
        std::uint32_t codePoint = 0;
        const std::size_t length = decodeOne(bytes, at, codePoint);
        if (codePoint == '\r' && length == 1) {
            // CR LF and a lone CR both end a line.
            if (at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
            codePoint = '\n';
        }
        if (length != 0 && codePoint == '\n') {
            out.text += '\n';
            ++line;
            column = 0;
            // For CR LF, `at` was already moved onto the LF, so this one step passes the pair and
            // counts a single line.
            ++at;
            continue;
        }
        ++column;
        if (length == 0) {
            out.missing.push_back({line, column, static_cast<unsigned char>(bytes[at]), true});
            out.text += '?';
            // Only the bad byte is skipped and decoding resumes at the next one, so a text ending
            // in the cut sequence E2 82 gives two '?' and two entries.
            ++at;
        } else if (!fontHas(codePoint)) {
            out.missing.push_back({line, column, codePoint, false});
            out.text += '?';
            at += length;
        } else {
            out.text += static_cast<char>(codePoint);
            at += length;
        }
    }
    // Takes off one final break only: "a\n\n" keeps its first and becomes "a\n".
    if (!out.text.empty() && out.text.back() == '\n') out.text.pop_back();
    return out;
}

// The first section for a position wins if several name it. The returned reference points into
// this object and lives no longer than it does.
const std::string& SignTexts::textFor(int column, int row) const {
    for (const SignTextSection& section : sections) {
        if (section.column == column && section.row == row) return section.text;
    }
    return common;
}

namespace {

// The digits from `at` on as a whole number by the number rules (app/numbers:
// no sign, no leading zeros), of at most nine digits; `at` moves past them.
bool digitsAt(const std::string& text, std::size_t& at, int& value) {
    const std::size_t begin = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // The upper bound of nine digits keeps the value within a 32-bit int.
    return wholeNumber(text.substr(begin, at - begin), 0, 999999999, value);
}

constexpr const char* kHeaderStart = "[sign ";

// The lines of a file's bytes (LF, CR LF and a lone CR each end one), the
// byte order mark and one final line break left out as decodeSignText does.
std::vector<std::string> fileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = byteOrderMarkLength(bytes);
    std::string line;
    bool open = false;  // a line has begun and not ended
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    // "a\n" gives one line and "a\n\n" gives two, the second empty. Empty input still gives one
    // empty line, so the result is never empty.
    if (open || lines.empty()) lines.push_back(line);
    return lines;
}

// Decodes the lines [first, last) of a file as one text, its glyphs' lines
// counted in the whole file.
std::string decodePart(const std::vector<std::string>& lines, std::size_t first, std::size_t last, bool trimEnd,
                       std::vector<SignTextMissingGlyph>& missing) {
    // Blank lines before the next header only set the parts off from each other, so they are not
    // part of the text.
    if (trimEnd) {
        while (last > first && lines[last - 1].empty()) --last;
    }
    std::string bytes;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first) bytes += '\n';
        bytes += lines[i];
    }
    SignTextDecoded part = decodeSignText(bytes);
    // decodeSignText drops a final line break, which here is the line break
    // before an empty last line of the part: give it back.
    if (!bytes.empty() && bytes.back() == '\n') part.text += '\n';
    for (SignTextMissingGlyph glyph : part.missing) {
        glyph.line += static_cast<int>(first);
        missing.push_back(glyph);
    }
    return part.text;
}

}  // namespace

bool signSectionHeader(const std::string& line, int& column, int& row) {
    const std::string start = kHeaderStart;
    // The 4 is the shortest possible rest, as in "3,7]": two single digits, the comma and the
    // bracket.
    if (line.size() < start.size() + 4 || line.compare(0, start.size(), start) != 0 || line.back() != ']') {
        return false;
    }
    std::size_t at = start.size();
    if (!digitsAt(line, at, column) || at >= line.size() || line[at] != ',') return false;
    ++at;
    // The digits must end right at the closing bracket, so "[sign 3,7 ]" is no header. `column`
    // and `row` count only when the result is true.
    return digitsAt(line, at, row) && at == line.size() - 1;
}

SignTextsDecoded decodeSignTexts(const std::string& bytes) {
    const std::vector<std::string> lines = fileLines(bytes);
    std::vector<std::size_t> headers;
    std::vector<SignTextSection> sections;
    std::vector<int> nearHeaders;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SignTextSection section;
        if (signSectionHeader(lines[i], section.column, section.row)) {
            section.headerLine = static_cast<int>(i) + 1;
            headers.push_back(i);
            // headers[k] is the line index of sections[k]; the two lists must grow together.
            sections.push_back(section);
        } else if (lowerCase(trimmed(lines[i])).rfind("[sign", 0) == 0) {
            // A line such as "[Sign 3,7]" is reported here but still stays in the text around it.
            nearHeaders.push_back(static_cast<int>(i) + 1);
        }
    }
    SignTextsDecoded out;
    out.nearHeaders = std::move(nearHeaders);
    if (headers.empty()) {
        // Today's form: one text for every sign, read exactly as it always was.
        SignTextDecoded whole = decodeSignText(bytes);
        out.texts.common = std::move(whole.text);
        out.missing = std::move(whole.missing);
        return out;
    }
    // With a header on the very first line this range is empty, and so is the common text.
    out.texts.common = decodePart(lines, 0, headers[0], true, out.missing);
    for (std::size_t k = 0; k < headers.size(); ++k) {
        const bool last = k + 1 == headers.size();
        const std::size_t end = last ? lines.size() : headers[k + 1];
        // Parts are decoded in file order, so the missing glyphs come out sorted by line. The last
        // part has no header after it and keeps its blank lines.
        sections[k].text = decodePart(lines, headers[k] + 1, end, !last, out.missing);
    }
    out.texts.sections = std::move(sections);
    return out;
}

std::string signTextFileBytes(const SignTexts& texts) {
    std::string bytes = texts.common;
    if (!bytes.empty()) bytes += '\n';
    for (const SignTextSection& section : texts.sections) {
        // Leaves a blank line before a header unless it opens the file: common "Hi" and "Go" for
        // sign 3,7 give "Hi\n\n[sign 3,7]\nGo\n". decodePart trims that blank line again.
        if (!bytes.empty()) bytes += '\n';
        bytes += kHeaderStart + std::to_string(section.column) + "," + std::to_string(section.row) + "]\n";
        bytes += section.text;
        bytes += '\n';
    }
    return bytes;
}

bool writeSignTextFile(const std::string& path, const SignTexts& texts, std::string& why) {
    return writeUserFileAtomically(path, signTextFileBytes(texts), why);
}

SignTextFile readSignTextFile(const std::string& path) {
    SignTextFile file;
    const PathStatus status = pathStatus(path);
    if (!status.exists()) {
        // Only a path that is truly missing counts as Absent, so a failed lookup is not mistaken
        // for a level without a text file.
        file.status = status.kind == PathKind::Missing ? SignTextFileStatus::Absent : SignTextFileStatus::Unreadable;
        return file;
    }
    std::vector<unsigned char> bytes;
    if (!readRegularFile(path, bytes, kMaxSignTextBytes)) {
        // The size comes from the status taken before the read; a failure not explained by it is
        // reported as Unreadable.
        const bool tooLarge = status.kind == PathKind::Regular && status.size > kMaxSignTextBytes;
        file.status = tooLarge ? SignTextFileStatus::TooLarge : SignTextFileStatus::Unreadable;
        return file;
    }
    file.status = SignTextFileStatus::Loaded;
    file.decoded = decodeSignTexts(std::string(bytes.begin(), bytes.end()));
    return file;
}

SignTextFit measureSignText(const std::string& text) {
    SignTextFit fit;
    int columns = 0;
    fit.lines = 1;
    // Runs one index past the last character so that the final line, which has no break after it,
    // is measured too.
    for (std::size_t i = 0;; ++i) {
        if (i == text.size() || text[i] == '\n') {
            if (columns > fit.widestColumns) {
                fit.widestColumns = columns;
                fit.widestLine = fit.lines;
            }
            if (i == text.size()) break;
            ++fit.lines;
            columns = 0;
        } else {
            // Counts bytes, which equal glyphs in decoded text because each glyph there is one
            // char.
            ++columns;
        }
    }
    if (fit.widestLine == 0) fit.widestLine = 1;
    fit.fits = fit.lines <= kSignTextLines && fit.widestColumns <= kSignTextColumns;
    return fit;
}

