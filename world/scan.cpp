// The start-up check of every listed level: can it be read, and how many
// hearts and signs does the whole game hold.
#include "world/scan.h"

#include "app/platform.h"
#include "world/level.h"
#include "world/level_format.h"
#include "world/level_source.h"

void scanLevels(const LevelSource& levelSource, const std::vector<std::string>& names, std::uint32_t& heartsTotal,
                std::uint32_t& signsTotal) {
    for (const std::string& name : names) {
        sf::Image image;
        loadLevelImage(levelSource, name, image);
        bool hasPlayer = false;
        const sf::Vector2u size = image.getSize();
        for (unsigned c = 0; c < size.x; ++c) {
            for (unsigned r = 0; r < size.y; ++r) {
                const Tile tile = tileOf(image.getPixel(c, r));
                if (tile == Tile::Heart) heartsTotal += 1;
                if (tile == Tile::Sign) signsTotal += 1;
                if (tile == Tile::Player) hasPlayer = true;
            }
        }
        // Play needs a hero: refuse such a level now rather than mid-game.
        if (!hasPlayer) levelFileError(kNoHeroMessage, shownLevelName(levelSource, name));
        // An author's sign text file is checked now too, not when the level is entered.
        SignTexts texts;
        std::string error;
        if (!readLevelSignText(levelSource, name, texts, error)) fatalError(error);
    }
}
