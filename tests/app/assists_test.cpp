// What a run has used of the assists: every switch that was on at any time,
// and the slowest speed it was played at, whichever came first.
#include "app/assists.h"

#include <gtest/gtest.h>

TEST(AssistsUnion, EverySwitchEitherUsedAndTheSlowerSpeed) {
    auto at = [](int speed, bool Assists::*field = nullptr) {
        Assists a;
        a.speed = speed;
        if (field) a.*field = true;
        return a;
    };
    struct Case {
        const char* name;
        Assists a, b;
        const char* used;  // assistsText of the union
    };
    const Case cases[] = {
        {"none", at(100), at(100), ""},
        // A run saved at half speed and continued at full speed was played slowly.
        {"saved at 50, continued at 100", at(50), at(100), "speed 50"},
        {"saved at 100, continued at 50", at(100), at(50), "speed 50"},
        {"75 then 50", at(75), at(50), "speed 50"},
        {"50 then 75", at(50), at(75), "speed 50"},
        {"a switch, then another", at(100, &Assists::widePits), at(75, &Assists::invincible),
         "wide_pits, invincible, speed 75"},
        {"a switch on either side", at(100), at(100, &Assists::slideCorners), "slide_corners"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assistsText(assistsUnion(c.a, c.b)), c.used);
    }
}
