/*
 * Splits texts at commas and finds or strips a leading byte order mark.
 */
#include "app/text.h"

#include "app/ini_file.h"

std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        parts.push_back(trimmed(text.substr(start, comma - start)));
        // The last part ends where the text does, so `a,` still gives a second, empty part.
        if (comma == text.size()) return parts;
        start = comma + 1;
    }
}

std::size_t byteOrderMarkLength(const std::string& bytes) { return bytes.rfind(kByteOrderMark, 0) == 0 ? 3 : 0; }

std::string withoutByteOrderMark(const std::string& bytes) { return bytes.substr(byteOrderMarkLength(bytes)); }
