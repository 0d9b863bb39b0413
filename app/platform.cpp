#include "app/platform.h"

#include "app/display.h"
#include "app/message_box.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Taken during static initialisation, i.e. as the program starts.
const SteadyClock::time_point programStart = SteadyClock::now();

std::int32_t (*clockHook)() = nullptr;
bool (*keyboardHook)(sf::Keyboard::Key) = nullptr;
void (*messageBoxHook)(const std::string&, const std::string&) = nullptr;

}  // namespace

std::int32_t clockNow() {
    if (clockHook) return clockHook();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - programStart);
    return static_cast<std::int32_t>(elapsed.count());
}

bool keyHeld(sf::Keyboard::Key key) {
    if (keyboardHook) return keyboardHook(key);
    return sf::Keyboard::isKeyPressed(key);
}

void fatalError(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kFatalCaption, text.c_str());
    std::fflush(stderr);
    if (messageBoxHook) {
        messageBoxHook(text, kFatalCaption);
    } else if (displayAvailable()) {
        showMessageBox(text, kFatalCaption);  // with no display the line above is all there is
    }
    std::exit(1);
}

void setClockForTesting(std::int32_t (*now)()) { clockHook = now; }
void setKeyboardForTesting(bool (*held)(sf::Keyboard::Key)) { keyboardHook = held; }
void setMessageBoxForTesting(void (*show)(const std::string&, const std::string&)) { messageBoxHook = show; }
