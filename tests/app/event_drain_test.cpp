#include "app/platform.h"
#include "app/settings.h"
#include "app/window.h"
#include "tests/support/test_support.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// Xlib's macros (None, Bool, Status...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Queues events on a window from a second X connection, the way the X
// server delivers them from the keyboard or a window manager.
class EventSender {
public:
    explicit EventSender(sf::Window& window)
        : display_(XOpenDisplay(nullptr)), window_(static_cast<Window>(window.getSystemHandle())) {}
    ~EventSender() {
        if (display_) XCloseDisplay(display_);
    }

    void key(KeySym symbol) {
        XEvent event = {};
        event.xkey.type = KeyPress;
        event.xkey.display = display_;
        event.xkey.window = window_;
        event.xkey.root = DefaultRootWindow(display_);
        event.xkey.keycode = XKeysymToKeycode(display_, symbol);
        event.xkey.same_screen = True;
        XSendEvent(display_, window_, True, KeyPressMask, &event);
    }

    void keyWithAlt(KeySym symbol) {
        XEvent event = {};
        event.xkey.type = KeyPress;
        event.xkey.display = display_;
        event.xkey.window = window_;
        event.xkey.root = DefaultRootWindow(display_);
        event.xkey.keycode = XKeysymToKeycode(display_, symbol);
        event.xkey.state = Mod1Mask;
        event.xkey.same_screen = True;
        XSendEvent(display_, window_, True, KeyPressMask, &event);
    }

    // What the server sends when the focus moves to another window or back.
    void focus(bool gained) {
        XEvent event = {};
        event.xfocus.type = gained ? FocusIn : FocusOut;
        event.xfocus.display = display_;
        event.xfocus.window = window_;
        event.xfocus.mode = NotifyNormal;
        event.xfocus.detail = NotifyNonlinear;
        XSendEvent(display_, window_, False, FocusChangeMask, &event);
    }

    void closeButton() {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        XSendEvent(display_, window_, False, NoEventMask, &event);
    }

    void deliver() {
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

private:
    Display* display_;
    Window window_;
};

// Everything still queued, as the kinds of event (KeyPressed events name their key).
std::vector<std::pair<sf::Event::EventType, int>> remaining(sf::Window& window) {
    std::vector<std::pair<sf::Event::EventType, int>> out;
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::KeyPressed) out.emplace_back(event.type, event.key.code);
        if (event.type == sf::Event::Closed) out.emplace_back(event.type, 0);
    }
    return out;
}

TEST(EventDrain, StopsAtEscapeAndLeavesTheRestQueued) {
    sf::Window window(sf::VideoMode(64, 48), "drain");
    remaining(window);  // whatever the window manager said on opening
    EventSender sender(window);
    sender.key(XK_a);
    sender.key(XK_Escape);
    sender.key(XK_b);
    sender.closeButton();
    sender.deliver();

    EXPECT_TRUE(drainEvents(window));
    const auto left = remaining(window);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], std::make_pair(sf::Event::KeyPressed, static_cast<int>(sf::Keyboard::B)));
    EXPECT_EQ(left[1].first, sf::Event::Closed);
}

TEST(EventDrain, CloseButtonQuitsOtherEventsDoNot) {
    sf::Window window(sf::VideoMode(64, 48), "drain");
    remaining(window);
    EventSender sender(window);
    sender.key(XK_Return);
    sender.key(XK_space);
    sender.deliver();
    EXPECT_FALSE(drainEvents(window));
    EXPECT_TRUE(remaining(window).empty());

    sender.closeButton();
    sender.key(XK_Escape);
    sender.deliver();
    EXPECT_TRUE(drainEvents(window));
    EXPECT_EQ(remaining(window).size(), 1u);  // the Escape after the close stays
}

