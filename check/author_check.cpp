/*
 * Checks level images, one alone or a whole pack, as the game would read them, and tells the
 * author what is wrong through a shared Report. checkFile and checkPack read the files, put read
 * faults into words with reportLevelFile, fetch the sign words with signWordsOf and hand both to
 * checkLevel. That looks at the bare pixels first, then has buildImage make the level's objects
 * and walks the hero over them. What he cannot reach, break or be seen at follows from the places
 * the walk visited. The walk breaks doors, so anything that needs the level untouched is taken
 * before it.
 */
#include "check/author_check.h"

#include "world/pack_info.h"

#include "app/files.h"
#include "app/font.h"
#include "check/level_host.h"
#include "world/level_list.h"
#include "objects/object.h"
#include "objects/player.h"
#include "check/level_walk.h"
#include "world/level_format.h"
#include "world/hud_panel.h"
#include "world/level_source.h"
#include "world/pack_info.h"
#include "world/rules.h"
#include "world/sign_texts.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace authorcheck {

namespace {

// Off-key pixels and wall openings are told one by one up to this many per
// level; a level painted with a soft brush would otherwise print thousands.
constexpr int kMaxPixelsTold = 20;

// A colour within this many steps of a key colour on each of red, green and
// blue is taken for a slip of the brush. The key colours lie at least 64
// steps apart, so the nearest one is never in doubt.
constexpr int kNearKey = 31;

// The walk visits every place the hero can stand, 4 pixels apart: 180 places
// a tile of floor, each kept. Past this many open tiles (a room of about 150
// by 150) it would take seconds and hundreds of megabytes, so the walk's
// checks are left out and said so.
constexpr long kMaxWalkedTiles = 22000;

// Alpha is left out, so a caller to whom it matters has to add it to the message itself. Red 255,
// green 0, blue 0 gives #ff0000.
std::string hex(const sf::Color& c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string pixel(int x, int y) { return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The tile whose pixel an object stands for.
std::string pixelOf(const cObject& o) { return pixel(int(o.x / kTileWidth), int(o.y / kTileHeight)); }

// What a file that is not a PNG looks like, by its first bytes.
std::string formatOf(const std::vector<unsigned char>& b) {
    // The size is tested first, so a file shorter than the magic, even an empty one, fails to
    // match and is not read past its end. Both sides are compared as unsigned char: where char is
    // signed, '\xff' is -1 and would never equal the byte 255.
    auto starts = [&](const char* magic, std::size_t n) {
        return b.size() >= n && std::equal(magic, magic + n, b.begin(), [](char m, unsigned char c) {
                   return static_cast<unsigned char>(m) == c;
               });
    };
    if (starts("\xff\xd8\xff", 3)) return "a JPEG image";
    if (starts("GIF8", 4)) return "a GIF image";
    if (starts("BM", 2)) return "a BMP image";
    if (starts("RIFF", 4)) return "a WebP or other RIFF file";
    // Reached for a file the reader would not take as a PNG although it begins like one, so the
    // fault lies further on than these four bytes.
    if (starts("\x89PNG", 4)) return "a damaged PNG";
    if (b.empty()) return "empty";
    return "not an image the game reads";
}

// The size a PNG header claims.
bool pngSize(const std::vector<unsigned char>& b, unsigned long& w, unsigned long& h) {
    // Width and height are the first two fields of the PNG header chunk, at bytes 16 to 19 and 20
    // to 23, so 24 bytes are needed. On a shorter file w and h keep what the caller put in them.
    if (b.size() < 24) return false;
    auto be = [&](std::size_t i) {
        // Big-endian: the bytes 00 00 04 00 make 4 * 256 = 1024. Each byte is widened before its
        // shift, since a byte of 128 or more moved up 24 places would not fit a signed int.
        return (unsigned long)b[i] << 24 | (unsigned long)b[i + 1] << 16 | (unsigned long)b[i + 2] << 8 | b[i + 3];
    };
    w = be(16);
    h = be(20);
    return true;
}

// The objects of a level image, made as the game's level builder makes them,
// into a level hosted without a window.
}  // namespace

// Fills the host's level from the image, one tile a pixel. With `walls` given, bricks go into that
// map and no wall objects are made; with null, every brick becomes an object like the other tiles.
// Whoever looks for walls afterwards must ask the one that was filled. The tiles are placed column
// by column, the order in which checkLevel scans its pixels.
void buildImage(cLevelHost& host, const sf::Image& image, bool surface, const SignTexts& signTexts,
                levelwalk::Walls* walls) {
    host.number = surface ? kSurfaceLevel : kSurfaceLevel + 1;
    cLevel& level = host.level;
    const sf::Vector2u size = image.getSize();
    for (unsigned c = 0; c < size.x; ++c)
        for (unsigned r = 0; r < size.y; ++r) {
            // A tile's place is its pixel times the tile size; pixelOf divides by the same sizes
            // to get back to the pixel, so the two must change together.
            const double x = c * kTileWidth, y = r * kTileHeight;
            const Tile tile = tileOf(image.getPixel(c, r));
            if (tile == Tile::Brick && walls) {
                walls->add(int(c), int(r));
            } else {
                level.placeTile(tile, x, y, signTexts.textFor(int(c), int(r)), false);
            }
        }
    // The size comes from the whole image, walls included. breakableSides and SpotGrid take the
    // level's bounds from these two fields.
    level.levelWidth = double(size.x) * kTileWidth;
    level.levelHeight = double(size.y) * kTileHeight;
}

namespace {

// The side of a door a hero position lies on: above or below when his box
// stands in a row above or below the door's, else left or right. Rows are
// reckoned as the walls' boxes stand, 20 pixels below their tile's top.
enum Side { Above, Below, Left, Right };
// Indexed by Side, so the names must stay in the order of the enum. They are worded to follow
// "from".
const char* const kSideNames[] = {"above", "below", "the left", "the right"};

// Rows are compared before columns, so a hero one row up and to the left of the door counts as
// Above, not Left. In the door's own row, a hero exactly at the door's x counts as Right.
Side sideOf(const cObject& door, double hx, double hy) {
    const int row = int(std::floor((hy + kHeroFeet - kBrickRule.boxTop) / kTileHeight));
    const int doorRow = int(std::floor(door.y / kTileHeight));
    if (row != doorRow) return row < doorRow ? Above : Below;
    return hx < door.x ? Left : Right;
}

// The set hands the sides out in enum order, whatever order they were found in. Above, Left and
// Right become "above, the left or the right": the second name gets a comma, and the last, where k
// + 1 equals the size, gets " or ". An empty set gives an empty text.
std::string sideList(const std::set<Side>& sides) {
    std::string out;
    std::size_t k = 0;
    for (Side s : sides) {
        if (k > 0) out += k + 1 == sides.size() ? " or " : ", ";
        out += kSideNames[s];
        ++k;
    }
    return out;
}

// The sides from which a hero could stand within breaking reach of `door`:
// every free position on his walking grid near it, reached or not.
std::set<Side> breakableSides(cLevel& level, levelwalk::Walls& walls, const cObject& door, double x0, double y0) {
    // x0 and y0 must be the hero's start: the walk steps on from there, and only positions a whole
    // number of steps away from it are places he could really stand.
    cPlayer& hero = *level.player;
    std::set<Side> sides;
    // The range of steps is rounded outward so that no position in reach is missed. Were the reach
    // 50 and the step 4, a door 100 pixels right of x0 would give steps 12 (from 12.5) to 38 (from
    // 37.5); the distance test below drops the extra ones.
    const int i0 = int(std::floor((door.x - kDoorReach - x0) / kHeroStep)), i1 = int(std::ceil((door.x + kDoorReach - x0) / kHeroStep));
    const int j0 = int(std::floor((door.y - kDoorReach - y0) / kHeroStep)), j1 = int(std::ceil((door.y + kDoorReach - y0) / kHeroStep));
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            const double x = x0 + i * kHeroStep, y = y0 + j * kHeroStep;
            // Strictly nearer than the reach: a position exactly kDoorReach away does not count.
            if (std::hypot(x - door.x, y - door.y) >= kDoorReach) continue;
            if (x < 0 || y < 0 || x > level.levelWidth || y > level.levelHeight) continue;
            // Walls are asked for twice because they are either in the map or among the objects,
            // depending on how the level was built. Doors still standing block him too, the door
            // in question included, so a spot overlapping it is no place to break it from.
            if (walls.blocks(hero, x, y) || hero.findCollision(Brick, x, y) || hero.findCollision(Sign, x, y) ||
                hero.findCollision(Door, x, y))
                continue;
            sides.insert(sideOf(door, x, y));
        }
    return sides;
}

// The places the walk reached, filed by tile, to find those near a point.
class SpotGrid {
public:
    // Keeps a reference to `spots`, which must outlive the grid and stay as it is. The three extra
    // columns and rows leave a margin around the level for places at or beyond its edge.
    SpotGrid(const std::vector<levelwalk::Spot>& spots, double levelWidth, double levelHeight)
        : spots_(spots), columns_(int(levelWidth / kTileWidth) + 3), rows_(int(levelHeight / kTileHeight) + 3) {
        // A counting sort by cell. Each count is stored one place late, so that the running sum
        // turns it into the index where a cell begins: cells holding 2, 0 and 3 places give 0, 2,
        // 0, 3 and then 0, 2, 2, 5.
        std::vector<std::uint32_t> count(std::size_t(columns_) * std::size_t(rows_) + 1, 0);
        for (const levelwalk::Spot& s : spots) ++count[cell(s.x, s.y) + 1];
        for (std::size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
        // Copied before the next loop, which moves the entries of `count` forward as it fills the
        // cells; `start_` has to keep the beginnings.
        start_ = count;
        order_.resize(spots.size());
        for (std::uint32_t k = 0; k < spots.size(); ++k) order_[count[cell(spots[k].x, spots[k].y)]++] = k;
    }
    // Calls `f` with every reached place less than `radius` from (x, y).
    template <typename F>
    void near(double x, double y, double radius, F f) const {
        // Looks through the cells that the square around the circle touches, then measures the
        // true distance. The corners are clamped as the places themselves were, so places outside
        // the level, filed in the border cells, are still found.
        const int c0 = column(x - radius), c1 = column(x + radius), r0 = row(y - radius), r1 = row(y + radius);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::size_t at = std::size_t(r) * std::size_t(columns_) + std::size_t(c);
                // A cell ends where the next begins. The last cell has an end as well, because
                // `start_` holds one entry more than there are cells.
                for (std::uint32_t k = start_[at]; k < start_[at + 1]; ++k) {
                    const levelwalk::Spot& s = spots_[order_[k]];
                    if (std::hypot(s.x - x, s.y - y) < radius) f(s);
                }
            }
    }

private:
    // Rounded down rather than cut off: x = -1 belongs to tile -1 and lands in column 0, while x =
    // 0 lands in column 1. A plain cast would put both in the same column.
    int column(double x) const { return std::clamp(int(std::floor(x / kTileWidth)) + 1, 0, columns_ - 1); }
    int row(double y) const { return std::clamp(int(std::floor(y / kTileHeight)) + 1, 0, rows_ - 1); }
    std::size_t cell(double x, double y) const {
        return std::size_t(row(y)) * std::size_t(columns_) + std::size_t(column(x));
    }
    const std::vector<levelwalk::Spot>& spots_;
    int columns_, rows_;
    // `start_` tells where each cell begins in `order_`, and `order_` holds indices into `spots_`,
    // grouped by cell.
    std::vector<std::uint32_t> start_, order_;
};

// Counts pixels told of one kind and says how many more there were.
class PixelTally {
public:
    // `error` sets the severity of every line this tally writes, the closing one included.
    PixelTally(Report& report, const std::string& file, bool error) : report_(report), file_(file), error_(error) {}
    void tell(const std::string& text) {
        // Counted before the test, so the pixels that are not told still add to the total that
        // finish() reports.
        if (++count_ > kMaxPixelsTold) return;
        error_ ? report_.error(file_, text) : report_.warning(file_, text);
    }
    // To be called once, after the last tell(); without it the pixels past the limit go
    // unmentioned. With 25 pixels, 20 are told one by one and this adds "and 5 more". Up to the
    // limit it says nothing.
    void finish(const std::string& kind) {
        if (count_ <= kMaxPixelsTold) return;
        const std::string text = "and " + std::to_string(count_ - kMaxPixelsTold) + " more " + kind + " like those";
        error_ ? report_.error(file_, text) : report_.warning(file_, text);
    }

private:
    Report& report_;
    std::string file_;
    bool error_;
    int count_ = 0;
};

// The nearest key colour of an off-key pixel, if it is near enough to be a slip.
const TileColour* nearKey(const sf::Color& p) {
    // The distance is the largest difference on any one channel, alpha aside. #f00a05 differs from
    // the hero's #ff0000 by 15, 10 and 5, so its distance is 15 and it is taken for a slip. The
    // start value 256 is more than two bytes can differ by, so the first key always replaces it.
    const TileColour* best = nullptr;
    int bestDistance = 256;
    for (const TileColour& key : kColourKey) {
        const int d = std::max({std::abs(p.r - key.r), std::abs(p.g - key.g), std::abs(p.b - key.b)});
        if (d < bestDistance) {
            bestDistance = d;
            best = &key;
        }
    }
    return bestDistance <= kNearKey ? best : nullptr;
}

// Encodes one code point in one to four bytes: the lead byte carries the length and the top bits,
// and each byte after it six bits more. U+00E9 becomes c3 a9 and U+20AC becomes e2 82 ac. The
// value is not checked, so it must be a valid code point.
std::string utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xc0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        s += char(0xe0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3f));
        s += char(0x80 | (cp & 0x3f));
    } else {
        s += char(0xf0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3f));
        s += char(0x80 | ((cp >> 6) & 0x3f));
        s += char(0x80 | (cp & 0x3f));
    }
    return s;
}

}  // namespace

