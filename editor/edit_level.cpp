/*
 * Holds a level being edited as a picture with one pixel per tile, plus the texts of its signs,
 * and records changes as steps that can be undone. Edits gather in current_ while an action is
 * open; endAction pushes them onto done_, and undo and redo move steps between done_ and undone_
 * while replaying them. An edit made of smaller edits opens an action only when none is open, so
 * the whole becomes one step. Saving writes the picture first, then joins the sign texts with what
 * the text file holds at that moment.
 */
#include "editor/edit_level.h"

#include "app/digest.h"
#include "app/files.h"
#include "app/user_files.h"
#include "app/png_write.h"
#include "world/level_format.h"
#include "world/sign_texts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

// Fully transparent. Pixels of other colours can read as floor too, so a floor tile need not hold
// exactly this one.
const sf::Color kFloorPixel(0, 0, 0, 0);

sf::Color pixelOf(Tile tile) { return tile == Tile::Floor ? kFloorPixel : colourOf(tile); }

// Every section of the sign at (column, row) dropped; whether there was one.
bool dropSections(SignTexts& texts, int column, int row) {
    auto& sections = texts.sections;
    const auto end = std::remove_if(sections.begin(), sections.end(), [&](const SignTextSection& s) {
        return s.column == column && s.row == row;
    });
    // Asked before the erase, which invalidates `end`.
    const bool any = end != sections.end();
    sections.erase(end, sections.end());
    return any;
}

// The words of the first section of the sign at (column, row), if it has one.
std::optional<std::string> sectionText(const SignTexts& texts, int column, int row) {
    for (const SignTextSection& section : texts.sections)
        if (section.column == column && section.row == row) return section.text;
    return std::nullopt;
}

// Looks only at the entries before index `before`: given an entry's own index, it tells whether
// that entry repeats an earlier section of the same sign.
bool hasSection(const std::vector<SignTextSection>& sections, int column, int row, std::size_t before) {
    for (std::size_t i = 0; i < before && i < sections.size(); ++i)
        if (sections[i].column == column && sections[i].row == row) return true;
    return false;
}

// One part joined: the side that changed it wins; both changed alike is no conflict.
template <typename T>
T joinPart(const T& base, const T& mine, const T& theirs, bool& conflict) {
    // Base "A", mine "B", theirs "A" gives "B"; base "A", mine "B", theirs "C" gives "C" and a
    // conflict. For an optional part, having no value counts as a value, so a deletion on one side
    // wins over no change on the other.
    conflict = false;
    if (mine == base) return theirs;
    if (theirs == base || theirs == mine) return mine;
    conflict = true;
    return theirs;
}

}  // namespace

// Order counts: the same sections in another order are a difference.
bool sameSignTexts(const SignTexts& a, const SignTexts& b) {
    if (a.common != b.common || a.sections.size() != b.sections.size()) return false;
    for (std::size_t i = 0; i < a.sections.size(); ++i) {
        const SignTextSection &x = a.sections[i], &y = b.sections[i];
        if (x.column != y.column || x.row != y.row || x.text != y.text) return false;
    }
    return true;
}

