/*
 * Builds a complete PNG file in memory: the signature, a header chunk, one data chunk with all
 * rows compressed together, and the end chunk.
 */
#include "editor/png_write.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

// PNG numbers are stored highest byte first: 640, which is 0x280, becomes 00 00 02 80.
void putWord(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

// One chunk: length, type, data, and the CRC of type and data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the CRC also covers the four type letters, hence the
    // joined body.
    putWord(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    const auto* bytes = reinterpret_cast<const Bytef*>(body.data());
    putWord(out, static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(body.size()))));
}

}  // namespace

std::string pngBytes(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    const std::size_t rowBytes = std::size_t(size.x) * 4;
    // Each row: filter type 0 (none), then the row's RGBA bytes.
    std::vector<unsigned char> raw;
    // One extra byte per row holds the filter type: 64 x 48 pixels take (256 + 1) * 48 = 12336
    // bytes.
    raw.reserve((rowBytes + 1) * size.y);
    const std::uint8_t* pixels = image.getPixelsPtr();
    for (unsigned row = 0; row < size.y; ++row) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels + row * rowBytes, pixels + (row + 1) * rowBytes);
    }
    // This is the worst case; compress2 then overwrites it with the size really used, and only
    // that much goes into IDAT.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return "";

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putWord(header, size.x);
    putWord(header, size.y);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, not interlaced
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", std::string(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize)));
    putChunk(out, "IEND", "");
    return out;
}
