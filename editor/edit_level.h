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

// A rectangle of the level taken out: its pixels exactly, and the words of
// its signs that have their own (their places counted from its top-left).
struct TileBlock {
    int columns = 0, rows = 0;
    std::vector<sf::Color> pixels;  // row by row
    std::vector<SignTextSection> sections;
    bool empty() const { return columns == 0 || rows == 0; }
};

// Three texts of the sign text file joined: what the editor read (`base`),
// what it holds now (`mine`) and what the file says now (`theirs`). Each part
// (the common text, each sign's section) that only one side changed takes
// that side's words; a part both changed differently keeps the file's words
// and is named in `conflicts` ("the text of every sign", "sign 4,6").
struct SignTextsMerge {
    SignTexts texts;
    std::vector<std::string> conflicts;
};
SignTextsMerge mergeSignTexts(const SignTexts& base, const SignTexts& mine, const SignTexts& theirs);
// The same words for every sign (line numbers aside).
bool sameSignTexts(const SignTexts& a, const SignTexts& b);

// What a save knows of the picture file on disk: whether it is there, and
// its bytes' size and hash when they could be read.
struct PictureMark {
    bool there = false;
    bool readable = true;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const PictureMark& o) const {
        return there == o.there && readable == o.readable && size == o.size && hash == o.hash;
    }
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
    // Moves the sign at (c0, r0) to (c1, r1), its words with it: its section
    // (`[sign X,Y]`) is renamed, and whatever stood at the new place goes,
    // with its section. False when there is no sign or nowhere to go.
    bool moveSign(int c0, int r0, int c1, int r1);
    // Whether the sign at (column, row) has words of its own (a section).
    bool signHasOwnText(int column, int row) const;
    // Gives the sign words of its own (a section, starting with the words
    // it shows now), or makes it say the shared words again (its section goes).
    void setSignOwnText(int column, int row, bool own);
    // The rectangle between two corners (clipped to the level).
    TileBlock copyBlock(int c0, int r0, int c1, int r1) const;
    // Puts `block` with its top-left at (column, row), as much as fits; its
    // signs bring their words, and what it covers loses its own. A hero in
    // it moves the hero: no other stays.
    void pasteBlock(const TileBlock& block, int column, int row);
    // The rectangle moved by (dc, dr), floor left behind; as one step when no action is open.
    void moveBlock(int c0, int r0, int c1, int r1, int dc, int dr);
    // The rectangle mirrored in place, left to right (`across`) or top to bottom.
    void mirrorBlock(int c0, int r0, int c1, int r1, bool across);
    // One column or row more (a positive step) or less before the right or
    // bottom edge, so the outer wall stays where it was.
    // `join`: one undo step with the resize just before it (a key held down),
    // when nothing came between and it was not saved since.
    void resize(int columnStep, int rowStep, bool join = false);

    // The whole level and its text replaced, as one undo step (work recovered).
    void replaceAll(const sf::Image& newImage, const SignTexts& newTexts);

    bool undo();
    bool redo();
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

    // Changed since opened or last saved.
    bool modified() const { return stateId() != savedId_; }
    // Changed since opened or last saved, or changes in the open action (words being typed).
    bool unsaved() const { return modified() || (open_ && !current_.empty()); }
    // Which state the level is in: each action done, undone or redone changes it.
    long state() const { return stateId(); }

    // Writes the image and the sign text atomically. The sign text file is
    // read again first: what another program wrote in it since it was read
    // is kept (see mergeSignTexts), and the file is written only when the
    // joined text differs from it. A part changed on both sides keeps the
    // file's words: the join is one undo step, so Ctrl+Z brings the
    // editor's words back; `conflicts` names those parts. False with `error`.
    // The picture is not put over one another program wrote since it was
    // read or saved here: the first save after that fails with the reason,
    // and the next one writes.
    bool save(std::string& error);
    std::vector<std::string> conflicts;  // of the last save
    // Saves under another name, which the level goes by from then on; its
    // sign text goes beside it. Nothing is put over a file that is there.
    // False with `error`, the level still going by its old name.
    bool saveAs(const std::string& newPath, std::string& error);

private:
    void setPixel(int column, int row, const sf::Color& colour);
    void changeTexts(const SignTexts& texts);  // into the open action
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
    SignTexts textBase_;  // the sign text file as last read or written
    PictureMark pictureBase_;  // the picture file as last read or written
};
