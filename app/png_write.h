// The one PNG writer of the game and its tools: 8-bit RGBA, every pixel
// exactly as given (so the level images' colour key survives), each row
// filtered as libpng chooses by default and the whole deflated by zlib. The
// editor saves levels and its play-test copies with it, the level checker its
// previews and the levels it makes from text.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <string>

// How hard zlib works: a level image is small and kept, so the smallest
// bytes; a preview is large and looked at once, so the default speed.
enum class PngPacking { Smallest, Fast };

// The PNG file of `image`; empty if it could not be compressed.
std::string pngBytes(const sf::Image& image, PngPacking packing = PngPacking::Smallest);

// Writes `image` as a PNG file at `path`, all or nothing (app/user_files'
// atomic write). False, with `why`, when it could not or the image is empty.
bool writePngFile(const std::string& path, const sf::Image& image, std::string& why,
                  PngPacking packing = PngPacking::Smallest);

// Whether `path` names a PNG file: it ends in ".png", in any case.
bool pngFileName(const std::string& path);
