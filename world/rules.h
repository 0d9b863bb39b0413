// The rules of play in numbers: every gameplay number that more than one part
// of the project needs. The game, its fast paths, levelcheck, mkmedia and the
// playthrough bot all read them here, so a rule changed here changes for all
// of them. A number that follows from others is computed from them.
#pragma once

#include "app/window.h"

#include <cstdint>

// ---- Levels -----------------------------------------------------------------

// World size of one level tile: columns are 64 pixels apart, rows 45.
inline constexpr int kTileWidth = 64;
inline constexpr int kTileHeight = 45;

// Level number 1 is the surface: grass floor, bricks and holes of its own.
// Every later level lies underground.
inline constexpr std::int32_t kSurfaceLevel = 1;

// The floor is tiled in square cells of its own, independent of the level tiles.
inline constexpr float kFloorCell = 64;

// Every object stands in a 64 × 64 cell from its position: its pictures are
// drawn there and its collision box lies inside it.
inline constexpr double kObjectCell = 64;
// The middle of that cell, on either axis: the camera follows the middle of
// the hero's cell, and a ghost turns by comparing its middle with his.
inline constexpr double kCellCentre = kObjectCell / 2;

// ---- The view and the heads-up panel ------------------------------------------

// The game draws through a view of world pixels as large as the window's
// picture (640 × 480), pages and play alike.
inline constexpr double kViewWidth = kWindowWidth;
inline constexpr double kViewHeight = kWindowHeight;
inline constexpr double kHalfViewWidth = kViewWidth / 2;
inline constexpr double kHalfViewHeight = kViewHeight / 2;

// The heads-up panel in the view's top-left corner: 72 pixels for the sound
// icon and margins, 48 more per heart slot, 64 tall.
inline constexpr double kHudPanelBase = 72;
inline constexpr double kHudHeartSpacing = 48;
inline constexpr double kHudPanelHeight = 64;
// The panel's width with `heartSlots` heart slots.
constexpr double hudPanelWidth(std::int32_t heartSlots) { return kHudPanelBase + kHudHeartSpacing * heartSlots; }

// The sign text box, placed from the view's top-left corner: the box, where
// the text's first glyph stands, and where the signature stands.
inline constexpr double kSignBoxLeft = 32, kSignBoxTop = 32, kSignBoxRight = 608, kSignBoxBottom = 448;
inline constexpr double kSignTextX = 80, kSignTextY = 80;
inline constexpr double kSignatureX = 400, kSignatureY = 400;

// ---- The hero ---------------------------------------------------------------

// Pixels per frame along each axis that an arrow key moves him.
inline constexpr double kHeroStep = 4;
// How near (between positions) he must be to read a sign or break a door.
inline constexpr double kSignReach = 64;
inline constexpr double kDoorReach = 52;
// Hearts of health (and heart slots) he starts a play-through with.
inline constexpr std::int32_t kStartHealth = 3;

// ---- Zombie ghosts ----------------------------------------------------------

// A ghost chases a hero who carries the brain and is nearer than this...
inline constexpr double kChaseRange = 200;
// ...moving this many pixels toward him per drawn frame.
inline constexpr double kChaseStep = 2;

// ---- Each kind's box and depth ----------------------------------------------

// A kind's collision box, relative to the object's box origin, and its depth,
// the draw-order key: for most kinds y plus an offset, so that what stands
// lower is drawn later; pits lie beneath everything and ghosts float over it.
struct KindRule {
    double boxLeft, boxTop, boxRight, boxBottom;
    double depth;     // added to y, or the fixed depth
    bool depthFromY;  // the depth follows y

    constexpr double depthAt(double y) const { return depthFromY ? y + depth : depth; }
};

inline constexpr KindRule kBrickRule{0, 20, 64, 64, 20, true};
inline constexpr KindRule kHoleRule{30, 30, 34, 34, -1000000, false};
inline constexpr KindRule kBrainRule{12, 44, 52, 64, 44, true};
inline constexpr KindRule kHeartRule{12, 44, 52, 64, 34, true};
inline constexpr KindRule kDoorRule{20, 0, 42, 64, 44, true};
inline constexpr KindRule kSignRule{22, 44, 39, 64, 20, true};
// The hero's depth follows his y from his first update on; he is built at depth 0.
inline constexpr KindRule kPlayerRule{12, 48, 52, 64, 32, true};
inline constexpr double kPlayerBuiltDepth = 0;
// The middle of the hero's box, below his position: where his feet are.
inline constexpr double kHeroFeet = (kPlayerRule.boxTop + kPlayerRule.boxBottom) / 2;
// ...and across, the middle of his box.
inline constexpr double kHeroFeetX = (kPlayerRule.boxLeft + kPlayerRule.boxRight) / 2;
inline constexpr KindRule kGhostRule{20, 48, 44, 64, 100000, false};

// ---- Assists ------------------------------------------------------------------

// A pit takes the hero when his box touches its small middle square (its
// box above). With the wide pits assist it takes him when the middle of his
// feet lies anywhere in the pit's 64 x 64 cell, so that walking through the
// pit's tile in any direction, along its own row too, takes him.
inline constexpr double kPitHoleLeft = 0, kPitHoleTop = 0, kPitHoleRight = 64, kPitHoleBottom = 64;
// The same test as a box for the hero: his box placed thus touches a pit's
// box exactly when the middle of his feet lies in the cell (the left and top
// edges in, the right and bottom out).
inline constexpr KindRule kHeroOverPitRule{kHoleRule.boxRight + kHeroFeetX - kPitHoleRight,
                                           kHoleRule.boxBottom + kHeroFeet - kPitHoleBottom,
                                           kHoleRule.boxLeft + kHeroFeetX - kPitHoleLeft,
                                           kHoleRule.boxTop + kHeroFeet - kPitHoleTop, 0, false};
// With the slide assist, a step blocked by a wall's corner moves the hero
// along the wall towards an opening this near (in pixels he would have to
// move aside): a third of a tile, across or down.
inline constexpr double kSlideReachX = 21;
inline constexpr double kSlideReachY = 15;

// Where pictures stand in their cell, away from the object's position: the
// heart pick-up is inset, the ghost hovers above its shadow, and the bubble
// over the hero's head rises above his position.
inline constexpr double kHeartInset = 8;
inline constexpr double kGhostHover = 12;
inline constexpr double kBubbleRise = 32;
// How far from its cell an object may draw a picture, beyond the picture's
// own size: a whole cell, more than any offset above.
inline constexpr double kPictureOffsetReach = kObjectCell;
static_assert(kHeartInset <= kPictureOffsetReach && kGhostHover <= kPictureOffsetReach &&
              kBubbleRise <= kPictureOffsetReach);
