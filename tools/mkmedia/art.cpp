// Text sources and pixel art: palette, sprite grids, scaling, PNG files.
#include "tools/mkmedia/mkmedia.h"

#include "app/files.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace mkmedia {

bool operator==(const Rgba& p, const Rgba& q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }

Pic::Pic(int width, int height, Rgba fill) : w(width), h(height), px(std::size_t(width) * height, fill) {}

void Pic::blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w || y >= h || c.a == 0) return;
    Rgba& d = at(x, y);
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // Integer "over" so that results never depend on floating-point rounding.
    const int sa = c.a, da = d.a * (255 - sa) / 255, oa = sa + da;
    d.r = std::uint8_t((c.r * sa + d.r * da) / oa);
    d.g = std::uint8_t((c.g * sa + d.g * da) / oa);
    d.b = std::uint8_t((c.b * sa + d.b * da) / oa);
    d.a = std::uint8_t(oa);
}

void fail(const std::string& message) {
    std::fprintf(stderr, "mkmedia: %s\n", message.c_str());
    std::exit(1);
}

namespace {

// Sources and generated pictures are small; nothing near this is one of ours.
constexpr std::size_t kMaxInputBytes = 64u << 20;

// The whole file, or the end of the run: a folder, fifo or unreadable file
// in a source's place is reported, never waited on or read as empty.
std::string readInput(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readRegularFile(path, bytes, kMaxInputBytes)) fail("cannot read " + path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<std::string> readLines(const std::string& path) {
    std::istringstream in(readInput(path));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isComment(const std::string& line) { return line.empty() || line[0] == ';'; }

}  // namespace

// palette.txt: "<char> #rrggbb [alpha] [name...]"; ';' starts a comment line.
Palette loadPalette(const std::string& path) {
    Palette palette;
    palette['.'] = Rgba{0, 0, 0, 0};
    int lineNo = 0;
    for (const std::string& line : readLines(path)) {
        ++lineNo;
        if (isComment(line)) continue;
        std::istringstream in(line);
        std::string key, hex;
        int alpha = 255;
        in >> key >> hex;
        if (key.size() != 1 || hex.size() != 7 || hex[0] != '#') {
            fail(path + ":" + std::to_string(lineNo) + ": expected '<char> #rrggbb [alpha]'");
        }
        int v[6];
        for (int i = 0; i < 6; ++i) {
            v[i] = hexDigit(hex[1 + i]);
            if (v[i] < 0) fail(path + ":" + std::to_string(lineNo) + ": bad colour " + hex);
        }
        std::string word;
        if (in >> word && hexDigit(word[0]) >= 0 && word.find_first_not_of("0123456789") == std::string::npos) {
            alpha = std::atoi(word.c_str());
        }
        if (alpha < 0 || alpha > 255) fail(path + ":" + std::to_string(lineNo) + ": alpha out of range");
        if (palette.count(key[0])) fail(path + ":" + std::to_string(lineNo) + ": key '" + key + "' used twice");
        palette[key[0]] = Rgba{std::uint8_t(v[0] * 16 + v[1]), std::uint8_t(v[2] * 16 + v[3]),
                               std::uint8_t(v[4] * 16 + v[5]), std::uint8_t(alpha)};
    }
    return palette;
}

// A sprite block: a header line "sprite NAME [from BASE at X Y] [split ROW PIXEL]"
// and the grid lines right below it, up to the first blank or comment line.
// In a block made "from" another sprite the grid is a patch laid on a copy of
// the base at (X, Y); '~' in the patch keeps the base pixel.
void loadSprites(const std::string& path, const Palette& palette, std::map<std::string, Art>& sprites) {
    const std::vector<std::string> lines = readLines(path);
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string where = path + ":" + std::to_string(i + 1);
        if (isComment(lines[i])) {
            ++i;
            continue;
        }
        std::istringstream head(lines[i]);
        std::string word, name, base;
        head >> word >> name;
        if (word != "sprite" || name.empty()) fail(where + ": expected 'sprite NAME'");
        if (sprites.count(name)) fail(where + ": sprite '" + name + "' defined twice");
        int atX = 0, atY = 0, splitRow = 0, splitPixel = 0;
        while (head >> word) {
            if (word == "from") {
                head >> base;
            } else if (word == "at") {
                head >> atX >> atY;
            } else if (word == "split") {
                head >> splitRow >> splitPixel;
            } else {
                fail(where + ": unknown option '" + word + "'");
            }
        }
        ++i;
        std::vector<std::string> grid;
        while (i < lines.size() && !isComment(lines[i])) grid.push_back(lines[i++]);
        if (grid.empty()) fail(where + ": sprite '" + name + "' has no grid");
        for (std::size_t r = 0; r < grid.size(); ++r) {
            if (grid[r].size() != grid[0].size()) fail(where + ": rows of '" + name + "' differ in length");
            for (char c : grid[r]) {
                if (!palette.count(c) && !(c == '~' && !base.empty())) {
                    fail(where + ": '" + name + "' uses '" + std::string(1, c) + "', which is not in the palette");
                }
            }
        }
        Art art;
        if (!base.empty()) {
            auto found = sprites.find(base);
            if (found == sprites.end()) fail(where + ": base sprite '" + base + "' is not defined above");
            art = found->second;
            for (std::size_t r = 0; r < grid.size(); ++r) {
                for (std::size_t c = 0; c < grid[r].size(); ++c) {
                    const int x = atX + int(c), y = atY + int(r);
                    if (x >= art.w || y >= art.h || x < 0 || y < 0) fail(where + ": patch leaves the base sprite");
                    if (grid[r][c] != '~') art.px[y * art.w + x] = grid[r][c];
                }
            }
        } else {
            art.w = int(grid[0].size());
            art.h = int(grid.size());
            for (const std::string& row : grid) art.px.insert(art.px.end(), row.begin(), row.end());
        }
        if (splitRow) {
            art.splitRow = splitRow;
            art.splitPixel = splitPixel;
        }
        sprites[name] = art;
    }
}

Pic render(const Art& art, const Palette& palette) {
    Pic pic(art.w, art.h);
    for (int i = 0; i < art.w * art.h; ++i) pic.px[i] = palette.at(art.px[i]);
    return pic;
}

Pic scaleUp(const Pic& pic, int factor) {
    Pic out(pic.w * factor, pic.h * factor);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.at(x, y) = pic.at(x / factor, y / factor);
    return out;
}

Pic renderScaled(const Art& art, const Palette& palette, int factor) {
    Pic out = scaleUp(render(art, palette), factor);
    if (art.splitRow > 0) {
        // Rows from splitRow on move to start at splitPixel; the gap is filled
        // by repeating the last row above the split.
        const Pic plain = out;
        const int from = art.splitRow * factor, shift = art.splitPixel - from;
        for (int y = 0; y < out.h; ++y) {
            int srcY = y;
            if (y >= art.splitPixel) srcY = y - shift;
            else if (y >= from) srcY = from - 1;
            for (int x = 0; x < out.w; ++x) out.at(x, y) = plain.at(x, srcY);
        }
    }
    return out;
}

void blit(Pic& dst, const Pic& src, int x, int y, bool mirror) {
    for (int sy = 0; sy < src.h; ++sy)
        for (int sx = 0; sx < src.w; ++sx) dst.blend(x + (mirror ? src.w - 1 - sx : sx), y + sy, src.at(sx, sy));
}

void savePng(const Pic& pic, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pic.px.size() * 4);
    for (const Rgba& p : pic.px) {
        // Fully transparent pixels are stored as transparent black, whatever colour they came from.
        if (p.a == 0) {
            bytes.insert(bytes.end(), {0, 0, 0, 0});
        } else {
            bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
        }
    }
    sf::Image image;
    image.create(unsigned(pic.w), unsigned(pic.h), bytes.data());
    if (!image.saveToFile(path)) fail("cannot write " + path);
}

Pic loadPng(const std::string& path) {
    const std::string bytes = readInput(path);
    sf::Image image;
    if (!image.loadFromMemory(bytes.data(), bytes.size())) fail("cannot read " + path);
    Pic pic(int(image.getSize().x), int(image.getSize().y));
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const sf::Color c = image.getPixel(unsigned(x), unsigned(y));
            pic.at(x, y) = Rgba{c.r, c.g, c.b, c.a};
        }
    return pic;
}

const Art& sprite(const Sources& src, const std::string& name) {
    auto found = src.sprites.find(name);
    if (found == src.sprites.end()) fail("sprite '" + name + "' is not defined in " + src.dir + "/sprites");
    return found->second;
}

Rgba colour(const Sources& src, char key) {
    auto found = src.palette.find(key);
    if (found == src.palette.end()) fail(std::string("palette has no key '") + key + "'");
    return found->second;
}

}  // namespace mkmedia
