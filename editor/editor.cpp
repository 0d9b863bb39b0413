/*
 * Runs the level editor as a screen: window events change a level held in memory, and outside a
 * play-test each frame draws its map, palette and status lines. handleEvent sends events to the
 * key, text and mouse handlers, which change the level through its own methods and note the change
 * with edited() or changed(). frame() acts on those notes later, writing a recovery copy and
 * running the checker once edits pause. A mouse gesture spans press, move and release, sharing an
 * anchor tile and a last tile. cEditorScreen ties this to the frame loop, and the pack fields must
 * be set before open().
 */
#include "editor/editor.h"

#include "app/files.h"
#include "app/assets.h"
#include "app/drawing.h"
#include "app/font.h"
#include "app/input_frame.h"
#include "app/platform.h"
#include "app/quit_signals.h"
#include "app/png_write.h"
#include "app/window.h"
#include "game/game.h"
#include "game/pack_edit.h"
#include "world/level.h"
#include "world/level_list.h"
#include "world/level_source.h"
#include "world/pack_info.h"
#include "world/rules.h"
#include "world/sign_texts.h"
#include "world/sprite_batch.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr double kSmallText = 0.25;  // the font's own 8 x 8 pixels
constexpr double kLineHeight = 10;
constexpr int kStatusColumns = 80;   // characters on a status line
constexpr std::int32_t kMessageMillis = 4000;
constexpr std::int32_t kCheckDelayMillis = 150;  // findings follow an edit this soon after
constexpr double kScrollStep = 12;  // picture pixels a frame while an arrow is held
// The map takes the picture left of the palette and above the status lines. Both sizes are in
// picture pixels, so they must be divided by zoom() before being mixed with camera or tile
// positions.
const double kMapWidth = kPaletteLeft, kMapHeight = kStatusTop;
// The mode buttons start right below the last palette row. The margin of 4 is repeated in
// paletteClicked, drawPalette and statusMessage, and all of them must agree or clicks and pictures
// drift apart.
const double kModeTop = 4 + kPaletteRowHeight * kPaletteSize;
constexpr double kModeHeight = 18;
// The order is shared with the button numbers in paletteClicked and the `on` array in drawPalette,
// so a name moved here must be moved there too.
const char* const kModeNames[] = {"PAINT  B", "FILL   F", "SIGNS  T", "GRID   G"};

const sf::Color kMapOutside(40, 40, 40);
const sf::Color kGridColour(0, 0, 0, 64);
const sf::Color kErrorColour(255, 40, 40);
const sf::Color kWarningColour(255, 210, 0);
const sf::Color kCursorColour(255, 255, 255);
const sf::Color kChosenColour(255, 255, 255, 96);
const sf::Color kOverflowColour(255, 0, 0, 128);

// What each tile of the palette does in the game, said when it is pointed at.
const char* tileUse(Tile tile) {
    // There is no default case, so a compiler can warn when a new kind of tile has no words here.
    // The empty string below serves a value outside the list.
    switch (tile) {
        case Tile::Floor: return "floor: the hero walks here";
        case Tile::Brick: return "wall: nobody passes";
        case Tile::Player: return "the hero: where he starts; a level has one";
        case Tile::Door: return "a door: a wall the hero breaks with Space";
        case Tile::Heart: return "a heart: gives the hero back a heart";
        case Tile::Sign: return "a sign: the hero reads its words; T writes them";
        case Tile::Hole: return "a pit: the way on to the next level";
        case Tile::Brain: return "the brain: the hero takes it along";
        case Tile::ZombieGhost: return "a ghost: it hunts the hero";
    }
    return "";
}

// Every key of the editor, for F1.
const char* const kHelpLines[] = {
    "KEYS OF THE EDITOR          F1, ESC OR ENTER: BACK",
    "",
    "1 TO 9          CHOOSE A TILE: THE PALETTE ON THE RIGHT",
    "WHEEL           THE NEXT OR PREVIOUS TILE",
    "LEFT BUTTON     PAINT THE TILE    RIGHT BUTTON  PAINT FLOOR",
    "SHIFT + DRAG    A RECTANGLE OF IT",
    "B OR P          PAINT    F  FILL AN AREA    G  THE GRID",
    "T               SIGNS: CLICK A SIGN TO WRITE ITS WORDS,",
    "                DRAG A SIGN TO MOVE IT WITH ITS WORDS",
    "CTRL+O          WRITING: OWN WORDS FOR THE SIGN, OR SHARED",
    "S               SELECT: DRAG OVER TILES; DRAG THEM TO MOVE THEM",
    "CTRL+C, CTRL+X  COPY, CUT    CTRL+V  PUT WHERE THE MOUSE POINTS",
    "H, V            MIRROR ACROSS, UP AND DOWN    DELETE  FLOOR",
    "ESC             WRITING: DONE. IN SIGN MODE: BACK TO PAINT",
    "ARROWS, MIDDLE BUTTON DRAG   SCROLL",
    "PLUS, MINUS, PAGE UP/DOWN, CTRL+WHEEL   ZOOM",
    "HOME OR 0       FIT THE LEVEL TO THE WINDOW",
    "CTRL+ARROWS     A COLUMN OR ROW MORE OR LESS",
    "CTRL+Z          UNDO    CTRL+Y, CTRL+SHIFT+Z  REDO",
    "CTRL+S          SAVE    CTRL+SHIFT+S  SAVE AS",
    "L               WHAT THE CHECKER FINDS, ERRORS FIRST",
    "ENTER           SHOW THE NEXT FINDING ON THE MAP",
    "TAB             PLAY THE LEVEL AS IT STANDS, TAB: BACK",
    "ESC             LEAVE THE EDITOR, ASKING FIRST IF NOT SAVED",
};

// `text` in the letters the font has: '+' between keys as '-', brackets as
// dashes, quotes left out (the font draws nothing for them).
std::string readable(const std::string& text) {
    // "CTRL+S" comes out as "CTRL-S", and a quoted word loses its quotes, so the result can be
    // shorter than the input. Code that cuts a line to a width should do so after this call, as
    // drawProblems does.
    std::string out;
    for (char ch : text) {
        if (ch == '+' || ch == '(' || ch == ')') out += '-';
        else if (ch != '"') out += ch;
    }
    return out;
}

// The cast to unsigned char matters: std::toupper is undefined for a negative char, which a byte
// above 127 can be.
std::string upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The surface pictures of a tile, as its object draws them at (x, y).
template <typename Draw>
void drawTile(Tile tile, double x, double y, Draw draw, bool underground) {
    // `draw` is called as draw(sprite, x, y), which lets the map pass its batch and the palette a
    // half-size drawer. Floor draws nothing because both callers lay the ground first. Only walls
    // and pits have another picture underground.
    switch (tile) {
        case Tile::Floor: break;
        case Tile::Brick: draw(underground ? underBrickSprite : brickSprite, x, y); break;
        case Tile::Hole: draw(underground ? underHoleSprite : holeSprite, x, y); break;
        case Tile::Player:
            draw(player0Sprite, x, y);
            draw(shadowSprite, x, y);
            break;
        case Tile::Brain:
            draw(brainSprite, x, y);
            draw(shadowSprite, x, y);
            break;
        case Tile::ZombieGhost:
            // The ghost is raised but its shadow stays at the tile's own position, and the gap
            // between them is what makes it look afloat.
            draw(zombieGhostSprite, x, y - kGhostHover);
            draw(shadowSprite, x, y);
            break;
        case Tile::Door: draw(doorSprite, x, y); break;
        case Tile::Heart:
            draw(heartSprite, x + kHeartInset, y + kHeartInset);
            draw(shadowSprite, x, y);
            break;
        case Tile::Sign: draw(signSprite, x, y); break;
    }
}

// SFML draws an outline outward from the shape, so the box is shrunk by the thickness on every
// side to keep the frame inside the rectangle asked for. With width 32 and thickness 2 the box is
// 28 wide and starts 2 further in, and the outline fills it back out to 32.
void outline(sf::RenderTarget& target, double left, double top, double width, double height, const sf::Color& colour,
             float thickness) {
    sf::RectangleShape box(sf::Vector2f(float(width) - 2 * thickness, float(height) - 2 * thickness));
    box.setPosition(float(left) + thickness, float(top) + thickness);
    box.setFillColor(sf::Color::Transparent);
    box.setOutlineColor(colour);
    box.setOutlineThickness(thickness);
    target.draw(box);
}

// `text` broken into lines of at most `columns` characters, at spaces where it can.
std::vector<std::string> wrapped(const std::string& text, std::size_t columns, std::size_t most) {
    // "SAVE THE LEVEL" at 8 columns gives "SAVE THE" and "LEVEL": the space at index 8 ends the
    // first line and is then skipped.
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size() && lines.size() < most) {
        std::size_t end = std::min(text.size(), at + columns);
        if (end < text.size()) {
            // The search starts at `end` itself, so a word that exactly fills the line is kept
            // whole when a space follows it. When the only space found is at or before `at`, the
            // word is longer than the line and is cut at the column limit.
            const std::size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    // Text left over after `most` lines is marked with dots. The check for an empty list covers
    // `most` being zero, when there is no last line to add them to.
    if (at < text.size() && !lines.empty()) lines.back() += "...";
    return lines;
}

}  // namespace

