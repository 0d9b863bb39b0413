// The record of one play-through: level list, the objects of the level being
// played, per-level memory, camera, the hero's health and brain, key history,
// statistics and the current screen.
#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/drawing.h"
#include "game/level_mark.h"
#include "game/saved_run.h"
#include "world/level_reload.h"
#include "world/level_source.h"
#include "world/object_index.h"
#include "world/sprite_batch.h"

enum class Tile;

class cObject;
class cPlayer;
enum ObjectKind : std::int32_t;

// The screen a play-through is on.
enum GameState : std::int32_t {
    Title = 0,
    Dead = 1,
    Playing = 2,
    Won = 3,
    Ending = 4,
    Story1 = 5,
    Story2 = 6,
    Controls = 7,
};

// Where the list of levels lives, inside the media folder (see mediaPath).
inline constexpr const char* kLevelListPath = "data/levels.txt";
// The largest level list read (a list of thousands of levels is a few kilobytes).
inline constexpr std::size_t kMaxLevelListBytes = 64u << 20;

class cGame {
public:
    // The level's objects in update order, the order they were made in; the record owns them.
    std::vector<cObject*> objects;
    // The same objects in draw order, by ascending depth.
    std::vector<cObject*> drawList;
    std::vector<std::string> levelNames;  // level image names, in playing order
    // Per level (entry i for level i + 1): where hearts were taken and signs
    // read, so that a rebuilt level remembers them. The record owns the lists.
    std::vector<std::vector<LevelMark>*> levelMarks;
    sf::RenderTarget* window = nullptr;  // the game window, or the picture an enlarged window shows
    sf::View view;  // the camera: once start-up hands it over, the window draws through it
    double levelWidth = 0;   // the current level's size in world pixels
    double levelHeight = 0;
    cPlayer* player = nullptr;  // the current level's hero, one of `objects`; null once they are deleted
    std::int32_t health = 0;     // hearts left
    std::int32_t maxHealth = 0;  // heart slots
    bool hasBrain = false;
    // Set when the level's objects were replaced (nextLevel, restartLevel),
    // cleared at the start of each play step. An update can replace the whole
    // level, deleting the very objects being walked, the one updating among
    // them: the play step checks this after every update and then ends at
    // once, with no further update, drawing or removal, and frameStep skips
    // the rest of its frame too.
    bool levelChanged = false;
    std::int32_t currentLevel = 0;  // 1-based; 0 before the first level, one past the last at the ending
    sf::Sprite* groundSprite = nullptr;  // the current level's floor tile; not owned
    // Space and S in the frame before and in this one: a press is down now
    // after up before. Start-up sets the "before" ones, so that a key still
    // held from the last record is not a press.
    bool spaceWasDown = true;
    bool spaceDown = false;
    bool sWasDown = true;
    bool sDown = false;
    bool continueWasDown = true;  // the continue key (C), read like Space and S
    bool continueDown = false;
    GameState state = Title;
    // The statistics of the results screen...
    std::uint32_t heartsObtained = 0;
    std::uint32_t deaths = 0;
    std::uint32_t doorsBroken = 0;
    std::uint32_t signsRead = 0;
    // ...and what there is to find, counted over every listed level at start-up.
    std::uint32_t heartsTotal = 0;
    std::uint32_t signsTotal = 0;
    bool restartRequested = false;  // the main loop replaces this record after the frame
    // What the results screen shows: each climbs by one a frame to its statistic.
    std::uint32_t shownDeaths = 0;
    std::uint32_t shownHearts = 0;
    std::uint32_t shownDoors = 0;
    std::uint32_t shownSigns = 0;
    // Clock readings (ms; -1 until taken): level 1 entered, ending verse first shown.
    std::int32_t startClock = -1;
    std::int32_t endClock = -1;
    // Play by the plain algorithms (world/plain_paths.cpp: every query walks
    // `objects`, the bubble sort, every object drawn one sprite at a time)
    // instead of the fast paths of the index, culling and batching. The game
    // plays the fast paths; the plain ones are the reference they are checked
    // against, side by side. Only world/ reads this switch.
    bool usePlainPaths = false;
    cObjectIndex index;  // the fast paths' cache of the two lists
    cSpriteBatch batch;  // gathers the fast frame's pictures into vertex arrays
    // The pause of play: the pause key's history, like Space's and S's, and
    // whether play stands still (the game clock stopped, the last frame of
    // play shown dimmed).
    bool pauseWasDown = true;
    bool pauseDown = false;
    bool paused = false;
    const sf::Texture* pausedPicture = nullptr;  // the last frame of play (kept by copyPicture)
    // The run to continue and the run to save on quit. Its `enabled` is the
    // one switch: off (the default) for every record but the player's game on
    // the shipped level list.
    RunMemory runMemory;
    // Where the levels come from: the game's own media, or a level author's
    // pack or single level (--levels, --level).
    LevelSource levelSource;
    // Reload on save, for authors only.
    cLevelWatch levelWatch;

