// Editing the levels of a pack of the player's own from the packs screen:
// which file a listed level is, the name a new level gets, and the line the
// list gains once that level is saved.
#pragma once

#include <string>
#include <vector>

// What the main loop hands to the level editor, and what the record does
// once the editor is left (cGame::editFinished).
struct EditRequest {
    bool pending = false;
    std::string path;       // the level image to edit (it may not exist yet)
    std::string packName;   // the pack's folder name, to find it again on the packs screen
    std::string packFolder; // the pack's folder
    std::string newLevel;   // a new level's name, listed once it is saved; empty when editing a listed level
};

// The file of the level listed as `name` in the pack at `folder`, for the
// editor to read and write: the name must stay inside the pack (as the game
// reads it), and a level not yet there must be made in a folder of the pack
// that exists. False when it would lead out.
bool editablePackLevel(const std::string& folder, const std::string& name, std::string& path);

// A free name for a new level: levelN.png, N counting on from the number of
// listed levels, and never a name that is listed or stands in the folder
// (nor whose sign text file does).
std::string newLevelName(const std::string& folder, const std::vector<std::string>& listed);

// The list's bytes with `name` as a new last line: every other byte kept, a
// line break added first when the last line has none, and the list's own
// kind of line break (CR LF when its first line ends so, else LF).
std::string listWithLevel(const std::string& list, const std::string& name);

// The bytes of the pack's levels.txt (empty when it is not there yet).
// False with `error` when something stands there that cannot be read.
bool readPackListText(const std::string& folder, std::string& list, std::string& error);

// Adds `name` to the end of the pack's levels.txt, atomically (a list not
// there yet is made); a name listed already is left as it is (the editor
// lists a new level when it is first saved). False with `error` when the
// list cannot be read or written.
bool appendPackLevel(const std::string& folder, const std::string& name, std::string& error);
