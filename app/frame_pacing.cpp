/*
 * Decides on each call whether to draw, from a countdown and the time of the last drawn frame.
 */
#include "app/frame_pacing.h"

#include <chrono>
#include <thread>

bool cFramePacer::frameDue(bool still, bool happened, std::int64_t nowMillis) {
    if (!still || happened) settle = kSettleFrames;
    const bool due = settle > 0 || nowMillis - lastFrame >= kStillFrameMillis;
    if (!due) return false;
    // After one event three calls draw, with settle at 3, 2 and 1; at 0 the timer decides.
    if (settle > 0) --settle;
    lastFrame = nowMillis;
    return true;
}

std::int64_t pacingMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepIdleSlice() { std::this_thread::sleep_for(std::chrono::milliseconds(kIdleSliceMillis)); }