// A three-way merge: `base` is what both sides started from, `mine` the editor's texts, `theirs`
// the file's. The common text and each sign's section are decided separately, so changes to
// different signs do not clash.
SignTextsMerge mergeSignTexts(const SignTexts& base, const SignTexts& mine, const SignTexts& theirs) {
    SignTextsMerge out;
    bool conflict = false;
    out.texts.common = joinPart(base.common, mine.common, theirs.common, conflict);
    if (conflict) out.conflicts.push_back("the text of every sign");
    auto join = [&](int column, int row) {
        const std::optional<std::string> joined =
            joinPart(sectionText(base, column, row), sectionText(mine, column, row), sectionText(theirs, column, row),
                     conflict);
        if (conflict) out.conflicts.push_back("sign " + std::to_string(column) + "," + std::to_string(row));
        // The winning side has no section for this sign, so the result gets none either.
        if (!joined) return;
        SignTextSection section;
        section.column = column;
        section.row = row;
        section.text = *joined;
        out.texts.sections.push_back(section);
    };
    // The file's sections in its order (a repeated one as it stands: the
    // game shows the first), then the editor's new ones in its order.
    for (std::size_t i = 0; i < theirs.sections.size(); ++i) {
        const SignTextSection& section = theirs.sections[i];
        if (hasSection(theirs.sections, section.column, section.row, i)) {
            out.texts.sections.push_back(section);
        } else {
            join(section.column, section.row);
        }
    }
    for (std::size_t i = 0; i < mine.sections.size(); ++i) {
        const SignTextSection& section = mine.sections[i];
        // Signs that the file still has were joined above. The rest are new here or gone from the
        // file: one unchanged since `base` is dropped, one changed here is dropped too but listed
        // as a conflict.
        if (hasSection(mine.sections, section.column, section.row, i) ||
            sectionText(theirs, section.column, section.row))
            continue;
        join(section.column, section.row);
    }
    return out;
}

namespace {

// The picture file's bytes as a hash, and whether it is there: what a save
// compares with what it last read or wrote.
PictureMark markOfPicture(const std::string& path) {
    std::vector<unsigned char> bytes;
    PictureMark mark;
    if (!linkStatus(path).exists()) return mark;
    mark.there = true;
    // A file that is there but cannot be read gets a mark of its own, different from that of a
    // missing file.
    if (!readRegularFile(path, bytes, kMaxLevelFileBytes)) {
        mark.readable = false;
        return mark;
    }
    Fnv1a64 hash = fnv1a64();
    hash.bytes(bytes.data(), bytes.size());
    mark.hash = hash.h;
    mark.size = bytes.size();
    return mark;
}

// The mark of a picture just written, taken from its bytes instead of reading the file back. It
// has to hash as markOfPicture does, or the next save would take our own file for another
// program's.
PictureMark markOfBytes(const std::string& bytes) {
    PictureMark mark;
    mark.there = true;
    Fnv1a64 hash = fnv1a64();
    hash.bytes(bytes.data(), bytes.size());
    mark.hash = hash.h;
    mark.size = bytes.size();
    return mark;
}

}  // namespace

bool cEditLevel::open(const std::string& levelPath, std::string& error, int columns, int rows) {
    path = levelPath;
    const std::filesystem::path file(levelPath);
    textPath = (file.parent_path() / signTextFileName(file.filename().string())).string();
    // A missing file is no error: it starts a new level of the size asked for, which reaches the
    // disk with the first save.
    if (!linkStatus(levelPath).exists()) {
        isNew = true;
        makeNew(columns, rows);
    } else if (!readLevelFile(levelPath, levelPath, image, error)) {
        return false;
    }
    pictureBase_ = markOfPicture(levelPath);
    const SignTextFile text = readSignTextFile(textPath);
    // A text file that is there but could not be taken in locks the texts: save then leaves that
    // file alone instead of putting the empty texts held here over it.
    textLocked = text.status == SignTextFileStatus::TooLarge || text.status == SignTextFileStatus::Unreadable;
    signTexts = text.status == SignTextFileStatus::Loaded ? text.decoded.texts : SignTexts();
    textBase_ = signTexts;
    done_.clear();
    undone_.clear();
    // baseId_ names the state beneath all the steps in done_. Giving savedId_ the same number
    // marks the level as unchanged.
    baseId_ = savedId_ = nextId_++;
    // A new level is not on disk yet: it counts as changed until saved.
    if (isNew) savedId_ = 0;
    textDirty_ = false;
    return true;
}

