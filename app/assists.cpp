/*
 * Turns the assists into a settings line and back, and merges two sets. Writing, reading and
 * merging all walk one table of names and member pointers, so a new switch needs only a row there;
 * the speed is handled apart.
 */
#include "app/assists.h"

#include "app/ini_file.h"
#include "app/numbers.h"
#include "app/text.h"

#include <algorithm>

namespace {

// The switches by their names in the files, in the settings' order.
struct Switch {
    const char* name;
    bool Assists::*field;
};
constexpr Switch kSwitches[] = {
    {"show_shuffle", &Assists::showShuffle}, {"slide_corners", &Assists::slideCorners},
    {"wide_pits", &Assists::widePits},       {"no_shuffle", &Assists::noShuffle},
    {"invincible", &Assists::invincible},
};

}  // namespace

bool assistSpeedAllowed(int percent) { return percent == 100 || percent == 75 || percent == 50; }

std::string assistsText(const Assists& assists) {
    std::string text;
    for (const Switch& s : kSwitches) {
        if (!(assists.*s.field)) continue;
        if (!text.empty()) text += ", ";
        text += s.name;
    }
    if (assists.speed != 100) {
        if (!text.empty()) text += ", ";
        text += "speed " + std::to_string(assists.speed);
    }
    return text;
}

bool assistsFromText(const std::string& text, Assists& assists) {
    // Starting from the defaults drops earlier values; after a false return, the parts read before
    // the bad one stay set.
    assists = Assists();
    for (const std::string& part : commaList(text)) {
        if (part.empty()) {
            if (text.empty()) break;
            return false;
        }
        bool known = false;
        for (const Switch& s : kSwitches) {
            if (part != s.name) continue;
            assists.*s.field = true;
            known = true;
        }
        if (known) continue;
        long long speed = 0;
        // "speed 75" passes the prefix test and leaves "75". The range check comes before the
        // cast, and 60 is in range but still refused.
        if (part.rfind("speed ", 0) != 0 || !wholeNumber(trimmed(part.substr(6)), 1, 100, speed) ||
            !assistSpeedAllowed(static_cast<int>(speed))) {
            return false;
        }
        assists.speed = static_cast<int>(speed);
    }
    return true;
}

Assists assistsUnion(const Assists& a, const Assists& b) {
    Assists both;
    for (const Switch& s : kSwitches) both.*s.field = a.*s.field || b.*s.field;
    // The smaller percentage is the slower: 75 and 50 give 50.
    both.speed = std::min(a.speed, b.speed);
    return both;
}