// A problem is kept and counted whether or not it is printed; a Report without an output, as the
// benchmark makes, works silently.
void Report::add(Severity severity, const std::string& file, const std::string& text) {
    problems_.push_back(Problem{severity, file, text});
    (severity == Severity::Error ? errors_ : warnings_) += 1;
    if (!out_) return;
    std::fprintf(out_, "%s: %s: %s\n", severity == Severity::Error ? "error" : "warning", inQuotes(file).c_str(),
                 text.c_str());
}

std::string inQuotes(const std::string& name) { return "\"" + printableName(name) + "\""; }

// True only when the file was read without fault; any other fault adds one error and returns
// false, and the caller must then leave the image alone. `bytes` is looked at only to name a
// foreign format or to read the size of a PNG that is too large.
bool reportLevelFile(LevelFileFault fault, const std::vector<unsigned char>& bytes, const std::string& path,
                     Report& report) {
    // Zero to begin with, because pngSize leaves them alone when the header is cut short.
    unsigned long w = 0, h = 0;
    switch (fault) {
        case LevelFileFault::None: return true;
        case LevelFileFault::Missing:
            report.error(path, "cannot be read: there is no such file. Check the name and the folder.");
            break;
        case LevelFileFault::NotRegular: report.error(path, "is not a regular file. A level is a PNG image file."); break;
        case LevelFileFault::TooManyBytes: {
            // The fault does not carry the size, so the file is measured again here. It may have
            // gone in the meantime, in which case the message shows -1.
            const PathStatus status = pathStatus(path);
            const long long size = status.exists() ? (long long)status.size : -1;
            report.error(path, "is " + std::to_string(size) + " bytes; the game reads level files of at most " +
                                   std::to_string(kMaxLevelFileBytes) + " bytes. Save it as an 8-bit PNG.");
            break;
        }
        case LevelFileFault::Unreadable: report.error(path, "cannot be read. Check that you may read it."); break;
        case LevelFileFault::NotPng:
            report.error(path, "is not a PNG image (it is " + formatOf(bytes) +
                                   "); the game refuses it. Save the level as PNG from your paint program.");
            break;
        case LevelFileFault::TooLarge:
            pngSize(bytes, w, h);
            report.error(path, "is " + std::to_string(w) + " x " + std::to_string(h) +
                                   " pixels; the game takes at most " + std::to_string(kMaxLevelSide) +
                                   " on either side. Make it smaller.");
            break;
        case LevelFileFault::Undecodable:
            report.error(path, "is a PNG the game cannot decode; the game refuses it. Save it again as an 8-bit PNG.");
            break;
        case LevelFileFault::OutsidePack:
            report.error(path, "leads out of the pack's folder; the game refuses it. Keep every level inside the "
                               "pack's folder.");
            break;
    }
    return false;
}

