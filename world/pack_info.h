// Who made a pack and what it says of itself: the optional pack.ini in the
// pack's folder. It names the pack and its author, may tell an intro shown
// before the pack's first level, and may sign the pack's signs. Read as
// tolerantly as the settings: a bad line or a text that does not fit is
// told and left out, never fatal. Without the file a pack plays exactly as
// it would without any of this.
#pragma once

#include "app/font.h"
#include "world/rules.h"

#include <cstddef>
#include <string>
#include <vector>

// The file, inside the pack's folder.
inline constexpr const char* kPackInfoName = "pack.ini";
// The largest pack.ini read; a few lines of text need far less.
inline constexpr std::size_t kMaxPackInfoBytes = 16u << 10;

// The intro page is laid out as the story pages: the text at half the
// font's size inside the translucent panel, "press space" below it.
inline constexpr double kIntroTextX = 48, kIntroTextY = 48;
inline constexpr double kIntroScale = 0.5;
inline constexpr double kIntroPanelLeft = 16, kIntroPanelTop = 16, kIntroPanelRight = 624, kIntroPanelBottom = 432;
// The text keeps the same margin on the right as on the left, and ends at
// the panel's bottom edge.
inline constexpr int kIntroColumns =
    int((kIntroPanelRight - (kIntroTextX - kIntroPanelLeft) - kIntroTextX) / (kGlyphSize * kIntroScale));
inline constexpr int kIntroLines = int((kIntroPanelBottom - kIntroTextY) / (kGlyphSize * kIntroScale));
// The signature stands where the game's own does and must end inside the sign box.
inline constexpr int kSignatureColumns = int((kSignBoxRight - kSignatureX) / kGlyphSize);
// Title and author: one line of a list at half the font's size.
inline constexpr int kPackNameColumns = 32;

// One thing the reader found wrong. `line` counts from 1; 0 is the whole file.
struct PackInfoFinding {
    bool fits = true;  // false: a text too long, cut to what fits (the checker calls it an error)
    int line = 0;
    std::string text;  // what, and what to do
};

struct PackInfo {
    bool found = false;     // a pack.ini was there and read
    std::string title;      // empty: none given
    std::string author;     // empty: none given
    std::string intro;      // the intro page's lines joined by '\n'; empty: no intro page
    std::string signature;  // empty: the game's own signature
    std::vector<PackInfoFinding> findings;
};

// Reads the bytes of a pack.ini. Entries stand outside any section or in
// [pack]: `title`, `author` and `signature` once each, `intro` once for each
// line of the intro page (an empty value is an empty line). A value in
// double quotes keeps its spaces. Characters the font lacks show as '?'.
PackInfo parsePackInfo(const std::string& bytes);

// Reads `folder`/pack.ini: missing is no finding at all; a file that is not
// a readable regular file within the size limit, or leads out of the folder,
// is one finding and nothing else is taken from it.
PackInfo readPackInfo(const std::string& folder);

// The name a pack goes by: its pack.ini title, else the last part of `folder`.
std::string packTitle(const std::string& folder);

// The findings as lines for standard error: "quorvelle: FILE: line N: WHAT".
std::vector<std::string> packInfoWarnings(const PackInfo& info, const std::string& shownFile);
