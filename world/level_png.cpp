#include "world/level_png.h"

#include "world/level_format.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Samples per pixel of each PNG colour type (0 for a type PNG does not have).
int samplesPerPixel(unsigned colourType) {
    switch (colourType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette index
        case 4: return 2;  // grey and alpha
        case 6: return 4;  // RGBA
        default: return 0;
    }
}

// Whether PNG allows this bit depth for this colour type. The decoder
// beneath us trusts the pair (a 4-bit RGBA header stops it on an assertion).
bool depthAllowed(unsigned colourType, unsigned bitDepth) {
    switch (colourType) {
        case 0: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
        case 3: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
        case 2:
        case 4:
        case 6: return bitDepth == 8 || bitDepth == 16;
        default: return false;
    }
}

// The most image data (after inflating) that an image of this header can
// need: every row with its filter byte, doubled to leave room for the seven
// passes of an interlaced image, which each add filter bytes of their own.
std::uint64_t imageDataBound(std::uint32_t width, std::uint32_t height, unsigned bitDepth, unsigned colourType) {
    const std::uint64_t rowBytes = (std::uint64_t(width) * samplesPerPixel(colourType) * bitDepth + 7) / 8;
    return 2 * std::uint64_t(height) * (rowBytes + 1) + 64;
}

// Inflates the image data to count it. True only for one whole zlib stream,
// checksum included, that inflates to at most `bound` bytes. The decoder must
// never meet data that ends early: it reads zeros past the end and can go on
// producing pixels without limit.
bool imageDataWithin(const std::vector<unsigned char>& data, std::uint64_t bound) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<unsigned char*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    unsigned char scratch[16384];
    std::uint64_t total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= bound) {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        status = inflate(&stream, Z_NO_FLUSH);
        total += sizeof scratch - stream.avail_out;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && total <= bound;
}

}  // namespace

LevelPngVerdict checkLevelPng(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 8 + kChunkOverhead + 13 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        return LevelPngVerdict::NotPng;
    }
    if (bigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return LevelPngVerdict::NotPng;
    const std::uint32_t width = bigEndian32(&bytes[16]);
    const std::uint32_t height = bigEndian32(&bytes[20]);
    const unsigned bitDepth = bytes[24], colourType = bytes[25];
    if (width > kMaxLevelSide || height > kMaxLevelSide) return LevelPngVerdict::TooLarge;
    if (samplesPerPixel(colourType) == 0 || !depthAllowed(colourType, bitDepth)) return LevelPngVerdict::NotPng;

    // Gather the image data chunks; every chunk must lie inside the file.
    std::vector<unsigned char> imageData;
    std::size_t at = 8;
    while (at + kChunkOverhead <= bytes.size()) {
        const std::uint32_t length = bigEndian32(&bytes[at]);
        if (length > bytes.size() - at - kChunkOverhead) return LevelPngVerdict::NotPng;
        const unsigned char* type = &bytes[at + 4];
        if (std::memcmp(type, "IDAT", 4) == 0) {
            imageData.insert(imageData.end(), type + 4, type + 4 + length);
        }
        at += kChunkOverhead + length;
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (!imageDataWithin(imageData, imageDataBound(width, height, bitDepth, colourType))) {
        return LevelPngVerdict::NotPng;
    }
    return LevelPngVerdict::Fine;
}