bool loadLevelFile(const std::string& path, sf::Image& image, Report& report) {
    std::vector<unsigned char> bytes;
    // `bytes` goes in by reference and is read only inside reportLevelFile, after readLevelFile
    // has filled it, so the order in which the arguments are evaluated does not matter.
    return reportLevelFile(readLevelFile(path, image, &bytes), bytes, path, report);
}

// Gathers all that checkSignWords needs to know about a level's sign text and reports a text file
// the game would refuse. The words come back even then, so the caller goes on checking the level
// itself.
SignWords signWordsOf(const LevelSource& source, const std::string& name, Report& report) {
    LevelSignText found = levelSignText(source, name);
    SignWords words(std::move(found.texts));
    words.file = found.shownFile;
    // Decides whom checkSignWords blames later: the text file when the words were loaded from it,
    // otherwise the level image.
    words.fromFile = found.status == SignTextFileStatus::Loaded;
    if (found.outsidePack) {
        report.error(found.shownFile, "leads out of the pack's folder; the game refuses the level it belongs to. "
                                      "Keep the sign text inside the pack.");
    } else if (found.status == SignTextFileStatus::TooLarge || found.status == SignTextFileStatus::Unreadable) {
        report.error(found.shownFile, "cannot be read as the level's sign text (a regular file of at most " +
                                          std::to_string(kMaxSignTextBytes) + " bytes); the game refuses the level.");
    }
    // Only now moved out of `found`; the tests above use its other members, which the moves do not
    // touch.
    words.missing = std::move(found.missing);
    words.nearHeaders = std::move(found.nearHeaders);
    return words;
}