// Makes a closed room with the hero near the left wall and a pit near the right one. With 20
// columns and 15 rows the middle row is 7, the hero stands at column 3 and the pit at column 16.
void cEditLevel::makeNew(int columns, int rows) {
    columns = std::clamp(columns, kMinEditSide, int(kMaxLevelSide));
    rows = std::clamp(rows, kMinEditSide, int(kMaxLevelSide));
    image.create(unsigned(columns), unsigned(rows), kFloorPixel);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            // Row 1 too: the heads-up panel covers the hero there.
            const bool wall = c == 0 || c == columns - 1 || r <= 1 || r == rows - 1;
            if (wall) image.setPixel(unsigned(c), unsigned(r), pixelOf(Tile::Brick));
        }
    // At least 2, since rows 0 and 1 are wall. With 3 rows that would be the bottom wall, so the
    // room then gets neither hero nor pit.
    const int middle = std::max(2, rows / 2);
    if (middle < rows - 1) {
        image.setPixel(unsigned(std::min(3, columns - 2)), unsigned(middle), pixelOf(Tile::Player));
        // The pit needs a column to the right of the hero's: with 8 columns it goes to column 4,
        // with 7 it is left out.
        if (columns - 4 > 3) image.setPixel(unsigned(columns - 4), unsigned(middle), pixelOf(Tile::Hole));
    }
}

Tile cEditLevel::tileAt(int column, int row) const {
    // Outside the level reads as floor, so a caller that must tell the two apart has to ask
    // inside() itself.
    return inside(column, row) ? tileOf(image.getPixel(unsigned(column), unsigned(row))) : Tile::Floor;
}

// Goes through all tiles column by column without stopping, so of several heroes the last found
// counts: the rightmost, and the lowest in that column. With none, `column` and `row` keep their
// values.
bool cEditLevel::heroAt(int& column, int& row) const {
    bool found = false;
    for (int c = 0; c < columns(); ++c)
        for (int r = 0; r < rows(); ++r)
            if (tileAt(c, r) == Tile::Player) {
                column = c;
                row = r;
                found = true;
            }
    return found;
}

void cEditLevel::beginAction() {
    // Actions do not nest: opening one closes the one before as a step of its own. That is why the
    // edits below test open_ first.
    if (open_) endAction();
    open_ = true;
    current_ = EditAction();
}

void cEditLevel::endAction() {
    if (!open_) return;
    open_ = false;
    // An action that changed nothing leaves no step, and so does not clear what can be redone.
    if (!current_.empty()) push(std::move(current_));
    current_ = EditAction();
}

void cEditLevel::push(EditAction&& action) {
    action.id = nextId_++;
    done_.push_back(std::move(action));
    if (done_.size() > kUndoActions) {
        // The oldest step can no longer be undone, so the state it led to becomes the base. With
        // steps 5, 6 and 7 and room for two, baseId_ becomes 5: undoing 7 and 6 ends in the state
        // that step 5 made.
        baseId_ = done_.front().id;
        done_.pop_front();
    }
    // A new step starts from the present state, and the undone steps no longer fit on it.
    undone_.clear();
}

// The one place where a single pixel changes, with its record for undo. The tile must be inside
// the level and an action open, since beginAction throws away whatever current_ held before it.
void cEditLevel::setPixel(int column, int row, const sf::Color& colour) {
    const sf::Color before = image.getPixel(unsigned(column), unsigned(row));
    if (before == colour) return;
    image.setPixel(unsigned(column), unsigned(row), colour);
    // The index counts row by row: in a level 20 wide, column 3 of row 2 is 43, and apply gets
    // them back as 43 % 20 and 43 / 20.
    current_.pixels.push_back({std::uint32_t(row) * std::uint32_t(columns()) + std::uint32_t(column), before, colour});
}

void cEditLevel::paint(int column, int row, Tile tile) {
    if (!inside(column, row)) return;
    const bool single = !open_;
    if (single) beginAction();
    if (tile == Tile::Player) {
        // One hero only: any other is turned into floor within the same step.
        for (int c = 0; c < columns(); ++c)
            for (int r = 0; r < rows(); ++r)
                if ((c != column || r != row) && tileAt(c, r) == Tile::Player) setPixel(c, r, kFloorPixel);
    }
    // A sign painted over takes its words along (Ctrl+Z brings both back).
    if (tile != Tile::Sign && tileAt(column, row) == Tile::Sign && signHasOwnText(column, row)) {
        // Must come before the pixel changes, while the tile still reads as a sign. Works on a
        // copy, because changeTexts compares what it is given with signTexts.
        SignTexts texts = signTexts;
        dropSections(texts, column, row);
        changeTexts(texts);
    }
    // A pixel of no tile's colour is floor already; painting floor keeps it.
    if (!(tile == Tile::Floor && tileAt(column, row) == Tile::Floor)) setPixel(column, row, pixelOf(tile));
    if (single) endAction();
}

