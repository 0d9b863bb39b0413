#include "app/display.h"
#include "app/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

TEST(NoDisplay, MessageSaysWhatIsMissing) {
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved ? saved : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(noDisplayMessage(), "cannot open a window: no display (is DISPLAY set?)");
    setenv("DISPLAY", ":97", 1);
    EXPECT_EQ(noDisplayMessage(), "cannot open a window: cannot connect to display \":97\"");
    if (saved) setenv("DISPLAY", display.c_str(), 1);
}

// With no display there is no box to show: the message goes to standard
// error and the process still ends with status 1 instead of aborting.
TEST(NoDisplayDeathTest, FatalErrorWithoutADisplayEndsWithStatus1) {
    EXPECT_EXIT(
        {
            alarm(20);  // a box that waits for a click would otherwise hang the test
            setMessageBoxForTesting(nullptr);
            unsetenv("DISPLAY");
            fatalError("Could not load level file: x.png");
        },
        ::testing::ExitedWithCode(1), "quorvelle: Could not load level file: x.png");
}

}  // namespace