namespace {

// A sign text that fits the box, blamed on `file` at the lines of the text
// that begins on the file's line `firstLine`.
void checkSignFit(const std::string& file, const std::string& text, int firstLine, const std::string& whose,
                  Report& report) {
    const SignTextFit fit = measureSignText(text);
    if (fit.widestColumns > kSignTextColumns)
        report.error(file, whose + " has " + std::to_string(fit.widestColumns) + " characters in line " +
                               std::to_string(firstLine + fit.widestLine - 1) + "; the sign box holds " +
                               std::to_string(kSignTextColumns) + " per line. Break the line.");
    if (fit.lines > kSignTextLines)
        report.error(file, whose + " has " + std::to_string(fit.lines) + " lines; the sign box holds " +
                               std::to_string(kSignTextLines) + ", so line " +
                               std::to_string(firstLine + kSignTextLines) + " on is too many. Shorten it.");
}

// Only spaces and line ends count as blank. An empty text is blank too, since nothing is found in
// it.
bool blank(const std::string& text) { return text.find_first_not_of(" \n") == std::string::npos; }

std::string sectionName(const SignTextSection& section) {
    return "[sign " + std::to_string(section.column) + "," + std::to_string(section.row) + "]";
}

// The words of a level's signs (at `signSpots`): they must fit the box, in
// the letters the font has, each section must belong to a sign, and each
// sign must have words.
void checkSignWords(const std::string& path, const SignWords& sign, const std::vector<std::pair<int, int>>& signSpots,
                    Report& report) {
    const SignTexts& texts = sign.texts;
    if (texts.common == "ERROR") {
        // When no text file is known, its name is worked out from the level's file name, in the
        // same folder, so that the author still learns which file to write.
        const fs::path file = sign.file.empty()
                                  ? fs::path(path).parent_path() / signTextFileName(fs::path(path).filename().string())
                                  : fs::path(sign.file);
        report.warning(path, "its " + std::to_string(signSpots.size()) + " sign(s) will say \"ERROR\": write their " +
                                 "words in " + inQuotes(file.string()) + ".");
    }
    // A set, so that a character used many times is shown once, in code point order. Bytes that
    // are not UTF-8 have no code point to show and share a single note.
    std::set<std::uint32_t> missing;
    bool notUtf8 = false;
    for (const SignTextMissingGlyph& glyph : sign.missing) {
        if (glyph.invalid) {
            notUtf8 = true;
        } else {
            missing.insert(glyph.codePoint);
        }
    }
    // What the words say is the text file's doing: blame it, when the words come from one.
    const std::string textFile = sign.fromFile ? sign.file : path;
    if (!missing.empty() || notUtf8) {
        std::string shown;
        for (std::uint32_t cp : missing) shown += utf8(cp);
        if (notUtf8) shown += "(a byte that is not UTF-8)";
        report.warning(textFile, "the sign text uses characters the game's font lacks: " + inQuotes(shown) +
                                     "; the game shows each as ?. Use letters, digits, spaces and ? . ! - > / : , '");
    }
    for (int line : sign.nearHeaders)
        report.warning(textFile, "line " + std::to_string(line) + " is shown as sign text, not read as a section: " +
                                     "a section starts with a line that is exactly [sign X,Y], X and Y the sign's " +
                                     "pixel, whole numbers without spaces.");

    // Which signs have words of their own, and which use the common text.
    const std::set<std::pair<int, int>> spots(signSpots.begin(), signSpots.end());
    // Holds only places that really are signs and have a section. Both checks below leave the loop
    // early, so a section that is never shown is not measured for fit either.
    std::set<std::pair<int, int>> ownText;
    for (const SignTextSection& section : texts.sections) {
        const std::pair<int, int> at{section.column, section.row};
        const std::string where = "line " + std::to_string(section.headerLine) + ", " + sectionName(section) + ", ";
        if (!spots.count(at)) {
            report.warning(textFile, where + "names no sign: " + pixel(at.first, at.second) + " is not a sign. Fix " +
                                         "the numbers (column, row, counted from 0), or drop the section.");
            continue;
        }
        // The insert fails when the sign already has a section. The first one stays in force, as
        // in the game.
        if (!ownText.insert(at).second) {
            report.warning(textFile, where + "repeats a section of the same sign; the game shows the first. Drop " +
                                         "one of them.");
            continue;
        }
        checkSignFit(textFile, section.text, section.headerLine + 1,
                     "the text of " + sectionName(section) + " (line " + std::to_string(section.headerLine) + ")",
                     report);
    }
    // The game's reading keeps the file's lines (LF, CR LF or a lone CR each
    // end one), so line N shown is line N of the file.
    const bool commonShown = ownText.size() < spots.size();
    // The common text is measured only if some sign shows it. `ownText` holds nothing but signs,
    // so comparing sizes is enough: with three signs and two sections the third sign falls back on
    // it, and with three sections none does.
    if (commonShown) checkSignFit(textFile, texts.common, 1, "the sign text", report);
    for (const auto& at : signSpots) {
        // textFor gives the words this sign will really show, so one blank common text brings a
        // warning for each sign that relies on it.
        const std::string& text = texts.textFor(at.first, at.second);
        if (!blank(text)) continue;
        // Where to write the words depends on the file: under the sign's own section if it has
        // one, anywhere if there are no sections, and otherwise ahead of the first section or in a
        // new one, as text after a header belongs to that section.
        report.warning(textFile, pixel(at.first, at.second) + ", a sign, has no text: its box shows nothing. Write " +
                                     "its words " + (ownText.count(at) ? "under its section" :
                                     texts.sections.empty() ? "in the file" :
                                     "before the first section, or in a section [sign " + std::to_string(at.first) +
                                         "," + std::to_string(at.second) + "]") + ".");
    }
}

}  // namespace

