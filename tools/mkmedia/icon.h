// The desktop icon of the installed game, and the same picture as the
// window's icon among the game's media.
#pragma once

#include "tools/mkmedia/mkmedia.h"

#include <string>

namespace mkmedia {

// The size of the window icon in the media (media/icon.png): the desktop
// icon of that size.
inline constexpr int kWindowIconSize = 64;

// The icon at `size` pixels (a whole multiple of 16), from the art in `src`.
Pic iconPicture(const Sources& src, int size);

// mkmedia --icons <src-dir> <icons-dir>: writes <icons-dir>/<N>x<N>/quorvelle.png
// for every icon size, all from one 16x16 picture made of the game's art.
int makeIcons(const std::string& srcDir, const std::string& iconsDir);

}  // namespace mkmedia
