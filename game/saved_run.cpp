#include "game/saved_run.h"

#include "app/assets.h"
#include "app/ini_file.h"
#include "app/platform.h"
#include "app/user_files.h"
#include "game/game.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long long kMaxHealthLimit = 1000000;
constexpr long long kMaxPlayMillis = 1000000000;  // eleven days and a half
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr long long kUint32Max = std::numeric_limits<std::uint32_t>::max();

// A whole number in plain decimal digits (a leading minus allowed), from `min` to `max`.
bool wholeNumber(const std::string& text, long long min, long long max, long long& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i >= text.size() || text.size() - i > 12) return false;
    long long n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        n = n * 10 + (text[i] - '0');
    }
    if (negative) n = -n;
    if (n < min || n > max) return false;
    value = n;
    return true;
}

// A level name between double quotes, with \" and \\ for the two characters
// that need it; everything else (spaces at either end too) is kept as it is.
std::string quoted(const std::string& name) {
    std::string text = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text + "\"";
}

bool unquoted(const std::string& text, std::string& name) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    name.clear();
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (i + 2 >= text.size()) return false;
            c = text[++i];
            if (c != '"' && c != '\\') return false;
        } else if (c == '"') {
            return false;
        }
        name += c;
    }
    return true;
}

// "x y, x y, ...": the marks of one level, possibly none.
bool marksFrom(const std::string& text, std::vector<LevelMark>& marks) {
    marks.clear();
    if (text.empty()) return true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string pair = trimmed(text.substr(start, comma - start));
        start = comma + 1;
        const std::size_t space = pair.find(' ');
        long long x = 0, y = 0;
        if (space == std::string::npos || !wholeNumber(pair.substr(0, space), kInt32Min, kInt32Max, x) ||
            !wholeNumber(trimmed(pair.substr(space + 1)), kInt32Min, kInt32Max, y)) {
            return false;
        }
        marks.push_back(LevelMark{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    }
    return true;
}

std::string marksText(const std::vector<LevelMark>& marks) {
    std::string text;
    for (const LevelMark& mark : marks) {
        if (!text.empty()) text += ", ";
        text += std::to_string(mark.x) + " " + std::to_string(mark.y);
    }
    return text;
}

// The numbers of the [run] section: name, where they go, their range.
struct RunField {
    const char* name;
    long long min;
    long long max;
};
constexpr RunField kRunFields[] = {
    {"format", kRunFormat, kRunFormat},
    {"level", 1, kInt32Max},
    {"health", -kMaxHealthLimit, kMaxHealthLimit},
    {"max_health", 1, kMaxHealthLimit},
    {"brain", 0, 1},
    {"hearts_obtained", 0, kUint32Max},
    {"deaths", 0, kUint32Max},
    {"doors_broken", 0, kUint32Max},
    {"signs_read", 0, kUint32Max},
    {"play_time_ms", 0, kMaxPlayMillis},
    {"levels", 1, kInt32Max},
};
constexpr int kRunFieldCount = sizeof kRunFields / sizeof kRunFields[0];

bool fail(int atLine, const std::string& what, int& line, std::string& why) {
    line = atLine;
    why = what;
    return false;
}

}  // namespace

std::string savedRunText(const SavedRun& run) {
    std::string text =
        "# Quorvelle: a run to continue from the title screen.\n"
        "# Written when the game is quit during play; delete this file to forget the run.\n"
        "[run]\n";
    const long long values[kRunFieldCount] = {
        kRunFormat,          run.level,          run.health,      run.maxHealth,
        run.hasBrain ? 1 : 0, run.heartsObtained, run.deaths,      run.doorsBroken,
        run.signsRead,       run.playMillis,     static_cast<long long>(run.levelNames.size()),
    };
    for (int i = 0; i < kRunFieldCount; ++i) {
        text += std::string(kRunFields[i].name) + " = " + std::to_string(values[i]) + "\n";
    }
    for (std::size_t i = 0; i < run.levelNames.size(); ++i) {
        text += "\n[level " + std::to_string(i + 1) + "]\n";
        text += "name = " + quoted(run.levelNames[i]) + "\n";
        text += "marks = " + marksText(i < run.levelMarks.size() ? run.levelMarks[i] : std::vector<LevelMark>()) + "\n";
    }
    return text;
}

