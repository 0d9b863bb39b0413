// The level's state in one number, for checking that a replayed run is where
// its recording was: every object's kind, place and removal, and the hero's
// own state (his fall, reading, hurt, blink and his shuffled keys).
#pragma once

#include <cstdint>

class cLevel;

// FNV-1a over the level's state, continuing from `digest`.
std::uint32_t levelStateDigest(const cLevel& level, std::uint32_t digest);

// Where the hero stands in whole pixels (truncated toward zero); false when
// the level has no hero.
bool heroPixels(const cLevel& level, std::int32_t& x, std::int32_t& y);
