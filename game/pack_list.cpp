/*
 * Builds the entries of the packs screen and the small pictures beside them. listPacks puts the
 * game's own levels first, then has examinePack look over the installed packs and the player's.
 * examinePack reads the list, then goes through the levels in order and stops at the first fault;
 * for these packs an empty reason is what makes the entry playable. The pictures come from
 * levelPreview, which samples the first level's image. findPackNamed searches the same two
 * folders, the player's first, so that a name leads to the pack the screen shows under it.
 */
#include "game/pack_list.h"


#include "app/files.h"
#include "app/media_path.h"
#include "world/level.h"
#include "world/level_format.h"
#include "world/level_list.h"
#include "world/pack_info.h"
#include "world/rules.h"

#include <algorithm>

namespace {

// A fault as the screen shows it: the pack's own folder left out of paths.
std::string shortReason(const std::string& error, const std::string& folder) {
    std::string text = error;
    const std::string prefix = folder + "/";
    // Goes on until no copy of the prefix is left: with folder "/p/a", "Bad /p/a/x.png" becomes
    // "Bad x.png".
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix)) text.erase(at, prefix.size());
    return text;
}

// A first level that cannot be read leaves the preview empty and reports nothing; the entry stays
// as playable as it was.
void addPreview(PackEntry& entry, const std::string& firstLevel) {
    sf::Image image;
    std::string error;
    if (readLevelImage(entry.source, firstLevel, image, error)) {
        entry.preview = levelPreview(image, kPreviewWidth, kPreviewHeight);
    }
}

PackEntry shippedEntry() {
    PackEntry entry;
    entry.shownName = "The game's own levels";
    std::vector<std::string> names;
    // On failure the entry is still returned, with no levels and playable left false, so the
    // screen has a row that tells the reason.
    if (!readLevelListFile(mediaPath(kLevelListPath), names)) {
        entry.reason = "Could not load level list: levels.txt";
        return entry;
    }
    entry.levelCount = static_cast<int>(names.size());
    entry.levelNames = names;
    entry.playable = true;  // checked as the game starts, as always
    if (!names.empty()) addPreview(entry, names.front());
    return entry;
}

}  // namespace

// A pack's title from its pack.ini, else its folder's name.
std::string packDisplayName(const std::string& folder, const std::string& name) {
    const std::string title = packTitle(folder);
    return title.empty() ? name : title;
}

std::string installedPacksFolder() { return mediaPath("packs"); }

PackEntry examinePack(const std::string& folder, const std::string& name) {
    PackEntry entry;
    entry.name = name;
    entry.shownName = packDisplayName(folder, name);
    entry.author = readPackInfo(folder).author;
    entry.source.kind = LevelSource::Pack;
    entry.source.folder = folder;
    std::vector<std::string> names;
    std::string error;
    if (!readPackList(entry.source, names, error)) {
        entry.reason = shortReason(error, folder);
        return entry;
    }
    entry.levelCount = static_cast<int>(names.size());
    entry.levelNames = names;
    // A list can be read without fault and still name no level. The reason must be set here, since
    // the loop below would find nothing to refuse.
    if (names.empty()) {
        entry.reason = "levels.txt lists no level";
        return entry;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        sf::Image image;
        SignTexts text;
        if (!readLevelImage(entry.source, names[i], image, error)) {
            entry.reason = shortReason(error, folder);
            break;
        }
        // Made before the hero check, so a pack refused because its first level has no hero still
        // shows a picture.
        if (i == 0) entry.preview = levelPreview(image, kPreviewWidth, kPreviewHeight);
        if (!levelHasHero(image)) {
            entry.reason = kNoHeroMessage + printableName(names[i]);
            break;
        }
        if (!readLevelSignText(entry.source, names[i], text, error)) {
            entry.reason = shortReason(error, folder);
            break;
        }
    }
    entry.playable = entry.reason.empty();
    return entry;
}

bool findPackNamed(const std::string& name, LevelSource& source) {
    // The order matters: the player's folder is searched first, so his pack wins over an installed
    // one of the same name. `source` is written only when a pack is found.
    for (const std::string& folder : {packsFolder(), installedPacksFolder()}) {
        if (folder.empty()) continue;
        const std::vector<std::string> names = packNames(folder);
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        source = LevelSource();
        source.kind = LevelSource::Pack;
        source.folder = folder + "/" + name;
        return true;
    }
    return false;
}

std::vector<PackEntry> listPacks() {
    std::vector<PackEntry> entries;
    entries.push_back(shippedEntry());
    const std::string own = packsFolder();
    const std::vector<std::string> ownNames = own.empty() ? std::vector<std::string>() : packNames(own);
    // The packs that come with the game, but for one the player has a pack of
    // the same name of: his own is played by that name, so it alone is shown.
    const std::string installed = installedPacksFolder();
    for (const std::string& name : packNames(installed)) {
        if (std::find(ownNames.begin(), ownNames.end(), name) != ownNames.end()) continue;
        entries.push_back(examinePack(joinPath(installed, name), name));
    }
    for (const std::string& name : ownNames) {
        entries.push_back(examinePack(joinPath(own, name), name));
        // Set here because examinePack is used for both folders and does not know which one it was
        // given.
        entries.back().own = true;
    }
    return entries;
}

sf::Color previewColour(const sf::Color& pixel) {
    // Floor and walls in colours of their own: in the key they are
    // transparent and black, which would vanish on the dark panel.
    switch (tileOf(pixel)) {
        case Tile::Floor: return kPreviewFloor;
        case Tile::Brick: return kPreviewWall;
        // The pixel's own alpha is replaced by 255, so the tile is drawn solid.
        default: return sf::Color(pixel.r, pixel.g, pixel.b, 255);
    }
}

sf::Image levelPreview(const sf::Image& level, unsigned width, unsigned height) {
    sf::Image preview;
    const sf::Vector2u size = level.getSize();
    if (size.x == 0 || size.y == 0 || width == 0 || height == 0) return preview;
    // The level on screen is size.x tiles of kTileWidth by size.y of kTileHeight.
    const double worldWidth = static_cast<double>(size.x) * kTileWidth;
    const double worldHeight = static_cast<double>(size.y) * kTileHeight;
    // The smaller ratio lets both sides fit. A level 640 by 480 on screen, put into 64 by 45, has
    // the ratios 0.1 and 0.09375; the second is taken and gives a picture of 60 by 45.
    const double shrink = std::min(width / worldWidth, height / worldHeight);
    // At least one pixel, so that a very long, thin level does not shrink to nothing, and at most
    // the size asked for, whatever the rounding does.
    const unsigned w = std::max(1u, std::min(width, static_cast<unsigned>(worldWidth * shrink)));
    const unsigned h = std::max(1u, std::min(height, static_cast<unsigned>(worldHeight * shrink)));
    preview.create(w, h);
    for (unsigned y = 0; y < h; ++y) {
        // The middle of the preview pixel is taken back to the level's size on screen and then to
        // a tile: at a shrink of 0.09375, row 44 lies at 44.5 / 0.09375, about 474.7, which is
        // then divided by the tile height. The min keeps the result within the image's last row.
        const unsigned row = std::min(size.y - 1, static_cast<unsigned>((y + 0.5) / shrink / kTileHeight));
        for (unsigned x = 0; x < w; ++x) {
            const unsigned column = std::min(size.x - 1, static_cast<unsigned>((x + 0.5) / shrink / kTileWidth));
            preview.setPixel(x, y, previewColour(level.getPixel(column, row)));
        }
    }
    return preview;
}