bool parseSavedRun(const std::string& bytes, SavedRun& run, int& line, std::string& why) {
    run = SavedRun();
    const IniFile file = parseIni(bytes);
    if (file.binary) return fail(0, "not a text file", line, why);

    long long values[kRunFieldCount] = {};
    bool have[kRunFieldCount] = {};
    bool inRun = false;
    bool sawRun = false;
    std::vector<bool> haveName, haveMarks;
    for (const IniLine& l : file.lines) {
        switch (l.kind) {
            case IniLine::Blank:
            case IniLine::Comment:
                break;
            case IniLine::Bad:
                return fail(l.number, "not an entry (name = value, or [section])", line, why);
            case IniLine::Section: {
                const std::string expected = "level " + std::to_string(run.levelNames.size() + 1);
                if (!sawRun && l.name == "run") {
                    sawRun = inRun = true;
                } else if (sawRun && l.name == expected) {
                    inRun = false;
                    run.levelNames.emplace_back();
                    run.levelMarks.emplace_back();
                    haveName.push_back(false);
                    haveMarks.push_back(false);
                } else {
                    return fail(l.number, "unexpected section [" + l.name + "]", line, why);
                }
                break;
            }
            case IniLine::Entry: {
                if (!sawRun) return fail(l.number, "'" + l.name + "' stands before [run]", line, why);
                if (inRun) {
                    int f = 0;
                    while (f < kRunFieldCount && l.name != kRunFields[f].name) ++f;
                    if (f == kRunFieldCount) return fail(l.number, "unknown entry '" + l.name + "'", line, why);
                    if (have[f]) return fail(l.number, l.name + " is given twice", line, why);
                    if (!wholeNumber(l.value, kRunFields[f].min, kRunFields[f].max, values[f])) {
                        return fail(l.number, "bad value '" + l.value + "' for " + l.name, line, why);
                    }
                    have[f] = true;
                    break;
                }
                const std::size_t i = run.levelNames.size() - 1;
                if (l.name == "name" && !haveName[i]) {
                    if (!unquoted(l.value, run.levelNames[i])) {
                        return fail(l.number, "bad level name " + l.value + " (a name in double quotes)", line, why);
                    }
                    haveName[i] = true;
                } else if (l.name == "marks" && !haveMarks[i]) {
                    if (!marksFrom(l.value, run.levelMarks[i])) {
                        return fail(l.number, "bad marks '" + l.value + "' (x y, x y, ...)", line, why);
                    }
                    haveMarks[i] = true;
                } else {
                    return fail(l.number, "unknown or repeated entry '" + l.name + "'", line, why);
                }
                break;
            }
        }
    }
    if (!sawRun) return fail(0, "no [run] section", line, why);
    for (int f = 0; f < kRunFieldCount; ++f) {
        if (!have[f]) return fail(0, std::string("no ") + kRunFields[f].name + " in [run]", line, why);
    }
    for (std::size_t i = 0; i < haveName.size(); ++i) {
        if (!haveName[i] || !haveMarks[i]) {
            return fail(0, "[level " + std::to_string(i + 1) + "] needs a name and marks", line, why);
        }
    }
    const long long levels = values[10];
    if (levels != static_cast<long long>(run.levelNames.size())) {
        return fail(0, "levels = " + std::to_string(levels) + " but " + std::to_string(run.levelNames.size()) +
                           " [level] sections", line, why);
    }
    if (values[1] > levels) return fail(0, "level " + std::to_string(values[1]) + " is past the last level", line, why);
    if (values[2] > values[3]) return fail(0, "health is above max_health", line, why);

    run.level = static_cast<std::int32_t>(values[1]);
    run.health = static_cast<std::int32_t>(values[2]);
    run.maxHealth = static_cast<std::int32_t>(values[3]);
    run.hasBrain = values[4] == 1;
    run.heartsObtained = static_cast<std::uint32_t>(values[5]);
    run.deaths = static_cast<std::uint32_t>(values[6]);
    run.doorsBroken = static_cast<std::uint32_t>(values[7]);
    run.signsRead = static_cast<std::uint32_t>(values[8]);
    run.playMillis = static_cast<std::int32_t>(values[9]);
    return true;
}

bool runFitsLevels(const SavedRun& run, const std::vector<std::string>& levelNames, std::string& why) {
    if (run.levelNames.size() != levelNames.size()) {
        why = "it was played on " + std::to_string(run.levelNames.size()) + " levels and the game now has " +
              std::to_string(levelNames.size());
        return false;
    }
    for (std::size_t i = 0; i < levelNames.size(); ++i) {
        if (run.levelNames[i] != levelNames[i]) {
            why = "level " + std::to_string(i + 1) + " was '" + run.levelNames[i] + "' and is now '" + levelNames[i] + "'";
            return false;
        }
    }
    return true;
}

