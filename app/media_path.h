// Where the game's media live. A working directory with a media folder wins
// (the developer's checkout); otherwise the media beside the program are used:
// the source tree for a build in build/, the data folder of an installed game.
// The choice is made once at start-up; every file the game reads goes through
// mediaPath.
#pragma once

#include <string>
#include <vector>

// The path of a file inside the media folder in use ("./media" until
// chooseMediaRoot has picked another), e.g. mediaPath("gfx/heart.png").
std::string mediaPath(const std::string& relative);

// The folders tried, in order, for the program at `programPath`: "./media",
// then <program folder>/../media, then the installed data folder.
std::vector<std::string> mediaCandidates(const std::string& programPath);

// Whether `dir` is a media folder: one with a data folder inside. A folder
// merely called "media" (a player's photos, say) is not taken for ours.
bool isMediaFolder(const std::string& dir);

// Makes the first media folder among the candidates for the running program
// the media root. When there is none, writes where it looked to standard
// error and returns false.
bool chooseMediaRoot();

// The exit status of a game that found no media: it could not run.
inline constexpr int kExitNoMedia = 1;
