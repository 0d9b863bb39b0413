// The recovery copy of a level's unsaved work: the level as a PNG beside its
// sign text, in the player's state folder ($XDG_STATE_HOME/quorvelle), named
// after the level's file and its whole path. The editor keeps it while there
// is unsaved work, writes it at once when the game is ended from outside, and
// offers it when the level is opened again.
#pragma once

#include "world/sign_texts.h"

#include <SFML/Graphics/Image.hpp>
#include <string>

struct RecoveryFiles {
    std::string image;  // NAME-HASH.png; empty when the player has no state folder
    std::string text;   // NAME-HASH.txt, there only when the level has sign text
};

// Where the recovery copy of the level at `levelPath` goes.
RecoveryFiles recoveryFilesFor(const std::string& levelPath);

bool recoveryThere(const RecoveryFiles& files);

// Writes the copy (atomically, file by file). False with `why`.
bool writeRecovery(const RecoveryFiles& files, const sf::Image& image, const SignTexts& texts, bool hasText,
                   std::string& why);

// Reads the copy back. False with `why` when its picture cannot be read.
bool readRecovery(const RecoveryFiles& files, sf::Image& image, SignTexts& texts, std::string& why);

// Removes the copy: the work was saved or let go.
void removeRecovery(const RecoveryFiles& files);
