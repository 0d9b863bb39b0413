// The level editor (`quorvelle --edit FILE.png`): the level drawn as the game
// draws it, a palette, painting with the mouse, sign texts in the sign box,
// the checker's findings on the map, play-testing with Tab, and saving.
#pragma once

#include "editor/edit_level.h"
#include "editor/findings.h"
#include "editor/recovery.h"
#include "game/screen.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

class cGame;

// The picture's parts, in the 640 x 480 picture: the map on the left, the
// palette on the right, the status lines along the bottom.
inline constexpr double kPaletteLeft = 528;
inline constexpr double kStatusTop = 436;
inline constexpr double kPaletteRowHeight = 40;
// The tiles in palette order: the number keys 1 to 9 choose them.
inline constexpr Tile kPaletteTiles[] = {Tile::Floor, Tile::Brick, Tile::Player, Tile::Door, Tile::Heart,
                                         Tile::Sign,  Tile::Hole,  Tile::Brain,  Tile::ZombieGhost};
inline constexpr int kPaletteSize = int(sizeof kPaletteTiles / sizeof kPaletteTiles[0]);
// The zoom steps, smallest first.
inline constexpr double kZooms[] = {0.25, 0.5, 1, 2};
inline constexpr int kZoomCount = int(sizeof kZooms / sizeof kZooms[0]);

class cEditor {
public:
    enum class Mode { Paint, Fill, Signs, Select };
    enum class Asking { Nothing, Quit, Restore, SaveAs };

    cEditLevel level;
    Findings findings;
    Tile brush = Tile::Brick;
    Mode mode = Mode::Paint;
    bool grid = true;
    int zoomStep = 2;             // index into kZooms
    double cameraX = 0, cameraY = 0;  // the world point at the map's top-left corner
    bool editingText = false;     // the sign box is open for typing
    bool help = false;            // F1: every key shown
    // The rectangle selected (S), corners included.
    bool selected = false;
    int selectLeft = 0, selectTop = 0, selectRight = 0, selectBottom = 0;
    TileBlock clipboard;          // what Ctrl+C or Ctrl+X took
    bool problems = false;        // L: the list of findings shown
    int problemAt = 0;            // the finding chosen in it
    Asking asking = Asking::Nothing;
    bool done = false;            // the author left the editor
    bool closeAsked = false;      // ...by closing the window
    cGame* play = nullptr;        // the play-test running, if any
    std::string message;          // a passing message in the status line
    // A new level of a pack: listed in the pack's levels.txt as soon as it is first saved.
    std::string packFolder, listAs;
    std::int32_t messageUntil = 0;

    // `target` is what the game draws into (the record's pointer, which the
    // main loop may point elsewhere between frames).
    explicit cEditor(sf::RenderTarget*& target);
    ~cEditor();
    cEditor(const cEditor&) = delete;
    cEditor& operator=(const cEditor&) = delete;

    // Opens the level; false with `error` for a file that cannot be edited.
    bool open(const std::string& path, std::string& error, int columns = kNewLevelColumns,
              int rows = kNewLevelRows);

    // One window event, its mouse position in the window's own pixels.
    void handleEvent(const sf::Event& event);
    // One frame: the play-test's, or the editor's drawing.
    // With the frame's input (a play-test plays it; none: the platform's readings now).
    void frame(const FrameInput* input = nullptr);

    // A mouse position in the window as a point of the 640 x 480 picture.
    sf::Vector2f pictureAt(int x, int y) const;
    // The tile under a point of the picture, when the map shows one there.
    bool tileAt(sf::Vector2f point, int& column, int& row) const;
    double zoom() const { return kZooms[zoomStep]; }

    // The recovery copy of unsaved work, written now (or removed when there
    // is none); the editor writes it by itself this soon after a change.
    void keepRecovery();
    const RecoveryFiles& recoveryFiles() const { return recovery_; }

    // The zoom at which the whole level shows, the level in the middle of
    // the map (at the smallest zoom when none shows it whole: the hero in the middle).
    void fitToWindow();
    // Moves the view to finding `index` and says it.
    void showFinding(int index);
    bool underground() const { return underground_; }

