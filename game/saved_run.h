// A run to continue: the play-through as it stood when its current level was
// last entered or restarted, kept in $XDG_DATA_HOME/quorvelle/run.ini when the
// player quits during play and offered on the title screen at the next start.
#pragma once

#include "world/level_mark.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kRunFileName = "run.ini";
inline constexpr int kRunFormat = 1;
// Even a list of thousands of levels with every heart taken stays far below this.
inline constexpr std::size_t kMaxRunBytes = 16u << 20;

struct SavedRun {
    std::int32_t level = 0;  // 1-based, into levelNames
    std::int32_t health = 0;
    std::int32_t maxHealth = 0;
    bool hasBrain = false;
    std::uint32_t heartsObtained = 0;
    std::uint32_t deaths = 0;
    std::uint32_t doorsBroken = 0;
    std::uint32_t signsRead = 0;
    std::int32_t playMillis = 0;  // play time before the level was entered
    std::vector<std::string> levelNames;           // the level list the run was played on
    std::vector<std::vector<LevelMark>> levelMarks;  // one list per level
};

// The record's memory of runs: what the title screen offers, what a quit
// writes. Off unless the record plays the shipped level list for a player.
struct RunMemory {
    bool enabled = false;
    std::string path;          // run.ini, or empty when there is no home to keep it in
    bool fileWritable = false;  // false when a file stands there that could not be read
    bool offered = false;       // `offer` holds a run the title screen offers
    SavedRun offer;
    bool entered = false;  // `entry` holds the run as the current level was entered
    SavedRun entry;
    bool removed = false;  // the results screen has removed the save
};

// The file's bytes for a run.
std::string savedRunText(const SavedRun& run);

// Reads a run from a file's bytes. Any fault refuses the whole run: false,
// with `line` (0 for the file as a whole) and `why` saying what was wrong.
bool parseSavedRun(const std::string& bytes, SavedRun& run, int& line, std::string& why);

// Whether a run was played on this level list (same names, same order).
bool runFitsLevels(const SavedRun& run, const std::vector<std::string>& levelNames, std::string& why);

class cGame;

// The record's state as the current level has just been entered.
SavedRun runOf(const cGame& game);
