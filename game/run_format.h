// The bytes of run.ini: a saved run written out, and read back with every
// fault refusing the whole run.
#pragma once

#include "app/assists.h"
#include "game/run_numbers.h"
#include "world/level_mark.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kRunFormat = 1;

// The run's numbers (its currentLevel 1-based, into levelNames) and the rest of the run.
struct SavedRun : RunNumbers {
    std::int32_t playMillis = 0;  // play time before the level was entered
    Assists assists;              // every assist the run has used ("assists = ..." when any)
    std::vector<std::string> levelNames;           // the level list the run was played on
    std::vector<std::vector<LevelMark>> levelMarks;  // one list per level
};

// The longest play time a run keeps (eleven days and a half).
inline constexpr std::int32_t kMaxRunPlayMillis = 1000000000;

// The file's bytes for a run.
std::string savedRunText(const SavedRun& run);

// Reads a run from a file's bytes. Any fault refuses the whole run: false,
// with `line` (0 for the file as a whole) and `why` saying what was wrong.
bool parseSavedRun(const std::string& bytes, SavedRun& run, int& line, std::string& why);

// Whether a run was played on this level list (same names, same order).
bool runFitsLevels(const SavedRun& run, const std::vector<std::string>& levelNames, std::string& why);
