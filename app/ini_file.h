// A small INI file kept line by line: `[section]` headers, `name = value`
// entries, `#` or `;` comment lines. Changing a value rewrites only that
// entry's line, so comments, blank lines, entries the game does not know and
// their order all survive a rewrite byte for byte.
//
// A file the player writes by hand may also carry a comment after a value or
// a header: a `#` or `;` with a space or tab before it starts one
// (`sound = off  # quiet`), so `left = A#` keeps its `#`. Files the game
// writes for itself take comments on lines of their own only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class IniComments {
    OwnLines,     // a `#` or `;` starts a comment only as a line's first character
    AfterValues,  // ... and also after a value or a header, with a space or tab before it
};

struct IniLine {
    enum Kind { Blank, Comment, Section, Entry, Bad };
    Kind kind = Blank;
    std::string text;     // the line as written, without its line end
    std::string ending;   // "\n", "\r\n", or "" for a last line with none
    int number = 0;       // 1-based line number in the file as read
    std::string section;  // the section it stands in, lower case ("" before the first header)
    std::string name;     // Section: the header's name; Entry: the entry's name, lower case
    std::string value;    // Entry: the value, spaces around it trimmed
    std::string comment;  // a comment after the value or header, with the spaces before it ("" for none)
};

struct IniFile {
    std::vector<IniLine> lines;
    bool binary = false;  // the bytes hold a NUL: not a text file at all

    // The first entry `name` of `section`, or null.
    const IniLine* find(const std::string& section, const std::string& name) const;
    // Gives the first entry `name` of `section` this value, rewriting only its
    // line (a comment after the old value stays, in its column where the new
    // value leaves room), or adds the entry at the end of the section (adding the section
    // at the end of the file when it is not there).
    void set(const std::string& section, const std::string& name, const std::string& value);
    // The file's bytes.
    std::string text() const;
};

IniFile parseIni(const std::string& bytes, IniComments comments = IniComments::OwnLines);

// ASCII lower case, and spaces and tabs trimmed from both ends.
std::string lowerCase(std::string text);
std::string trimmed(const std::string& text);
