// Reload on save, for level authors (`--level`, `--levels`): the files of the
// level being played are looked at a few times a second, and a save rebuilds
// the level as if it were freshly entered. A save that cannot be used (half
// written, broken, no hero) leaves the old level playing with a one-line
// notice, and the next save is tried again.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <string>

#include "world/sign_texts.h"

// What a cheap stat tells of a file: enough to see that it was saved again.
struct FileStamp {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t modifiedNanos = 0;
    std::uint64_t inode = 0;  // an editor that saves by renaming makes a new file

    bool operator==(const FileStamp& other) const {
        return exists == other.exists && size == other.size && modifiedNanos == other.modifiedNanos &&
               inode == other.inode;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp fileStampOf(const std::string& path);

// How often the level's files are looked at.
inline constexpr std::int32_t kReloadPollMillis = 250;

struct cLevelWatch {
    std::int32_t level = 0;     // the level whose files are watched; 0 for none
    std::string imagePath;      // the level image and its sign text file
    std::string textPath;
    FileStamp image;            // as they were when last read
    FileStamp text;
    std::int32_t nextPoll = -1;
    std::int32_t keptLevel = 0;  // the level `keptImage` belongs to; 0 for none
    sf::Image keptImage;         // what the level was last built from: the
    SignTexts keptText;          // fallback when its file breaks mid-game
    std::string notice;          // why the last save was not used; empty when it was
    std::string noticeShown;     // the notice as the one line at the bottom of play shows it

    // Starts watching the files of `level` and takes their stamps now, before
    // they are read, so that a save during the read is seen next time.
    void watch(std::int32_t level, const std::string& imagePath, const std::string& textPath);
    // Whether a file changed since the stamps were taken; takes them afresh.
    bool changed();
    // Keeps what `level` was built from.
    void keep(std::int32_t level, const sf::Image& image, const SignTexts& text);
};

// The notice is drawn at half the font's size: this many characters fit.
inline constexpr std::size_t kNoticeColumns = 39;

// `message` shortened to at most kNoticeColumns characters: a long one loses
// the beginning of the file name it ends with ("...", then the tail).
std::string noticeLine(const std::string& message);
