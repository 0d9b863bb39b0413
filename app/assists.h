// The assists: gentler rules a player may choose in settings.ini's [assist]
// section. All off (and the speed 100) is the game as designed. The assists
// in force belong to each run of the game, not to the platform: the hero and
// the ghosts read them there, and the run's game clock runs at their speed.
#pragma once

#include <string>

struct Assists {
    bool showShuffle = false;   // a sign beside the panel shows what each arrow does while they are shuffled
    bool slideCorners = false;  // a step blocked by a corner near an opening slides the hero towards it
    bool widePits = false;      // a pit takes him when the middle of his feet is over its hole
    bool noShuffle = false;     // the arrows keep their places
    bool invincible = false;    // a ghost's touch costs no heart
    int speed = 100;            // the game's speed in percent: 100, 75 or 50

    bool any() const { return showShuffle || slideCorners || widePits || noShuffle || invincible || speed != 100; }
    bool operator==(const Assists& o) const {
        return showShuffle == o.showShuffle && slideCorners == o.slideCorners && widePits == o.widePits &&
               noShuffle == o.noShuffle && invincible == o.invincible && speed == o.speed;
    }
};

// Whether `percent` is one of the speeds offered (100, 75, 50).
bool assistSpeedAllowed(int percent);

// The assists as one line, "wide_pits, speed 50", in the settings' order;
// empty when none is on.
std::string assistsText(const Assists& assists);
// Reads such a line back; false if any part of it is not an assist.
bool assistsFromText(const std::string& text, Assists& assists);
// Every assist either used, at the slower of the two speeds: what a run
// played under both has used.
Assists assistsUnion(const Assists& a, const Assists& b);

// A per-frame step of play at the assists' speed: `step` at 100%.
inline double stepAtSpeed(double step, const Assists& assists) {
    return assists.speed == 100 ? step : step * assists.speed / 100;
}
