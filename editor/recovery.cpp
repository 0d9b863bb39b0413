/*
 * Keeps a copy of unsaved work in the player's state folder, as a picture and an optional sign
 * text file. Both names are derived from the level's path, so a later run finds the same copy
 * again. The picture alone decides whether a copy exists.
 */
#include "editor/recovery.h"

#include "app/digest.h"
#include "app/files.h"
#include "app/png_write.h"
#include "app/user_files.h"
#include "world/level_format.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

RecoveryFiles recoveryFilesFor(const std::string& levelPath) {
    RecoveryFiles files;
    const std::string folder = stateFolder();
    // Without a state folder both names stay empty, which the other functions here take as no
    // recovery.
    if (folder.empty()) return files;
    std::error_code error;
    fs::path whole = fs::weakly_canonical(fs::absolute(levelPath, error), error);
    if (error) whole = fs::absolute(levelPath, error).lexically_normal();
    const std::string key = whole.string();
    Fnv1a64 hash = fnv1a64();
    hash.bytes(key.data(), key.size());
    char hex[17];
    // The hash of the whole path keeps levels of the same name in different folders apart. Sixteen
    // hex digits and the closing zero fill the 17 bytes.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.h));
    const std::string stem = whole.stem().string() + "-" + hex;
    files.image = joinPath(folder, stem + ".png");
    files.text = joinPath(folder, stem + ".txt");
    return files;
}

bool recoveryThere(const RecoveryFiles& files) {
    return !files.image.empty() && linkStatus(files.image).exists();
}

bool writeRecovery(const RecoveryFiles& files, const sf::Image& image, const SignTexts& texts, bool hasText,
                   std::string& why) {
    if (files.image.empty()) {
        why = "no folder for the player's state ($XDG_STATE_HOME or $HOME)";
        return false;
    }
    // The text first: a picture without its text is never taken for the whole copy.
    if (hasText) {
        if (!writeSignTextFile(files.text, texts, why)) return false;
    } else {
        std::error_code ignored;
        // A text left from an earlier copy would otherwise be read back together with the new
        // picture.
        fs::remove(files.text, ignored);
    }
    const std::string bytes = pngBytes(image);
    if (bytes.empty()) {
        why = "out of memory";
        return false;
    }
    return writeUserFileAtomically(files.image, bytes, why);
}

bool readRecovery(const RecoveryFiles& files, sf::Image& image, SignTexts& texts, std::string& why) {
    if (!readLevelFile(files.image, files.image, image, why)) return false;
    const SignTextFile text = readSignTextFile(files.text);
    // A missing or unreadable text does not fail the restore; the picture comes back with empty
    // sign texts.
    texts = text.status == SignTextFileStatus::Loaded ? text.decoded.texts : SignTexts();
    return true;
}

void removeRecovery(const RecoveryFiles& files) {
    if (files.image.empty()) return;
    std::error_code ignored;
    // The picture goes first: once it is gone recoveryThere says no, even if the text could not be
    // removed.
    fs::remove(files.image, ignored);
    fs::remove(files.text, ignored);
}
