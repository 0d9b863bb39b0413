#include "app/ini_file.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

IniLine classify(const std::string& text, const std::string& section) {
    IniLine line;
    line.text = text;
    line.section = section;
    const std::string t = trimmed(text);
    if (t.empty()) {
        line.kind = IniLine::Blank;
    } else if (t[0] == '#' || t[0] == ';') {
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

IniFile parseIni(const std::string& bytes) {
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
        IniLine line = classify(text, section);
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
            line.text = entryText(name, value);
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