// target_ is a reference to the owner's pointer, not a copy of it. The owner can point it at
// another target before a frame and the editor draws there without being told.
cEditor::cEditor(sf::RenderTarget*& target) : target_(target) {}

// A play-test still running owns a game object and a temporary folder, and both go here.
cEditor::~cEditor() { stopPlayTest(); }

// A level that fails to open returns before any of the editor's own state is touched. On success
// the order matters in places: the camera and the findings are worked out from the level just
// loaded.
bool cEditor::open(const std::string& path, std::string& error, int columns, int rows) {
    if (!level.open(path, error, columns, rows)) return false;
    // packLevelNumber reads packFolder and listAs, so both must already be set when open() is
    // called. Every level of a pack other than the surface one gets the underground pictures.
    underground_ = packLevelNumber(path) != kSurfaceLevel;
    fitToWindow();
    findingsStale_ = true;
    refreshFindings();
    say(level.isNew ? "NEW LEVEL " + upper(fs::path(path).filename().string()) + ": CTRL+S SAVES IT"
                    : "EDITING " + upper(fs::path(path).filename().string()));
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name has an empty parent path, which is read as the current folder.
    const PackInfo pack = readPackInfo(folder.empty() ? "." : folder.string());
    signature_ = pack.signature.empty() ? kGameSignature : pack.signature;
    recovery_ = recoveryFilesFor(path);
    recoveryDue_ = false;
    // Noting the state now keeps frame() from taking the freshly opened level for a changed one
    // and scheduling a recovery copy.
    seenState_ = level.state();
    // A copy left from an earlier session puts the question up before any editing, and
    // keepRecovery leaves that copy alone until it is answered.
    if (recoveryThere(recovery_)) asking = Asking::Restore;
    return true;
}

// A new message replaces the one showing and restarts the time. statusMessage still puts a palette
// hint or a finding under the mouse ahead of it.
void cEditor::say(const std::string& text) {
    message = text;
    messageUntil = realClockNow() + kMessageMillis;
}

// Turns window pixels into picture pixels by taking off the layout's offset and dividing by its
// scale: with left 10 and scale 2, x 50 becomes 20. The scale is held at 1 or more so that it can
// be divided by. Points beside the picture give values outside it, which callers have to test for.
sf::Vector2f cEditor::pictureAt(int x, int y) const {
    const WindowLayout& layout = currentLayout();
    const int scale = std::max(layout.scale, 1);
    return sf::Vector2f(float(x - layout.left) / float(scale), float(y - layout.top) / float(scale));
}

// A false result has two causes: the point is off the map area, which leaves `column` and `row`
// untouched, or it is on the map but beside the level, which still sets them. Callers should use
// the two values only after true.
bool cEditor::tileAt(sf::Vector2f point, int& column, int& row) const {
    if (point.x < 0 || point.y < 0 || point.x >= kMapWidth || point.y >= kMapHeight) return false;
    const double x = cameraX + point.x / zoom(), y = cameraY + point.y / zoom();
    // floor is needed rather than a plain cast, because the camera can stand left of or above the
    // level. A position of -0.5 tiles must become -1 and be rejected, where a cast would make it
    // tile 0.
    column = int(std::floor(x / kTileWidth));
    row = int(std::floor(y / kTileHeight));
    return level.inside(column, row);
}

// ---- Input ----

void cEditor::handleEvent(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::Closed:
            // closeAsked is kept apart from `done`: it makes leaving the editor end the whole
            // game, and answering the quit question with "go on editing" clears it again.
            closeAsked = true;
            askToQuit();
            break;
        case sf::Event::LostFocus:
            setInputFocused(false);
            // Releases that happen while another window has the focus may not arrive here. Without
            // this reset, the next press of such a key would count as a repeat.
            keysDown_.reset();
            break;
        case sf::Event::GainedFocus: setInputFocused(true); break;
        case sf::Event::KeyPressed: {
            // A key held down repeats: the same press again, no release between.
            const bool known = event.key.code >= 0 && event.key.code < sf::Keyboard::KeyCount;
            // The test comes before the set, so a first press reads false and the repeats after it
            // read true. Unknown keys have a negative code and must not index the bit set.
            // keyPressed uses the result to join repeated resizes.
            repeating_ = known && keysDown_.test(std::size_t(event.key.code));
            if (known) keysDown_.set(std::size_t(event.key.code));
            keyPressed(event.key);
            break;
        }
        case sf::Event::KeyReleased:
            if (event.key.code >= 0 && event.key.code < sf::Keyboard::KeyCount)
                keysDown_.reset(std::size_t(event.key.code));
            break;
        case sf::Event::TextEntered: textEntered(event.text.unicode); break;
        case sf::Event::MouseButtonPressed:
            if (!play) mousePressed(event.mouseButton.button, pictureAt(event.mouseButton.x, event.mouseButton.y));
            break;
        case sf::Event::MouseButtonReleased:
            if (!play) mouseReleased(event.mouseButton.button, pictureAt(event.mouseButton.x, event.mouseButton.y));
            break;
        case sf::Event::MouseMoved:
            if (!play) mouseMoved(pictureAt(event.mouseMove.x, event.mouseMove.y));
            break;
        case sf::Event::MouseWheelScrolled: {
            if (play || editingText || asking != Asking::Nothing) break;
            // Turning the wheel up gives -1, which steps back in the palette, and since the zoom
            // subtracts it, the same turn with Ctrl zooms in.
            const int steps = event.mouseWheelScroll.delta > 0 ? -1 : 1;
            if (sf::Keyboard::isKeyPressed(sf::Keyboard::LControl) || sf::Keyboard::isKeyPressed(sf::Keyboard::RControl)) {
                setZoom(zoomStep - steps, pictureAt(event.mouseWheelScroll.x, event.mouseWheelScroll.y));
            } else {
                int at = 0;
                while (at < kPaletteSize && kPaletteTiles[at] != brush) ++at;
                // The second remainder keeps the index from going negative. With nine entries,
                // stepping back from 0 gives -1, whose remainder is -1 in C++; adding 9 and taking
                // the remainder again gives 8, the last entry.
                brush = kPaletteTiles[((at + steps) % kPaletteSize + kPaletteSize) % kPaletteSize];
            }
            break;
        }
        default: break;
    }
}

