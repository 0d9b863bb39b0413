// run.ini on disk: $XDG_DATA_HOME/quorvelle/run.ini, read, written and
// removed through the player's-files layer (app/user_files), each fault one
// line on standard error and never a lost or half-used file.
#pragma once

#include "game/run_format.h"

#include <cstddef>
#include <string>
#include <vector>

inline constexpr const char* kRunFileName = "run.ini";
// Even a list of thousands of levels with every heart taken stays far below this.
inline constexpr std::size_t kMaxRunBytes = 16u << 20;

// Where the run is kept, or empty when there is no home to keep it in.
std::string runFilePath();

// What reading the run's file found.
struct RunFileRead {
    bool offered = false;   // `run` holds a good run played on these levels
    bool writable = false;  // a quit may write the file (false when it could not be read)
    SavedRun run;
};

// Reads the run at `path` for a game on `levelNames`. A run that is bad or
// no longer fits the levels is put aside whole (path.bad, ...), its bytes kept.
RunFileRead readRunFile(const std::string& path, const std::vector<std::string>& levelNames);

// Writes the run over the file at `path`, all or nothing.
void writeRunFile(const std::string& path, const SavedRun& run);

// Removes the finished run's file.
void removeRunFile(const std::string& path);