// Checks one level from its pixels up to the hero's walk and returns the number of hearts in it,
// on the early ways out too, for checkPack to carry into the next level. Problems go to the report
// and do not change the result. `path` is used for messages and to name a sign text file; the
// image is already decoded.
int checkLevel(const std::string& path, const sf::Image& image, const SignWords& sign, const Placement& where,
               Report& report) {
    const int w = int(image.getSize().x), h = int(image.getSize().y);

    // Every pixel: what it holds, and colours that nearly are a key colour.
    PixelTally offKey(report, path, true);
    // Filled column by column, the order in which buildImage places tiles, so the last entry is
    // the start that the message about several heroes says the game would use.
    std::vector<std::pair<int, int>> heroes;
    int pits = 0, signs = 0;
    std::vector<std::pair<int, int>> signSpots;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const sf::Color p = image.getPixel(unsigned(x), unsigned(y));
            const Tile tile = tileOf(p);
            if (tile == Tile::Player) heroes.push_back({x, y});
            pits += tile == Tile::Hole;
            signs += tile == Tile::Sign;
            if (tile == Tile::Sign) signSpots.push_back({x, y});
            // Fully transparent pixels are floor on purpose and must be passed over:
            // sf::Color::Transparent has red, green and blue 0, which is distance 0 from the
            // wall's #000000, so each of them would be told as a slip.
            if (tile != Tile::Floor || p.a == 0) continue;
            const TileColour* key = nearKey(p);
            if (!key) continue;
            const std::string name = tileName(key->tile);
            const sf::Color keyColour(key->r, key->g, key->b);
            // Such a pixel may have the very numbers of the key colour, so advice to repaint it in
            // that colour would not help; the message speaks of its alpha instead.
            if (p.a != 255) {
                offKey.tell(pixel(x, y) + " is " + hex(p) + " at alpha " + std::to_string(p.a) + ", close to the " +
                            name + "'s " + hex(keyColour) + "; it is read as floor. Make it fully opaque if it is a " +
                            name + ".");
            } else {
                offKey.tell(pixel(x, y) + " is " + hex(p) + ", close to the " + name + "'s " + hex(keyColour) +
                            "; it is read as floor. Paint it exactly " + hex(keyColour) + " if it is a " + name +
                            ", or in a colour far from the key if it is floor.");
            }
        }
    offKey.finish("pixels off the colour key");

    // The outer wall, clockwise from the top-left corner.
    PixelTally openings(report, path, true);
    auto edge = [&](int x, int y) {
        const Tile tile = tileOf(image.getPixel(unsigned(x), unsigned(y)));
        if (tile == Tile::Brick) return;
        const std::string what = tile == Tile::Floor ? "floor"
                                 : tile == Tile::Player || tile == Tile::Brain ? std::string("the ") + tileName(tile)
                                                                                 : std::string("a ") + tileName(tile);
        openings.tell(pixel(x, y) + " is " + what + ", an opening in the outer wall. Paint it black, " +
                      "#000000, so that the level is closed all round.");
    };
    // Each side leaves out the corners already visited, so that no pixel is told twice. On a 4 x 3
    // image the four loops take 4, 2, 3 and 1 pixels, 10 in all.
    for (int x = 0; x < w; ++x) edge(x, 0);
    for (int y = 1; y < h; ++y) edge(w - 1, y);
    // In an image one pixel high the bottom row is the top row again; the test on the width below
    // does the same for a single column.
    if (h > 1)
        for (int x = w - 2; x >= 0; --x) edge(x, h - 1);
    if (w > 1)
        for (int y = h - 2; y >= 1; --y) edge(0, y);
    openings.finish("openings in the outer wall");

    // Sign text: it must fit the box, in the letters the font has. The
    // words are the game's own reading of the file, line for line.
    if (signs > 0) checkSignWords(path, sign, signSpots, report);

    // The hero and the pit.
    if (heroes.empty())
        report.error(path, "has no hero; the game refuses it. Paint one pixel #ff0000 where he starts.");
    // All the starts are listed, the one in use among them, so that the author can choose which to
    // keep.
    if (heroes.size() > 1) {
        for (const auto& at : heroes)
            report.error(path, pixel(at.first, at.second) + " is a hero start too: a level has exactly one. The game " +
                                   "would start him at " + pixel(heroes.back().first, heroes.back().second) +
                                   ". Paint the others over.");
    }
    if (pits == 0) report.error(path, "has no pit, so it cannot be left. Paint a pixel #808080 where the way on is.");

    cLevelHost host;
    cLevel& level = host.level;
    levelwalk::Walls walls(level, w, h);
    // The walls go into the map or become objects, never both. The call to walkHero below chooses
    // by the same flag, and the two must agree.
    buildImage(host, image, where.surface, sign.texts, where.wallObjects ? nullptr : &walls);
    // Called before the early returns and before the walk, so the caller gets the level with all
    // its doors, even when it has no hero or is too large to walk.
    if (where.built) where.built(host, walls);
    int hearts = 0;
    for (cObject* o : level.objects) hearts += o->kind == Heart;
    // From here on the level's player is needed, and without a hero pixel there is none to walk
    // with.
    if (heroes.empty()) return hearts;
    long open = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) open += tileOf(image.getPixel(unsigned(x), unsigned(y))) != Tile::Brick;
    // At 180 places a tile the limit already stands for nearly four million places. An open field
    // of 1024 x 1024 has about a million tiles and stops here with a warning, not an error.
    if (open > kMaxWalkedTiles) {
        report.warning(path, "has " + std::to_string(open) + " open tiles, more than the " +
                                 std::to_string(kMaxWalkedTiles) + " the hero's walk is checked over; whether he " +
                                 "can reach the pit, hearts, signs, brain and doors, and the heads-up panel, are " +
                                 "not checked. Try its parts as smaller levels.");
        return hearts;
    }

    // Where can he go? Remember the doors, hearts and the rest before the walk breaks doors.
    std::vector<const cObject*> doors, things;
    std::vector<std::pair<double, double>> doorSpots;
    for (cObject* o : level.objects) {
        if (o->kind == Door) doorSpots.push_back({o->x, o->y});
        // Kept as pointers because the walk's results are looked up by object: a thing is reached
        // when its own address is in the matching set. The level must therefore not be rebuilt
        // between here and the checks below.
        if (o->kind == Hole || o->kind == Heart || o->kind == Brain || o->kind == Sign) things.push_back(o);
    }
    // Read before the walk, which is given the level itself; breakableSides needs the place the
    // walk's grid started from.
    const double x0 = level.player->x, y0 = level.player->y;
    const levelwalk::Walk walk = levelwalk::walkHero(level, where.wallObjects ? nullptr : &walls);
    const SpotGrid reached(walk.spots, level.levelWidth, level.levelHeight);

    // Found out in a pass of its own, since how bad an unreached pit is depends on the others.
    // With two pits and one of them reached, the other is a warning; with neither reached, both
    // are errors.
    bool anyPit = false;
    for (const cObject* o : things) anyPit = anyPit || (o->kind == Hole && walk.pits.count(o));
    for (const cObject* o : things) {
        switch (o->kind) {
            case Hole:
                if (walk.pits.count(o)) break;
                if (anyPit) {
                    report.warning(path, pixelOf(*o) + ", a pit, cannot be reached; another can. Open a way to it " +
                                             "or paint it over.");
                } else {
                    report.error(path, pixelOf(*o) + ", a pit, cannot be reached, and no other pit can: the level " +
                                           "cannot be finished. Open a way to it.");
                }
                break;
            case Heart:
                if (!walk.hearts.count(o))
                    report.error(path, pixelOf(*o) + ", a heart, cannot be reached. Open a way to it, or move it.");
                break;
            case Brain:
                if (!walk.brains.count(o))
                    report.error(path, pixelOf(*o) + ", the brain, cannot be reached. Open a way to it, or move it.");
                break;
            case Sign: {
                bool read = false;
                // A sign is read from a distance, so one reached place within kSignReach is
                // enough; he need not touch it.
                reached.near(o->x, o->y, kSignReach, [&](const levelwalk::Spot&) { read = true; });
                if (!read)
                    report.error(path, pixelOf(*o) + ", a sign, cannot be reached to be read. Open a way to it, " +
                                           "or move it.");
                break;
            }
            default: break;
        }
    }

    // Doors the walk never broke: from which side could they be, and where does he come?
    for (cObject* o : level.objects) {
        // Relies on the walk having taken the doors it broke out of the level: every door still
        // among the objects is told as one that cannot be broken.
        if (o->kind != Door) continue;
        // Two sets of sides, both named by sideOf so that they can be compared in one message:
        // those he could break the door from if he got there, and those he really comes to.
        const std::set<Side> canBreak = breakableSides(level, walls, *o, x0, y0);
        std::set<Side> comes;
        // Wider than the breaking reach on purpose: within kDoorReach alone, a hero who passes by
        // but stops short of the door would not be noticed.
        reached.near(o->x, o->y, 2 * kDoorReach + kTileWidth,
                     [&](const levelwalk::Spot& s) { comes.insert(sideOf(*o, s.x, s.y)); });
        std::string text = pixelOf(*o) + ", a door, can never be broken: ";
        // Three cases: no free place in reach on any side, places in reach but a hero who never
        // comes near, or a hero who comes near without breaking it.
        if (canBreak.empty()) {
            text += "there is no room beside it to stand within reach. Leave floor above, below or beside it.";
        } else if (comes.empty()) {
            text += "the hero never comes near it. It can be broken from " + sideList(canBreak) + ".";
        } else {
            text += "it can be broken only from " + sideList(canBreak) + ", and the hero comes to it only from " +
                    sideList(comes) + ". Move it, or let him reach its other side.";
        }
        report.warning(path, text);
    }

    // The heads-up panel in the view's top-left corner must never hide him.
    const int slots = where.heartSlots + hearts;
    // The slots include every heart of this level, as the panel is widest once he has them all: 5
    // slots on entering and 2 hearts make 7. Only the first covered place is told, not each one.
    if (const levelwalk::Spot* s = levelwalk::firstSpotUnderPanel(level, walk, slots)) {
        const levelwalk::FeetTile feet = levelwalk::feetTile(*s);
        // The feet can lie past the edge of the level, while the message has to name a pixel that
        // the image has.
        const int column = std::clamp(feet.column, 0, w - 1);
        const int row = std::clamp(feet.row, 0, h - 1);
        report.error(path, pixel(column, row) + ": the hero can walk here, where the heads-up panel (" +
                               std::to_string(slots) + " heart slots, " + std::to_string(int(hudPanelWidth(slots))) +
                               " pixels wide) covers him. Wall off the top rows, or keep him out of the top-left.");
    }
    return hearts;
}

