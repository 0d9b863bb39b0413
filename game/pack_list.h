// The level packs a player can choose in the game: the game's own levels,
// every pack installed beside the game's media and every pack in the
// player's packs folder, each looked over as the game would read it before play.
#pragma once

#include "world/level_source.h"

#include <SFML/Graphics/Image.hpp>
#include <string>
#include <vector>

struct PackEntry {
    std::string name;  // the pack's folder name; empty for the game's own levels
    LevelSource source;
    std::string shownName;
    std::vector<std::string> levelNames;  // as its list names them
    int levelCount = 0;
    bool playable = false;
    std::string reason;  // why it cannot be played: the first fault found
    sf::Image preview;   // its first level, small (empty when there is none to show)
    bool own = false;    // in the player's own packs folder: its levels may be edited
    std::string author;  // as its pack.ini gives it; empty: none
    bool savedRun = false;  // a run of it is saved to continue (the packs screen finds out)
};

// The name the packs screen shows for the pack in `folder` named `name`.
std::string packDisplayName(const std::string& folder, const std::string& name);

// The installed packs: a "packs" folder beside the game's media.
std::string installedPacksFolder();

// The game's own levels first, then the packs installed with the game (but
// those the player has a pack of the same name of), then the player's own
// packs, each sorted by name.
std::vector<PackEntry> listPacks();

// The pack the packs screen lists under `name` (the player's own before an
// installed one): false when there is none.
bool findPackNamed(const std::string& name, LevelSource& source);

// Looks over the pack in `folder` with the game's own reading of the list,
// the level images, their heroes and their sign texts; the first refusal is
// kept in `reason`.
PackEntry examinePack(const std::string& folder, const std::string& name);

// The level image shrunk (nearest pixel, each tile keeping the shape of a
// tile on screen) to fit within `width` x `height`.
sf::Image levelPreview(const sf::Image& level, unsigned width, unsigned height);

// What a level's floor and walls look like in a preview; every other tile
// keeps its key colour.
const sf::Color kPreviewFloor(86, 140, 60);
const sf::Color kPreviewWall(150, 150, 160);
sf::Color previewColour(const sf::Color& pixel);
inline constexpr unsigned kPreviewWidth = 64;
inline constexpr unsigned kPreviewHeight = 45;
