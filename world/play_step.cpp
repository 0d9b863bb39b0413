// One frame of play: update, camera, depth sort, floor, objects, heads-up
// display, sign box, removals. Here the level's switch chooses the plain
// frame (world/plain_paths.cpp) or the fast one, through the index; the
// camera, floor, heads-up display and sign box are the same on both.
#include "app/assets.h"
#include "app/assists.h"
#include "app/platform.h"
#include "app/drawing.h"
#include "app/font.h"
#include "objects/object.h"
#include "objects/player.h"
#include "world/hud_panel.h"
#include "world/level.h"
#include "world/rules.h"
#include "world/run.h"
#include "world/sign_texts.h"

#include <algorithm>
#include <cmath>

namespace {

const sf::Color kHudPanelColour(255, 255, 255, 128);
constexpr double kSoundIconOffset = 12;
constexpr double kHeartSlotX = 56;
constexpr double kHeartSlotY = 16;


// The shuffle sign beside the panel: the four arrow keys laid out as on a
// keyboard, each showing the way it moves the hero now. It flashes yellow
// for a moment after each shuffle.
constexpr double kShuffleSignGap = 8;
constexpr double kShuffleSignWidth = 64, kShuffleSignHeight = 48;
constexpr double kKeyCell = 18;
const sf::Color kShuffleCueColour(255, 214, 64);
const sf::Color kKeyCellColour(48, 40, 56, 224);
const sf::Color kArrowColour(255, 255, 255, 255);

enum class Way { Left, Up, Right, Down };

// A filled arrow head pointing `way`, 12 pixels across, its middle at (cx, cy),
// drawn in 2-pixel slices from its base to its tip.
void drawArrow(sf::RenderTarget& target, double cx, double cy, Way way) {
    for (int i = 0; i < 6; ++i) {
        const double half = 6 - i;         // half the slice's length
        const double along = -6 + 2 * i;   // the slice's place from the base
        double l, t, r, b;
        if (way == Way::Left || way == Way::Right) {
            const double sx = way == Way::Right ? cx + along : cx - along - 2;
            l = sx, r = sx + 2, t = cy - half, b = cy + half;
        } else {
            const double sy = way == Way::Down ? cy + along : cy - along - 2;
            t = sy, b = sy + 2, l = cx - half, r = cx + half;
        }
        drawRectangle(target, l, t, r, b, kArrowColour);
    }
}

// How far any picture an object draws reaches from its tile cell: the
// largest shared picture, plus the farthest offset an object draws one at
// (a bubble or mark above a head, a heart inset in its cell).
double pictureReach() {
    float largest = 0;
#define QUORVELLE_PICTURE_SIZE(file, stem)                                                  \
    if (stem##Sprite) {                                                                     \
        const sf::FloatRect bounds = stem##Sprite->getGlobalBounds();                       \
        largest = std::max({largest, std::abs(bounds.width), std::abs(bounds.height)});     \
    }
    QUORVELLE_IMAGES(QUORVELLE_PICTURE_SIZE)
#undef QUORVELLE_PICTURE_SIZE
    return kPictureOffsetReach + largest;
}

}  // namespace

void cLevel::playStep() {
    if (usePlainPaths) {
        playStepPlain();
    } else {
        playStepFast();
    }
}

// The plain frame's result, through the index: only the objects whose update
// can change something are updated (every other update is empty, or a far
// ghost's would change nothing), the draw list is kept in order by moving the
// objects whose depth changed, only what the view may show is drawn, in runs
// of one vertex array per texture, and only the objects marked removed are
// looked for.
void cLevel::playStepFast() {
    levelChanged = false;
    index.rebuildIfStale(*this);
    index.planUpdates(*this);
    for (std::size_t k = 0; k < index.plannedCount(); ++k) {
        const std::size_t i = index.plannedAt(k);
        cObject* actor = index.actorAt(i);
        if (!actor) continue;
        actor->update();
        if (levelChanged) return;  // the objects being walked are gone
        index.afterUpdate(i);
    }
    index.afterUpdatePass(*this);
    moveCamera();
    index.sortMoved(*this);

    const sf::Vector2f centre = view.getCenter();
    const sf::Vector2f size = view.getSize();
    const float left = centre.x - size.x / 2, top = centre.y - size.y / 2;
    if (window_) batch.begin(*window_, left, top, left + size.x, top + size.y);
    drawFloor();
    index.drawVisible(*this, left, top, left + size.x, top + size.y, pictureReach());
    batch.end();
    drawHud();
    drawSignBox();
    index.removeMarked(*this);
}