void cEditLevel::paintLine(int c0, int r0, int c1, int r1, Tile tile) {
    const bool single = !open_;
    if (single) beginAction();
    // Bresenham's line: every tile the line passes through, no gaps.
    const int dc = std::abs(c1 - c0), dr = -std::abs(r1 - r0);
    const int sc = c0 < c1 ? 1 : -1, sr = r0 < r1 ? 1 : -1;
    // From (0, 0) to (3, 1), dc is 3, dr is -1 and the error starts at 2; the tiles painted are
    // (0, 0), (1, 0), (2, 1) and (3, 1).
    int error = dc + dr;
    for (;;) {
        // paint passes over points outside the level. With the hero, each paint removes the one
        // before, so he ends on the last tile of the line that is inside.
        paint(c0, r0, tile);
        if (c0 == c1 && r0 == r1) break;
        // Computed once for both tests, so that one round can step along both axes and move
        // diagonally.
        const int twice = 2 * error;
        if (twice >= dr) {
            error += dr;
            c0 += sc;
        }
        if (twice <= dc) {
            error += dc;
            r0 += sr;
        }
    }
    if (single) endAction();
}

void cEditLevel::paintRectangle(int c0, int r0, int c1, int r1, Tile tile) {
    const bool single = !open_;
    if (single) beginAction();
    if (tile == Tile::Player) {
        paint(c1, r1, tile);  // one hero only: where the drag ended
    } else {
        // The corners may come in any order and lie outside: they are sorted and cut to the level,
        // and a rectangle wholly outside paints nothing.
        for (int c = std::max(std::min(c0, c1), 0); c <= std::min(std::max(c0, c1), columns() - 1); ++c)
            for (int r = std::max(std::min(r0, r1), 0); r <= std::min(std::max(r0, r1), rows() - 1); ++r)
                paint(c, r, tile);
    }
    if (single) endAction();
}

void cEditLevel::floodFill(int column, int row, Tile tile) {
    if (!inside(column, row)) return;
    const Tile from = tileAt(column, row);
    // Without this the fill would never end, as painted tiles would still match `from`.
    if (from == tile) return;
    const bool single = !open_;
    if (single) beginAction();
    if (tile == Tile::Player) {
        paint(column, row, tile);
    } else {
        // A list of its own instead of recursion, so a large area cannot exhaust the call stack.
        std::vector<std::pair<int, int>> todo{{column, row}};
        while (!todo.empty()) {
            const auto [c, r] = todo.back();
            todo.pop_back();
            // A tile can be listed several times; once painted it no longer matches and is passed
            // over. inside() is needed because outside reads as floor, and a fill of floor would
            // run on past the edge.
            if (!inside(c, r) || tileAt(c, r) != from) continue;
            paint(c, r, tile);
            todo.push_back({c + 1, r});
            todo.push_back({c - 1, r});
            todo.push_back({c, r + 1});
            todo.push_back({c, r - 1});
        }
    }
    if (single) endAction();
}

void cEditLevel::changeTexts(const SignTexts& texts) {
    if (sameSignTexts(texts, signTexts)) return;
    const bool single = !open_;
    if (single) beginAction();
    // Only the first text change of an action keeps the texts from before, while textAfter follows
    // each change: undo goes back to the start of the whole action.
    if (!current_.textChanged) {
        current_.textChanged = true;
        current_.textBefore = signTexts;
    }
    signTexts = texts;
    current_.textAfter = signTexts;
    if (single) endAction();
}

