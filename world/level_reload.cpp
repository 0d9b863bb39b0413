// Reload on save: the watch on the level's files and the one line of the
// notice shown when a save could not be used. The record's part (the rebuild,
// the notice drawn) is game/level_reload.cpp.
#include "world/level_reload.h"

#include <sys/stat.h>

FileStamp fileStampOf(const std::string& path) {
    FileStamp stamp;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return stamp;
    stamp.exists = true;
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedNanos = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

void cLevelWatch::watch(std::int32_t watched, const std::string& image_, const std::string& text_) {
    level = watched;
    imagePath = image_;
    textPath = text_;
    image = fileStampOf(imagePath);
    text = fileStampOf(textPath);
}

bool cLevelWatch::changed() {
    const FileStamp nowImage = fileStampOf(imagePath);
    const FileStamp nowText = fileStampOf(textPath);
    const bool different = nowImage != image || nowText != text;
    image = nowImage;
    text = nowText;
    return different;
}

void cLevelWatch::keep(std::int32_t kept, const sf::Image& image_, const SignTexts& text_) {
    keptLevel = kept;
    keptImage = image_;
    keptText = text_;
}

std::string noticeLine(const std::string& message) {
    if (message.size() <= kNoticeColumns) return message;
    const std::size_t colon = message.find(": ");
    if (colon != std::string::npos && colon + 2 + 3 < kNoticeColumns) {
        const std::size_t room = kNoticeColumns - (colon + 2) - 3;
        return message.substr(0, colon + 2) + "..." + message.substr(message.size() - room);
    }
    return message.substr(0, kNoticeColumns - 3) + "...";
}
