#pragma once

#include <string>

// The words on every sign of the level listed under `levelName` (exact,
// case-sensitive match); "ERROR" for a level that has no text of its own.
std::string signTextFor(const std::string& levelName);
