// The level being played: its objects in update and draw order, the hero,
// the camera, the floor, and one frame of play over them. The record of the
// run owns one and tells it which level to hold; the objects reach it (and,
// through it, the run) for collisions, nearby objects, drawing and removal.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "app/drawing.h"
#include "world/level_mark.h"
#include "world/object_index.h"
#include "world/rules.h"
#include "world/sprite_batch.h"

class cObject;
class cPlayer;
class cRun;
enum ObjectKind : std::int32_t;
enum class Tile;
struct SignTexts;

// The name under every sign's words, unless a pack signs its own.
inline constexpr const char* kGameSignature = "-Kivo-";

// What a level whose image holds no hero is refused with, before its name.
inline constexpr const char* kNoHeroMessage = "Level file has no hero: ";

// The view of a whole page, and of play at a level's top-left corner.
inline const sf::FloatRect kScreenRect(0, 0, kViewWidth, kViewHeight);

// Whether some object of `list` has a smaller depth than the one before it.
bool outOfOrder(const std::vector<cObject*>& list);

class cLevel {
public:
    // The level's objects in update order, the order they were made in; the level owns them.
    std::vector<cObject*> objects;
    // The same objects in draw order, by ascending depth.
    std::vector<cObject*> drawList;
    cPlayer* player = nullptr;  // the hero, one of `objects`; null once they are deleted
    sf::View view;              // the camera: once start-up hands it over, the window draws through it
    double levelWidth = 0;      // the level's size in world pixels
    double levelHeight = 0;
    sf::Sprite* groundSprite = nullptr;  // the floor tile; not owned
    // Set when the level's objects were replaced (nextLevel, restartLevel),
    // cleared at the start of each play step. An update can replace the whole
    // level, deleting the very objects being walked, the one updating among
    // them: the play step checks this after every update and then ends at
    // once, with no further update, drawing or removal, and frameStep skips
    // the rest of its frame too.
    bool levelChanged = false;
    std::string signature = kGameSignature;  // drawn under the words of a sign being read
    // Play by the plain algorithms (world/plain_paths.cpp: every query walks
    // `objects`, the bubble sort, every object drawn one sprite at a time)
    // instead of the fast paths of the index, culling and batching. The game
    // plays the fast paths; the plain ones are the reference they are checked
    // against, side by side. Only world/ reads this switch.
    bool usePlainPaths = false;
    // Gathers the fast frame's pictures into vertex arrays (a tool drawing a
    // whole level into a picture fills it too).
    cSpriteBatch batch;

    // `window` is the record's own pointer to what shows the picture, which
    // the main loop may point elsewhere between frames.
    cLevel(cRun& run, sf::RenderTarget*& window);
    ~cLevel();
    cLevel(const cLevel&) = delete;
    cLevel& operator=(const cLevel&) = delete;

    // The run this level is played in.
    cRun& run() const { return *run_; }
    sf::RenderTarget* target() const { return window_; }

    // ---- Building (world/builder.cpp) ----
    // Puts the camera back to the level's top-left corner.
    void resetPlayView();
    // Makes the objects of a level from its image, each sign with its text
    // of `signTexts`, and `marks` the spots where hearts were taken and signs
    // read before; sets the level's size and floor. The run's levelNumber
    // must already name the level.
    void placeLevel(const sf::Image& image, const std::vector<LevelMark>& marks, const SignTexts& signTexts);
    // Makes the object that `tile` stands for at (x, y), as placeLevel does
    // (the level tools build their levels with it too). `marked`: the player
    // has taken this heart, or read this sign, before. Floor makes nothing.
    void placeTile(Tile tile, double x, double y, const std::string& signText, bool marked);

    // ---- The object lists (world/object_lists.cpp) ----
    cObject* addObject(cObject* object);
    void deleteAllObjects();
    // Marks an object to leave the level at the end of this play step.
    void markRemoved(cObject* object);
    // Tells the level that objects were moved or the lists edited outside
    // play (a tool, a test placing things), so that the index is rebuilt.
    void objectsChanged();
    // For tools that work on a level between frames, on whichever path the
    // level plays: erases and deletes the objects marked removed, as the last
    // stage of a play step does...
    void eraseMarkedObjects();
    // ...and brings drawList into depth order, as a play step's sort does.
    void orderDrawList();
    // What objects ask about the others, answered on either path. The first
    // object of `kind`, in update order, whose box overlaps `mover`'s box
    // placed with its origin at (px, py); null if none. The mover's box origin
    // is at the probe point while the query runs.
    cObject* findCollision(cObject& mover, ObjectKind kind, double px, double py);
    // The first object of `kind`, in update order, nearer than `reach` to `from`.
    cObject* firstWithin(const cObject& from, ObjectKind kind, double reach);
    // Draws a picture of the level with its top-left corner at (x, y), as
    // drawSpriteAt does: gathered into the sprite batch while the fast play
    // step draws, straight into the window otherwise. (Every object's draw
    // comes here, so it stays inline.)
    void drawInLevel(sf::Sprite* sprite, double x, double y, bool mirrored = false) {
        if (!window_) return;
        if (batch.active) {
            batch.add(sprite, x, y, mirrored);
        } else {
            drawSpriteAt(*window_, sprite, x, y, mirrored);
        }
    }

    // ---- One frame of play (world/play_step.cpp) and the stages both paths share ----
    void playStep();
    void moveCamera();
    void drawFloor();
    void drawHud();
    // With the shuffle sign assist, what each arrow key does now, beside the panel.
    void drawShuffleSign(double panelRight, double top);
    void drawSignBox();

    // ---- The plain paths' sort and removal (world/plain_paths.cpp) ----
    void sortDrawList();
    void removeMarkedObjects();

private:
    friend class cObjectIndex;

    // The two ways through a frame of play.
    void playStepPlain();  // world/plain_paths.cpp
    void playStepFast();   // world/play_step.cpp
    cObject* findCollisionPlain(cObject& mover, ObjectKind kind, double px, double py);
    cObject* firstWithinPlain(const cObject& from, ObjectKind kind, double reach);

    cRun* run_;
    sf::RenderTarget*& window_;
    cObjectIndex index;  // the fast paths' cache of the two lists
};