// What is on screen decides who gets the key. The states are tested in a fixed order, play-test,
// help, problem list, questions, sign writing, then Ctrl keys and plain keys, and each one
// returns, so a key handled by one never reaches those below it.
void cEditor::keyPressed(const sf::Event::KeyEvent& key) {
    using K = sf::Keyboard;
    if (play) {
        // Tab or Escape ends the play-test; everything else is the game's.
        if (key.code == K::Tab || key.code == K::Escape) stopPlayTest();
        return;
    }
    if (help) {
        if (key.code == K::F1 || key.code == K::Escape || key.code == K::Return) help = false;
        return;
    }
    if (problems) {
        // Up and Down wrap round: with 5 findings, Up from 0 gives (0 + 4) % 5 = 4. Both test the
        // count first, since a remainder by zero is undefined.
        const int count = int(findings.list.size());
        if (key.code == K::Escape || key.code == K::L) {
            problems = false;
        } else if (key.code == K::Up && count > 0) {
            problemAt = (problemAt + count - 1) % count;
        } else if (key.code == K::Down && count > 0) {
            problemAt = (problemAt + 1) % count;
        } else if (key.code == K::Return) {
            problems = false;
            showFinding(problemAt);
        }
        return;
    }
    // Only the two keys that end the question are handled here. The letters of the name, and
    // Backspace, come in through textEntered.
    if (asking == Asking::SaveAs) {
        if (key.code == K::Escape) {
            asking = Asking::Nothing;
        } else if (key.code == K::Return) {
            asking = Asking::Nothing;
            saveAs(saveAsName);
        }
        return;
    }
    // Escape does nothing here, so the copy cannot be dropped or ignored by a stray key. Closing
    // the window is still possible and leaves the copy in place.
    if (asking == Asking::Restore) {
        if (key.code == K::R || key.code == K::Y) answerRestore(true);
        else if (key.code == K::D || key.code == K::N) answerRestore(false);
        return;
    }
    if (asking == Asking::Quit) {
        if (key.code == K::Y || key.code == K::S) {
            // `done` is set only when the save succeeded. After a failed one the question closes,
            // the editor stays open and the reason stands on the status line.
            if (save()) done = true;
            asking = Asking::Nothing;
        } else if (key.code == K::N || key.code == K::Q) {
            removeRecovery(recovery_);  // let go on purpose
            recoveryDue_ = false;
            done = true;
        } else if (key.code == K::Escape || key.code == K::C || key.code == K::BackSpace) {
            asking = Asking::Nothing;
            closeAsked = false;
        }
        return;
    }
    if (editingText) {
        if (key.code == K::Escape || key.code == K::Tab) {
            editingText = false;
            // Writing a sign runs inside one action, opened in mouseReleased when the sign was
            // clicked. Closing it here makes all that was typed a single undo step.
            level.endAction();
            refreshFindings();
        } else if (key.control && key.code == K::O) {
            // Words of its own for this sign, or the shared words again.
            level.setSignOwnText(textColumn_, textRow_, !level.signHasOwnText(textColumn_, textRow_));
            changed();
            findingsStale_ = true;
        }
        return;
    }
    if (key.control) {
        // The Shift forms of Z and S have to be tested before the plain ones, because the plain
        // tests ignore Shift and would match them as well.
        if (key.code == K::Z && key.shift) {
            if (level.redo()) edited();
        } else if (key.code == K::Z) {
            if (level.undo()) edited();
            else say("NOTHING TO UNDO");
        } else if (key.code == K::Y) {
            if (level.redo()) edited();
            else say("NOTHING TO REDO");
        } else if ((key.code == K::C || key.code == K::X) && selected) {
            // The copy must be taken before the cut paints floor over the same tiles.
            clipboard = level.copyBlock(selectLeft, selectTop, selectRight, selectBottom);
            if (key.code == K::X) {
                level.paintRectangle(selectLeft, selectTop, selectRight, selectBottom, Tile::Floor);
                edited();
            }
            say(std::string(key.code == K::X ? "CUT " : "COPIED ") + std::to_string(clipboard.columns) + "X" +
                std::to_string(clipboard.rows) + ": CTRL+V PUTS IT WHERE THE MOUSE POINTS");
        } else if (key.code == K::V) {
            pasteAtMouse();
        } else if (key.code == K::S && key.shift) {
            asking = Asking::SaveAs;
            saveAsName = fs::path(level.path).filename().string();
        } else if (key.code == K::S) {
            save();
        } else if (key.code == K::Right || key.code == K::Left || key.code == K::Down || key.code == K::Up) {
            // The level's size: a column or row more or less before the far edge.
            // Held down, the key's repeats grow or shrink within one undo step.
            level.resize(key.code == K::Right ? 1 : key.code == K::Left ? -1 : 0,
                         key.code == K::Down ? 1 : key.code == K::Up ? -1 : 0, repeating_);
            edited();
            say("SIZE " + std::to_string(level.columns()) + "X" + std::to_string(level.rows()));
        }
        return;
    }
    if (key.code >= K::Num1 && key.code <= K::Num9) {
        // SFML numbers the digit keys in a row, so Num4 - Num1 is 3 and picks the fourth tile.
        // This needs kPaletteTiles to hold at least nine entries, as does the keypad branch below.
        brush = kPaletteTiles[key.code - K::Num1];
        if (mode == Mode::Signs || mode == Mode::Select) mode = Mode::Paint;  // a tile chosen is a tile to paint
    } else if (key.code >= K::Numpad1 && key.code <= K::Numpad9) {
        brush = kPaletteTiles[key.code - K::Numpad1];
        if (mode == Mode::Signs || mode == Mode::Select) mode = Mode::Paint;
    } else if (key.code == K::Tab) {
        startPlayTest();
    } else if (key.code == K::S) {
        mode = mode == Mode::Select ? Mode::Paint : Mode::Select;
        if (mode == Mode::Select) say("SELECT: DRAG OVER TILES, THEN DRAG THEM, CTRL+C, CTRL+X, H OR V MIRRORS");
    } else if ((key.code == K::H || key.code == K::V) && selected) {
        level.mirrorBlock(selectLeft, selectTop, selectRight, selectBottom, key.code == K::H);
        edited();
    } else if ((key.code == K::Delete || key.code == K::BackSpace) && selected) {
        level.paintRectangle(selectLeft, selectTop, selectRight, selectBottom, Tile::Floor);
        edited();
    } else if (key.code == K::F1) {
        help = true;
    } else if (key.code == K::L) {
        refreshFindings();
        if (findings.list.empty()) {
            say("THE CHECKER FINDS NOTHING WRONG");
        } else {
            problems = true;
            // problemAt is kept from the last visit, and the list may have become shorter since,
            // so it is pulled back to the last entry.
            problemAt = std::min(problemAt, int(findings.list.size()) - 1);
        }
    } else if (key.code == K::Return) {
        // The next finding, errors first.
        refreshFindings();
        if (findings.list.empty()) {
            say("THE CHECKER FINDS NOTHING WRONG");
        } else {
            // Until a finding has been shown, lastShown_ is negative and the first one is taken.
            // After that the index moves on by one, and the remainder brings it back to the start
            // at the end of the list or when the list has shrunk.
            problemAt = lastShown_ < 0 ? 0 : (problemAt + 1) % int(findings.list.size());
            showFinding(problemAt);
        }
    } else if (key.code == K::Home || key.code == K::Num0 || key.code == K::Numpad0) {
        fitToWindow();
    } else if (key.code == K::Escape) {
        // Each press of Escape undoes one layer, from the gesture under way to the selection, the
        // mode and at last the editor itself. Tiles already painted by a freehand stroke stay and
        // become an undo step, while a rectangle not yet let go paints nothing.
        if (painting_) {
            painting_ = false;
            rectangle_ = false;
            level.endAction();
        } else if (movingSign_) {
            movingSign_ = false;
        } else if (selecting_ || movingBlock_) {
            // Dropping the flags is enough, because a selection or a block move takes effect only
            // when the button is released.
            selecting_ = movingBlock_ = false;
        } else if (selected) {
            selected = false;
        } else if (mode == Mode::Signs || mode == Mode::Select) {
            mode = Mode::Paint;  // out of sign mode, still in the editor
        } else {
            askToQuit();
        }
    } else if (key.code == K::G) {
        grid = !grid;
    } else if (key.code == K::B || key.code == K::P) {
        mode = Mode::Paint;
    } else if (key.code == K::F) {
        mode = mode == Mode::Fill ? Mode::Paint : Mode::Fill;
    } else if (key.code == K::T) {
        mode = mode == Mode::Signs ? Mode::Paint : Mode::Signs;
        if (mode == Mode::Signs) say("SIGNS: CLICK A SIGN TO WRITE WHAT IT SAYS");
    } else if (key.code == K::Add || key.code == K::Equal || key.code == K::PageUp) {
        // The keys have no mouse position to zoom about, so the middle of the map stays in place.
        setZoom(zoomStep + 1, sf::Vector2f(float(kMapWidth / 2), float(kMapHeight / 2)));
    } else if (key.code == K::Subtract || key.code == K::Dash || key.code == K::PageDown) {
        setZoom(zoomStep - 1, sf::Vector2f(float(kMapWidth / 2), float(kMapHeight / 2)));
    }
}

void cEditor::textEntered(std::uint32_t code) {
    if (asking == Asking::SaveAs) {
        // A slash is allowed, so the name can lead into another folder. Characters outside this
        // list are dropped without a message.
        const bool fits = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
                          code == '.' || code == '-' || code == '_' || code == '/' || code == ' ';
        if (code == '\b') {
            if (!saveAsName.empty()) saveAsName.pop_back();
        } else if (fits && saveAsName.size() < 200) {
            saveAsName += char(code);
        }
        return;
    }
    if (!editingText || play) return;
    // The text is read whole, changed at its end and written back whole, so there is no cursor
    // position to keep: typing can only add to or take from the end.
    std::string text = level.signTexts.textFor(textColumn_, textRow_);
    if (code == '\b') {
        if (!text.empty()) text.pop_back();
    } else if (code == '\r' || code == '\n') {
        text += '\n';
    } else if (code < 0x80 && (code == ' ' || glyphCell(char(code)) >= 0)) {
        text += char(code);
    } else {
        return;  // a character the font cannot show
    }
    // This lands in the action opened when the sign was clicked. The level decides whether the
    // sign's own section or the shared text is changed.
    level.setSignText(textColumn_, textRow_, text);
    findingsStale_ = true;
    changed();
}

