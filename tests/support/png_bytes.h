// Writes PNG files byte by byte, for fixtures the image writer cannot make:
// 16-bit samples, palettes, lying headers. The image data is stored, not
// compressed, which every decoder must read all the same.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

enum PngColourType : std::uint8_t { PngGrey = 0, PngRgb = 2, PngPalette = 3, PngGreyAlpha = 4, PngRgba = 6 };

// A whole PNG file: header chunk with these fields, an optional palette chunk
// (3 bytes per entry), one image data chunk holding `rows` (the raw samples of
// each row, one after the other; a filter byte 0 is put before each row) and
// the end chunk.
std::string pngFile(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, PngColourType colourType,
                    const std::string& rows, const std::string& palette = "");

// The same file with `imageData` as the contents of its one image data chunk
// (a zlib stream the caller made), whatever the header says.
std::string pngFileWithData(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                            PngColourType colourType, const std::string& imageData);

}  // namespace testing_support