TileBlock cEditLevel::copyBlock(int c0, int r0, int c1, int r1) const {
    TileBlock block;
    const int left = std::max(std::min(c0, c1), 0), right = std::min(std::max(c0, c1), columns() - 1);
    const int top = std::max(std::min(r0, r1), 0), bottom = std::min(std::max(r0, r1), rows() - 1);
    // Nothing of the rectangle lies in the level: the empty block tells the callers there is
    // nothing to paste.
    if (left > right || top > bottom) return block;
    block.columns = right - left + 1;
    block.rows = bottom - top + 1;
    // Row by row from the top left: pixel (c, r) of the block is at r * columns + c, which
    // pasteBlock and mirrorBlock rely on.
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) block.pixels.push_back(image.getPixel(unsigned(c), unsigned(r)));
    for (const SignTextSection& section : signTexts.sections)
        if (section.column >= left && section.column <= right && section.row >= top && section.row <= bottom &&
            tileAt(section.column, section.row) == Tile::Sign) {
            // Places are kept relative to the block's corner: with the corner at (5, 4), the words
            // of the sign at (7, 4) are filed under (2, 0).
            SignTextSection own = section;
            own.column -= left;
            own.row -= top;
            block.sections.push_back(own);
        }
    return block;
}

void cEditLevel::pasteBlock(const TileBlock& block, int column, int row) {
    if (block.empty()) return;
    const bool single = !open_;
    if (single) beginAction();
    bool hero = false;
    for (const sf::Color& p : block.pixels) hero = hero || tileOf(p) == Tile::Player;
    auto covered = [&](int c, int r) {
        return c >= column && c < column + block.columns && r >= row && r < row + block.rows;
    };
    // The block brings a hero, so those outside the covered area are cleared; one under it is
    // overwritten by the loop below.
    if (hero) {
        for (int c = 0; c < columns(); ++c)
            for (int r = 0; r < rows(); ++r)
                if (!covered(c, r) && tileAt(c, r) == Tile::Player) setPixel(c, r, kFloorPixel);
    }
    SignTexts texts = signTexts;
    for (int r = 0; r < block.rows; ++r)
        for (int c = 0; c < block.columns; ++c) {
            if (!inside(column + c, row + r)) continue;
            // Words at the covered tiles go first and the block's own are added after the loop;
            // the other way round, these drops would take the new ones too.
            dropSections(texts, column + c, row + r);
            setPixel(column + c, row + r, block.pixels[std::size_t(r * block.columns + c)]);
        }
    for (SignTextSection section : block.sections) {
        section.column += column;
        section.row += row;
        if (inside(section.column, section.row)) texts.sections.push_back(section);
    }
    changeTexts(texts);
    if (single) endAction();
}

void cEditLevel::moveBlock(int c0, int r0, int c1, int r1, int dc, int dr) {
    // Copied before anything is cleared, so the old and new places may overlap.
    const TileBlock block = copyBlock(c0, r0, c1, r1);
    if (block.empty() || (dc == 0 && dr == 0)) return;
    const bool single = !open_;
    if (single) beginAction();
    paintRectangle(c0, r0, c1, r1, Tile::Floor);
    // The block's corner is the rectangle's corner after cutting to the level, so the step is
    // added to that. Dragged from column -2 with dc 1, the block begins at column 0 and lands at
    // 1, not at -1.
    pasteBlock(block, std::max(std::min(c0, c1), 0) + dc, std::max(std::min(r0, r1), 0) + dr);
    if (single) endAction();
}

