#include "app/png_write.h"

#include "app/user_files.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void putWord(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

// One chunk: length, type, data, and the CRC of type and data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putWord(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    const auto* bytes = reinterpret_cast<const Bytef*>(body.data());
    putWord(out, static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(body.size()))));
}

constexpr std::size_t kPixelBytes = 4;
// How many bytes of a row are filtered before the cost so far is looked at.
constexpr std::size_t kCostBlock = 512;

unsigned char paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc) return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(pb <= pc ? up : upLeft);
}

// Bytes [from, to) of the row filtered by `type` (0 none, 1 sub, 2 up, 3
// average, 4 Paeth) into `out`; `above` is the row before, all zeros for the
// first. One plain loop each, so that the compiler keeps them fast.
void filterRow(int type, const unsigned char* row, const unsigned char* above, std::size_t from, std::size_t to,
               unsigned char* out) {
    const std::size_t first = std::min(std::max(from, kPixelBytes), to);  // bytes before it have no left neighbour
    switch (type) {
        case 0: std::copy(row + from, row + to, out + from); break;
        case 1:
            std::copy(row + from, row + first, out + from);
            for (std::size_t i = first; i < to; ++i) out[i] = static_cast<unsigned char>(row[i] - row[i - kPixelBytes]);
            break;
        case 2:
            for (std::size_t i = from; i < to; ++i) out[i] = static_cast<unsigned char>(row[i] - above[i]);
            break;
        case 3:
            for (std::size_t i = from; i < first; ++i) out[i] = static_cast<unsigned char>(row[i] - above[i] / 2);
            for (std::size_t i = first; i < to; ++i) {
                out[i] = static_cast<unsigned char>(row[i] - (row[i - kPixelBytes] + above[i]) / 2);
            }
            break;
        default:
            for (std::size_t i = from; i < first; ++i) out[i] = static_cast<unsigned char>(row[i] - above[i]);
            for (std::size_t i = first; i < to; ++i) {
                out[i] = static_cast<unsigned char>(row[i] - paeth(row[i - kPixelBytes], above[i], above[i - kPixelBytes]));
            }
            break;
    }
}

// libpng's default choice: the filter whose bytes, read as signed, add up
// to the least.
unsigned long rowCost(const unsigned char* bytes, std::size_t size) {
    unsigned long cost = 0;
    for (std::size_t i = 0; i < size; ++i) cost += static_cast<unsigned long>(std::abs(static_cast<signed char>(bytes[i])));
    return cost;
}

}  // namespace

std::string pngBytes(const sf::Image& image, PngPacking packing) {
    const sf::Vector2u size = image.getSize();
    const std::size_t rowBytes = std::size_t(size.x) * kPixelBytes;
    // Each row: its filter type, then the row's RGBA bytes filtered.
    std::vector<unsigned char> raw((rowBytes + 1) * size.y);
    std::vector<unsigned char> trial(rowBytes), zeros(rowBytes, 0);
    const std::uint8_t* pixels = image.getPixelsPtr();
    for (unsigned y = 0; y < size.y; ++y) {
        const unsigned char* row = pixels + std::size_t(y) * rowBytes;
        const unsigned char* above = y > 0 ? row - rowBytes : zeros.data();
        unsigned char* out = raw.data() + std::size_t(y) * (rowBytes + 1);
        // Unfiltered first, then each filter that does better takes its
        // place; a filter is given up as soon as it cannot.
        out[0] = 0;
        filterRow(0, row, above, 0, rowBytes, out + 1);
        unsigned long best = rowCost(out + 1, rowBytes);
        for (int type = 1; type <= 4 && best > 0; ++type) {
            unsigned long cost = 0;
            for (std::size_t from = 0; from < rowBytes && cost < best; from += kCostBlock) {
                const std::size_t to = std::min(from + kCostBlock, rowBytes);
                filterRow(type, row, above, from, to, trial.data());
                cost += rowCost(trial.data() + from, to - from);
            }
            if (cost < best) {
                best = cost;
                out[0] = static_cast<unsigned char>(type);
                std::copy(trial.begin(), trial.end(), out + 1);
            }
        }
    }
    // As libpng packs filtered rows by default (Z_FILTERED), harder for the smallest bytes.
    z_stream z{};
    const int level = packing == PngPacking::Smallest ? 9 : Z_DEFAULT_COMPRESSION;
    if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) return "";
    std::vector<unsigned char> packed(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const bool packedAll = deflate(&z, Z_FINISH) == Z_STREAM_END;
    const std::size_t packedSize = z.total_out;
    deflateEnd(&z);
    if (!packedAll) return "";

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putWord(header, size.x);
    putWord(header, size.y);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", std::string(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize)));
    putChunk(out, "IEND", "");
    return out;
}

bool writePngFile(const std::string& path, const sf::Image& image, std::string& why, PngPacking packing) {
    if (image.getSize().x == 0 || image.getSize().y == 0) {
        why = "the picture is empty";
        return false;
    }
    const std::string bytes = pngBytes(image, packing);
    if (bytes.empty()) {
        why = "the picture could not be compressed";
        return false;
    }
    return writeUserFileAtomically(path, bytes, why);
}

bool pngFileName(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png";
}
