// --from-text: a level written as a text map (the form media/src/levels keeps
// the shipped levels in) becomes a level image.
#include "app/files.h"
#include "app/png_write.h"
#include "tools/common/text_map.h"
#include "check/author_check.h"
#include "world/level_format.h"
#include "world/sign_texts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace authorcheck {

namespace {

// That is 4194304 bytes; 1024 rows of 1024 characters, each with its newline, come to 1049600, so
// there is room left for comment lines.
constexpr std::size_t kMaxMapBytes = 4u << 20;  // far more than 1024 x 1024 characters
constexpr int kMaxCharactersTold = 20;

}  // namespace

// Refuses in stages and writes nothing until the whole map has passed. Row lengths, characters and
// size are all checked before giving up, so one run tells the problems together. True means the
// image was written; main then checks that image as a level.
bool levelFromText(const std::string& mapPath, const std::string& outPath, Report& report) {
    // The game reads NAME.txt beside NAME.png as the level's sign text.
    std::error_code error;
    const std::filesystem::path out(outPath);
    const std::filesystem::path signPath = out.parent_path() / signTextFileName(out.filename().string());
    // Asks the file system, so another spelling of the path or a link to the same file is caught
    // too. If either file does not exist the answer is false, and a missing map is told by the
    // read below.
    if (std::filesystem::equivalent(signPath, mapPath, error)) {
        report.error(outPath, "was not written: the game would read the map " + inQuotes(mapPath) +
                                  " beside it as the level's sign text. Name the map differently (say NAME.map).");
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!readRegularFile(mapPath, bytes, kMaxMapBytes)) {
        report.error(mapPath, "cannot be read as a text map (a regular file of at most " +
                                  std::to_string(kMaxMapBytes) + " bytes).");
        return false;
    }
    // Comment lines are dropped, so a row's index is not its line in the file; the number is kept
    // for the messages.
    struct Row {
        int line;
        std::string text;
    };
    std::vector<Row> rows;
    const std::string all(bytes.begin(), bytes.end());
    int lineNo = 0;
    // A final newline adds no row: "ab\ncd\n" starts lines at 0 and 3, then stops at 6, the size.
    // A blank line elsewhere does become a row, of length 0.
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        // Without this, a file with CRLF line ends would have a '\r' counted in each row's width.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNo;
        if (!textmap::isComment(line)) rows.push_back(Row{lineNo, line});
        start = end + 1;
    }
    if (rows.empty()) {
        report.error(mapPath, "holds no map rows. Write one line per row of tiles: # wall, @ hero, O pit, B brain, "
                              "G ghost, D door, H heart, S sign, . floor; lines starting with ; are comments.");
        return false;
    }
    const std::size_t width = rows[0].text.size();
    bool good = true;
    int told = 0;
    for (const Row& row : rows) {
        const std::string at = "line " + std::to_string(row.line);
        if (row.text.size() != width) {
            report.error(mapPath, at + " has " + std::to_string(row.text.size()) + " characters, the first row " +
                                      std::to_string(width) + ". Make every row as long as the first.");
            good = false;
        }
        for (std::size_t x = 0; x < row.text.size(); ++x) {
            if (textmap::keyOf(row.text[x])) continue;
            good = false;
            // Only the telling stops after 20; good is already false, so a later bad character
            // still refuses the map.
            if (++told <= kMaxCharactersTold)
                report.error(mapPath, at + ", column " + std::to_string(x + 1) + ": " +
                                          inQuotes(std::string(1, row.text[x])) +
                                          " stands for no tile. Use # @ O B G D H S or . (floor).");
        }
    }
    if (width > kMaxLevelSide || rows.size() > kMaxLevelSide) {
        report.error(mapPath, "is " + std::to_string(width) + " x " + std::to_string(rows.size()) +
                                  " tiles; the game takes at most " + std::to_string(kMaxLevelSide) +
                                  " on either side.");
        good = false;
    }
    // A map of nothing but blank lines passes every check above with good still true, so zero
    // width needs its own test.
    if (!good || width == 0) {
        if (width == 0) report.error(mapPath, "its first row is empty.");
        report.error(outPath, "was not written: mend the map first.");
        return false;
    }
    sf::Image image;
    image.create(unsigned(width), unsigned(rows.size()), sf::Color::Transparent);
    // Every row is now exactly width long and keyOf found a key for each character, so neither the
    // index nor the pointer needs a test here.
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < width; ++x)
            image.setPixel(unsigned(x), unsigned(y), colourOf(textmap::keyOf(rows[y].text[x])->tile));
    std::string why;
    // The name is tested first, so one that does not end in .png never reaches the writer.
    if (!pngFileName(outPath) || !writePngFile(outPath, image, why)) {
        report.error(outPath, "could not be written. Check the folder and the name (it must end in .png).");
        return false;
    }
    return true;
}

// --to-text: the inverse, so that a level image can serve as a template.
bool levelToText(const std::string& pngPath, const std::string& mapPath, Report& report) {
    std::error_code error;
    const std::filesystem::path level(pngPath), map(mapPath);
    const std::filesystem::path signPath = level.parent_path() / signTextFileName(level.filename().string());
    if (map.extension() == ".png" || std::filesystem::equivalent(map, level, error)) {
        report.error(mapPath, "was not written: a map is text, and a name ending in .png is a level image's. "
                              "Name it NAME.map.");
        return false;
    }
    // The map usually does not exist yet, and then equivalent cannot match it, so the names are
    // compared as well: "./a.txt" and "a.txt" both normalise to "a.txt".
    if (std::filesystem::equivalent(map, signPath, error) || map.lexically_normal() == signPath.lexically_normal()) {
        report.error(mapPath, "was not written: it is the sign text the game reads beside " + inQuotes(pngPath) +
                                  ". Name the map differently (say NAME.map).");
        return false;
    }
    sf::Image image;
    if (!loadLevelFile(pngPath, image, report)) return false;
    const sf::Vector2u size = image.getSize();
    std::string text;
    // One extra per row for the newline: a 3 x 2 level takes 8 characters.
    text.reserve(std::size_t(size.x + 1) * size.y);
    long stray = 0;
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color p = image.getPixel(x, y);
            const Tile tile = tileOf(p);
            char c = '.';
            for (const textmap::MapKey& key : textmap::kMapKeys)
                if (key.tile == tile) c = key.c;
            // Fully transparent floor is what a map's '.' turns back into, so only floor pixels
            // with some alpha are counted.
            stray += tile == Tile::Floor && p.a != 0;
            text += c;
        }
        text += '\n';
    }
    std::ofstream out(mapPath, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so the test below also sees a write that fails this
    // late.
    out.close();
    if (!out) {
        report.error(mapPath, "could not be written. Check the folder and the name.");
        return false;
    }
    // Only a warning: the map is already written and the result stays true.
    if (stray > 0)
        report.warning(pngPath, std::to_string(stray) + " pixel(s) of no tile's colour are floor, written as '.'; "
                                "the map made from it again has transparent floor there.");
    return true;
}

}  // namespace authorcheck
