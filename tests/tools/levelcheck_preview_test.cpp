// The preview is put together in memory, without a display. At full size it
// must be pixel for pixel what the game's window shows (drawn here through
// the graphics card as the reference); shrunk k times it must be the
// full-size picture sampled at the middle of each k x k block, the upper
// left of the four middle pixels for an even k.
#include "check/level_host.h"
#include "tests/tools/tool_run.h"
#include "check/level_walk.h"
#include "check/author_check.h"
#include "world/level_format.h"
#include "world/level_list.h"
#include "world/rules.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const authorcheck::PreviewImages& previewImages() {
    static authorcheck::PreviewImages images;
    static std::string error;
    static const bool loaded = authorcheck::loadPreviewImages(images, error);
    EXPECT_TRUE(loaded) << error;
    return images;
}

// What a level looks like: drawn through the card at full size, and put
// together in memory at each shrink asked for (0: the preview's own).
struct Pictures {
    sf::Image fullSize;
    bool fullSizeOk = false;
    std::vector<sf::Image> composed;
    bool composedOk = true;
};

Pictures picturesOf(const sf::Image& level, bool surface, const std::vector<int>& shrinks, bool drawn = true) {
    Pictures out;
    authorcheck::Report report(nullptr);
    authorcheck::Placement where;
    where.surface = surface;
    where.built = [&](cLevelHost& host, levelwalk::Walls& walls) {
        for (int shrink : shrinks) {
            out.composed.emplace_back();
            out.composedOk =
                authorcheck::composePreview(host, walls, surface, previewImages(), out.composed.back(), shrink) &&
                out.composedOk;
        }
        if (drawn) out.fullSizeOk = authorcheck::drawFullSize(host, walls, surface, out.fullSize);
    };
    authorcheck::checkLevel("level.png", level, "A SIGN", where, report);
    return out;
}

// The full-size picture shrunk by the preview's rule.
sf::Image shrunk(const sf::Image& full, unsigned shrink) {
    const unsigned width = (full.getSize().x + shrink - 1) / shrink, height = (full.getSize().y + shrink - 1) / shrink;
    sf::Image out;
    out.create(width, height, sf::Color::Black);
    const unsigned middle = (shrink - 1) / 2;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const unsigned fx = x * shrink + middle, fy = y * shrink + middle;
            if (fx < full.getSize().x && fy < full.getSize().y) out.setPixel(x, y, full.getPixel(fx, fy));
        }
    return out;
}

// The number of pixels that differ (all of them when the sizes differ).
long differences(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize()) return long(a.getSize().x) * a.getSize().y + 1;
    long count = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) count += a.getPixel(x, y) != b.getPixel(x, y);
    return count;
}

sf::Image levelOf(const std::vector<std::string>& rows) {
    static const std::string keys = ".#@OBGDHS";
    static const Tile tiles[] = {Tile::Floor, Tile::Brick,       Tile::Player, Tile::Hole, Tile::Brain,
                                 Tile::ZombieGhost, Tile::Door, Tile::Heart,  Tile::Sign};
    sf::Image image;
    image.create(unsigned(rows[0].size()), unsigned(rows.size()), sf::Color::Transparent);
    for (unsigned y = 0; y < rows.size(); ++y)
        for (unsigned x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, colourOf(tiles[keys.find(rows[y][x])]));
    return image;
}

// Every kind of tile side by side, `width` wide (33 and more needs a shrink).
sf::Image mixedLevel(unsigned width) {
    std::vector<std::string> rows(7, std::string(width, '#'));
    for (unsigned x = 1; x + 1 < width; ++x) {
        rows[2][x] = "..G.S.HO.D"[x % 10];
        rows[3][x] = ".G..B.#.S."[x % 10];
        rows[4][x] = "H.D..G..#."[x % 10];
    }
    rows[3][1] = '@';
    return levelOf(rows);
}

std::vector<std::string> shippedLevelNames(const std::filesystem::path& repo,
                                           const std::string& folder = "media/data") {
    std::ifstream list(repo / folder / "levels.txt", std::ios::binary);
    std::vector<std::string> names;
    EXPECT_TRUE(readLevelNames(list, names));
    EXPECT_FALSE(names.empty());
    return names;
}

