#pragma once

// Checks the game's own levels, in the order of their list, and prints what
// each holds and what can be reached. Returns the exit status: 0 when every
// level can be finished, 1 otherwise.
int checkShippedLevels();
