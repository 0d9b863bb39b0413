// Which screens stand still: nothing on them changes until a key is pressed
// (or the window changes), so the frame loop need not draw them 60 times a
// second. A screen not named here counts as moving.
#include "game/game.h"

bool cGame::screenIsStill() const {
    if (menuShown()) return true;  // a menu changes only with the player's input
    switch (state) {
        case Title:
        case Story1:
        case Story2:
        case Controls:
        case PackIntro:
        case Dead:
            return true;
        case Ending:
            return endClock != -1;  // its first frame takes the clock
        case Won:  // once every statistic has been counted up
            return shownDeaths == deaths && shownHearts == heartsObtained && shownDoors == doorsBroken &&
                   shownSigns == signsRead;
        case Playing:
            return paused();  // play moves; the pause shows one picture
    }
    return false;
}
