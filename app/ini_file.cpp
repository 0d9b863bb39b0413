#include "app/ini_file.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool isCommentMark(char c) { return c == '#' || c == ';'; }

// Where a comment after a value or header begins, the spaces before its mark
// included: the first `#` or `;` with a space or tab before it. npos for none.
std::size_t commentAfterValue(const std::string& text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!isCommentMark(text[i]) || (text[i - 1] != ' ' && text[i - 1] != '\t')) continue;
        std::size_t start = i;
        while (start > 0 && isSpace(text[start - 1])) --start;
        return start;
    }
    return std::string::npos;
}

IniLine classify(const std::string& text, const std::string& section, IniComments comments) {
    IniLine line;
    line.text = text;
    line.section = section;
    std::string t = trimmed(text);
    if (!t.empty() && !isCommentMark(t[0]) && comments == IniComments::AfterValues) {
        const std::size_t start = commentAfterValue(text);
        if (start != std::string::npos) {
            line.comment = text.substr(start);
            t = trimmed(text.substr(0, start));
        }
    }
    if (t.empty()) {
        line.kind = IniLine::Blank;
    } else if (isCommentMark(t[0])) {
        line.kind = IniLine::Comment;
    } else if (t[0] == '[') {
        if (t.back() == ']' && t.size() > 2) {
            line.kind = IniLine::Section;
            line.name = lowerCase(trimmed(t.substr(1, t.size() - 2)));
            line.section = line.name;
        } else {
            line.kind = IniLine::Bad;
        }
    } else {
        const std::size_t equals = t.find('=');
        line.kind = IniLine::Bad;
        if (equals != std::string::npos && equals > 0) {
            line.kind = IniLine::Entry;
            line.name = lowerCase(trimmed(t.substr(0, equals)));
            line.value = trimmed(t.substr(equals + 1));
        }
    }
    return line;
}

std::string entryText(const std::string& name, const std::string& value) { return name + " = " + value; }

// An entry's new text keeps the comment after its old value: its mark in the
// same column when the new value leaves room (at least one space before it),
// and the spaces before it as they were when they hold a tab.
std::string withComment(const std::string& entry, const std::string& oldText, const std::string& comment) {
    if (comment.empty()) return entry;
    std::size_t gap = 0;
    while (gap < comment.size() && isSpace(comment[gap])) ++gap;
    if (comment.substr(0, gap).find('\t') != std::string::npos) return entry + comment;
    const std::size_t column = oldText.size() - comment.size() + gap;
    const std::size_t spaces = column > entry.size() ? column - entry.size() : 1;
    return entry + std::string(spaces, ' ') + comment.substr(gap);
}

// A line that something is about to follow must end in a line feed (a last
// line may have no end, or a lone carriage return).
void endLine(IniLine& line, const std::string& newline) {
    if (line.ending.find('\n') == std::string::npos) line.ending = line.ending.empty() ? newline : "\r\n";
}

}  // namespace

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

IniFile parseIni(const std::string& bytes, IniComments comments) {
    IniFile file;
    file.binary = bytes.find('\0') != std::string::npos;
    std::string section;
    std::size_t start = 0;
    int number = 0;
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        const std::size_t stop = newline == std::string::npos ? bytes.size() : newline;
        std::string text = bytes.substr(start, stop - start);
        std::string ending = newline == std::string::npos ? "" : "\n";
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            ending = "\r" + ending;
        }
        IniLine line = classify(text, section, comments);
        line.ending = ending;
        line.number = ++number;
        if (line.kind == IniLine::Section) section = line.section;
        file.lines.push_back(std::move(line));
        start = stop + 1;
    }
    return file;
}

const IniLine* IniFile::find(const std::string& section, const std::string& name) const {
    for (const IniLine& line : lines) {
        if (line.kind == IniLine::Entry && line.section == section && line.name == name) return &line;
    }
    return nullptr;
}

void IniFile::set(const std::string& section, const std::string& name, const std::string& value) {
    // New lines end the way the file's first line does.
    const std::string newline = (!lines.empty() && lines[0].ending == "\r\n") ? "\r\n" : "\n";
    for (IniLine& line : lines) {
        if (line.kind == IniLine::Entry && line.section == section && line.name == name) {
            line.text = withComment(entryText(name, value), line.text, line.comment);
            line.value = value;
            return;
        }
    }
    IniLine entry;
    entry.kind = IniLine::Entry;
    entry.text = entryText(name, value);
    entry.ending = newline;
    entry.section = section;
    entry.name = name;
    entry.value = value;

    // After the section's last entry (or its header) ...
    std::size_t at = lines.size() + 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        if (line.section != section) continue;
        if (line.kind == IniLine::Entry || line.kind == IniLine::Section) at = i + 1;
    }
    if (at <= lines.size()) {
        if (at > 0) endLine(lines[at - 1], newline);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        return;
    }
    // ... at the top for an entry outside any section ...
    if (section.empty()) {
        lines.insert(lines.begin(), entry);
        return;
    }
    // ... or in a new section at the end.
    if (!lines.empty()) endLine(lines.back(), newline);
    if (!lines.empty()) {
        IniLine blank;
        blank.ending = newline;
        blank.section = lines.back().section;
        lines.push_back(blank);
    }
    IniLine header;
    header.kind = IniLine::Section;
    header.text = "[" + section + "]";
    header.ending = newline;
    header.section = header.name = section;
    lines.push_back(header);
    lines.push_back(entry);
}

std::string IniFile::text() const {
    std::string bytes;
    for (const IniLine& line : lines) bytes += line.text + line.ending;
    return bytes;
}
