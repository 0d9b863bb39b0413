/*
 * Runs the level checker on the level being edited and turns its problems into findings that the
 * editor can place on tiles and show in its own words. The checker fills a report, then each
 * problem has its position parsed out and its text rewritten by a chain of replacements. The
 * position is read from the checker's original wording, because the rewrite replaces the very form
 * that the parser looks for.
 */
#include "editor/findings.h"

#include "app/files.h"
#include "check/author_check.h"
#include "world/sign_texts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

// With the errors sorted first, a tile that has both an error and a warning gives the error. The
// pointer goes into list, so it is good only until list changes.
const Finding* Findings::at(int column, int row) const {
    for (const Finding& f : list)
        if (f.column == column && f.row == row) return &f;
    return nullptr;
}

bool findingTile(const std::string& text, int& column, int& row) {
    int consumed = 0;
    // %n is not counted in sscanf's result, and it is stored only once the closing bracket has
    // matched. So "pixel (12, 3" reads two numbers but leaves consumed at 0 and is refused, though
    // column and row are already written.
    return std::sscanf(text.c_str(), "pixel (%d, %d)%n", &column, &row, &consumed) == 2 && consumed > 0;
}

namespace {

// The palette's key for a tile, as the editor's number keys choose it.
std::string tileKey(Tile tile) {
    // These digits repeat the order of kPaletteTiles by hand, so a change of order there must be
    // made here too.
    switch (tile) {
        case Tile::Floor: return "1";
        case Tile::Brick: return "2";
        case Tile::Player: return "3";
        case Tile::Door: return "4";
        case Tile::Heart: return "5";
        case Tile::Sign: return "6";
        case Tile::Hole: return "7";
        case Tile::Brain: return "8";
        case Tile::ZombieGhost: return "9";
    }
    return "";
}

// The tile whose key colour is "#rrggbb", or null.
const TileColour* keyOfHex(const std::string& hex) {
    unsigned r = 0, g = 0, b = 0;
    // %x takes digits of either case, two for each channel: "#ff0000" gives 255, 0, 0. Only an
    // exact match with a key colour counts.
    if (std::sscanf(hex.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) return nullptr;
    for (const TileColour& key : kColourKey)
        if (key.r == r && key.g == g && key.b == b) return &key;
    return nullptr;
}

}  // namespace

std::string inTileWords(const std::string& text) {
    struct Phrase {
        const char* from;
        const char* to;
    };
    // Whole sentences go first, while their hex colours are still there to match. No replacement
    // may contain its own original, since the search resumes where the replacement begins and
    // would find it again forever.
    static const Phrase kPhrases[] = {
        {"Paint it black, #000000, so that the level is closed all round.",
         "Paint a wall there, key 2, so that the level is closed all round."},
        {"Paint one pixel #ff0000 where he starts.", "Paint the hero, key 3, where he starts."},
        {"Paint a pixel #808080 where the way on is.", "Paint a pit, the grey tile, key 7, where the way on is."},
        {"pixels off the colour key", "tiles of a colour close to a tile's"},
    };
    std::string out = text;
    for (const Phrase& p : kPhrases)
        for (std::size_t at = out.find(p.from); at != std::string::npos; at = out.find(p.from, at))
            out.replace(at, std::string(p.from).size(), p.to);
    // A colour close to a tile's: the game reads floor there.
    static const std::regex offKey(
        R"(is #[0-9a-f]{6}( at alpha [0-9]+)?, close to the ([a-z]+)'s #[0-9a-f]{6}; it is read as floor\..*)");
    out = std::regex_replace(out, offKey,
                             "is of a colour close to the $2's, and the game reads it as floor. Paint a $2 over it "
                             "if it should be one, or floor if not.");
    for (const TileColour& key : kColourKey) {
        const std::string from = std::string("Paint a ") + tileName(key.tile) + " over it";
        // The 8 is the length of " over it", so the key lands just before those words: "Paint a X
        // over it" becomes "Paint a X, key N, over it". This also catches the sentence that the
        // step above has just written.
        const std::size_t at = out.find(from);
        if (at != std::string::npos) out.insert(at + from.size() - 8, ", key " + tileKey(key.tile) + ",");
    }
    static const std::regex pixel(R"(pixel \(([0-9]+), ([0-9]+)\))");
    out = std::regex_replace(out, pixel, "tile $1,$2");
    // Any colour left: the tile it stands for, or none.
    static const std::regex hex("#[0-9a-fA-F]{6}");
    std::string named;
    std::smatch match;
    std::string rest = out;
    // Finished text collects in named and only the remainder is searched, so words already put in
    // are not looked at again.
    while (std::regex_search(rest, match, hex)) {
        named += match.prefix().str();
        const TileColour* key = keyOfHex(match.str());
        named += key ? std::string("the ") + tileName(key->tile) + ", key " + tileKey(key->tile) + ","
                     : std::string("a colour of no tile");
        rest = match.suffix().str();
    }
    return named + rest;
}

Findings checkEditLevel(const cEditLevel& level) {
    // The words the game would show: the author's text once there is a file
    // or some text, else what the game gives a level of this name.
    const bool textThere = linkStatus(level.textPath).exists();
    // An existing text file counts even when the level holds no words, so a text emptied by the
    // author is not replaced by the game's own.
    const bool ownText = textThere || level.hasSignText();
    authorcheck::SignWords words(
        ownText ? level.signTexts : signTextFor(std::filesystem::path(level.path).filename().string()));
    words.file = level.textPath;
    words.fromFile = ownText;
    authorcheck::Report report(nullptr);
    authorcheck::Placement where;
    authorcheck::checkLevel(level.path, level.image, words, where, report);

    Findings found;
    for (const authorcheck::Problem& problem : report.problems()) {
        Finding f;
        f.error = problem.severity == authorcheck::Severity::Error;
        // A failed parse may have filled in one or both numbers, so both go back to -1, the mark
        // of a finding about the whole level.
        if (!findingTile(problem.text, f.column, f.row)) f.column = f.row = -1;
        f.text = inTileWords(problem.text);
        (f.error ? found.errors : found.warnings) += 1;
        found.list.push_back(std::move(f));
    }
    // Errors first: the game refuses or breaks on them.
    std::stable_sort(found.list.begin(), found.list.end(),
                     [](const Finding& a, const Finding& b) { return a.error && !b.error; });
    return found;
}
