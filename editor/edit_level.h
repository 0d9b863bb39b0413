// The level being edited: its pixels exactly as they will be saved, its sign
// text, the undo and redo of every change, and its file.
#pragma once

#include "world/level_format.h"
#include "world/sign_texts.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// A new level: 20 x 15 tiles unless asked otherwise.
inline constexpr int kNewLevelColumns = 20;
inline constexpr int kNewLevelRows = 15;
// The smallest level the editor makes or shrinks to: a wall round one tile.
inline constexpr int kMinEditSide = 3;
// Undo keeps at least this many actions.
inline constexpr std::size_t kUndoActions = 200;

// One pixel changed by an action.
struct PixelChange {
    std::uint32_t index;  // row * width + column
    sf::Color before, after;
};

// One action of the author: a click, a drag, a fill, a text typed, a resize.
struct EditAction {
    long id = 0;  // which state of the level it leads to
    std::vector<PixelChange> pixels;
    bool textChanged = false;
    SignTexts textBefore, textAfter;
    bool resized = false;  // the whole image before and after
    sf::Image imageBefore, imageAfter;
    bool empty() const { return pixels.empty() && !textChanged && !resized; }
};

class cEditLevel {
public:
    sf::Image image;       // the pixels as they will be saved; floor painted is transparent
    std::string path;      // the level image's file, as given
    std::string textPath;  // its sign text file beside it
    SignTexts signTexts;   // what the signs say: one text for all, and sections of signs' own
    bool hasSignText() const { return !signTexts.common.empty() || !signTexts.sections.empty(); }
    bool isNew = false;    // the file did not exist when opened
    // The sign text file was there but could not be read: it is never overwritten.
    bool textLocked = false;

    // Opens the level at `path`; a file that does not exist gives a new level
    // `columns` x `rows`, walled, with the hero and a pit. False with `error`
    // for a file there that the game could not read (it is left alone).
    bool open(const std::string& levelPath, std::string& error, int columns = kNewLevelColumns,
              int rows = kNewLevelRows);
    // A new level in memory: walled all round and along the row under the
    // heads-up panel, the hero on the left, a pit on the right.
    void makeNew(int columns, int rows);

    int columns() const { return int(image.getSize().x); }
    int rows() const { return int(image.getSize().y); }
    bool inside(int column, int row) const { return column >= 0 && row >= 0 && column < columns() && row < rows(); }
    Tile tileAt(int column, int row) const;
    // The hero's tile (the last in the builder's order, the one the game
    // starts him on); false when there is none.
    bool heroAt(int& column, int& row) const;

    // Every change goes into the open action; an action is one undo step.
    void beginAction();
    void endAction();
    bool inAction() const { return open_; }
    // Paints one tile. A hero placed moves the hero: every other hero tile
    // becomes floor.
    void paint(int column, int row, Tile tile);
    // A straight line of tiles from one tile to another, both included.
    void paintLine(int c0, int r0, int c1, int r1, Tile tile);
    // Every tile of the rectangle between two corners.
    void paintRectangle(int c0, int r0, int c1, int r1, Tile tile);
    // The tiles of the same kind joined to (column, row) side by side.
    void floodFill(int column, int row, Tile tile);
    // Sets what the sign at (column, row) says: its own section's text when
    // it has one, else the text every sign without a section says.
    void setSignText(int column, int row, const std::string& text);
    // One column or row more (a positive step) or less before the right or
    // bottom edge, so the outer wall stays where it was.
    void resize(int columnStep, int rowStep);

    bool undo();
    bool redo();
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

    // Changed since opened or last saved.
    bool modified() const { return stateId() != savedId_; }

    // Writes the image (and the sign text, when it was edited or the level
    // has signs and no text file yet) atomically. False with `error`.
    bool save(std::string& error);

private:
    void setPixel(int column, int row, const sf::Color& colour);
    void apply(const EditAction& action, bool forward);
    void push(EditAction&& action);

    bool open_ = false;
    EditAction current_;
    std::deque<EditAction> done_, undone_;
    long stateId() const { return done_.empty() ? baseId_ : done_.back().id; }
    long nextId_ = 1;
    long baseId_ = 0;   // the state before the oldest action kept
    long savedId_ = 0;  // the state last saved or opened
    bool textDirty_ = false;
};
