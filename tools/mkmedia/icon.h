// The desktop icon of the installed game (not one of the game's media).
#pragma once

#include <string>

namespace mkmedia {

// mkmedia --icons <src-dir> <icons-dir>: writes <icons-dir>/<N>x<N>/quorvelle.png
// for every icon size, all from one 16x16 picture made of the game's art.
int makeIcons(const std::string& srcDir, const std::string& iconsDir);

}  // namespace mkmedia
