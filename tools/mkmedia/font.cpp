// The bitmap font: 8x8 glyph grids, outlined, laid out on the 256x256 sheet.
#include "tools/mkmedia/mkmedia.h"

#include <cctype>

namespace mkmedia {

namespace {

constexpr int kGlyph = 8;     // art pixels per glyph side
constexpr int kCellScale = 4;  // art pixel -> sheet pixels (32x32 cells)
constexpr char kBody = 'f';    // glyph face
constexpr char kEdge = '0';    // outline

// The sheet cell of a character, or -1 when the font has no glyph for it.
int cellOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    switch (c) {
        case '?': return 55;
        case '.': return 56;
        case '!': return 57;
        case '-': return 58;
        case '>': return 59;
        case '/': return 60;
        case ':': return 61;
        case ',': return 62;
        case '\'': return 63;
        default: return -1;
    }
}

}  // namespace

// font.txt: blocks of "glyph C" and eight rows of eight characters, '#' for the
// face of the letter and '.' for nothing. The outline is added here: every empty
// pixel that touches the face (also diagonally) becomes the dark edge, except in
// the last row and the last column. Those stay empty in every glyph, so that
// neighbouring letters, and lines set one cell apart, never run together.
void loadFont(const std::string& path, const Palette& palette, std::map<char, Art>& glyphs) {
    (void)palette;
    const std::vector<std::string> lines = readLines(path);
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string where = path + ":" + std::to_string(i + 1);
        const std::string& line = lines[i];
        if (line.empty() || line[0] == ';') {
            ++i;
            continue;
        }
        if (line.size() != 7 || line.compare(0, 6, "glyph ") != 0) fail(where + ": expected 'glyph C'");
        const char c = line[6];
        if (cellOf(c) < 0) fail(where + ": the sheet has no cell for '" + std::string(1, c) + "'");
        if (glyphs.count(c)) fail(where + ": glyph '" + std::string(1, c) + "' defined twice");
        if (i + kGlyph >= lines.size()) fail(where + ": glyph grid cut short");
        Art art;
        art.w = art.h = kGlyph;
        art.px.assign(kGlyph * kGlyph, '.');
        for (int r = 0; r < kGlyph; ++r) {
            const std::string& row = lines[i + 1 + r];
            if (int(row.size()) != kGlyph || row.find_first_not_of("#.") != std::string::npos) {
                fail(path + ":" + std::to_string(i + 2 + r) + ": glyph rows are eight of '#' and '.'");
            }
            for (int col = 0; col < kGlyph; ++col)
                if (row[col] == '#') art.px[r * kGlyph + col] = kBody;
            const bool edgeRow = r == 0 || r == kGlyph - 1;
            if ((edgeRow && row.find('#') != std::string::npos) || row.front() == '#' || row.back() == '#') {
                fail(path + ":" + std::to_string(i + 2 + r) +
                     ": a glyph's face keeps off the cell's edge rows and columns (room for the outline and the gap)");
            }
        }
        for (int y = 0; y < kGlyph - 1; ++y)
            for (int x = 0; x < kGlyph - 1; ++x) {
                if (art.at(x, y) != '.') continue;
                bool touches = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < kGlyph && ny < kGlyph && art.at(nx, ny) == kBody) touches = true;
                    }
                if (touches) art.px[y * kGlyph + x] = kEdge;
            }
        glyphs[c] = art;
        i += 1 + kGlyph;
    }
    for (const char* need = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?.!->/:,'"; *need; ++need)
        if (!glyphs.count(*need)) fail(path + ": no glyph for '" + std::string(1, *need) + "'");
}

Pic makeFontSheet(const Sources& src) {
    Pic sheet(8 * kGlyph * kCellScale, 8 * kGlyph * kCellScale);
    for (const auto& [c, art] : src.glyphs) {
        const int cell = cellOf(c);
        const Pic glyph = scaleUp(render(art, src.palette), kCellScale);
        blit(sheet, glyph, (cell % 8) * kGlyph * kCellScale, (cell / 8) * kGlyph * kCellScale);
    }
    return sheet;
}

void artText(Pic& pic, const Sources& src, const std::string& text, int x, int y, int scale) {
    int penX = 0, penY = 0;
    for (char ch : text) {
        const char c = char(std::toupper(static_cast<unsigned char>(ch)));
        if (c == '\n') {
            penX = 0;
            penY += kGlyph * scale;
            continue;
        }
        auto found = src.glyphs.find(c);
        if (found != src.glyphs.end()) {
            blit(pic, scaleUp(render(found->second, src.palette), scale), x + penX, y + penY);
        }
        penX += kGlyph * scale;
    }
}

}  // namespace mkmedia