void cEditor::mousePressed(sf::Mouse::Button button, sf::Vector2f at) {
    mouse_ = at;
    // A question, the help or the problem list covers the map, so clicks must not reach the tiles
    // behind it.
    if (asking != Asking::Nothing || help || problems) return;
    if (editingText) {
        // A click outside the sign box closes it.
        if (at.x < kSignBoxLeft || at.x >= kSignBoxRight || at.y < kSignBoxTop || at.y >= kSignBoxBottom) {
            editingText = false;
            level.endAction();
            refreshFindings();
        }
        return;
    }
    if (button == sf::Mouse::Middle) {
        dragging_ = true;
        // The drag remembers where the mouse and the camera were at the press. mouseMoved works
        // from these fixed points instead of adding up small moves, so rounding does not pile up.
        dragFrom_ = at;
        dragCameraX_ = cameraX;
        dragCameraY_ = cameraY;
        return;
    }
    if (at.x >= kPaletteLeft && at.y < kStatusTop) {
        if (button == sf::Mouse::Left) paletteClicked(at);
        return;
    }
    int column = 0, row = 0;
    if (!tileAt(at, column, row)) return;
    if (button != sf::Mouse::Left && button != sf::Mouse::Right) return;
    const Tile tile = button == sf::Mouse::Right ? Tile::Floor : brush;
    if (mode == Mode::Signs) {
        if (button != sf::Mouse::Left) return;
        if (level.tileAt(column, row) != Tile::Sign) {
            say("THAT IS NO SIGN: CLICK A SIGN");
        } else if (level.textLocked) {
            say("THE SIGN TEXT FILE CANNOT BE READ, SO IT IS NOT CHANGED");
        } else {
            // Let go on the sign: its words. Let go elsewhere: the sign moves there, words and all.
            movingSign_ = true;
            // The anchor is where the gesture began and the last tile is where it is now. Setting
            // both here means a click without any movement reads as a gesture of one tile.
            anchorColumn_ = lastColumn_ = column;
            anchorRow_ = lastRow_ = row;
        }
        return;
    }
    if (mode == Mode::Select) {
        if (button != sf::Mouse::Left) return;
        anchorColumn_ = lastColumn_ = column;
        anchorRow_ = lastRow_ = row;
        // A press inside the selection begins to drag it, and a press elsewhere begins a new one.
        // The old selection is kept until release replaces it.
        const bool inSelection =
            selected && column >= selectLeft && column <= selectRight && row >= selectTop && row <= selectBottom;
        movingBlock_ = inSelection;
        selecting_ = !inSelection;
        return;
    }
    if (mode == Mode::Fill) {
        level.floodFill(column, row, tile);
        edited();
        return;
    }
    painting_ = true;
    paintingFloor_ = button == sf::Mouse::Right;
    // Shift is read once, at the press, so letting go of it during the drag does not turn a
    // rectangle into a freehand stroke.
    rectangle_ = sf::Keyboard::isKeyPressed(sf::Keyboard::LShift) || sf::Keyboard::isKeyPressed(sf::Keyboard::RShift);
    anchorColumn_ = lastColumn_ = column;
    anchorRow_ = lastRow_ = row;
    if (!rectangle_) {
        // The action stays open until mouseReleased or Escape ends it, which makes the whole
        // stroke one undo step. A rectangle changes no tile until release, so nothing is opened
        // for it here.
        level.beginAction();
        level.paint(column, row, tile);
        edited();
    }
}

void cEditor::mouseMoved(sf::Vector2f at) {
    mouse_ = at;
    if (dragging_) {
        // Mouse movement is in picture pixels and the camera in world pixels, hence the division.
        // At zoom 2, a drag of 10 to the right moves the camera 5 to the left, and the map follows
        // the mouse.
        cameraX = dragCameraX_ - (at.x - dragFrom_.x) / zoom();
        cameraY = dragCameraY_ - (at.y - dragFrom_.y) / zoom();
        keepCameraNear();
        return;
    }
    if (movingSign_ || selecting_ || movingBlock_) {
        int column = 0, row = 0;
        // When the mouse leaves the level the last tile on it is kept, so a drag let go outside
        // still ends somewhere valid.
        if (tileAt(at, column, row)) {
            lastColumn_ = column;
            lastRow_ = row;
        }
        return;
    }
    if (!painting_) return;
    // The tile under the mouse, clamped to the level, so a stroke leaving the map still ends at its edge.
    const double x = cameraX + std::clamp(double(at.x), 0.0, kMapWidth - 1) / zoom();
    const double y = cameraY + std::clamp(double(at.y), 0.0, kMapHeight - 1) / zoom();
    const int column = std::clamp(int(std::floor(x / kTileWidth)), 0, level.columns() - 1);
    const int row = std::clamp(int(std::floor(y / kTileHeight)), 0, level.rows() - 1);
    if (column == lastColumn_ && row == lastRow_) return;
    if (!rectangle_) {
        // Mouse events can be several tiles apart, so the stroke is joined with a line from the
        // last tile to this one. Painting this tile alone would leave gaps in a fast stroke.
        level.paintLine(lastColumn_, lastRow_, column, row, paintingFloor_ ? Tile::Floor : brush);
        edited();
    }
    lastColumn_ = column;
    lastRow_ = row;
}

void cEditor::mouseReleased(sf::Mouse::Button button, sf::Vector2f at) {
    mouse_ = at;
    if (button == sf::Mouse::Middle) {
        dragging_ = false;
        return;
    }
    if ((selecting_ || movingBlock_) && button == sf::Mouse::Left) {
        if (selecting_) {
            selected = true;
            // The drag may run in any direction, so the corners are sorted. The rest of the editor
            // relies on left not being past right and top not being past bottom, with both ends
            // included.
            selectLeft = std::min(anchorColumn_, lastColumn_);
            selectRight = std::max(anchorColumn_, lastColumn_);
            selectTop = std::min(anchorRow_, lastRow_);
            selectBottom = std::max(anchorRow_, lastRow_);
        } else {
            // The selection dragged along, kept inside the level.
            const int dc = std::clamp(lastColumn_ - anchorColumn_, -selectLeft, level.columns() - 1 - selectRight);
            const int dr = std::clamp(lastRow_ - anchorRow_, -selectTop, level.rows() - 1 - selectBottom);
            // A plain click inside the selection gives a move of zero and leaves the level and its
            // undo steps alone.
            if (dc != 0 || dr != 0) {
                level.moveBlock(selectLeft, selectTop, selectRight, selectBottom, dc, dr);
                selectLeft += dc;
                selectRight += dc;
                selectTop += dr;
                selectBottom += dr;
                edited();
            }
        }
        selecting_ = movingBlock_ = false;
        return;
    }
    if (movingSign_ && button == sf::Mouse::Left) {
        movingSign_ = false;
        int column = 0, row = 0;
        if (!tileAt(at, column, row)) return;  // let go off the map: nothing happens
        if (column == anchorColumn_ && row == anchorRow_) {
            editingText = true;
            textColumn_ = column;
            textRow_ = row;
            // Every letter typed and every Ctrl+O until the box is closed goes into this action.
            level.beginAction();
        } else if (level.moveSign(anchorColumn_, anchorRow_, column, row)) {
            edited();
            say("SIGN MOVED TO " + std::to_string(column) + "," + std::to_string(row) + ", ITS WORDS WITH IT");
        }
        return;
    }
    // Letting go of the button that is not the stroke's leaves the stroke running. Without the
    // test on paintingFloor_, either button could end it.
    if (!painting_ || (button == sf::Mouse::Right) != paintingFloor_) return;
    if (rectangle_) {
        level.paintRectangle(anchorColumn_, anchorRow_, lastColumn_, lastRow_, paintingFloor_ ? Tile::Floor : brush);
        edited();
    }
    level.endAction();
    painting_ = rectangle_ = false;
}

void cEditor::paletteClicked(sf::Vector2f at) {
    const int entry = int((at.y - 4) / kPaletteRowHeight);
    // The cast to int cuts toward zero, so a click just above the first row also gives entry 0.
    // The test on at.y is what rejects it, and the one on kModeTop does the same for the buttons.
    if (at.y >= 4 && entry >= 0 && entry < kPaletteSize) {
        brush = kPaletteTiles[entry];
        if (mode == Mode::Signs) mode = Mode::Paint;
        return;
    }
    const int button = int((at.y - kModeTop) / kModeHeight);
    if (at.y < kModeTop || button < 0 || button > 3) return;
    if (button == 3) {
        grid = !grid;
    } else {
        mode = button == 0 ? Mode::Paint : button == 1 ? Mode::Fill : Mode::Signs;
    }
}

void cEditor::askToQuit() {
    if (asking == Asking::Restore) {
        // No answer was given, so the editor leaves without asking about changes and without
        // touching the copy, and the question comes up again next time.
        done = true;  // the copy found stays for the next time
        return;
    }
    // The play-test and the open action have to end first. modified() looks only at finished
    // actions, so words still being typed would otherwise be lost without a question.
    if (play) stopPlayTest();
    editingText = false;
    level.endAction();
    if (level.modified()) {
        asking = Asking::Quit;
    } else {
        done = true;
    }
}

// Gives the level's place in the pack counted from 1, or kSurfaceLevel when no list can be read or
// the level is in no list. With five names listed, a new level waiting to be added gets 6.
int cEditor::packLevelNumber(const std::string& path) const {
    // The pack's list: the pack the menu named, else a list beside the level.
    const fs::path file(path);
    const std::string folder = !packFolder.empty() ? packFolder
                               : file.parent_path().empty() ? std::string(".")
                                                            : file.parent_path().string();
    std::string list, error;
    if (!readPackListText(folder, list, error) || list.empty()) return kSurfaceLevel;
    std::vector<std::string> names;
    std::istringstream lines(list);
    readLevelNames(lines, names);
    std::error_code ignored;
    // Paths are brought to one form before comparing, so "maps/../a.png" and "a.png" count as the
    // same file. The weak form also accepts a file that does not exist yet, as a new level's does
    // not.
    const std::string own = fs::weakly_canonical(file, ignored).string();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == listAs || fs::weakly_canonical(fs::path(folder) / names[i], ignored).string() == own)
            return int(i) + 1;
    }
    // A new level not listed yet comes after the others.
    return listAs.empty() ? kSurfaceLevel : int(names.size()) + 1;
}