    explicit cGame(sf::RenderTarget* window, const LevelSource& source = LevelSource());
    ~cGame();
    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;

    // Start-up: initial values, level list, level scan, view handed to the window.
    void startUp();
    // Reads the level list file into levelNames, with one empty mark list per name.
    void readLevelList();

    // One frame: the screen that `state` names (screens.cpp, results.cpp).
    void frameStep();
    void resultsStep();

    // The saved run (saved_run.cpp): read at start-up, taken at each level
    // entry, written on a quit during play, removed by the results screen.
    void readSavedRun();
    void continueRun();
    void rememberLevelEntry();
    void saveRunOnQuit();
    void removeSavedRun();
    // Playing an author's levels (--level, --levels): no pages before play
    // when asked, reload on save, and nothing of the run kept afterwards
    // (no saved run, no settings written from it).
    bool authorMode() const { return levelSource.kind != LevelSource::Shipped; }

    // Levels (world/).
    void scanLevels();
    void buildLevel(std::int32_t level);
    // Makes the objects of the level `name` from its image, with `signText`
    // on its signs; sets the level's size and floor.
    void placeLevel(const sf::Image& image, const std::string& name, const std::string& signText);
    // Makes the object that `tile` stands for at (x, y), as placeLevel does
    // (the level tools build their levels with it too). `marked`: the player
    // has taken this heart, or read this sign, before. Floor makes nothing.
    void placeTile(Tile tile, double x, double y, const std::string& signText, bool marked);
    void nextLevel();
    void restartLevel();
    void addLevelMark(double x, double y);

    // Object lists (world/object_lists.cpp).
    cObject* addObject(cObject* object);
    void deleteAllObjects();
    // Marks an object to leave the level at the end of this play step.
    void markRemoved(cObject* object);
    // Tells the record that objects were moved or the lists edited outside
    // play (a tool, a test placing things), so that the index is rebuilt.
    void objectsChanged();
    // For tools that work on a level between frames, on whichever path the
    // record plays: erases and deletes the objects marked removed, as the last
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
        if (!window) return;
        if (batch.active) {
            batch.add(sprite, x, y, mirrored);
        } else {
            drawSpriteAt(*window, sprite, x, y, mirrored);
        }
    }

    // One frame of the Playing screen: play, or the pause (pause.cpp).
    void playingStep();
    void pausePlay();
    void resumePlay();
    void drawPause();

    // The plain paths' sort and removal (world/plain_paths.cpp).
    void sortDrawList();
    void removeMarkedObjects();

    // One frame of play (world/play_step.cpp) and the stages both paths share.
    void playStep();
    void moveCamera();
    void drawFloor();
    void drawHud();
    void drawSignBox();

    // Reload on save (world/level_reload.cpp), in author mode while playing:
    // looks at the level's files (and F5) and rebuilds the level when they
    // were saved. reloadLevel returns whether the level was rebuilt.
    void watchLevelFiles();
    bool reloadLevel();
    void drawReloadNotice();

private:
    // The two ways through a frame of play.
    void playStepPlain();  // world/plain_paths.cpp
    void playStepFast();   // world/play_step.cpp
    cObject* findCollisionPlain(cObject& mover, ObjectKind kind, double px, double py);
    cObject* firstWithinPlain(const cObject& from, ObjectKind kind, double reach);

    void resetPlayView();
    bool readLevelFiles(std::int32_t level, sf::Image& image, std::string& text, std::string& error);
    void loadAuthorLevel(std::int32_t level, sf::Image& image, std::string& text);
    void showReloadNotice(const std::string& error);
    void enterStartLevel();
    bool spacePressed() const { return spaceDown && !spaceWasDown; }
    bool pausePressed() const { return pauseDown && !pauseWasDown; }
    bool continuePressed() const { return continueDown && !continueWasDown; }
    void drawContinueOffer();
    void setScreenView();
    void drawPicture(sf::Sprite* sprite);
    void drawTextPanel();
    // Text in the bitmap font, into the record's own window (nothing without one).
    void drawText(const std::string& text, double x, double y, double scale);
};

// Discards `game` and returns a freshly started record on the same window.
cGame* replaceGame(cGame* game);
