// A run to continue: the play-through as it stood when its current level was
// last entered or restarted, kept in $XDG_DATA_HOME/quorvelle/run.ini when the
// player quits during play and offered on the title screen at the next start.
// The file's bytes are game/run_format, the file itself game/run_file; here
// is what the record keeps of it.
#pragma once

#include "game/run_file.h"
#include "game/run_format.h"
#include "world/level_mark.h"

#include <string>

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

class cGame;

// The record's state as the current level has just been entered.
SavedRun runOf(const cGame& game);