void cEditor::pasteAtMouse() {
    if (clipboard.empty()) {
        say("NOTHING TO PUT: SELECT TILES (S) AND COPY THEM (CTRL+C) FIRST");
        return;
    }
    int column = 0, row = 0;
    if (!tileAt(mouse_, column, row)) {
        if (!selected) {
            say("POINT AT THE MAP WHERE IT GOES");
            return;
        }
        // With the mouse off the level the block goes to the corner of the selection, so a copy
        // followed by a paste lands on the tiles it came from.
        column = selectLeft;
        row = selectTop;
    }
    level.pasteBlock(clipboard, column, row);
    edited();
    // What was put is selected: it can be dragged on or mirrored.
    mode = Mode::Select;
    selected = true;
    selectLeft = column;
    selectTop = row;
    // The block may hang over the edge, and the selection covers only what fitted. A block 6 wide
    // put at column 17 of a 20 wide level gives min(23, 20) - 1, so the selection ends at column
    // 19.
    selectRight = std::min(column + clipboard.columns, level.columns()) - 1;
    selectBottom = std::min(row + clipboard.rows, level.rows()) - 1;
}

void cEditor::showFinding(int index) {
    if (index < 0 || index >= int(findings.list.size())) return;
    lastShown_ = index;
    const Finding& f = findings.list[std::size_t(index)];
    // A negative column marks a finding about the whole level. It is told in words, and the camera
    // stays where it is.
    if (f.column >= 0) {
        // Half the visible width, in world pixels, is taken off the middle of the tile, which puts
        // the finding in the centre of the map unless keepCameraNear has to pull it back.
        cameraX = f.column * kTileWidth + kCellCentre - kMapWidth / 2 / zoom();
        cameraY = f.row * kTileHeight + kCellCentre - kMapHeight / 2 / zoom();
        keepCameraNear();
    }
    say(std::string(f.error ? "ERROR " : "WARNING ") + std::to_string(index + 1) + " OF " +
        std::to_string(findings.list.size()) + ": " + f.text);
}

void cEditor::fitToWindow() {
    const double width = level.columns() * double(kTileWidth), height = level.rows() * double(kTileHeight);
    // The search starts at the last zoom and steps down until the level fits both ways, so kZooms
    // must run from small to large.
    int step = kZoomCount - 1;
    while (step > 0 && (width * kZooms[step] > kMapWidth || height * kZooms[step] > kMapHeight)) --step;
    zoomStep = step;
    // The loop stops at step 0 whether the level fits or not, so this has to be tested again. A
    // level too large even then is shown round its hero, or from its top left corner when it has
    // none.
    const bool whole = width * zoom() <= kMapWidth && height * zoom() <= kMapHeight;
    int c = 0, r = 0;
    if (whole) {
        cameraX = width / 2 - kMapWidth / 2 / zoom();
        cameraY = height / 2 - kMapHeight / 2 / zoom();
    } else if (level.heroAt(c, r)) {
        cameraX = c * kTileWidth + kCellCentre - kMapWidth / 2 / zoom();
        cameraY = r * kTileHeight + kCellCentre - kMapHeight / 2 / zoom();
    } else {
        cameraX = cameraY = 0;
    }
    keepCameraNear();
}

// The world point must be worked out with the old zoom, before zoomStep changes. With cameraX 100
// and the mouse at 40, going from zoom 1 to 2 keeps world point 140: the camera becomes 140 - 20 =
// 120, and (140 - 120) * 2 is 40 again.
void cEditor::setZoom(int step, sf::Vector2f around) {
    step = std::clamp(step, 0, kZoomCount - 1);
    if (step == zoomStep) return;
    // The world point under `around` stays under it.
    const double x = cameraX + around.x / zoom(), y = cameraY + around.y / zoom();
    zoomStep = step;
    cameraX = x - around.x / zoom();
    cameraY = y - around.y / zoom();
    keepCameraNear();
}

void cEditor::scroll(double dx, double dy) {
    cameraX += dx / zoom();
    cameraY += dy / zoom();
    keepCameraNear();
}

void cEditor::keepCameraNear() {
    // Half a map of margin round the level, so its edges can be painted comfortably.
    const double marginX = kMapWidth / 2 / zoom(), marginY = kMapHeight / 2 / zoom();
    const double width = level.columns() * double(kTileWidth), height = level.rows() * double(kTileHeight);
    // With a map 400 wide at zoom 1 and a level of 640, the margin is 200 and cameraX may run from
    // -200 to 440. std::clamp needs its lower bound not to be above its upper one, and the max
    // sees to that.
    cameraX = std::clamp(cameraX, -marginX, std::max(-marginX, width - kMapWidth / zoom() + marginX));
    cameraY = std::clamp(cameraY, -marginY, std::max(-marginY, height - kMapHeight / zoom() + marginY));
}

// For changes the checker has to look at again. changed() alone only schedules the recovery copy.
void cEditor::edited() {
    findingsStale_ = true;
    changed();
}

void cEditor::changed() {
    editedAt_ = realClockNow();
    // Two times are kept: editedAt_ moves with each change, while recoveryDueSince_ stays at the
    // first change since the last copy. frame() needs both to tell a pause from a long unbroken
    // run of edits.
    if (!recoveryDue_) recoveryDueSince_ = editedAt_;
    recoveryDue_ = true;
}

void cEditor::keepRecovery() {
    recoveryDue_ = false;
    if (asking == Asking::Restore) return;  // the copy found is not the author's to lose yet
    // unsaved() counts the open action too, so half-typed words reach the copy. When undo has led
    // back to the saved level there is nothing to keep, and an old copy would only raise a
    // needless question next time.
    if (!level.unsaved()) {
        removeRecovery(recovery_);
        return;
    }
    std::string why;
    if (writeRecovery(recovery_, level.image, level.signTexts, level.hasSignText(), why)) {
        recoveryFailed_ = false;
    } else if (!recoveryFailed_) {
        recoveryFailed_ = true;
        say("NO RECOVERY COPY COULD BE KEPT: " + upper(why));
        std::fprintf(stderr, "quorvelle: no recovery copy of %s: %s\n", level.path.c_str(), why.c_str());
    }
}

void cEditor::answerRestore(bool restore) {
    // The question is cleared first, because keepRecovery does nothing while it stands.
    asking = Asking::Nothing;
    if (!restore) {
        removeRecovery(recovery_);
        say("THE RECOVERY COPY IS GONE: THE LEVEL AS SAVED");
        return;
    }
    sf::Image image;
    SignTexts texts;
    std::string why;
    // A copy that cannot be read is not removed here, and the level stays as it was opened.
    if (!readRecovery(recovery_, image, texts, why)) {
        say("THE RECOVERY COPY CANNOT BE READ: " + upper(why));
        return;
    }
    // The restored image may have another size, so the camera is brought back into range. edited()
    // also makes a new recovery copy due, since the work is still unsaved.
    level.replaceAll(image, texts);
    keepCameraNear();
    edited();
    refreshFindings();
    say("YOUR UNSAVED WORK IS BACK: CTRL+S SAVES IT, CTRL+Z TAKES IT BACK");
}

void cEditor::refreshFindings() {
    findings = checkEditLevel(level);
    findingsStale_ = false;
}

bool cEditor::saveAs(const std::string& name) {
    std::string file = name;
    while (!file.empty() && file.back() == ' ') file.pop_back();
    if (file.empty() || file.back() == '/') {
        say("SAVE AS: TYPE A NAME FOR THE LEVEL");
        return false;
    }
    // "cave" becomes "cave.png" and "cave.v2" becomes "cave.v2.png", while "Cave.PNG" is left as
    // typed because only the comparison is in small letters. A dot in a folder name does no harm:
    // "a.b/cave" yields ".b/cave", which is not the extension either.
    const std::size_t dot = file.rfind('.');
    std::string extension = dot == std::string::npos ? "" : file.substr(dot);
    for (char& ch : extension) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (extension != ".png") file += ".png";
    const fs::path folder = fs::path(level.path).parent_path();
    // A name without a leading slash is taken from the folder of the current level, not from the
    // one the program was started in.
    const std::string path = file[0] == '/' ? file : (folder / file).string();
    // The old recovery files are remembered so they can be removed once the save has succeeded. Up
    // to that point recovery_ still stands for the old name.
    const RecoveryFiles before = recovery_;
    std::string error;
    if (!level.saveAs(path, error)) {
        say(upper(error));
        std::fprintf(stderr, "quorvelle: %s\n", error.c_str());
        return false;
    }
    removeRecovery(before);  // the work is safe under its new name
    recovery_ = recoveryFilesFor(path);
    listAs.clear();          // a new name is not the one the pack's menu gave
    return saved();
}

bool cEditor::save() {
    std::string error;
    if (!level.save(error)) {
        say(upper(error) + ". CTRL+SHIFT+S SAVES UNDER ANOTHER NAME");
        std::fprintf(stderr, "quorvelle: %s\n", error.c_str());
        return false;
    }
    return saved();
}

