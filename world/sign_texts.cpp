#include "world/sign_texts.h"

namespace {

struct SignText {
    const char* levelName;
    const char* text;
};

constexpr SignText kSignTexts[] = {
    {"level1.png", "Thanks for\nplaying my game!"},
    {"level3.png", "38-bit Linux\n\nis for wizards,\n\n\n\nlike Zorbix."},
    {"level5.png", "Quibbet\n\n\nis awesome."},
    {"level6.png", "The end is\n\nin the bottom\n\nleft corner."},
    {"level7.png", "Bwahaha\n\nYou actually\n\nmade it."},
};

}  // namespace

std::string signTextFor(const std::string& levelName) {
    for (const SignText& entry : kSignTexts) {
        if (levelName == entry.levelName) return entry.text;
    }
    return "ERROR";
}
