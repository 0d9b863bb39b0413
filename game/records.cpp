/*
 * Keeps the best times and fewest deaths of each pack in one ini file, and turns them into text.
 * Every public reader, and noteFinishedRun, starts by loading the whole file through readRecords,
 * so nothing is cached between calls. A pack's plain and assisted runs sit in two sections named
 * by sectionFor, and entryNumber reads each value, with -1 standing for no record throughout.
 * noteFinishedRun is the one writer: it changes the loaded ini in memory and then replaces the
 * file.
 */
#include "game/records.h"

#include "app/files.h"
#include "app/ini_file.h"
#include "app/numbers.h"
#include "app/user_files.h"

#include <cstdio>
#include <limits>

namespace {

constexpr std::size_t kMaxRecordsBytes = 1u << 20;

// The pack name is lowered, so "Caves" and "caves" share one section. An assisted run of either
// goes to "caves assisted".
std::string sectionFor(const std::string& pack, bool assisted) {
    return lowerCase(pack) + (assisted ? " assisted" : "");
}

// The entry's whole number by the number rules, or -1 when it is missing or
// not one: a count of deaths up to the largest the run keeps, a time up to the
// longest the records hold (the play times are 32-bit).
std::int64_t entryNumber(const IniFile& ini, const std::string& section, const std::string& name) {
    const IniLine* line = ini.find(section, name);
    const long long most = name == "fewest_deaths" ? std::numeric_limits<std::uint32_t>::max()
                                                   : std::numeric_limits<std::int32_t>::max();
    long long value = -1;
    // A missing line and a malformed or out-of-range value both end as -1, so a damaged entry
    // counts as no record and the next finished run can replace it. Zero is a valid record.
    if (!line || !wholeNumber(line->value, 0, most, value)) return -1;
    return value;
}

// Returns whether the records can be read, and sets `writable` to whether the file may be
// replaced. The two differ, so a caller that means to write must check both.
bool readRecords(IniFile& ini, bool& writable) {
    const std::string path = recordsFilePath();
    writable = !path.empty();
    if (path.empty()) return false;
    std::vector<unsigned char> bytes;
    std::string why;
    switch (readUserFile(path, bytes, kMaxRecordsBytes, why)) {
        // No file yet is a success with an empty ini, which lets the first finished run create it.
        case FileRead::Missing: return true;
        case FileRead::Unreadable:
            std::fprintf(stderr, "quorvelle: %s: %s\n", path.c_str(), why.c_str());
            // A file that exists but could not be read must not be replaced, or the records in it
            // would be lost.
            writable = false;
            return false;
        case FileRead::Read: break;
    }
    ini = parseIni(std::string(bytes.begin(), bytes.end()));
    // A file the parser takes for binary is left as it is, not overwritten with fresh records.
    if (ini.binary) writable = false;
    return !ini.binary;
}

// "5:12.3": minutes, seconds and tenths.
std::string timeText(std::int64_t millis) {
    // Rounds down to tenths: 312399 ms gives 3123 tenths, so 5 minutes, 12 seconds and 3 tenths,
    // "5:12.3".
    const std::int64_t tenths = millis / 100;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                  static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
    return text;
}

std::string sectionText(const IniFile& ini, const std::string& section) {
    std::string text;
    const std::int64_t best = entryNumber(ini, section, "best_time");
    const std::int64_t deaths = entryNumber(ini, section, "fewest_deaths");
    if (best >= 0) text += "best time " + timeText(best);
    if (deaths >= 0) text += std::string(text.empty() ? "" : ", ") + "fewest deaths " + std::to_string(deaths);
    // Tries each level number up to 999, because a level without a record leaves a gap and does
    // not end the list.
    for (int level = 1; level < 1000; ++level) {
        const std::int64_t millis = entryNumber(ini, section, "level_" + std::to_string(level));
        if (millis < 0) continue;
        text += std::string(text.empty() ? "" : "; ") + "level " + std::to_string(level) + " " + timeText(millis);
    }
    return text;
}

}  // namespace

std::string recordTimeText(std::int64_t millis) { return timeText(millis); }

std::string recordsFilePath() {
    const std::string data = dataFolder();
    return data.empty() ? std::string() : joinPath(data, "records.ini");
}