// The common end of save() and saveAs(). It can return false although the level is on disk, when
// the pack's list could not be extended. listAs is then kept, so the next save tries again, and
// the quit question does not leave the editor.
bool cEditor::saved() {
    refreshFindings();
    removeRecovery(recovery_);
    recoveryDue_ = false;
    int c, r;
    const std::string name = upper(fs::path(level.path).filename().string());
    if (!listAs.empty()) {
        // A new level of a pack joins its list now, not when the editor is left.
        std::string why;
        if (!appendPackLevel(packFolder, listAs, why)) {
            say("SAVED " + name + ", BUT NOT LISTED IN THE PACK: " + upper(why));
            std::fprintf(stderr, "quorvelle: %s\n", why.c_str());
            return false;
        }
        listAs.clear();
    }
    if (!level.conflicts.empty()) {
        // Both sides changed the same words: the file's are kept, the author's are one undo away.
        std::string parts;
        // Three parts come out as "A, B AND C": the first gets nothing before it, the last gets
        // AND, and those between get a comma.
        for (std::size_t i = 0; i < level.conflicts.size(); ++i)
            parts += (i == 0 ? "" : i + 1 == level.conflicts.size() ? " AND " : ", ") + upper(level.conflicts[i]);
        say("SAVED " + name + ". ANOTHER PROGRAM CHANGED " + parts +
            " TOO: ITS WORDS ARE KEPT. CTRL+Z BRINGS YOURS BACK.");
    } else {
        say(level.heroAt(c, r) ? "SAVED " + name : "SAVED " + name + ", BUT WITH NO HERO THE GAME CANNOT PLAY IT");
    }
    return true;
}

// ---- Play-testing ----

void cEditor::startPlayTest() {
    int c, r;
    if (!level.heroAt(c, r)) {
        say("NO HERO TO PLAY: PAINT ONE WITH 3");
        return;
    }
    // Closes a stroke or words still open, so that what is tested is also a finished undo step.
    level.endAction();
    // The level as it stands, copied under its own name into a folder of its
    // own, so that the game reads it exactly as it will read the saved file.
    char folder[] = "/tmp/quorvelle-edit-XXXXXX";
    std::string base = (fs::temp_directory_path() / "quorvelle-edit-XXXXXX").string();
    // mkdtemp writes the finished name over the X letters of its argument, so it needs a writable
    // buffer ending in a zero byte. The fixed /tmp pattern is tried when the system's temporary
    // folder does not serve.
    std::vector<char> pattern(base.begin(), base.end());
    pattern.push_back('\0');
    const char* made = ::mkdtemp(pattern.data());
    if (!made) made = ::mkdtemp(folder);
    if (!made) {
        say("CANNOT PLAY: NO TEMPORARY FOLDER");
        return;
    }
    playFolder_ = made;
    const std::string name = fs::path(level.path).filename().string();
    const std::string copy = (fs::path(playFolder_) / name).string();
    std::error_code ignored;
    const bool textThere = linkStatus(level.textPath).exists();
    std::string why;
    bool ok = writePngFile(copy, level.image, why);
    // The text file is written when one is on disk even if the editor holds no words, so the game
    // finds a text file in the same cases as beside the real level.
    if (ok && (textThere || level.hasSignText())) {
        std::ofstream text(fs::path(playFolder_) / signTextFileName(name), std::ios::binary);
        text << signTextFileBytes(level.signTexts);
        ok = bool(text);
    }
    if (!ok) {
        say("CANNOT PLAY: THE COPY COULD NOT BE WRITTEN");
        fs::remove_all(playFolder_, ignored);
        playFolder_.clear();
        return;
    }
    LevelSource source;
    source.kind = LevelSource::Single;
    source.folder = playFolder_;
    source.single = name;
    play = new cGame(target_, source);
    // Set before startUp(), so it already holds when the level starts.
    play->runMemory.enabled = false;
    play->startUp();  // straight into the level, as --level does
}

void cEditor::stopPlayTest() {
    // Being harmless without a play-test lets the quit path, the screen's destructor and the
    // editor's own destructor all call this without checking. The game is deleted before the
    // folder it reads from.
    if (!play) return;
    delete play;
    play = nullptr;
    std::error_code ignored;
    if (!playFolder_.empty()) fs::remove_all(playFolder_, ignored);
    playFolder_.clear();
    setFontSmoothing(false);
}

// ---- One frame ----

void cEditor::frame(const FrameInput* input) {
    // Catches changes of the level whose handler did not report them. A negative seenState_ means
    // no state was noted yet, so there is nothing to compare with.
    if (level.state() != seenState_) {
        if (seenState_ >= 0) changed();
        seenState_ = level.state();
    }
    const std::int32_t now = realClockNow();
    // The copy is written when edits have paused for kRecoveryQuietMillis, or
    // kRecoveryLatestMillis after the first change not yet copied. The second limit keeps steady
    // painting from putting it off without end.
    if (recoveryDue_ && (now - editedAt_ >= kRecoveryQuietMillis || now - recoveryDueSince_ >= kRecoveryLatestMillis))
        keepRecovery();
    if (play) {
        // The target can differ from one frame to the next, so the game is given the current one
        // before it draws.
        play->window = target_;
        if (input) {
            play->frameStepFrom(*input);
        } else {
            play->frameStep();
        }
        // Death, the pit (the level's end) or a new run asked for ends the test.
        if (play->state != Playing || play->restartRequested) stopPlayTest();
        // When the test has just ended, control falls through and the editor draws itself in this
        // same frame.
        if (play) return;
    }
    if (!editingText && asking == Asking::Nothing && !painting_) {
        // Arrows with Ctrl change the level's size in keyPressed, so they must not scroll as well.
        const bool control = keyHeld(sf::Keyboard::LControl) || keyHeld(sf::Keyboard::RControl);
        if (!control) {
            const double dx = (keyHeld(sf::Keyboard::Right) ? 1 : 0) - (keyHeld(sf::Keyboard::Left) ? 1 : 0);
            const double dy = (keyHeld(sf::Keyboard::Down) ? 1 : 0) - (keyHeld(sf::Keyboard::Up) ? 1 : 0);
            if (dx != 0 || dy != 0) scroll(dx * kScrollStep, dy * kScrollStep);
        }
    }
    // The checker goes over the whole level, so it waits for a short pause and for the end of a
    // stroke instead of running at each tile painted.
    if (findingsStale_ && !painting_ && realClockNow() - editedAt_ >= kCheckDelayMillis) refreshFindings();
    draw();
}

void cEditor::draw() {
    if (!target_) return;
    drawMap();
    // drawMap leaves the zoomed map view set. The palette, the status lines and the boxes are
    // placed in picture pixels and need the full view back.
    target_->setView(sf::View(kScreenRect));
    drawPalette();
    drawStatus();
    if (editingText) drawSignEditor();
    if (asking != Asking::Nothing) drawQuestion();
    if (problems) drawProblems();
    if (help) drawHelp();
}

void cEditor::drawProblems() {
    sf::RenderTarget& target = *target_;
    drawRectangle(target, 0, 0, kViewWidth, kViewHeight, sf::Color(0, 0, 0, 232));
    drawText(target, "WHAT THE CHECKER FINDS, ERRORS FIRST", 24, 16, 0.5);
    drawText(target, "UP, DOWN: CHOOSE    ENTER: SHOW IT ON THE MAP    ESC: BACK", 24, 40, kSmallText);
    constexpr int kShown = 36;
    const int count = int(findings.list.size());
    // Keeps the chosen line near the middle of the 36 shown. Of 100 findings, number 50 starts the
    // list at 32, number 5 at 0 and number 90 at 64. The inner max keeps the upper bound from
    // going negative for a short list.
    const int first = std::clamp(problemAt - kShown / 2, 0, std::max(0, count - kShown));
    for (int i = first; i < std::min(count, first + kShown); ++i) {
        const Finding& f = findings.list[std::size_t(i)];
        const double y = 60 + (i - first) * 11.0;
        if (i == problemAt) drawRectangle(target, 20, y - 2, kViewWidth - 20, y + 9, kChosenColour);
        std::string line = std::string(f.error ? "ERROR " : "WARNING ") + upper(f.text);
        for (char& ch : line)
            if (ch == '\n') ch = ' ';
        line = readable(line);
        // 71 characters and three dots make 74, the same width as the longest line left uncut.
        if (line.size() > 74) line = line.substr(0, 71) + "...";
        drawText(target, line, 24, y, kSmallText);
    }
}

void cEditor::drawHelp() {
    sf::RenderTarget& target = *target_;
    drawRectangle(target, 0, 0, kViewWidth, kViewHeight, sf::Color(0, 0, 0, 232));
    double y = 24;
    for (const char* line : kHelpLines) {
        drawText(target, readable(line), 40, y, kSmallText);
        y += 16;
    }
}

