// The level checker and the game read a pack the same way: for every case the
// game's own reading (the list, the confinement of names to the pack, the
// level image, the sign text and the sign box) and the checker's verdict on
// the same folder must agree, and the checker must count the sign text's
// lines and characters as the game shows them.
#include "tests/tools/tool_run.h"
#include "check/author_check.h"
#include "world/level_format.h"
#include "world/level_source.h"
#include "world/sign_texts.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;
using tool_tests::ScratchDir;

namespace {

// A closed level that can be finished, with a sign the hero can read, clear
// of the heads-up panel: nothing for the checker to say but about the sign.
void writeLevel(const fs::path& path) {
    const std::vector<std::string> rows = {"#######", "#######", "#######", "#.S...#", "#.@.O.#", "#######"};
    sf::Image image;
    image.create(unsigned(rows[0].size()), unsigned(rows.size()), sf::Color::Transparent);
    for (unsigned y = 0; y < rows.size(); ++y)
        for (unsigned x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const Tile tile = c == '#' ? Tile::Brick : c == '@' ? Tile::Player : c == 'O' ? Tile::Hole
                              : c == 'S' ? Tile::Sign : Tile::Floor;
            image.setPixel(x, y, colourOf(tile));
        }
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(image.saveToFile(path.string()));
}

struct Verdict {
    bool plays = false;  // the level is read, with its sign text
    SignTextFit fit;     // how the sign text fills the box
};

// What the game makes of the pack's first level, with the functions a run uses.
Verdict gameReads(const std::string& pack) {
    LevelSource source;
    source.kind = LevelSource::Pack;
    source.folder = pack;
    std::vector<std::string> names;
    std::string error;
    SignTexts text;
    sf::Image image;
    Verdict v;
    v.plays = readPackList(source, names, error) && !names.empty() && readLevelImage(source, names[0], image, error) &&
              readLevelSignText(source, names[0], text, error);
    if (v.plays) v.fit = measureSignText(text.common);
    return v;
}

std::vector<std::string> errorsOf(const authorcheck::Report& report) {
    std::vector<std::string> errors;
    for (const authorcheck::Problem& p : report.problems())
        if (p.severity == authorcheck::Severity::Error) errors.push_back(p.text);
    return errors;
}

bool mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

TEST(LevelcheckAgrees, TheCheckerReadsAPackAsTheGameDoes) {
    struct Case {
        const char* what;
        std::string list;   // levels.txt
        std::string level;  // where the level image lies, inside the pack ("../" leads out)
        std::string link;   // when not empty: a link in the pack, by this name, to `level`
        std::string text;   // the sign text file beside the level
        bool plays;         // the game reads the level
        bool fits;          // and its sign text fits the box
    };
    const std::string tenLines = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
    const Case cases[] = {
        {"plain", "level.png\n", "level.png", "", "Sixteen letters!\nline two\n", true, true},
        {"a level in a subfolder", "sub/level.png\n", "sub/level.png", "", "In a subfolder\n", true, true},
        {"a lone CR breaks the line", "level.png\n", "level.png", "", "Sixteen letters!\rSixteen letters!", true,
         true},
        {"CR LF", "level.png\r\n", "level.png", "", "Sixteen letters!\r\nline two\r\n", true, true},
        {"a byte order mark is no character", "level.png\n", "level.png", "", "\xef\xbb\xbfSixteen letters!\n",
         true, true},
        {"a line too long", "level.png\n", "level.png", "", "Seventeen letters\n", true, false},
        {"bad UTF-8: one ? per byte", "level.png\n", "level.png", "", "Fifteen letters\xe2\x82\n", true, false},
        {"exactly ten lines ending in a line break", "level.png\n", "level.png", "", tenLines, true, true},
        {"eleven lines", "level.png\n", "level.png", "", tenLines + "11", true, false},
        {"a list ending in a lone CR", "level.png\r", "level.png", "", "Words\n", true, true},
        {"a link to a sibling folder named like the pack", "link.png\n", "../pack2/level.png", "link.png",
         "Words\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const fs::path pack = dir.path() / "pack";
        const fs::path level = (pack / c.level).lexically_normal();
        writeLevel(level);
        tool_tests::writeFile(level.parent_path() / signTextFileName(level.filename().string()), c.text);
        tool_tests::writeFile(pack / "levels.txt", c.list);
        if (!c.link.empty()) fs::create_symlink(level, pack / c.link);

        const Verdict game = gameReads(pack.string());
        authorcheck::Report report(nullptr);
        authorcheck::checkPack(pack.string(), report);
        const std::vector<std::string> errors = errorsOf(report);

        EXPECT_EQ(game.plays, c.plays);
        EXPECT_EQ(game.plays && game.fit.fits, c.plays && c.fits);
        // The checker's verdict is the game's: no error when the level plays
        // and its words fit, else errors that say why.
        EXPECT_EQ(errors.empty(), game.plays && game.fit.fits) << (errors.empty() ? "" : errors[0]);
        if (!game.plays) {
            EXPECT_TRUE(mentions(errors, "leads out of the pack's folder")) << errors.size();
        }
        if (game.plays && !game.fit.fits) {
            // Counted as the game shows them, line for line.
            const bool tooWide = game.fit.widestColumns > kSignTextColumns;
            const bool tooLong = game.fit.lines > kSignTextLines;
            EXPECT_EQ(mentions(errors, "has " + std::to_string(game.fit.widestColumns) + " characters in line " +
                                           std::to_string(game.fit.widestLine) + ";"),
                      tooWide);
            EXPECT_EQ(mentions(errors, "has " + std::to_string(game.fit.lines) + " lines;"), tooLong);
        }
        for (const authorcheck::Problem& p : report.problems())
            EXPECT_EQ(p.text.find("has no line break at the end"), std::string::npos) << p.text;
    }
}

}  // namespace
