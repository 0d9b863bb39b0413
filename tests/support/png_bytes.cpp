/*
 * Builds PNG files in memory as byte strings. Both public functions join the signature, a header
 * chunk, an image data chunk and an end chunk. pngFile also puts a filter byte before each row and
 * wraps the rows in a zlib stream, while pngFileWithData passes the caller's stream on untouched.
 * The header fields are not compared with the data, so a test can make the two disagree.
 */
#include "tests/support/png_bytes.h"

#include <cstddef>

namespace testing_support {

namespace {

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The bracketed term is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

std::uint32_t adler32(const std::string& bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::string bigEndian(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, but the checksum covers the type as well.
    return bigEndian(std::uint32_t(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string storedZlib(const std::string& data) {
    // A stored block's length field has 16 bits. 70000 bytes become blocks of 65535 and 4465, and
    // the second carries the last flag.
    constexpr std::size_t kBlock = 65535;
    std::string out = "\x78\x01";
    std::size_t at = 0;
    // The test comes at the end so that empty data still yields one final block of length 0.
    do {
        const std::size_t n = data.size() - at < kBlock ? data.size() - at : kBlock;
        const bool last = at + n == data.size();
        out += char(last ? 1 : 0);
        out += char(n & 0xff);
        out += char(n >> 8);
        out += char(~n & 0xff);
        out += char((~n >> 8) & 0xff);
        out += data.substr(at, n);
        at += n;
    } while (at < data.size());
    return out + bigEndian(adler32(data));
}

}  // namespace

namespace {

std::string headerChunk(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, PngColourType colourType) {
    return chunk("IHDR", bigEndian(width) + bigEndian(height) + char(bitDepth) + char(colourType) + '\0' + '\0' +
                             '\0');
}

const char kSignature[] = "\x89PNG\r\n\x1a\n";

}  // namespace

std::string pngFileWithData(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                            PngColourType colourType, const std::string& imageData) {
    return kSignature + headerChunk(width, height, bitDepth, colourType) + chunk("IDAT", imageData) +
           chunk("IEND", "");
}

std::string pngFile(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, PngColourType colourType,
                    const std::string& rows, const std::string& palette) {
    std::string filtered;
    // 12 bytes in 3 rows give 4 per row; a height of 0 must not reach the division.
    const std::size_t rowBytes = height ? rows.size() / height : 0;
    for (std::uint32_t r = 0; r < height; ++r) filtered += '\0' + rows.substr(r * rowBytes, rowBytes);
    std::string file = kSignature + headerChunk(width, height, bitDepth, colourType);
    if (!palette.empty()) file += chunk("PLTE", palette);
    return file + chunk("IDAT", storedZlib(filtered)) + chunk("IEND", "");
}

}  // namespace testing_support