TEST(LevelcheckPreview, AtFullSizeItIsTheGameWindowsPicture) {
    const std::vector<std::string> everything = {
        "##########", "##########", "#..G.S..O#", "#.@.D.H.B#", "#G.HS..G.#", "##########",
    };
    for (bool surface : {true, false}) {
        SCOPED_TRACE(surface ? "surface" : "underground");
        for (const sf::Image& level : {levelOf(everything), levelOf({"@"}), mixedLevel(33)}) {
            const Pictures p = picturesOf(level, surface, {1});
            ASSERT_TRUE(p.fullSizeOk);
            ASSERT_TRUE(p.composedOk);
            EXPECT_EQ(differences(p.composed[0], p.fullSize), 0) << p.fullSize.getSize().x << " x "
                                                                 << p.fullSize.getSize().y;
        }
    }
    const std::vector<std::string> names = shippedLevelNames(".");
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        sf::Image level;
        ASSERT_TRUE(level.loadFromFile("media/data/" + names[i]));
        const Pictures p = picturesOf(level, i == 0, {1});
        ASSERT_TRUE(p.fullSizeOk);
        ASSERT_TRUE(p.composedOk);
        EXPECT_EQ(differences(p.composed[0], p.fullSize), 0);
    }
}

TEST(LevelcheckPreview, ShrunkItKeepsTheMiddlePixelOfEachBlock) {
    // Odd tile rows and widths that leave part of a block past the level's edge.
    for (unsigned width : {33u, 70u, 100u, 129u}) {
        SCOPED_TRACE(width);
        const Pictures p = picturesOf(mixedLevel(width), width % 2 == 1, {0, 1, 2, 3, 4, 5}, false);
        ASSERT_TRUE(p.composedOk);
        const sf::Image& full = p.composed[1];
        for (unsigned shrink = 2; shrink <= 4; ++shrink) {
            SCOPED_TRACE(shrink);
            EXPECT_EQ(differences(p.composed[shrink], shrunk(full, shrink)), 0);
        }
        // The preview's own factor: the smallest that fits.
        const unsigned own = (width * kTileWidth + authorcheck::kMaxPreviewSide - 1) / authorcheck::kMaxPreviewSide;
        EXPECT_EQ(differences(p.composed[0], p.composed[own]), 0) << "shrink " << own;
    }
}

// The program itself, with no display at all.
TEST(LevelcheckPreview, TheProgramDrawsWithoutADisplay) {
    const std::filesystem::path repo = QUORVELLE_SOURCE_DIR;
    tool_tests::ScratchDir dir;
    auto preview = [&](const std::string& out, const std::string& level) {
        return tool_tests::runIn(repo, "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(QUORVELLE_LEVELCHECK) +
                                           "' --preview '" + out + "' '" + level + "'");
    };

    // A small level shrunk by 2 gives the game's full-size picture, sampled.
    const sf::Image level = mixedLevel(33);
    const std::string levelPath = (dir.path() / "mixed.png").string(), outPath = (dir.path() / "out.png").string();
    ASSERT_TRUE(level.saveToFile(levelPath));
    const auto run = preview(outPath, levelPath);
    sf::Image drawn;
    ASSERT_TRUE(drawn.loadFromFile(outPath)) << run.output;
    const Pictures reference = picturesOf(level, true, {}, true);
    ASSERT_TRUE(reference.fullSizeOk);
    EXPECT_EQ(differences(drawn, shrunk(reference.fullSize, 2)), 0);

    // The guide's pictures of the shipped levels (make level-previews) come out as they are committed.
    for (const std::string& name : shippedLevelNames(repo)) {
        SCOPED_TRACE(name);
        const std::string out = (dir.path() / name).string();
        const auto shipped = preview(out, "media/data/" + name);
        EXPECT_EQ(shipped.status, 0) << shipped.output;
        sf::Image picture, committed;
        ASSERT_TRUE(picture.loadFromFile(out)) << shipped.output;
        ASSERT_TRUE(committed.loadFromFile((repo / "docs/levels" / name).string()));
        EXPECT_EQ(differences(picture, committed), 0);
    }
    // And the gallery of each shipped pack, docs/levels/PACK/.
    int packs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(repo / "media/packs")) {
        if (!entry.is_directory()) continue;
        ++packs;
        const std::string pack = entry.path().filename().string();
        for (const std::string& name : shippedLevelNames(repo, "media/packs/" + pack)) {
            SCOPED_TRACE(pack + "/" + name);
            const std::string out = (dir.path() / (pack + "-" + name)).string();
            const auto drawn = preview(out, "media/packs/" + pack + "/" + name);
            EXPECT_EQ(drawn.status, 0) << drawn.output;
            sf::Image picture, committed;
            ASSERT_TRUE(picture.loadFromFile(out)) << drawn.output;
            ASSERT_TRUE(committed.loadFromFile((repo / "docs/levels" / pack / name).string()))
                << "no docs/levels/" << pack << "/" << name << ": make level-previews";
            EXPECT_EQ(differences(picture, committed), 0) << "make level-previews";
        }
    }
    EXPECT_GT(packs, 0) << "no pack in media/packs";
}

}  // namespace