TEST(EventDrain, FocusEventsMoveTheInputFocus) {
    sf::Window window(sf::VideoMode(64, 48), "drain");
    remaining(window);
    setInputFocused(true);
    EventSender sender(window);

    sender.focus(false);
    sender.deliver();
    EXPECT_FALSE(drainEvents(window));
    EXPECT_FALSE(inputFocused());

    sender.focus(true);
    sender.deliver();
    EXPECT_FALSE(drainEvents(window));
    EXPECT_TRUE(inputFocused());

    // The last of several wins; a quit stops the drain before later ones.
    sender.focus(false);
    sender.focus(true);
    sender.focus(false);
    sender.key(XK_Escape);
    sender.focus(true);
    sender.deliver();
    EXPECT_TRUE(drainEvents(window));
    EXPECT_FALSE(inputFocused());
    setInputFocused(true);
}

TEST(EventDrain, WindowCommandKeysQuitNothing) {
    sf::Window window(sf::VideoMode(64, 48), "drain");
    remaining(window);
    EventSender sender(window);
    sender.key(XK_F11);
    sender.keyWithAlt(XK_Return);
    sender.key(XK_equal);
    sender.key(XK_KP_Add);
    sender.key(XK_minus);
    sender.key(XK_KP_Subtract);
    sender.deliver();
    EXPECT_FALSE(drainEvents(window));
    EXPECT_TRUE(remaining(window).empty());
}

// Thirty frames of the game window, shown as the main loop shows them.
double secondsForThirtyFrames() {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        clearFrame();
        showFrame();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A window made anew (fullscreen and back) keeps the pace of 60 frames a
// second: thirty frames take half a second, and never less than 0.3 s. A
// window that forgot its limit shows them as fast as it can.
TEST(WindowCommands, FramesStayPacedAfterF11AndAltEnter) {
    struct Press {
        const char* label;
        std::function<void(EventSender&)> press;
        bool fullscreen;
    };
    const Press presses[] = {
        {"F11", [](EventSender& s) { s.key(XK_F11); }, true},
        {"F11 again", [](EventSender& s) { s.key(XK_F11); }, false},
        {"Alt+Enter", [](EventSender& s) { s.keyWithAlt(XK_Return); }, true},
        {"Alt+Enter again", [](EventSender& s) { s.keyWithAlt(XK_Return); }, false},
    };
    ASSERT_FALSE(currentLayout().fullscreen);
    for (const Press& p : presses) {
        SCOPED_TRACE(p.label);
        remaining(mainWindow);
        {
            EventSender sender(mainWindow);  // the window of the moment: each switch makes another
            p.press(sender);
            sender.deliver();
        }
        EXPECT_FALSE(drainEvents(mainWindow));
        ASSERT_TRUE(runWindowCommands());
        ASSERT_EQ(currentLayout().fullscreen, p.fullscreen);
        EXPECT_GE(secondsForThirtyFrames(), 0.3);
    }
    setInputFocused(true);
    mainWindow.setFramerateLimit(0);  // unpaced again, as the other tests draw
}

// + and - change the scale, and the next start opens at it: each change is
// written to settings.ini at once.
TEST(WindowCommands, AScaleChangedWithPlusOrMinusIsRemembered) {
    testing_support::ScratchHome home;
    loadUserSettings();
    setLargestScaleForTesting(2);  // whatever this screen's size
    ASSERT_EQ(currentLayout().scale, 1);

    const bool larger = changeScale(+1);
    const std::string afterPlus = testing_support::fileText(home.settingsPath());
    const bool smaller = changeScale(-1);
    const std::string afterMinus = testing_support::fileText(home.settingsPath());
    setLargestScaleForTesting(0);

    ASSERT_TRUE(larger && smaller);
    EXPECT_EQ(afterPlus, "[game]\nscale = 2\n");
    EXPECT_EQ(afterMinus, "[game]\nscale = 1\n");
    forgetUserSettingsForTesting();
    loadUserSettings();
    EXPECT_EQ(userSettings().scale, 1);
    EXPECT_EQ(currentLayout().scale, 1);
}

}  // namespace
