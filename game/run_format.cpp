/*
 * Turns a saved run into the text of its ini file and back, and checks it against the current
 * level list. Both directions go through an array of values indexed by the kRunFields table, which
 * gives each number of [run] its name and range, while level names and marks have sections of
 * their own. The parser takes the file line by line, then checks what only the whole file can
 * show, and copies the numbers into the run last. What savedRunText writes must stay within what
 * parseSavedRun accepts, so a change to one side needs the other.
 */
#include "game/run_format.h"

#include "app/ini_file.h"
#include "app/numbers.h"
#include "app/text.h"

#include <array>
#include <limits>
#include <type_traits>

namespace {

// Bounds health on both sides, from -1000000 to 1000000, and max_health from above.
constexpr long long kMaxHealthLimit = 1000000;
// The one entry of [run] that is not a number, and only there when the run used an assist.
constexpr const char* kAssistsEntry = "assists";
// The limits are held as long long, which has room for both the negative int32 values and the
// largest uint32, so one range check serves every field.
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr long long kUint32Max = std::numeric_limits<std::uint32_t>::max();

// A level name between double quotes, with \" and \\ for the two characters
// that need it; everything else (spaces at either end too) is kept as it is.
std::string quoted(const std::string& name) {
    std::string text = "\"";
    for (char c : name) {
        // The name a"b is written as "a\"b", so that unquoted can tell an inner quote from the
        // closing one.
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text + "\"";
}

// The inverse of `quoted`, and strict: text that `quoted` could not have written is refused. After
// a refusal `name` may hold the part read so far.
bool unquoted(const std::string& text, std::string& name) {
    // The size test comes first because a lone quote is both the front and the back of its text.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    name.clear();
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            // A backslash just before the last quote escapes that quote, which leaves the name
            // without an end: "a\" has four characters, the backslash is at 2, and 2 + 2 >= 4
            // refuses it.
            if (i + 2 >= text.size()) return false;
            c = text[++i];
            if (c != '"' && c != '\\') return false;
        } else if (c == '"') {
            // A bare quote inside the name would have been escaped by `quoted`.
            return false;
        }
        name += c;
    }
    return true;
}

// "x y, x y, ...": the marks of one level, possibly none.
bool marksFrom(const std::string& text, std::vector<LevelMark>& marks) {
    marks.clear();
    // No text is a level without marks and not an error; marksText gives the same empty text for
    // an empty list.
    if (text.empty()) return true;
    for (const std::string& pair : commaList(text)) {
        // Splits at the first space, so "12 -40" gives x 12 and y -40; trimming the second part
        // lets more spaces stand between them.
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

// Marks (3, 4) and (-1, 8) become "3 4, -1 8", the form marksFrom reads.
std::string marksText(const std::vector<LevelMark>& marks) {
    std::string text;
    for (const LevelMark& mark : marks) {
        if (!text.empty()) text += ", ";
        text += std::to_string(mark.x) + " " + std::to_string(mark.y);
    }
    return text;
}

// The entries of the [run] section in the file's order, each with its range:
// the format, the run's numbers (RunNumbers, by their names), the play time
// and the number of levels.
struct RunField {
    const char* name;
    long long min;
    long long max;
};
// The positions matter: the format must stay first, and the play time and level count must stay
// the last two, as the indices below are worked out from that. A new number of RunNumbers needs a
// row here under its name in kRunNumberNames.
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
    {"play_time_ms", 0, kMaxRunPlayMillis},
    {"levels", 1, kInt32Max},
};
// Eleven rows now, so the play time is at index 9 and the level count at 10.
constexpr int kRunFieldCount = sizeof kRunFields / sizeof kRunFields[0];
constexpr int kFormatField = 0;
constexpr int kPlayTimeField = kRunFieldCount - 2;
constexpr int kLevelsField = kRunFieldCount - 1;

// Gives kRunFieldCount for a name not in the table. The parser reports that as an unknown entry,
// while in valueOf the `at` call throws instead of reaching past the array.
int fieldIndex(const std::string& name) {
    int f = 0;
    while (f < kRunFieldCount && name != kRunFields[f].name) ++f;
    return f;
}

// The values of the [run] section, by field.
using RunValues = std::array<long long, kRunFieldCount>;

// The value of the field `name` (every number of RunNumbers has its field).
long long& valueOf(RunValues& values, const char* name) { return values.at(static_cast<std::size_t>(fieldIndex(name))); }
long long valueOf(const RunValues& values, const char* name) {
    return values.at(static_cast<std::size_t>(fieldIndex(name)));
}

RunValues valuesOf(const SavedRun& run) {
    RunValues values{};
    values[kFormatField] = kRunFormat;
    // Values are placed by name, so the table need not follow the order of `tied`. The brain flag
    // becomes 0 or 1.
    forEachRunNumber(run.numbers(), [&values](const char* name, auto number) {
        valueOf(values, name) = static_cast<long long>(number);
    });
    values[kPlayTimeField] = run.playMillis;
    values[kLevelsField] = static_cast<long long>(run.levelNames.size());
    return values;
}

// The values into the run; each is within its range by now.
void takeValues(const RunValues& values, SavedRun& run) {
    forEachRunNumber(run.numbers(), [&values](const char* name, auto& number) {
        // Casts back to each number's own type, bool, signed or unsigned; the ranges in kRunFields
        // are what keep the casts from changing a value.
        number = static_cast<std::remove_reference_t<decltype(number)>>(valueOf(values, name));
    });
    run.playMillis = static_cast<std::int32_t>(values[kPlayTimeField]);
}

// Returns false so that a caller can record the fault and leave in one statement.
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
    const RunValues values = valuesOf(run);
    // Every field is written, even at zero, because the parser refuses a [run] that lacks one.
    for (int f = 0; f < kRunFieldCount; ++f) {
        text += std::string(kRunFields[f].name) + " = " + std::to_string(values[static_cast<std::size_t>(f)]) + "\n";
    }
    // An honest record: a run that used any assist says which.
    if (run.assists.any()) text += std::string(kAssistsEntry) + " = " + assistsText(run.assists) + "\n";
    for (std::size_t i = 0; i < run.levelNames.size(); ++i) {
        text += "\n[level " + std::to_string(i + 1) + "]\n";
        text += "name = " + quoted(run.levelNames[i]) + "\n";
        // A level without a list of marks still gets its `marks` line, as the parser asks for one
        // in each level section.
        text += "marks = " + marksText(i < run.levelMarks.size() ? run.levelMarks[i] : std::vector<LevelMark>()) + "\n";
    }
    return text;
}

