#include "app/window.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowLayout, WindowSizeScaleAndPlaceOfThePicture) {
    struct Case {
        int scale;
        bool fullscreen;
        unsigned desktopWidth, desktopHeight;
        unsigned width, height;
        int pictureScale, left, top;
    };
    const Case cases[] = {
        // A window: the picture fills it at the asked scale, whatever the desktop.
        {1, false, 1920, 1080, 640, 480, 1, 0, 0},
        {2, false, 1920, 1080, 1280, 960, 2, 0, 0},
        {8, false, 1024, 768, 5120, 3840, 8, 0, 0},
        // Fullscreen: the largest whole scale that fits both ways, centred.
        {1, true, 1920, 1080, 1920, 1080, 2, 320, 60},
        {1, true, 1024, 768, 1024, 768, 1, 192, 144},
        {1, true, 1280, 720, 1280, 720, 1, 320, 120},  // twice as wide, but not twice as tall
        {1, true, 2560, 1440, 2560, 1440, 3, 320, 0},
        {1, true, 3840, 2160, 3840, 2160, 4, 640, 120},
        {1, true, 640, 480, 640, 480, 1, 0, 0},
        {1, true, 320, 240, 320, 240, 1, -160, -120},  // a tiny screen shows the middle
        {5, true, 1920, 1080, 1920, 1080, 2, 320, 60},  // fullscreen picks its own scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.fullscreen ? " fullscreen " : " window ")
                                        << c.desktopWidth << "x" << c.desktopHeight);
        GameOptions options;
        options.scale = c.scale;
        options.fullscreen = c.fullscreen;
        const WindowLayout l = windowLayout(options, c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.scale, c.pictureScale);
        EXPECT_EQ(l.left, c.left);
        EXPECT_EQ(l.top, c.top);
        EXPECT_EQ(l.fullscreen, c.fullscreen);
    }
}

}  // namespace
