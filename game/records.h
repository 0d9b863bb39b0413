// Records to beat, per pack, in $XDG_DATA_HOME/quorvelle/records.ini: the
// best time and the fewest deaths of a whole run, and the best time of each
// level. Runs played with an assist are kept apart, in a section of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a finished run did: its pack, whether it used an assist, its play time
// and deaths, and the time of each level from entering it to leaving it
// (-1 for a level it did not play through, such as one a continued run skipped).
struct RunResult {
    std::string pack;
    bool assisted = false;
    std::int32_t playMillis = 0;
    std::uint32_t deaths = 0;
    std::vector<std::int32_t> levelMillis;
};

struct PackRecords {
    std::int32_t bestMillis = -1;  // -1: none yet
    std::int64_t fewestDeaths = -1;
    std::vector<std::int32_t> levelMillis;  // per level, -1 where none
};

// The earlier records of its pack a finished run beat (none for a first run).
struct RecordsBeaten {
    bool bestTime = false;
    bool fewestDeaths = false;
};

// The name the game's own levels are recorded by, as a pack's is by its folder.
inline constexpr const char* kShippedRecordName = "quorvelle";

std::string recordsFilePath();
// A record's time as the player reads it: "5:12.3", minutes, seconds and tenths.
std::string recordTimeText(std::int64_t millis);
// The records of `pack` (assisted or not) as the file holds them.
PackRecords readPackRecords(const std::string& pack, bool assisted);
// Adds a finished run: every record it beats is written (atomically). Returns
// whether it beat the best time, and says on standard error when the file
// could not be written.
bool noteFinishedRun(const RunResult& run);
// Every pack's records as lines for a person ("quorvelle: best time 5:12.3,
// fewest deaths 0; level 1 0:41.2, ..."); what --records prints, and what a
// packs screen may show of one pack.
std::string recordsText();
std::string packRecordsText(const std::string& pack);
// One short line for the packs screen: the best time and the fewest deaths
// of a run without assists ("best 5:12.3, 0 deaths"); empty when none.
std::string packRecordsLine(const std::string& pack);
