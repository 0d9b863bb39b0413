// The one PNG writer: every pixel comes back exactly (the colour key, the
// alpha), every chunk's CRC is right (image programs refuse a file with a
// wrong one), each row filter is used and undone, and the file is written
// all or nothing.
#include "app/png_write.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::uint32_t wordAt(const std::string& bytes, std::size_t at) {
    return (std::uint32_t(static_cast<unsigned char>(bytes[at])) << 24) |
           (std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (std::uint32_t(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           std::uint32_t(static_cast<unsigned char>(bytes[at + 3]));
}

// The chunks' types in order; fails the test on a wrong CRC or a cut chunk.
std::string chunkTypes(const std::string& bytes) {
    std::string types;
    EXPECT_EQ(bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)), 0);
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = wordAt(bytes, at);
        if (at + 12 + length > bytes.size()) break;
        const std::string body = bytes.substr(at + 4, 4 + length);
        const auto crc = static_cast<std::uint32_t>(
            crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        EXPECT_EQ(wordAt(bytes, at + 8 + length), crc) << body.substr(0, 4);
        types += body.substr(0, 4) + " ";
        at += 12 + length;
    }
    EXPECT_EQ(at, bytes.size());
    return types;
}

// The filter type of each row, from the inflated image data (one IDAT chunk).
std::string rowFilters(const std::string& bytes, unsigned width, unsigned height) {
    const std::size_t idat = bytes.find("IDAT") - 4;
    const std::uint32_t length = wordAt(bytes, idat);
    uLongf rawSize = (width * 4 + 1) * height;
    std::string raw(rawSize, '\0');
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(&raw[0]), &rawSize,
                         reinterpret_cast<const Bytef*>(bytes.data() + idat + 8), length),
              Z_OK);
    std::string filters;
    for (unsigned y = 0; y < height; ++y) filters += char('0' + raw[y * (width * 4 + 1)]);
    return filters;
}

sf::Image randomImage(unsigned width, unsigned height, unsigned seed) {
    std::mt19937 random(seed);
    sf::Image image;
    image.create(width, height);
    for (unsigned x = 0; x < width; ++x)
        for (unsigned y = 0; y < height; ++y)
            image.setPixel(x, y, sf::Color(random() % 256, random() % 256, random() % 256, random() % 256));
    return image;
}

// Rows that each filter suits best: a row of noise, one that is the mean of
// its left neighbour and the pixel above (average), a light pattern of 0 and
// 1 under a bright row (none), even steps (sub), a copy of the row above
// (up), and slopes (Paeth).
sf::Image rowsForEachFilter() {
    constexpr unsigned kWidth = 64;
    sf::Image image;
    image.create(kWidth, 9);
    std::mt19937 random(9);
    auto grey = [](unsigned v) { return sf::Color(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)); };
    unsigned left = 0;
    for (unsigned x = 0; x < kWidth; ++x) {
        const unsigned noise = random() % 256;
        image.setPixel(x, 0, grey(noise));
        left = (left + noise) / 2;  // the average filter's prediction, met exactly
        image.setPixel(x, 1, grey(left));
        image.setPixel(x, 2, grey(200));
        image.setPixel(x, 3, grey(x % 2));
        image.setPixel(x, 4, grey(x * 3));
        image.setPixel(x, 5, grey(x * 3));
        for (unsigned y = 6; y < 9; ++y) image.setPixel(x, y, grey(x * y));
    }
    return image;
}

// Curves and diagonal stripes: rows the Paeth filter takes, with every way
// of breaking its ties.
sf::Image curvesAndStripes() {
    std::mt19937 random(7);
    sf::Image image;
    image.create(64, 128);
    for (unsigned y = 0; y < 128; ++y)
        for (unsigned x = 0; x < 64; ++x) {
            const unsigned v = y < 64 ? (x * x + y * y) / 16 : (x + y) / 4 % 2 * 200 + random() % 2;
            image.setPixel(x, y, sf::Color(std::uint8_t(v), std::uint8_t(v * 3), std::uint8_t(v * 7), std::uint8_t(255 - v)));
        }
    return image;
}

TEST(PngWrite, EveryPixelComesBackWithValidChunks) {
    sf::Image key;
    key.create(3, 2, sf::Color(0, 0, 0, 0));
    key.setPixel(1, 0, sf::Color(255, 0, 255, 255));
    key.setPixel(2, 1, sf::Color(128, 64, 0, 1));
    const sf::Image images[] = {key, randomImage(1, 1, 1), randomImage(17, 5, 2), randomImage(200, 3, 3),
                                rowsForEachFilter(), curvesAndStripes()};
    for (const sf::Image& image : images) {
        for (PngPacking packing : {PngPacking::Smallest, PngPacking::Fast}) {
            SCOPED_TRACE(std::to_string(image.getSize().x) + "x" + std::to_string(image.getSize().y));
            const std::string bytes = pngBytes(image, packing);
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(chunkTypes(bytes), "IHDR IDAT IEND ");
            sf::Image back;
            ASSERT_TRUE(back.loadFromMemory(bytes.data(), bytes.size()));
            ASSERT_EQ(back.getSize(), image.getSize());
            const std::size_t count = std::size_t(image.getSize().x) * image.getSize().y * 4;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.getPixelsPtr()), count),
                      std::string(reinterpret_cast<const char*>(image.getPixelsPtr()), count));
        }
    }
}

TEST(PngWrite, EachRowTakesTheFilterThatSuitsIt) {
    const sf::Image image = rowsForEachFilter();
    const std::string filters = rowFilters(pngBytes(image), 64, 9);
    // Every one of the five filters is chosen somewhere, so each is proven by the round trip above.
    for (char f : std::string("01234")) EXPECT_NE(filters.find(f), std::string::npos) << filters << " lacks " << f;
}

TEST(PngWrite, AFileIsWrittenWholeOrNotAtAll) {
    char pattern[] = "/tmp/quorvelle-png-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    const sf::Image image = randomImage(9, 4, 4);
    std::string why;
    ASSERT_TRUE(writePngFile(root + "/level.png", image, why)) << why;
    std::ifstream in(root + "/level.png", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), pngBytes(image));
    // A folder in the way, or an empty picture: refused, nothing left behind.
    fs::create_directory(root + "/taken.png");
    EXPECT_FALSE(writePngFile(root + "/taken.png", image, why));
    EXPECT_FALSE(why.empty());
    sf::Image empty;
    why.clear();
    EXPECT_FALSE(writePngFile(root + "/empty.png", empty, why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(fs::exists(root + "/empty.png"));
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(root)) entries += entry.path().filename() != "" ? 1 : 0;
    EXPECT_EQ(entries, 2);  // level.png and the folder: no temporary file
    fs::remove_all(root);
}

TEST(PngWrite, APngNameEndsInDotPngInAnyCase) {
    for (const char* name : {"a.png", "A.PNG", "dir/x.PnG", ".png"}) EXPECT_TRUE(pngFileName(name)) << name;
    for (const char* name : {"a.bmp", "png", "a.png.txt", "", "apng"}) EXPECT_FALSE(pngFileName(name)) << name;
}

}  // namespace
