// Level images as PNG bytes, for the editor's atomic save: 8-bit RGBA, every
// pixel exactly as given, so the colour key survives.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <string>

// The PNG file of `image`; empty if it could not be compressed.
std::string pngBytes(const sf::Image& image);
