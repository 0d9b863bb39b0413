// The level checker keeps a level's walls as a map of tiles with one wall
// object standing in for all. Checked and drawn that way, every level must
// give the report and the preview it gives with a wall object on every tile,
// as the game builds it.
#include "check/level_host.h"
#include "world/level_list.h"
#include "check/level_walk.h"
#include "check/author_check.h"
#include "world/level_format.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Mostly walls, in blocks and lines, with rooms of floor and every other kind
// strewn about: signs beside walls share their depth, doors and pits sit in
// the walls, the hero somewhere inside.
sf::Image randomLevel(std::mt19937& random, unsigned width, unsigned height) {
    std::uniform_int_distribution<int> roll(0, 99);
    sf::Image image;
    image.create(width, height, colourOf(Tile::Brick));
    for (unsigned x = 1; x + 1 < width; ++x)
        for (unsigned y = 1; y + 1 < height; ++y) {
            const int n = roll(random);
            const Tile tile = n < 45 ? Tile::Floor : n < 75 ? Tile::Brick : n < 80 ? Tile::Sign : n < 85 ? Tile::Door
                              : n < 88 ? Tile::Hole : n < 91 ? Tile::Heart : n < 93 ? Tile::ZombieGhost
                              : n < 94 ? Tile::Brain : Tile::Floor;
            image.setPixel(x, y, colourOf(tile));
        }
    image.setPixel(width / 2, height / 2, colourOf(Tile::Player));
    image.setPixel(width / 2 + 1, height / 2, colourOf(Tile::Floor));
    return image;
}

struct Result {
    std::vector<std::string> problems;
    sf::Image preview;
    bool drawn = false;
};

Result check(const sf::Image& level, bool surface, int heartSlots, bool wallObjects) {
    Result out;
    authorcheck::Report report(nullptr);
    authorcheck::Placement where;
    where.surface = surface;
    where.heartSlots = heartSlots;
    where.wallObjects = wallObjects;
    where.built = [&](cLevelHost& host, levelwalk::Walls& walls) {
        static authorcheck::PreviewImages images;
        static std::string error;
        static const bool loaded = authorcheck::loadPreviewImages(images, error);
        out.drawn = loaded && authorcheck::composePreview(host, walls, surface, images, out.preview);
    };
    const int hearts = authorcheck::checkLevel("level.png", level, "A SIGN", where, report);
    for (const authorcheck::Problem& p : report.problems())
        out.problems.push_back((p.severity == authorcheck::Severity::Error ? "error: " : "warning: ") + p.text);
    out.problems.push_back("hearts " + std::to_string(hearts));
    return out;
}

void expectSame(const sf::Image& level, bool surface, int heartSlots) {
    const Result map = check(level, surface, heartSlots, false);
    const Result objects = check(level, surface, heartSlots, true);
    EXPECT_EQ(map.problems, objects.problems);
    ASSERT_TRUE(map.drawn);
    ASSERT_TRUE(objects.drawn);
    ASSERT_EQ(map.preview.getSize(), objects.preview.getSize());
    const sf::Vector2u size = map.preview.getSize();
    EXPECT_EQ(std::memcmp(map.preview.getPixelsPtr(), objects.preview.getPixelsPtr(), std::size_t(size.x) * size.y * 4),
              0);
}

TEST(LevelcheckWalls, RandomLevelsCheckAndDrawAsWithAWallObjectOnEveryTile) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<unsigned> side(3, 40);
        expectSame(randomLevel(random, side(random), side(random)), seed % 2 == 1, 3 + int(seed % 4));
    }
}

TEST(LevelcheckWalls, TheShippedLevelsCheckAndDrawAsWithAWallObjectOnEveryTile) {
    std::ifstream list("media/data/levels.txt", std::ios::binary);
    std::vector<std::string> names;
    ASSERT_TRUE(readLevelNames(list, names));
    ASSERT_FALSE(names.empty());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        sf::Image level;
        ASSERT_TRUE(level.loadFromFile("media/data/" + names[i]));
        expectSame(level, i == 0, 3);
    }
}

}  // namespace