// False only when the image could not be read. A level full of errors still returns true; the
// verdict is in the report.
bool checkFile(const std::string& path, Report& report, const std::function<void(cLevelHost&, levelwalk::Walls&)>& built,
               bool surface) {
    // One level file alone, read as `quorvelle --level FILE` reads it.
    LevelSource source;
    std::string error;
    levelSourceFor(path, "", 0, source, error);  // a file name is always found
    sf::Image image;
    std::vector<unsigned char> bytes;
    if (!reportLevelFile(readLevelImageFile(source, source.single, image, &bytes), bytes, path, report)) return false;
    // signWordsOf runs as an argument, before checkLevel begins, so faults of the text file come
    // first in the report.
    checkLevel(path, image, signWordsOf(source, source.single, report), Placement{surface, kStartHealth, built},
               report);
    return true;
}

// Checks a pack in the order of its list: the pack's information, the list itself, each level,
// then images left off the list. A missing, unreadable or empty list ends the check, since there
// are no levels to go through. A level that fails is reported and the next one is tried.
void checkPack(const std::string& dir, Report& report) {
    // Read as `quorvelle --levels DIR` reads it.
    LevelSource source;
    source.kind = LevelSource::Pack;
    source.folder = dir;
    const std::string listPath = (fs::path(dir) / kPackListName).string();
    // pack.ini, read as the game reads it: what the game leaves out is a
    // warning, a text cut to fit an error, as for the sign texts.
    const std::string infoPath = (fs::path(dir) / kPackInfoName).string();
    for (const PackInfoFinding& finding : readPackInfo(dir).findings) {
        const std::string text = (finding.line > 0 ? "line " + std::to_string(finding.line) + ": " : "") + finding.text;
        if (finding.fits) {
            report.warning(infoPath, text);
        } else {
            report.error(infoPath, text);
        }
    }
    std::vector<std::string> names;
    std::string listError;
    if (!readPackList(source, names, listError)) {
        std::error_code missing;
        // Tells a missing list from one that is there but cannot be read. The form of fs::exists
        // with an error code is used so that a folder that cannot be looked into does not throw.
        report.error(listPath, fs::exists(listPath, missing)
                                   ? "cannot be read as the pack's level list (a regular file)."
                                   : "is missing: a pack lists its level images in levels.txt, one name a line.");
        return;
    }
    if (names.empty()) {
        report.error(listPath, "lists no levels. Write the level image names into it, one a line.");
        return;
    }
    std::set<std::string> listed;
    // Grows by the hearts of each level checked, as if the hero picked them all up. If the first
    // two levels have 2 and 3 hearts, the third is entered with kStartHealth + 5 slots. A level
    // whose image is refused adds none.
    int heartSlots = kStartHealth;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string entry = "level " + std::to_string(i + 1) + ", " + inQuotes(name) + ", ";
        sf::Image image;
        std::vector<unsigned char> bytes;
        const LevelFileFault fault = readLevelImageFile(source, name, image, &bytes);
        if (fault == LevelFileFault::OutsidePack) {
            report.error(listPath, entry + "leads out of the pack's folder; the game refuses it. List only files " +
                                       "inside the pack's folder (subfolders are fine).");
            continue;
        }
        // Entered before the image is judged, so a listed file that cannot be read is not called
        // unlisted as well. The name is normalised to match the plain file names compared below:
        // "./a.png" and "sub/../a.png" both become "a.png", while "sub/a.png" stays apart from an
        // "a.png" in the pack's own folder.
        listed.insert(fs::path(name).lexically_normal().string());
        const std::string path = shownLevelName(source, name);
        if (!reportLevelFile(fault, bytes, path, report)) continue;
        // The level gets the slots gathered before it and adds its own hearts to them inside
        // checkLevel; the sum here is for the levels after it. Only the first in the list is built
        // as the surface level.
        heartSlots += checkLevel(path, image, signWordsOf(source, name, report), Placement{i == 0, heartSlots, {}},
                                 report);
    }
    std::error_code error;
    std::vector<std::string> unlisted;
    // Looks at the pack's own folder only, not into subfolders, and only at names ending in
    // exactly ".png". With the error code given, a folder that cannot be opened yields no entries
    // instead of throwing.
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.path().extension() == ".png" && !listed.count(entry.path().filename().string()))
            unlisted.push_back(entry.path().filename().string());
    // A folder is listed in no promised order; sorting makes the warnings come out the same on
    // every run.
    std::sort(unlisted.begin(), unlisted.end());
    for (const std::string& name : unlisted)
        report.warning((fs::path(dir) / name).string(), "is in the pack's folder but not in its levels.txt, so it " +
                                                            std::string("is never played. List it, or move it away."));
}

}  // namespace authorcheck