void cEditLevel::mirrorBlock(int c0, int r0, int c1, int r1, bool across) {
    const TileBlock block = copyBlock(c0, r0, c1, r1);
    if (block.empty()) return;
    TileBlock mirrored = block;
    for (int r = 0; r < block.rows; ++r)
        for (int c = 0; c < block.columns; ++c) {
            // Across, in a block 4 wide, column 0 takes from column 3 and column 1 from column 2;
            // otherwise the rows swap in the same way.
            const int from = across ? r * block.columns + (block.columns - 1 - c) : (block.rows - 1 - r) * block.columns + c;
            mirrored.pixels[std::size_t(r * block.columns + c)] = block.pixels[std::size_t(from)];
        }
    // The words follow their signs to the mirrored places, or they would belong to other tiles.
    for (SignTextSection& section : mirrored.sections) {
        if (across) section.column = block.columns - 1 - section.column;
        else section.row = block.rows - 1 - section.row;
    }
    pasteBlock(mirrored, std::max(std::min(c0, c1), 0), std::max(std::min(r0, r1), 0));
}

bool cEditLevel::signHasOwnText(int column, int row) const {
    for (const SignTextSection& section : signTexts.sections)
        if (section.column == column && section.row == row) return true;
    return false;
}

void cEditLevel::setSignOwnText(int column, int row, bool own) {
    if (own == signHasOwnText(column, row)) return;
    SignTexts texts = signTexts;
    if (own) {
        SignTextSection section;
        section.column = column;
        section.row = row;
        // Starts as a copy of the common text, which the user can then change for this sign alone.
        section.text = signTexts.common;
        texts.sections.push_back(section);
    } else {
        dropSections(texts, column, row);
    }
    changeTexts(texts);
}

bool cEditLevel::moveSign(int c0, int r0, int c1, int r1) {
    if (!inside(c0, r0) || !inside(c1, r1) || (c0 == c1 && r0 == r1) || tileAt(c0, r0) != Tile::Sign) return false;
    const bool single = !open_;
    if (single) beginAction();
    SignTexts texts = signTexts;
    // The target's old words go before the moved ones arrive; afterwards both would carry the same
    // place and could not be told apart.
    dropSections(texts, c1, r1);
    for (SignTextSection& section : texts.sections)
        if (section.column == c0 && section.row == r0) {
            section.column = c1;
            section.row = r1;
        }
    // Whatever stood on the target tile is overwritten, and undo brings it back with the sign's
    // old place and words.
    setPixel(c1, r1, pixelOf(Tile::Sign));
    setPixel(c0, r0, kFloorPixel);
    changeTexts(texts);
    if (single) endAction();
    return true;
}

void cEditLevel::setSignText(int column, int row, const std::string& text) {
    if (text == signTexts.textFor(column, row)) return;
    const bool single = !open_;
    if (single) beginAction();
    if (!current_.textChanged) {
        current_.textChanged = true;
        current_.textBefore = signTexts;
    }
    // A sign without a section of its own shows the common text, so editing it changes that text
    // for all such signs.
    std::string* target = &signTexts.common;
    for (SignTextSection& section : signTexts.sections)
        if (section.column == column && section.row == row) {
            target = &section.text;  // the first, as the game shows it
            break;
        }
    *target = text;
    // Taken after the write through `target`, just as textBefore was copied ahead of it.
    current_.textAfter = signTexts;
    if (single) endAction();
}

