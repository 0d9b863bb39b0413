// Where the camera stands and what the heads-up panel hides. The play step
// places the view and draws the panel with these; the level checker and
// mkmedia use the same to find the level tiles where the panel hides the hero.
#pragma once

#include "world/rules.h"

#include <cstdint>

// One axis of the camera: centred on the focus, kept inside [0, extent].
// The low limit is tested first, so a level shorter than the view sticks to
// its far edge once the focus passes the middle of the view.
constexpr double cameraCentre(double half, double focus, double extent) {
    if (half > focus) return half;
    if (extent - half > focus) return focus;
    return extent - half;
}

// Where the hero's cell (his picture's 64 x 64 square) stands in the view,
// from the view's top-left corner, on one axis: the camera follows the middle
// of his cell. Never falls as he moves on along the axis.
constexpr double heroInView(double half, double position, double extent) {
    return position - (cameraCentre(half, position + kCellCentre, extent) - half);
}

// Whether the panel, `heartSlots` slots wide, covers the level tile at
// `column`, `row` (from 0, the outer wall included) of a level `levelWidth` x
// `levelHeight` pixels, with the camera following the hero: whether it hides
// part of his cell (his 64 x 64 picture square) while his feet (the middle
// of his box) are on that tile.
//
// The answer depends on the tile alone, never on where in the level he
// started: he walks in 4-pixel steps from his start, so which places on a
// tile he reaches shifts with the start by a pixel or three. So a row counts
// when the panel hides him wherever his feet are in it: his cell reaching a
// few pixels under the panel's lower edge from the row below is not a tile
// he hides on. And a column counts when the panel hides him at some place
// with his feet in it: across, the camera keeps him 288 pixels into the
// view, and a panel of 5 slots or more reaches over him wherever he stands.
constexpr bool panelCoversTile(int column, int row, std::int32_t heartSlots, double levelWidth,
                               double levelHeight) {
    // His places with the feet on the tile run from the tile's left edge less
    // half a cell across, and down to the last whole pixel above the next
    // row; further right or down his cell never stands nearer the view's
    // top-left corner.
    const double leftmost = double(column) * kTileWidth - kCellCentre;
    const double lowest = double(row + 1) * kTileHeight - kHeroFeet - 1;
    return heroInView(kHalfViewWidth, leftmost, levelWidth) < hudPanelWidth(heartSlots) &&
           heroInView(kHalfViewHeight, lowest, levelHeight) < kHudPanelHeight;
}
