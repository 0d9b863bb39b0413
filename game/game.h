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

#include "game/level_mark.h"
#include "game/saved_run.h"
#include "world/level_reload.h"
#include "world/level_source.h"
#include "world/object_index.h"
#include "world/sprite_batch.h"

class cObject;
class cPlayer;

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
    std::vector<cObject*> objects;
    std::vector<cObject*> drawList;
    std::vector<std::string> levelNames;
    std::vector<std::vector<LevelMark>*> levelMarks;
    sf::RenderTarget* window = nullptr;  // the game window, or the picture an enlarged window shows
    sf::View view;
    double levelWidth = 0;
    double levelHeight = 0;
    cPlayer* player = nullptr;
    std::int32_t health = 0;
    std::int32_t maxHealth = 0;
    bool hasBrain = false;
    bool levelChanged = false;
    std::int32_t currentLevel = 0;
    sf::Sprite* groundSprite = nullptr;
    bool spaceWasDown = true;
    bool spaceDown = false;
    bool sWasDown = true;
    bool sDown = false;
    bool continueWasDown = true;  // the continue key (C), read like Space and S
    bool continueDown = false;
    GameState state = Title;
    std::uint32_t heartsObtained = 0;
    std::uint32_t deaths = 0;
    std::uint32_t doorsBroken = 0;
    std::uint32_t signsRead = 0;
    std::uint32_t heartsTotal = 0;
    std::uint32_t signsTotal = 0;
    bool restartRequested = false;
    std::uint32_t shownDeaths = 0;
    std::uint32_t shownHearts = 0;
    std::uint32_t shownDoors = 0;
    std::uint32_t shownSigns = 0;
    std::int32_t startClock = -1;
    std::int32_t endClock = -1;
    // Today's plain algorithms (every query walks `objects`, every object is
    // drawn one sprite at a time, the bubble sort) instead of the index,
    // culling and batching. The game plays the fast paths; the plain ones are
    // what they are checked against, side by side.
    bool referencePaths = false;
    cObjectIndex index;
    cSpriteBatch batch;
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
    void nextLevel();
    void restartLevel();
    void addLevelMark(double x, double y);

    // Object lists.
    cObject* addObject(cObject* object);
    void sortDrawList();
    void removeMarkedObjects();
    void deleteAllObjects();
    // Marks an object to leave the level at the end of this play step.
    void markRemoved(cObject* object);
    // Tells the record that objects were moved or the lists edited outside
    // play (a tool, a test placing things), so that the index is rebuilt.
    void objectsChanged();
    // The stable sort behind sortDrawList's fast path; false if already in order.
    bool mergeSortDrawList();

    // One frame of the Playing screen: play, or the pause (pause.cpp).
    void playingStep();
    void pausePlay();
    void resumePlay();
    void drawPause();

    // One frame of play and its stages.
    void playStep();
    void playStepPlain();
    void playStepFast();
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