    void startPlayTest();
    void stopPlayTest();
    bool save();
    // Saves under `name` (in the level's folder unless it is a whole path;
    // ".png" added when it has none), and goes on editing that file.
    bool saveAs(const std::string& name);
    std::string saveAsName;       // being typed after Ctrl+Shift+S
    void say(const std::string& text);

private:
    int textColumn_ = 0, textRow_ = 0;  // the sign whose words are being typed
    void keyPressed(const sf::Event::KeyEvent& key);
    void textEntered(std::uint32_t code);
    void mousePressed(sf::Mouse::Button button, sf::Vector2f at);
    void mouseMoved(sf::Vector2f at);
    void mouseReleased(sf::Mouse::Button button, sf::Vector2f at);
    void paletteClicked(sf::Vector2f at);
    void askToQuit();
    int packLevelNumber(const std::string& path) const;
    void setZoom(int step, sf::Vector2f around);
    void scroll(double dx, double dy);
    void keepCameraNear();
    void edited();
    void changed();  // anything of the level or its text: the recovery copy follows
    void answerRestore(bool restore);
    void pasteAtMouse();
    bool saved();  // what follows a save: the pack's list, the recovery copy, the status line
    void refreshFindings();

    void draw();
    void drawMap();
    void drawPalette();
    void drawStatus();
    void drawSignEditor();
    void drawQuestion();
    void drawHelp();
    void drawProblems();
    std::string statusMessage() const;

    sf::RenderTarget*& target_;
    sf::Vector2f mouse_{-1, -1};
    bool painting_ = false;      // a button held down on the map
    bool paintingFloor_ = false; // ...the right one
    bool rectangle_ = false;     // ...with shift: a rectangle from anchor to the mouse
    int anchorColumn_ = 0, anchorRow_ = 0, lastColumn_ = 0, lastRow_ = 0;
    bool movingSign_ = false;    // the left button held on a sign in sign mode
    bool selecting_ = false;     // the left button dragging out a selection
    bool movingBlock_ = false;   // ...dragging the selection along
    bool dragging_ = false;      // the middle button scrolls
    std::bitset<sf::Keyboard::KeyCount> keysDown_;  // by the window's events
    bool repeating_ = false;     // the key pressed is held down and repeats
    int lastShown_ = -1;         // the finding Enter showed last
    bool underground_ = false;   // a pack's level 2 or later: the underground tiles
    sf::Vector2f dragFrom_;
    double dragCameraX_ = 0, dragCameraY_ = 0;
    bool findingsStale_ = true;
    std::int32_t editedAt_ = 0;
    std::string playFolder_;     // where the play-test's copy of the level lies
    std::string signature_;      // under the sign's words: the pack's, else the game's
    RecoveryFiles recovery_;
    bool recoveryDue_ = false;   // changes the recovery copy does not hold yet
    std::int32_t recoveryDueSince_ = 0;
    bool recoveryFailed_ = false;  // said once
    long seenState_ = -1;        // the level's state the frame before
};

// The recovery copy follows the last change this soon, and a change at the
// latest this late while changes go on.
inline constexpr std::int32_t kRecoveryQuietMillis = 2000;
inline constexpr std::int32_t kRecoveryLatestMillis = 8000;

// The editor on `path` as a screen of the frame loop, in the game window.
// A level that cannot be edited gives a screen already done, its failure()
// the reason, also left in `error`. Closing the window in it ends the loop
// (endsAll). Its play-test is a run of its own, with its own clock: the
// player's run beneath is not touched, so nothing is put back on leaving.
// A level of a pack opened from the pack menu: `newLevel`, when not empty,
// is the name levels.txt in `folder` lists the level under once it is first saved.
struct EditorPack {
    std::string folder;
    std::string newLevel;
};
std::unique_ptr<cScreen> openEditorScreen(const std::string& path, int columns, int rows, std::string& error,
                                          const EditorPack& pack = EditorPack());