void cEditor::drawMap() {
    sf::RenderTarget& target = *target_;
    target.setView(sf::View(kScreenRect));
    drawRectangle(target, 0, 0, kMapWidth, kMapHeight, kMapOutside);
    // The map's own view: world pixels, zoomed, in the map's part of the picture.
    const double width = kMapWidth / zoom(), height = kMapHeight / zoom();
    sf::View view{sf::FloatRect(float(cameraX), float(cameraY), float(width), float(height))};
    // A viewport is given as fractions of the target, so the map's size is divided by the whole
    // picture's. Together with the view above, this both scales the world and clips it to the map
    // area.
    view.setViewport(sf::FloatRect(0, 0, float(kMapWidth / kViewWidth), float(kMapHeight / kViewHeight)));
    target.setView(view);
    const double levelWidth = level.columns() * double(kTileWidth), levelHeight = level.rows() * double(kTileHeight);
    // Only the tiles in sight, and the ones whose pictures reach into it.
    const int c0 = std::max(0, int(std::floor((cameraX - kPictureOffsetReach) / kTileWidth)));
    const int r0 = std::max(0, int(std::floor((cameraY - kPictureOffsetReach) / kTileHeight)));
    const int c1 = std::min(level.columns() - 1, int(std::floor((cameraX + width) / kTileWidth)) + 1);
    const int r1 = std::min(level.rows() - 1, int(std::floor((cameraY + height + kPictureOffsetReach) / kTileHeight)));

    static cSpriteBatch batch;
    batch.begin(target, float(cameraX), float(cameraY), float(cameraX + width), float(cameraY + height));
    auto add = [&](sf::Sprite* sprite, double x, double y) { batch.add(sprite, x, y); };
    // The floor, in its own cells, over the level only.
    const int f0 = std::max(0, int(std::floor(cameraX / double(kFloorCell))));
    const int g0 = std::max(0, int(std::floor(cameraY / double(kFloorCell))));
    const double cell = kFloorCell;
    // Floor cells have their own size, unrelated to the tile loops below. The loop ends at the
    // level's edge or the edge of sight, whichever comes first.
    for (int fx = f0; fx * cell < std::min(levelWidth, cameraX + width); ++fx)
        for (int fy = g0; fy * cell < std::min(levelHeight, cameraY + height); ++fy)
            add(underground_ ? underGrassSprite : grassSprite, fx * cell, fy * cell);
    batch.flush();
    // Pits lie beneath everything and ghosts float over it; the rest is drawn
    // row by row, lower rows later, as the game's depth order has it.
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r)
            if (level.tileAt(c, r) == Tile::Hole) drawTile(Tile::Hole, c * kTileWidth, r * kTileHeight, add, underground_);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const Tile tile = level.tileAt(c, r);
            if (tile != Tile::Hole && tile != Tile::ZombieGhost) drawTile(tile, c * kTileWidth, r * kTileHeight, add, underground_);
        }
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r)
            if (level.tileAt(c, r) == Tile::ZombieGhost)
                drawTile(Tile::ZombieGhost, c * kTileWidth, r * kTileHeight, add, underground_);
    batch.end();

    if (grid) {
        sf::VertexArray lines(sf::Lines);
        const float top = float(r0 * kTileHeight), bottom = float(std::min(levelHeight, (r1 + 1) * double(kTileHeight)));
        const float left = float(c0 * kTileWidth), right = float(std::min(levelWidth, (c1 + 1) * double(kTileWidth)));
        // One line more than there are columns, since the last column needs its right edge drawn
        // too. The loop over the rows does the same.
        for (int c = c0; c <= c1 + 1; ++c) {
            lines.append(sf::Vertex(sf::Vector2f(float(c * kTileWidth), top), kGridColour));
            lines.append(sf::Vertex(sf::Vector2f(float(c * kTileWidth), bottom), kGridColour));
        }
        for (int r = r0; r <= r1 + 1; ++r) {
            lines.append(sf::Vertex(sf::Vector2f(left, float(r * kTileHeight)), kGridColour));
            lines.append(sf::Vertex(sf::Vector2f(right, float(r * kTileHeight)), kGridColour));
        }
        target.draw(lines);
    }

    // The checker's findings on their tiles.
    const float thick = float(2 / zoom());
    for (const Finding& f : findings.list) {
        // c0 is never below 0, so this also skips findings about the whole level, whose column is
        // negative.
        if (f.column < c0 || f.column > c1 || f.row < r0 || f.row > r1) continue;
        outline(target, f.column * kTileWidth, f.row * kTileHeight, kTileWidth, kTileHeight,
                f.error ? kErrorColour : kWarningColour, thick);
    }
    // The selection, and where a drag takes it.
    const sf::Color kSelectColour(0, 220, 255);
    if (selecting_) {
        const int left = std::min(anchorColumn_, lastColumn_), top = std::min(anchorRow_, lastRow_);
        outline(target, left * kTileWidth, top * kTileHeight, (std::abs(lastColumn_ - anchorColumn_) + 1) * kTileWidth,
                (std::abs(lastRow_ - anchorRow_) + 1) * kTileHeight, kSelectColour, thick);
    } else if (selected) {
        // Only the outline follows the drag. The tiles themselves stay put until the button is
        // released.
        const int dc = movingBlock_ ? lastColumn_ - anchorColumn_ : 0, dr = movingBlock_ ? lastRow_ - anchorRow_ : 0;
        outline(target, (selectLeft + dc) * kTileWidth, (selectTop + dr) * kTileHeight,
                (selectRight - selectLeft + 1) * kTileWidth, (selectBottom - selectTop + 1) * kTileHeight,
                kSelectColour, thick);
    }
    // What the mouse would paint.
    int column = 0, row = 0;
    if (painting_ && rectangle_) {
        const int left = std::min(anchorColumn_, lastColumn_), top = std::min(anchorRow_, lastRow_);
        outline(target, left * kTileWidth, top * kTileHeight, (std::abs(lastColumn_ - anchorColumn_) + 1) * kTileWidth,
                (std::abs(lastRow_ - anchorRow_) + 1) * kTileHeight, kCursorColour, thick);
    } else if (!play && tileAt(mouse_, column, row)) {
        outline(target, column * kTileWidth, row * kTileHeight, kTileWidth, kTileHeight, kCursorColour, thick);
    }
}

void cEditor::drawPalette() {
    sf::RenderTarget& target = *target_;
    drawRectangle(target, kPaletteLeft, 0, kViewWidth, kStatusTop, kPanelColour);
    for (int i = 0; i < kPaletteSize; ++i) {
        const double top = 4 + i * kPaletteRowHeight;
        if (kPaletteTiles[i] == brush && mode != Mode::Signs)
            drawRectangle(target, kPaletteLeft + 2, top, kViewWidth - 2, top + kPaletteRowHeight - 2, kChosenColour);
        // The tile's pictures at half size, the floor under them.
        auto half = [&](sf::Sprite* sprite, double x, double y) {
            if (!sprite) return;
            // A copy is scaled instead of the sprite itself, because the map draws the same sprite
            // at full size.
            sf::Sprite copy(*sprite);
            copy.setScale(0.5f, 0.5f);
            copy.setPosition(float(kPaletteLeft + 4 + x / 2), float(top + 8 + y / 2));
            target.draw(copy);
        };
        half(underground_ ? underGrassSprite : grassSprite, 0, 0);
        drawTile(kPaletteTiles[i], 0, 0, half, underground_);
        drawText(target, std::to_string(i + 1) + " " + upper(tileName(kPaletteTiles[i])), kPaletteLeft + 42, top + 16,
                 kSmallText);
    }
    // In the order of kModeNames. Select has no button, so none of the three modes is lit while it
    // is on, and the status line names it instead.
    const bool on[] = {mode == Mode::Paint, mode == Mode::Fill, mode == Mode::Signs, grid};
    for (int b = 0; b < 4; ++b) {
        const double top = kModeTop + b * kModeHeight;
        if (on[b]) drawRectangle(target, kPaletteLeft + 2, top, kViewWidth - 2, top + kModeHeight - 2, kChosenColour);
        drawText(target, kModeNames[b], kPaletteLeft + 8, top + 5, kSmallText);
    }
}

// The first text that applies wins: the palette entry pointed at, the finding under the mouse, a
// recent message, a finding about the whole level, then a general line. A message can therefore be
// hidden for a while and show again before its time runs out.
std::string cEditor::statusMessage() const {
    // Pointing at the palette: the tile and what it does.
    const int entry = int((mouse_.y - 4) / kPaletteRowHeight);
    if (mouse_.x >= kPaletteLeft && mouse_.y >= 4 && entry >= 0 && entry < kPaletteSize)
        return std::to_string(entry + 1) + " " + tileName(kPaletteTiles[entry]) + " - " + tileUse(kPaletteTiles[entry]);
    int column = 0, row = 0;
    if (!painting_ && tileAt(mouse_, column, row))
        if (const Finding* f = findings.at(column, row)) return (f->error ? "ERROR: " : "WARNING: ") + f->text;
    if (!message.empty() && realClockNow() < messageUntil) return message;
    for (const Finding& f : findings.list)
        if (f.column < 0) return (f.error ? "ERROR: " : "WARNING: ") + f.text;
    if (findings.list.empty()) return "THE CHECKER FINDS NOTHING WRONG. TAB PLAYS, CTRL+S SAVES.";
    return "POINT AT A MARKED TILE TO READ WHAT THE CHECKER FOUND THERE.";
}