PackRecords readPackRecords(const std::string& pack, bool assisted) {
    PackRecords records;
    IniFile ini;
    bool writable = false;
    if (!readRecords(ini, writable)) return records;
    const std::string section = sectionFor(pack, assisted);
    // The cast loses nothing, since entryNumber caps a time at the 32-bit signed maximum. Deaths
    // may go past that and stay 64-bit.
    records.bestMillis = static_cast<std::int32_t>(entryNumber(ini, section, "best_time"));
    records.fewestDeaths = entryNumber(ini, section, "fewest_deaths");
    for (int level = 1; level < 1000; ++level) {
        const std::int64_t millis = entryNumber(ini, section, "level_" + std::to_string(level));
        if (millis >= 0) {
            // Growing to `level` fills the skipped levels with -1. If only level_3 is recorded,
            // the vector becomes -1, -1 and its time.
            records.levelMillis.resize(static_cast<std::size_t>(level), -1);
            records.levelMillis.back() = static_cast<std::int32_t>(millis);
        }
    }
    return records;
}

bool noteFinishedRun(const RunResult& run) {
    IniFile ini;
    bool writable = false;
    if (!readRecords(ini, writable) || !writable) {
        // An unreadable file was already reported by readRecords, so only the lack of a folder is
        // explained here.
        if (recordsFilePath().empty()) {
            std::fprintf(stderr, "quorvelle: records not kept: neither XDG_DATA_HOME nor HOME names a folder\n");
        }
        return false;
    }
    const std::string section = sectionFor(run.pack, run.assisted);
    bool changed = false;
    const std::int64_t best = entryNumber(ini, section, "best_time");
    // An equal time is not a new best, so a tie leaves the entry alone.
    const bool fastest = best < 0 || run.playMillis < best;
    if (fastest) ini.set(section, "best_time", std::to_string(run.playMillis));
    changed = changed || fastest;
    const std::int64_t deaths = entryNumber(ini, section, "fewest_deaths");
    if (deaths < 0 || run.deaths < deaths) {
        ini.set(section, "fewest_deaths", std::to_string(run.deaths));
        changed = true;
    }
    for (std::size_t i = 0; i < run.levelMillis.size(); ++i) {
        // A level that was not played through has -1, which would otherwise beat every real time.
        if (run.levelMillis[i] < 0) continue;
        const std::string name = "level_" + std::to_string(i + 1);
        const std::int64_t old = entryNumber(ini, section, name);
        if (old < 0 || run.levelMillis[i] < old) {
            ini.set(section, name, std::to_string(run.levelMillis[i]));
            changed = true;
        }
    }
    std::string why;
    // The ini is written back whole, with the other packs' sections in it, and only if some record
    // changed.
    if (changed && !writeUserFileAtomically(recordsFilePath(), ini.text(), why)) {
        std::fprintf(stderr, "quorvelle: %s: records not kept: %s\n", recordsFilePath().c_str(), why.c_str());
        return false;
    }
    // Only the whole run's time decides the result: a run that improved just its deaths or a
    // level's time is saved but returns false.
    return fastest;
}

std::string packRecordsText(const std::string& pack) {
    IniFile ini;
    bool writable = false;
    if (!readRecords(ini, writable)) return "";
    std::string text;
    const std::string plain = sectionText(ini, sectionFor(pack, false));
    const std::string assisted = sectionText(ini, sectionFor(pack, true));
    if (!plain.empty()) text += plain;
    if (!assisted.empty()) text += std::string(text.empty() ? "" : "\n") + "with assists: " + assisted;
    return text;
}

// Covers runs without assists only. With one death recorded it reads "best 5:12.3, 1 death".
std::string packRecordsLine(const std::string& pack) {
    const PackRecords records = readPackRecords(pack, false);
    std::string line;
    if (records.bestMillis >= 0) line = "best " + timeText(records.bestMillis);
    if (records.fewestDeaths >= 0) {
        line += std::string(line.empty() ? "" : ", ") + std::to_string(records.fewestDeaths) +
                (records.fewestDeaths == 1 ? " death" : " deaths");
    }
    return line;
}

std::string recordsText() {
    IniFile ini;
    bool writable = false;
    if (!readRecords(ini, writable)) return "";
    std::string text;
    for (const IniLine& line : ini.lines) {
        // Walks the sections in the file's own order, so assisted runs appear under their own
        // section names, and a section with no valid record is left out.
        if (line.kind != IniLine::Section) continue;
        const std::string records = sectionText(ini, line.name);
        if (!records.empty()) text += line.name + ": " + records + "\n";
    }
    return text;
}
