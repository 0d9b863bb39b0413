// One frame of play: update, camera, depth sort, floor, objects, heads-up
// display, sign box, removals. Here the record's switch chooses the plain
// frame (world/plain_paths.cpp) or the fast one, through the index; the
// camera, floor, heads-up display and sign box are the same on both.
#include "app/assets.h"
#include "app/drawing.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "world/rules.h"

#include <algorithm>
#include <cmath>

namespace {

const sf::Color kHudPanelColour(255, 255, 255, 128);
constexpr double kSoundIconOffset = 12;
constexpr double kHeartSlotX = 56;
constexpr double kHeartSlotY = 16;

const sf::Color kSignBoxColour(177, 122, 74, 224);

// One axis of the camera: centred on the focus, kept inside [0, extent].
// The low limit is tested first, so a level shorter than the view sticks to
// its far edge once the focus passes the middle of the view.
double cameraCentre(double half, double focus, double extent) {
    if (half > focus) return half;
    if (extent - half > focus) return focus;
    return extent - half;
}

// How far any picture an object draws reaches from its tile cell: the
// largest shared picture, plus the farthest offset an object draws one at
// (a bubble or mark above a head, a heart inset in its cell).
constexpr double kFarthestPictureOffset = 64;

double pictureReach() {
    float largest = 0;
#define QUORVELLE_PICTURE_SIZE(file, stem)                                                  \
    if (stem##Sprite) {                                                                     \
        const sf::FloatRect bounds = stem##Sprite->getGlobalBounds();                       \
        largest = std::max({largest, std::abs(bounds.width), std::abs(bounds.height)});     \
    }
    QUORVELLE_IMAGES(QUORVELLE_PICTURE_SIZE)
#undef QUORVELLE_PICTURE_SIZE
    return kFarthestPictureOffset + largest;
}

}  // namespace

void cGame::playStep() {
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
void cGame::playStepFast() {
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
    if (window) batch.begin(*window, left, top, left + size.x, top + size.y);
    drawFloor();
    index.drawVisible(*this, left, top, left + size.x, top + size.y, pictureReach());
    batch.end();
    drawHud();
    drawSignBox();
    index.removeMarked(*this);
}

void cGame::moveCamera() {
    if (!player) return;
    const double cx = cameraCentre(kHalfViewWidth, player->x + kCellCentre, levelWidth);
    const double cy = cameraCentre(kHalfViewHeight, player->y + kCellCentre, levelHeight);
    view.setCenter(static_cast<float>(cx), static_cast<float>(cy));
    if (window) window->setView(view);
}

void cGame::drawFloor() {
    if (!window || !groundSprite) return;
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

void cGame::drawHud() {
    if (!window) return;
    const sf::Vector2f centre = view.getCenter();
    const double left = centre.x - kHalfViewWidth;
    const double top = centre.y - kHalfViewHeight;

    const double panelRight = left + kHudPanelBase + kHudHeartSpacing * maxHealth;
    drawRectangle(*window, left, top, panelRight, top + kHudPanelHeight, kHudPanelColour);
    drawSpriteAt(*window, soundMuted ? soundOffSprite : soundOnSprite, left + kSoundIconOffset,
                 top + kSoundIconOffset);
    for (std::int32_t k = 0; k < maxHealth; ++k) {
        const double x = left + kHeartSlotX + kHudHeartSpacing * k;
        const double y = top + kHeartSlotY;
        drawSpriteAt(*window, heartFadeSprite, x, y);
        if (k + 1 <= health) drawSpriteAt(*window, heartSprite, x, y);
    }
}

void cGame::drawSignBox() {
    if (!window || !player || !player->reading || !player->currentSign) return;
    const sf::Vector2f centre = view.getCenter();
    const double left = centre.x - kHalfViewWidth;
    const double top = centre.y - kHalfViewHeight;
    drawRectangle(*window, left + kSignBoxLeft, top + kSignBoxTop, left + kSignBoxRight, top + kSignBoxBottom,
                  kSignBoxColour);
    drawText(player->currentSign->text, left + kSignTextX, top + kSignTextY, 1.0);
    drawText("-Kivo-", left + kSignatureX, top + kSignatureY, 1.0);
}