// After a refusal `run` may be partly filled, so the caller must drop it, as readRunFile does.
// `line` and `why` are set only on a refusal.
bool parseSavedRun(const std::string& bytes, SavedRun& run, int& line, std::string& why) {
    run = SavedRun();
    const IniFile file = parseIni(bytes);
    if (file.binary) return fail(0, "not a text file", line, why);

    RunValues values{};
    // Tells a field that was given from one that is merely zero in `values`, and catches repeats.
    bool have[kRunFieldCount] = {};
    bool inRun = false;
    bool sawRun = false;
    bool haveAssists = false;
    // These grow together with the run's names and marks, one element per level section, so one
    // index serves all four.
    std::vector<bool> haveName, haveMarks;
    for (const IniLine& l : file.lines) {
        switch (l.kind) {
            case IniLine::Blank:
            case IniLine::Comment:
                break;
            case IniLine::Bad:
                return fail(l.number, "not an entry (name = value, or [section])", line, why);
            case IniLine::Section: {
                // Level sections must come in order without gaps: after two of them only [level 3]
                // is accepted. A second [run] matches neither branch and is refused.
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
                // Tested before the number fields, as this entry has no row in kRunFields and
                // would be reported as unknown.
                if (inRun && l.name == kAssistsEntry) {
                    if (haveAssists) return fail(l.number, l.name + " is given twice", line, why);
                    // A line that names no assist is refused too, since savedRunText leaves the
                    // entry out in that case.
                    if (!assistsFromText(l.value, run.assists) || !run.assists.any()) {
                        return fail(l.number, "bad assists '" + l.value + "'", line, why);
                    }
                    haveAssists = true;
                    break;
                }
                if (inRun) {
                    const int f = fieldIndex(l.name);
                    if (f == kRunFieldCount) return fail(l.number, "unknown entry '" + l.name + "'", line, why);
                    if (have[f]) return fail(l.number, l.name + " is given twice", line, why);
                    if (!wholeNumber(l.value, kRunFields[f].min, kRunFields[f].max, values[static_cast<std::size_t>(f)])) {
                        return fail(l.number, "bad value '" + l.value + "' for " + l.name, line, why);
                    }
                    have[f] = true;
                    break;
                }
                // Being past [run] means that a level section has been opened, so the list is not
                // empty and the subtraction can't wrap.
                const std::size_t i = run.levelNames.size() - 1;
                // A second `name` or `marks` in the same section fails these tests and ends in the
                // last branch.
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
    const long long levels = values[kLevelsField];
    // Catches a file that lost or gained whole sections: `levels = 5` with three [level] sections
    // is refused.
    if (levels != static_cast<long long>(run.levelNames.size())) {
        return fail(0, "levels = " + std::to_string(levels) + " but " + std::to_string(run.levelNames.size()) +
                           " [level] sections", line, why);
    }
    const long long level = valueOf(values, "level");
    // The level is 1-based, so the last level itself passes, while the value one past it, used at
    // the ending, does not.
    if (level > levels) return fail(0, "level " + std::to_string(level) + " is past the last level", line, why);
    if (valueOf(values, "health") > valueOf(values, "max_health")) return fail(0, "health is above max_health", line, why);
    // Names, marks and assists went into `run` during the loop; the numbers follow only now that
    // every check has passed.
    takeValues(values, run);
    return true;
}

// Names the first difference in `why`, and leaves `why` alone when the lists agree.
bool runFitsLevels(const SavedRun& run, const std::vector<std::string>& levelNames, std::string& why) {
    // Equal sizes are needed before the loop, which uses one index for both lists.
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