void cEditor::drawStatus() {
    sf::RenderTarget& target = *target_;
    drawRectangle(target, 0, kStatusTop, kViewWidth, kViewHeight, sf::Color(0, 0, 0, 255));
    std::string info;
    int column = 0, row = 0;
    if (tileAt(mouse_, column, row)) {
        info = std::to_string(column) + "," + std::to_string(row) + " " + upper(tileName(level.tileAt(column, row)));
    }
    // Padding to at least 14 characters keeps the level's size and zoom from jumping sideways as
    // the mouse moves over tiles with short and long names.
    info.resize(std::max<std::size_t>(info.size(), 14), ' ');
    if (mode == Mode::Select) info += " SELECT";
    info += " " + std::to_string(level.columns()) + "X" + std::to_string(level.rows());
    const double z = zoom();
    // A zoom below 1 is written as a fraction: 0.5 shows as 1/2. Both forms drop decimals, so they
    // are exact only for whole steps.
    info += z < 1 ? "  ZOOM 1/" + std::to_string(int(1 / z)) : "  ZOOM " + std::to_string(int(z));
    info += "  " + std::to_string(findings.errors) + " ERRORS " + std::to_string(findings.warnings) + " WARNINGS  ";
    info += upper(fs::path(level.path).filename().string()) + (level.unsaved() ? " NOT SAVED" : "");
    drawText(target, info, 4, kStatusTop + 4, kSmallText);
    std::string text = readable(statusMessage());
    for (char& c : text)
        if (c == '\n') c = ' ';
    // Three lines at most, placed below the line of numbers drawn above.
    const std::vector<std::string> lines = wrapped(upper(text), kStatusColumns - 1, 3);
    for (std::size_t i = 0; i < lines.size(); ++i)
        drawText(target, lines[i], 4, kStatusTop + 4 + kLineHeight * double(i + 1), kSmallText);
}

void cEditor::drawSignEditor() {
    sf::RenderTarget& target = *target_;
    // The game's sign box, where the game draws it, with the text as it shows.
    drawRectangle(target, kSignBoxLeft, kSignBoxTop, kSignBoxRight, kSignBoxBottom, kSignBoxColour);
    // What passes the box's limits, in red: lines too long, lines too many.
    const std::string& text = level.signTexts.textFor(textColumn_, textRow_);
    int line = 0, column = 0;
    // The loop goes one past the last character so that the end of the text is handled like a line
    // break and text[i] is not read there.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            ++line;
            column = 0;
            continue;
        }
        // Both counts start at 0, so the first character past the limit has column ==
        // kSignTextColumns and is the first one marked.
        if (column >= kSignTextColumns || line >= kSignTextLines) {
            const double x = kSignTextX + column * double(kGlyphSize), y = kSignTextY + line * double(kGlyphSize);
            drawRectangle(target, x, y, x + kGlyphSize, y + kGlyphSize, kOverflowColour);
        }
        ++column;
    }
    drawText(target, text, kSignTextX, kSignTextY, 1.0);
    drawText(target, signature_, kSignatureX, kSignatureY, 1.0);
    // The cursor after the last character, blinking.
    if ((realClockNow() / 400) % 2 == 0) {
        const std::size_t lastBreak = text.rfind('\n');
        const int lines = int(std::count(text.begin(), text.end(), '\n'));
        // For "AB", a break and "CDE", the break is at index 2 and the size is 6, so the cursor
        // stands at column 6 - 2 - 1 = 3 of the second line.
        const int columns = int(lastBreak == std::string::npos ? text.size() : text.size() - lastBreak - 1);
        const double x = kSignTextX + columns * double(kGlyphSize), y = kSignTextY + lines * double(kGlyphSize);
        drawRectangle(target, x, y + kGlyphSize - 4, x + kGlyphSize, y + kGlyphSize, kCursorColour);
    }
    const SignTextFit fit = measureSignText(text);
    const std::string limits = "LINE " + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) + " OF " +
                               std::to_string(kSignTextLines) + ", LONGEST " + std::to_string(fit.widestColumns) +
                               " OF " + std::to_string(kSignTextColumns) + (fit.fits ? "" : "  TOO LONG!");
    drawText(target, limits, kSignBoxLeft + 8, kSignBoxTop + 8, kSmallText);
    const bool own = level.signHasOwnText(textColumn_, textRow_);
    drawText(target,
             own ? "THIS SIGN'S OWN WORDS. CTRL-O: SAY THE SHARED WORDS"
                 : "SHARED: EVERY SIGN WITHOUT ITS OWN SAYS THIS. CTRL-O: OWN WORDS",
             kSignBoxLeft + 8, kSignBoxBottom - 24, kSmallText);
    drawText(target, "ESC OR A CLICK OUTSIDE: DONE", kSignBoxLeft + 8, kSignBoxBottom - 14, kSmallText);
}

void cEditor::drawQuestion() {
    sf::RenderTarget& target = *target_;
    drawRectangle(target, 0, 0, kViewWidth, kViewHeight, kPanelColour);
    if (asking == Asking::SaveAs) {
        drawText(target, "SAVE AS: TYPE THE NEW NAME", 64, 180, 0.5);
        std::string shown = saveAsName;
        // A long name shows its end, where the typing happens: three dots and the last 57
        // characters make 60.
        if (shown.size() > 60) shown = "..." + shown.substr(shown.size() - 57);
        drawText(target, shown, 64, 220, kSmallText);
        if ((realClockNow() / 400) % 2 == 0) {
            const double x = 64 + double(shown.size()) * kGlyphSize * kSmallText;
            drawRectangle(target, x, 226, x + kGlyphSize * kSmallText, 228, kCursorColour);
        }
        drawText(target, "ENTER: SAVE    ESC: BACK", 64, 260, 0.5);
        return;
    }
    if (asking == Asking::Restore) {
        drawText(target, "UNSAVED WORK ON THIS LEVEL WAS KEPT", 96, 180, 0.5);
        drawText(target, "WHEN THE EDITOR LAST ENDED.", 96, 200, 0.5);
        drawText(target, "R: RESTORE IT", 96, 240, 0.5);
        drawText(target, "D: DISCARD IT, EDIT THE LEVEL AS SAVED", 96, 266, 0.5);
        return;
    }
    drawText(target, "SAVE YOUR CHANGES?", 176, 180, 0.5);
    drawText(target, "Y: SAVE AND LEAVE", 176, 230, 0.5);
    drawText(target, "N: LEAVE WITHOUT SAVING", 176, 256, 0.5);
    drawText(target, "ESC: GO ON EDITING", 176, 282, 0.5);
}

// ---- The editor as a screen of the frame loop ----

namespace {

class cEditorScreen final : public cScreen {
public:
    cEditorScreen() : editor_(target_) {
        // Typing on a sign and resizing with a held key both rely on repeated key presses, which
        // the game's own window has switched off.
        mainWindow.setKeyRepeatEnabled(true);
        setFontSmoothing(false);
        catchQuitSignals();  // unsaved work is kept when the game is ended from outside
    }
    ~cEditorScreen() override {
        releaseQuitSignals();
        editor_.stopPlayTest();
        mainWindow.setKeyRepeatEnabled(false);  // as the game's window has it
        setFontSmoothing(false);
    }
    bool open(const std::string& path, int columns, int rows, std::string& error, const EditorPack& pack) {
        // These come before editor_.open(), which reads them to choose between the surface and the
        // underground pictures.
        editor_.packFolder = pack.folder;
        editor_.listAs = pack.newLevel;
        if (editor_.open(path, error, columns, rows)) return true;
        // A level that cannot be opened leaves a screen that is already done and carries the
        // reason, so the loop drops it and can report failure().
        failure_ = error;
        editor_.done = true;
        return false;
    }
    void update(const FrameInput& input, Context& context) override {
        const ScreenFrame& frame = context.frame;
        // The editor reads the window's events; its play-test, a run of its
        // own with its own clock, plays the frame's input.
        target_ = frame.target;
        // Events are handled before the frame, so what was just painted or typed is already in the
        // picture drawn next.
        for (const sf::Event& event : frame.events) editor_.handleEvent(event);
        editor_.frame(&input);
    }
    bool ownsQuitKeys() const override { return true; }
    // The loop ends under the editor (SIGTERM, SIGHUP): the unsaved work is kept.
    void leave() override {
        // When `done` is set, the changes were saved, let go on purpose or never there, or a found
        // copy waits unanswered, so there is nothing to keep. Otherwise the copy is written at
        // once, without waiting for a pause.
        if (!editor_.done) editor_.keepRecovery();
    }
    bool done() const override { return editor_.done; }
    // Closing the window in the editor ends the game too.
    bool endsAll() const override { return editor_.closeAsked; }
    std::string failure() const override { return failure_; }

private:
    sf::RenderTarget* target_ = nullptr;  // before editor_, which holds a reference to it
    cEditor editor_;
    std::string failure_;
};

}  // namespace

std::unique_ptr<cScreen> openEditorScreen(const std::string& path, int columns, int rows, std::string& error,
                                          const EditorPack& pack) {
    auto screen = std::make_unique<cEditorScreen>();
    // The result is not tested here because the screen is returned either way. Callers learn of a
    // failure from `error`, or from the screen's failure() and done().
    screen->open(path, columns, rows, error, pack);
    return screen;
}