void cEditLevel::resize(int columnStep, int rowStep, bool join) {
    const int oldColumns = columns(), oldRows = rows();
    const int newColumns = std::clamp(oldColumns + columnStep, kMinEditSide, int(kMaxLevelSide));
    const int newRows = std::clamp(oldRows + rowStep, kMinEditSide, int(kMaxLevelSide));
    if (newColumns == oldColumns && newRows == oldRows) return;
    // An open action is closed first: its pixel indexes count with the old width and must stay in
    // a step before the resize.
    endAction();
    EditAction action;
    action.resized = true;
    action.imageBefore = image;
    // The last column and row stay the edges; what lies before them is kept
    // or cut. Of what is added, only the outer wall's ends carry on.
    const sf::Image& old = action.imageBefore;
    // Gives the old index for a new one, or -1 for an added line. From 5 to 7, indexes 0 to 3
    // stay, 4 and 5 are new and 6 takes the old edge 4; from 5 to 3, 0 and 1 stay and 2 takes the
    // old edge 4.
    auto mapped = [](int i, int newSide, int oldSide) { return i == newSide - 1 ? oldSide - 1 : i < oldSide - 1 ? i : -1; };
    sf::Image grown;
    grown.create(unsigned(newColumns), unsigned(newRows), kFloorPixel);
    for (int c = 0; c < newColumns; ++c)
        for (int r = 0; r < newRows; ++r) {
            const int oc = mapped(c, newColumns, oldColumns), orow = mapped(r, newRows, oldRows);
            sf::Color colour = kFloorPixel;
            if (oc >= 0 && orow >= 0) {
                colour = old.getPixel(unsigned(oc), unsigned(orow));
            } else if (oc < 0 && orow >= 0 && (orow == 0 || orow == oldRows - 1)) {
                // An added column in the top or bottom row repeats the tile next to the old right
                // edge, so the outer wall stays closed where that tile is wall. Added rows do the
                // same below.
                colour = old.getPixel(unsigned(std::max(oldColumns - 2, 0)), unsigned(orow));
            } else if (orow < 0 && oc >= 0 && (oc == 0 || oc == oldColumns - 1)) {
                colour = old.getPixel(unsigned(oc), unsigned(std::max(oldRows - 2, 0)));
            }
            const bool copied = oc >= 0 && orow >= 0;
            if (!copied && tileOf(colour) == Tile::Player) colour = kFloorPixel;  // one hero only
            grown.setPixel(unsigned(c), unsigned(r), colour);
        }
    image = grown;
    action.imageAfter = image;
    // Resizes in a row can share one step, which keeps the picture from before the first. The step
    // also keeps its id, so it must not be the saved state: that id would then stand for a picture
    // that is not on disk.
    if (join && !done_.empty() && done_.back().resized && done_.back().pixels.empty() &&
        !done_.back().textChanged && stateId() != savedId_) {
        done_.back().imageAfter = image;
        // Done here because this way out does not go through push.
        undone_.clear();
        return;
    }
    push(std::move(action));
}

void cEditLevel::replaceAll(const sf::Image& newImage, const SignTexts& newTexts) {
    endAction();
    EditAction action;
    // Stored as a resize because the new picture may have another size, so undo has to swap whole
    // pictures. The text flag is set as well, which keeps a later resize from joining this step.
    action.resized = true;
    action.imageBefore = image;
    action.imageAfter = newImage;
    action.textChanged = true;
    action.textBefore = signTexts;
    action.textAfter = newTexts;
    image = newImage;
    signTexts = newTexts;
    push(std::move(action));
}

void cEditLevel::apply(const EditAction& action, bool forward) {
    if (action.resized) image = forward ? action.imageAfter : action.imageBefore;
    // Read after the picture was swapped, since the indexes count with the width of the picture
    // they are applied to.
    const unsigned width = image.getSize().x;
    if (forward) {
        for (const PixelChange& p : action.pixels) image.setPixel(p.index % width, p.index / width, p.after);
    } else {
        // Backwards, because one action may change a tile twice. Floor to brick to sign goes back
        // to brick and then to floor; going forwards would leave brick.
        for (auto p = action.pixels.rbegin(); p != action.pixels.rend(); ++p)
            image.setPixel(p->index % width, p->index / width, p->before);
    }
    if (action.textChanged) {
        signTexts = forward ? action.textAfter : action.textBefore;
        textDirty_ = true;
    }
}