void cLevel::moveCamera() {
    if (!player) return;
    const double cx = cameraCentre(kHalfViewWidth, player->x + kCellCentre, levelWidth);
    const double cy = cameraCentre(kHalfViewHeight, player->y + kCellCentre, levelHeight);
    view.setCenter(static_cast<float>(cx), static_cast<float>(cy));
    if (window_) window_->setView(view);
}

void cLevel::drawFloor() {
    if (!window_ || !groundSprite) return;
    const sf::Vector2f centre = view.getCenter();
    const sf::Vector2f size = view.getSize();
    const float left = centre.x - size.x / 2, top = centre.y - size.y / 2;
    const float right = left + size.x, bottom = top + size.y;
    const int c0 = static_cast<int>(std::floor(left / kFloorCell));
    const int c1 = static_cast<int>(std::ceil(right / kFloorCell));
    const int r0 = static_cast<int>(std::floor(top / kFloorCell));
    const int r1 = static_cast<int>(std::ceil(bottom / kFloorCell));
    for (int c = c0; c < c1; ++c) {
        for (int r = r0; r < r1; ++r)
            drawInLevel(groundSprite, static_cast<float>(c) * kFloorCell, static_cast<float>(r) * kFloorCell);
    }
}

void cLevel::drawHud() {
    if (!window_) return;
    const sf::Vector2f centre = view.getCenter();
    const double left = centre.x - kHalfViewWidth;
    const double top = centre.y - kHalfViewHeight;

    const double panelRight = left + hudPanelWidth(run_->heartSlots());
    drawRectangle(*window_, left, top, panelRight, top + kHudPanelHeight, kHudPanelColour);
    drawSpriteAt(*window_, run().sounds->muted() ? soundOffSprite : soundOnSprite, left + kSoundIconOffset,
                 top + kSoundIconOffset);
    const std::int32_t slots = run_->heartSlots(), hearts = run_->heartsLeft();
    for (std::int32_t k = 0; k < slots; ++k) {
        const double x = left + kHeartSlotX + kHudHeartSpacing * k;
        const double y = top + kHeartSlotY;
        drawSpriteAt(*window_, heartFadeSprite, x, y);
        if (k + 1 <= hearts) drawSpriteAt(*window_, heartSprite, x, y);
    }
    if (run().assists.showShuffle && player && player->keysShuffled()) drawShuffleSign(panelRight, top);
}

void cLevel::drawShuffleSign(double panelRight, double top) {
    const double left = panelRight + kShuffleSignGap;
    const bool cue = run().clock.now() < player->shuffleCueUntil;
    drawRectangle(*window_, left, top, left + kShuffleSignWidth, top + kShuffleSignHeight,
                  cue ? kShuffleCueColour : kHudPanelColour);
    // Each arrow key's cell, as the keys lie on a keyboard, and the way it moves him now.
    struct Cell {
        sf::Keyboard::Key key;
        double x, y;
    };
    const double row1 = top + 4, row2 = top + 4 + kKeyCell + 3;
    const double mid = left + (kShuffleSignWidth - kKeyCell) / 2;
    const Cell cells[4] = {{sf::Keyboard::Up, mid, row1},
                           {sf::Keyboard::Left, mid - kKeyCell - 3, row2},
                           {sf::Keyboard::Down, mid, row2},
                           {sf::Keyboard::Right, mid + kKeyCell + 3, row2}};
    for (const Cell& cell : cells) {
        Way way = Way::Down;
        if (player->keyLeft == cell.key) way = Way::Left;
        if (player->keyUp == cell.key) way = Way::Up;
        if (player->keyRight == cell.key) way = Way::Right;
        drawRectangle(*window_, cell.x, cell.y, cell.x + kKeyCell, cell.y + kKeyCell, kKeyCellColour);
        drawArrow(*window_, cell.x + kKeyCell / 2, cell.y + kKeyCell / 2, way);
    }
}

void cLevel::drawSignBox() {
    if (!window_ || !player || !player->reading || !player->currentSign) return;
    const sf::Vector2f centre = view.getCenter();
    const double left = centre.x - kHalfViewWidth;
    const double top = centre.y - kHalfViewHeight;
    drawRectangle(*window_, left + kSignBoxLeft, top + kSignBoxTop, left + kSignBoxRight, top + kSignBoxBottom,
                  kSignBoxColour);
    drawText(*window_, player->currentSign->text, left + kSignTextX, top + kSignTextY, 1.0);
    drawText(*window_, signature, left + kSignatureX, top + kSignatureY, 1.0);
}
