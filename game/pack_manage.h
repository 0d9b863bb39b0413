// Managing a pack of the player's own inside the game: making a new one,
// renaming, reordering, removing and restoring its levels, editing what its
// pack.ini says, and the folders around it (the download folder where shared
// packs arrive, the file manager that shows the pack's folder). Every change
// of levels.txt or pack.ini is written atomically.
#pragma once

#include <string>
#include <vector>

// The first level of a new pack: walls around an empty room with the hero in it.
inline constexpr const char* kFirstLevelName = "level1.png";

// Makes the pack `name` in `packs`: its folder, a pack.ini titled with the
// name, a first level and a levels.txt listing it. False with `error` when
// the name cannot be a pack's or a pack of that name is there.
bool createPack(const std::string& packs, const std::string& name, std::string& folder, std::string& error);

// The names levels.txt lists, in order.
bool packLevelNames(const std::string& folder, std::vector<std::string>& names, std::string& error);

// The level listed at `index` (0-based) renamed to `newName` (a .png name
// inside the pack, free there), its sign texts with it.
bool renamePackLevel(const std::string& folder, std::size_t index, const std::string& newName, std::string& error);

// The level at `index` moved `step` places up (negative) or down the list.
bool movePackLevel(const std::string& folder, std::size_t index, int step, std::string& error);

// The level at `index` taken off the list and moved, with its sign texts,
// into the pack's trash folder, where it waits to be restored.
bool removePackLevel(const std::string& folder, std::size_t index, std::string& error);

// The levels in the pack's trash, by their names there.
std::vector<std::string> trashedLevels(const std::string& folder);

// The trashed level `name` back in the pack's folder, its sign texts with it,
// listed last.
bool restorePackLevel(const std::string& folder, const std::string& name, std::string& error);

// What pack.ini says, as the game reads it, to be edited.
enum class PackText { Title, Author, Intro, Signature };
// The most characters of a line of `field`, and its most lines.
int packTextColumns(PackText field);
int packTextLines(PackText field);
std::string packTextValue(const std::string& folder, PackText field);
// Writes `value` (lines joined by '\n' for the intro) into pack.ini, every
// other line of the file kept. Refused when it passes the limits the checker
// keeps: longer lines than packTextColumns, more lines than packTextLines.
bool setPackText(const std::string& folder, PackText field, const std::string& value, std::string& error);

// Where shared packs arrive: `xdg-user-dir DOWNLOAD` when it names a folder
// other than the home, else ~/Downloads.
std::string downloadFolder();
// The .qpack files in `folder`, sorted.
std::vector<std::string> packFilesIn(const std::string& folder);

// Whether a program `name` is on the PATH.
bool programOnPath(const std::string& name);
// Shows `folder` in the file manager with xdg-open, started without a shell
// and not waited for. False when it could not be started.
bool openInFileManager(const std::string& folder);
