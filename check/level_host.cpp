/*
 * Builds a shipped level for the tools and keeps the heart counts: with 3 of 3 hearts one more
 * gives 4 of 4, with 2 of 3 it gives 3 of 3.
 */
#include "check/level_host.h"

#include "world/level_format.h"
#include "world/sign_texts.h"

#include <SFML/Graphics/Image.hpp>

void cLevelHost::buildShippedLevel(std::int32_t levelNumber, const std::string& name) {
    level.resetPlayView();
    number = levelNumber;
    sf::Image image;
    loadLevelImage(name, image);
    level.placeLevel(image, noMarks_, signTextFor(name));
}

void cLevelHost::heartTaken(double, double) {
    ++heartsTaken;
    health += 1;
    if (health > maxHealth) maxHealth = health;
}

void cLevelHost::hurt() {
    ++hurts;
    health -= 1;
}
