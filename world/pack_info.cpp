/*
 * Turns the text of a pack.ini into a `PackInfo`, and every problem met on the way into a finding
 * rather than a failure. `readPackInfo` checks the path, loads the bytes and hands them to
 * `parsePackInfo`, which walks the parsed lines once and passes the entries that count to a
 * `Reader`. The `Reader` fills the caller's `PackInfo` and keeps what must be remembered between
 * lines: where each single key first stood, and how many intro lines have come. `packTitle` and
 * `packInfoWarnings` work from the finished result.
 */
#include "world/pack_info.h"

#include "app/files.h"
#include "app/ini_file.h"
#include "app/text.h"
#include "world/level_format.h"
#include "world/level_source.h"
#include "world/sign_texts.h"


namespace {

constexpr const char* kSection = "pack";

// Holds a reference to the `PackInfo` being filled, so it must not outlive it. The line numbers
// start at 0, meaning the key has not been seen; this works because real lines count from 1.
struct Reader {
    PackInfo& info;
    int titleLine = 0, authorLine = 0, signatureLine = 0;
    int introLines = 0;
    bool introTooLong = false;

    // `fits` is passed as false just where text is lost for length: a cut value, or intro lines
    // past the page's end.
    void tell(int line, const std::string& text, bool fits = true) { info.findings.push_back({fits, line, text}); }

    // The value as the font shows it: quotes taken off, characters it lacks as '?'.
    std::string shown(const IniLine& line) {
        std::string value = line.value;
        // The size test matters for a value that is one lone quote: it is both front and back, yet
        // no pair, and stays as text. A value of `""` becomes empty.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const SignTextDecoded decoded = decodeSignText(value);
        if (!decoded.missing.empty()) {
            tell(line.number, "the " + line.name + " uses characters the game's font lacks; each shows as ?. Use " +
                                  "letters, digits, spaces and ? . ! - > / : , '");
        }
        return decoded.text;
    }

    // A text cut to `columns` characters, told when it was longer.
    std::string fitted(const IniLine& line, std::string text, int columns, const std::string& where) {
        // Measures the decoded text without its quotes. With 32 columns, a title of 40 characters
        // keeps its first 32 and one of exactly 32 passes untouched.
        if (static_cast<int>(text.size()) <= columns) return text;
        tell(line.number,
             "the " + line.name + " has " + std::to_string(text.size()) + " characters; " + std::to_string(columns) +
                 " fit " + where + ", so it is cut to \"" + text.substr(0, static_cast<std::size_t>(columns)) +
                 "\". Shorten it.",
             false);
        text.resize(static_cast<std::size_t>(columns));
        return text;
    }

    // title, author, signature: once each; a repeat is told and left out.
    void once(const IniLine& line, int& firstLine, std::string& field, int columns, const std::string& where) {
        if (firstLine != 0) {
            tell(line.number, "repeats " + line.name + " of line " + std::to_string(firstLine) +
                                  "; the first is used. Drop one of them.");
            return;
        }
        // Set before the value is looked at, so even an empty first title takes the place and a
        // later one counts as a repeat.
        firstLine = line.number;
        field = fitted(line, shown(line), columns, where);
    }

    void introLine(const IniLine& line) {
        // Counts lines past the limit too, but `introTooLong` lets just the first of them be told,
        // so a very long intro gives one finding.
        ++introLines;
        if (introLines > kIntroLines) {
            if (!introTooLong) {
                tell(line.number,
                     "the intro has more than " + std::to_string(kIntroLines) + " lines, all the page holds; this " +
                         "line and those after it are left out. Shorten it.",
                     false);
            }
            introTooLong = true;
            return;
        }
        // Goes by the count, not by whether the intro is still empty: an empty first line followed
        // by "Hello" must give "\nHello", keeping the gap at the top.
        if (introLines > 1) info.intro += '\n';
        info.intro += fitted(line, shown(line), kIntroColumns, "on a line of the intro page");
    }

    void entry(const IniLine& line) {
        if (line.name == "title") {
            once(line, titleLine, info.title, kPackNameColumns, "on a line of the pack list");
        } else if (line.name == "author") {
            once(line, authorLine, info.author, kPackNameColumns, "on a line of the pack list");
        } else if (line.name == "signature") {
            once(line, signatureLine, info.signature, kSignatureColumns, "in the sign box at the signature's place");
        } else if (line.name == "intro") {
            introLine(line);
        } else {
            tell(line.number, "unknown key '" + line.name + "' (not used). The keys are title, author, intro and " +
                                  "signature.");
        }
    }
};

// True for the empty string as well, since nothing is found in it.
bool blank(const std::string& text) { return text.find_first_not_of(" \n") == std::string::npos; }

}  // namespace

PackInfo parsePackInfo(const std::string& bytes) {
    PackInfo info;
    info.found = true;
    const IniFile file = parseIni(withoutByteOrderMark(bytes));
    if (file.binary) {
        info.findings.push_back({true, 0, "is not a text file; nothing in it is used. Write it as plain text."});
        return info;
    }
    Reader reader{info};
    for (const IniLine& line : file.lines) {
        switch (line.kind) {
            case IniLine::Blank:
            case IniLine::Comment: break;
            case IniLine::Section:
                // An unknown section is told once, here at its heading; its entries are then
                // passed over silently below.
                if (line.name != kSection) {
                    reader.tell(line.number, "unknown section [" + line.name + "]; its entries are not used. Write " +
                                                 "the entries at the top, or under [pack].");
                }
                break;
            case IniLine::Bad:
                reader.tell(line.number, "is not an entry (name = value); it is left out.");
                break;
            case IniLine::Entry:
                // An empty section name means the entry stands above any heading.
                if (line.section.empty() || line.section == kSection) reader.entry(line);
                break;
        }
    }
    // Two empty intro entries leave "\n", which is not empty; clearing it keeps the rule that an
    // empty intro means no intro page.
    if (blank(info.intro)) info.intro.clear();
    return info;
}

PackInfo readPackInfo(const std::string& folder) {
    PackInfo info;
    std::string path;
    // Comes first, so that a path leading outside the folder is neither examined nor opened. On
    // this and the other early returns `found` stays false.
    if (!confinedPackFile(folder, kPackInfoName, path)) {
        info.findings.push_back({true, 0, "leads out of the pack's folder; it is not read. Keep it inside the pack."});
        return info;
    }
    if (pathStatus(path).kind == PathKind::Missing) return info;  // no pack.ini
    std::vector<unsigned char> bytes;
    if (!readRegularFile(path, bytes, kMaxPackInfoBytes)) {
        info.findings.push_back({true, 0, "cannot be read (a regular file of at most " +
                                              std::to_string(kMaxPackInfoBytes) + " bytes); nothing in it is used."});
        return info;
    }
    return parsePackInfo(std::string(bytes.begin(), bytes.end()));
}

std::string packTitle(const std::string& folder) {
    const PackInfo info = readPackInfo(folder);
    // A title of nothing but spaces is kept in `info.title`, so testing for empty would not be
    // enough here. The findings are dropped; whoever wants them calls `readPackInfo`.
    if (!blank(info.title)) return info.title;
    return lastName(folder);
}

std::vector<std::string> packInfoWarnings(const PackInfo& info, const std::string& shownFile) {
    std::vector<std::string> lines;
    for (const PackInfoFinding& finding : info.findings) {
        std::string line = "quorvelle: " + printableName(shownFile) + ": ";
        if (finding.line > 0) line += "line " + std::to_string(finding.line) + ": ";
        lines.push_back(line + finding.text);
    }
    return lines;
}
