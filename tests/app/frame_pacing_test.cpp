// When the frame loop draws: every frame while anything moves; on a still
// screen a few frames after anything happens, then only now and then.
#include "app/frame_pacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Turn {
    std::int64_t at;  // real milliseconds
    bool still, happened;
    bool drawn;
};

void expectTurns(const char* label, const std::vector<Turn>& turns) {
    SCOPED_TRACE(label);
    cFramePacer pacer;
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.at);
        EXPECT_EQ(pacer.frameDue(t.still, t.happened, t.at), t.drawn);
    }
}

TEST(FramePacing, StillScreensDrawAfterEventsAndNowAndThen) {
    expectTurns("play draws every turn", {{0, false, false, true}, {1, false, false, true}, {2, false, true, true}});
    // The first frames are drawn whatever the screen says.
    expectTurns("a still screen at start", {
        {0, true, false, true}, {16, true, false, true}, {32, true, false, true},
        {57, true, false, false}, {1031, true, false, false},
        {1032, true, false, true},  // kStillFrameMillis after the last frame
        {1057, true, false, false},
    });
    expectTurns("an event on a still screen", {
        {0, true, false, true}, {16, true, false, true}, {32, true, false, true}, {57, true, false, false},
        {82, true, true, true}, {98, true, false, true}, {114, true, false, true},  // the key's frame and two more
        {139, true, false, false},
    });
    expectTurns("play becoming still (the pause)", {
        {0, false, false, true}, {16, false, false, true}, {32, false, false, true}, {48, false, false, true},
        {64, true, false, true}, {80, true, false, true},  // as after an event: the last moving frame counts
        {96, true, false, false},
    });
}

}  // namespace