bool cEditLevel::undo() {
    // A stroke still in progress becomes a step first, and is then the one taken back.
    endAction();
    if (done_.empty()) return false;
    apply(done_.back(), false);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool cEditLevel::redo() {
    // If an open action holds changes, closing it clears undone_, and there is nothing left to
    // redo.
    endAction();
    if (undone_.empty()) return false;
    apply(undone_.back(), true);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

bool cEditLevel::saveAs(const std::string& newPath, std::string& error) {
    const std::filesystem::path file(newPath);
    const std::string newText = (file.parent_path() / signTextFileName(file.filename().string())).string();
    // Saving under a new name does not replace files: either the picture or its text file being
    // there is enough to refuse.
    if (linkStatus(newPath).exists() || linkStatus(newText).exists()) {
        error = "There is a file called " + file.filename().string() + " or " +
                std::filesystem::path(newText).filename().string() + " already: choose another name";
        return false;
    }
    const std::string oldPath = path, oldText = textPath;
    const SignTexts oldBase = textBase_;
    const PictureMark oldPicture = pictureBase_;
    const bool oldLocked = textLocked, oldNew = isNew;
    path = newPath;
    textPath = newText;
    // The merge in save needs the empty base: against the old one, words unchanged here would look
    // deleted from the new file and be dropped.
    textBase_ = SignTexts();  // nothing there yet
    pictureBase_ = PictureMark();
    // The lock belonged to the text file at the old path.
    textLocked = false;
    if (save(error)) return true;
    // After a failed save the editor goes back to the old file and to what it knew of it, so a
    // plain save still compares with the right picture and texts.
    path = oldPath;
    textPath = oldText;
    textBase_ = oldBase;
    pictureBase_ = oldPicture;
    textLocked = oldLocked;
    isNew = oldNew;
    return false;
}

bool cEditLevel::save(std::string& error) {
    endAction();
    // Another program wrote the picture since it was read or saved here:
    // not put over it unasked. Saving again does (the change is known then).
    const PictureMark now = markOfPicture(path);
    // A picture that has gone missing is no conflict and is simply written again.
    if (now.there && !(now == pictureBase_)) {
        pictureBase_ = now;
        error = "Another program changed " + path + " since it was opened: save again to put yours over it";
        return false;
    }
    const std::string bytes = pngBytes(image);
    std::string why;
    if (bytes.empty() || !writeUserFileAtomically(path, bytes, why)) {
        error = "Could not save " + path + ": " + (bytes.empty() ? "out of memory" : why);
        return false;
    }
    // Set as soon as the picture is written: if the texts fail below, the next save must not take
    // this picture for another program's.
    pictureBase_ = markOfBytes(bytes);
    conflicts.clear();
    if (!textLocked) {
        // The file as it is now: another program may have written it since.
        const SignTextFile now = readSignTextFile(textPath);
        const bool there = now.status == SignTextFileStatus::Loaded;
        if (!there && now.status != SignTextFileStatus::Absent) {
            // The text file cannot be read, so nothing is written to it. That is a failure only
            // when words changed here would be lost; otherwise the save goes on.
            if (!sameSignTexts(signTexts, textBase_)) {
                error = "Saved the level, but not its sign text " + textPath + ": the file there cannot be read now";
                return false;
            }
        } else {
            // An absent file counts as empty texts, so words unchanged here since textBase_ are
            // dropped by the merge, and words changed here become conflicts.
            const SignTexts theirs = there ? now.decoded.texts : SignTexts();
            SignTextsMerge merged = mergeSignTexts(textBase_, signTexts, theirs);
            if (!sameSignTexts(merged.texts, signTexts)) {
                // The file's words taken in: one step, which Ctrl+Z takes back.
                beginAction();
                current_.textChanged = true;
                current_.textBefore = signTexts;
                signTexts = merged.texts;
                current_.textAfter = signTexts;
                // Closed before savedId_ is set below, so the state with the joined texts is the
                // one that counts as saved.
                endAction();
            }
            // An empty text is not made into a file that was not there.
            const bool write = there ? !sameSignTexts(merged.texts, theirs) : hasSignText();
            // signTexts equals the merged texts by now. A file that already holds them is not
            // written again.
            if (write && !writeSignTextFile(textPath, signTexts, why)) {
                error = "Saved the level, but not its sign text " + textPath + ": " + why;
                return false;
            }
            // Moved on only after the write succeeded: after a failure the next save merges from
            // the old base again.
            textBase_ = signTexts;
            conflicts = std::move(merged.conflicts);
        }
    }
    textDirty_ = false;
    // Reached only when all went well; the early returns above leave savedId_ as it was.
    savedId_ = stateId();
    isNew = false;
    return true;
}