SavedRun runOf(const cGame& game) {
    SavedRun run;
    run.level = game.currentLevel;
    run.health = game.health;
    run.maxHealth = game.maxHealth;
    run.hasBrain = game.hasBrain;
    run.heartsObtained = game.heartsObtained;
    run.deaths = game.deaths;
    run.doorsBroken = game.doorsBroken;
    run.signsRead = game.signsRead;
    const std::int64_t played = static_cast<std::int64_t>(clockNow()) - game.startClock;
    run.playMillis = static_cast<std::int32_t>(played < 0 ? 0 : played > kMaxPlayMillis ? kMaxPlayMillis : played);
    run.levelNames = game.levelNames;
    for (const std::vector<LevelMark>* marks : game.levelMarks) run.levelMarks.push_back(*marks);
    return run;
}

void cGame::readSavedRun() {
    RunMemory& memory = runMemory;
    memory.offered = memory.entered = memory.removed = false;
    memory.fileWritable = false;
    if (!memory.enabled) return;
    const std::string folder = dataFolder();
    memory.path = folder.empty() ? "" : folder + "/" + kRunFileName;
    if (memory.path.empty()) return;
    const char* path = memory.path.c_str();

    std::vector<unsigned char> bytes;
    std::string why;
    switch (readUserFile(memory.path, bytes, kMaxRunBytes, why)) {
        case FileRead::Missing:
            memory.fileWritable = true;
            return;
        case FileRead::Unreadable:
            std::fprintf(stderr, "quorvelle: %s: %s; no run to continue, and the file is left alone\n", path,
                         why.c_str());
            return;
        case FileRead::Read:
            break;
    }
    SavedRun run;
    int line = 0;
    std::string where;
    if (!parseSavedRun(std::string(bytes.begin(), bytes.end()), run, line, why)) {
        where = line > 0 ? "line " + std::to_string(line) + ": " : "";
    } else if (!runFitsLevels(run, levelNames, why)) {
        where = "the saved run no longer fits the levels: ";
    } else {
        memory.offer = run;
        memory.offered = true;
        memory.fileWritable = true;
        return;
    }
    // Never half-used: the whole run is put out of the way, its bytes kept.
    std::string asideWhy;
    const std::string aside = setFileAside(memory.path, asideWhy);
    if (aside.empty()) {
        std::fprintf(stderr, "quorvelle: %s: %s%s; not used, and it could not be set aside (%s)\n", path,
                     where.c_str(), why.c_str(), asideWhy.c_str());
        return;
    }
    std::fprintf(stderr, "quorvelle: %s: %s%s; not used, and set aside as %s\n", path, where.c_str(), why.c_str(),
                 aside.c_str());
    memory.fileWritable = true;
}

void cGame::continueRun() {
    const SavedRun& run = runMemory.offer;
    setFontSmoothing(false);  // as leaving the controls page does
    health = run.health;
    maxHealth = run.maxHealth;
    hasBrain = run.hasBrain;
    heartsObtained = run.heartsObtained;
    deaths = run.deaths;
    doorsBroken = run.doorsBroken;
    signsRead = run.signsRead;
    for (std::size_t i = 0; i < levelMarks.size() && i < run.levelMarks.size(); ++i) *levelMarks[i] = run.levelMarks[i];
    startClock = clockNow() - run.playMillis;  // the play time goes on from where it stood
    currentLevel = run.level - 1;
    nextLevel();  // the level as if just entered
}

void cGame::rememberLevelEntry() {
    if (!runMemory.enabled) return;
    runMemory.entry = runOf(*this);
    runMemory.entered = true;
}

void cGame::saveRunOnQuit() {
    const RunMemory& memory = runMemory;
    if (!memory.enabled || !memory.entered || (state != Playing && state != Dead)) return;
    if (memory.path.empty()) {
        std::fprintf(stderr, "quorvelle: the run is not saved: neither XDG_DATA_HOME nor HOME names a folder\n");
        return;
    }
    if (!memory.fileWritable) {
        std::fprintf(stderr, "quorvelle: %s: the run is not saved, as the file there could not be read\n",
                     memory.path.c_str());
        return;
    }
    std::string why;
    if (!writeUserFileAtomically(memory.path, savedRunText(memory.entry), why)) {
        std::fprintf(stderr, "quorvelle: %s: the run could not be saved: %s\n", memory.path.c_str(), why.c_str());
    }
}

void cGame::removeSavedRun() {
    RunMemory& memory = runMemory;
    if (!memory.enabled || memory.removed) return;
    memory.removed = true;
    if (!memory.fileWritable || memory.path.empty()) return;
    struct stat info;
    if (::lstat(memory.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (::unlink(memory.path.c_str()) != 0) {
        std::fprintf(stderr, "quorvelle: %s: the finished run could not be removed: %s\n", memory.path.c_str(),
                     std::strerror(errno));
    }
}
