#include "app/window.h"

#include "app/files.h"
#include "app/media_path.h"
#include "app/platform.h"
#include "app/settings.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

namespace {

alignas(sf::RenderWindow) unsigned char windowStorage[sizeof(sf::RenderWindow)];
bool windowBuilt = false;

// The bits-per-pixel value the window is asked for; X picks the nearest visual.
constexpr unsigned kBitsPerPixel = 2;

WindowLayout layout;
int windowedScale = 1;  // the window's scale, kept while in fullscreen

// The window icon, inside the media folder.
const char* const kIconPath = "icon.png";
constexpr std::size_t kMaxIconBytes = 1u << 20;

// The 640x480 picture of an enlarged window. Like the other GPU objects it is
// never destroyed: tearing it down at process exit crashes SFML 2.5.
sf::RenderTexture* canvas = nullptr;

int largestScaleForTesting = 0;  // 0: what fits the desktop

bool needsCanvas(const WindowLayout& l) { return l.scale != 1 || l.fullscreen; }

void createWindow(const WindowLayout& l) {
    const sf::ContextSettings settings(24, 8, 0);
    if (l.fullscreen) {
        mainWindow.create(sf::VideoMode::getDesktopMode(), "Quorvelle", sf::Style::Fullscreen, settings);
        mainWindow.setMouseCursorVisible(false);  // nothing to point at
    } else {
        mainWindow.create(sf::VideoMode(l.width, l.height, kBitsPerPixel), "Quorvelle", sf::Style::Close, settings);
        centreOnScreen(mainWindow);
    }
    mainWindow.setKeyRepeatEnabled(false);  // a held F11 or + acts once
    setWindowIcon(mainWindow);
    setInputFocused(true);  // a window counts as focused when it opens
}

// Makes the 640x480 picture (once) when the layout needs one; false if it
// cannot be made.
bool prepareCanvas() {
    if (!needsCanvas(layout)) return true;
    if (!canvas) canvas = new sf::RenderTexture;
    if (canvas->getSize() != sf::Vector2u(kWindowWidth, kWindowHeight) &&
        !canvas->create(kWindowWidth, kWindowHeight)) {
        return false;
    }
    canvas->setSmooth(false);  // whole-pixel enlargement, nearest neighbour
    return true;
}

// Without an off-screen picture there is nothing to enlarge: play in the
// ordinary window rather than not at all.
void fallBackToPlainWindow() {
    std::fprintf(stderr, "quorvelle: cannot draw off screen; playing in a %ux%u window\n", kWindowWidth,
                 kWindowHeight);
    layout = WindowLayout();
    windowedScale = 1;
    createWindow(layout);
}

// Makes mainWindow anew in the layout of `options` on this desktop.
void showLayout(const GameOptions& options) {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    layout = windowLayout(options, desktop.width, desktop.height);
    createWindow(layout);
    if (!prepareCanvas()) fallBackToPlainWindow();
}

}  // namespace

sf::RenderWindow& mainWindow = *reinterpret_cast<sf::RenderWindow*>(windowStorage);

void centreOnScreen(sf::Window& window) {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::Vector2u size = window.getSize();
    const int x = (static_cast<int>(desktop.width) - static_cast<int>(size.x)) / 2;
    const int y = (static_cast<int>(desktop.height) - static_cast<int>(size.y)) / 2;
    window.setPosition(sf::Vector2i(std::max(0, x), std::max(0, y)));
}

void openMainWindow(const GameOptions& options) {
    if (!windowBuilt) {
        new (windowStorage) sf::RenderWindow;
        windowBuilt = true;
    }
    GameOptions fitted = options;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const int largest = largestWindowScale(desktop.width, desktop.height);
    if (fitted.scale > largest) {
        // Fullscreen picks its own scale; the window it returns to must fit.
        if (!fitted.fullscreen) {
            std::fprintf(stderr, "quorvelle: --scale %d does not fit the %ux%u screen; using --scale %d\n",
                         fitted.scale, desktop.width, desktop.height, largest);
        }
        fitted.scale = largest;
    }
    windowedScale = fitted.scale;
    showLayout(fitted);
}

const WindowLayout& currentLayout() { return layout; }

bool setFullscreen(bool on) {
    if (!windowBuilt || !mainWindow.isOpen() || on == layout.fullscreen) return false;
    GameOptions options;
    options.scale = windowedScale;
    options.fullscreen = on;
    showLayout(options);
    mainWindow.setFramerateLimit(kFrameRate);  // a window made anew forgets it
    if (layout.fullscreen == on) rememberFullscreen(on);  // the player's choice, for the next start
    return true;
}

int largestScale() {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    return largestScaleForTesting > 0 ? largestScaleForTesting : largestWindowScale(desktop.width, desktop.height);
}

bool changeScale(int steps) {
    if (!windowBuilt || !mainWindow.isOpen() || layout.fullscreen || steps == 0) return false;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const int largest = largestScale();
    const int scale = std::clamp(windowedScale + steps, kMinScale, largest);
    if (steps > 0 ? scale <= windowedScale : scale >= windowedScale) return false;

    GameOptions options;
    options.scale = scale;
    layout = windowLayout(options, desktop.width, desktop.height);
    if (!prepareCanvas()) {
        fallBackToPlainWindow();
        mainWindow.setFramerateLimit(kFrameRate);
        return true;
    }
    windowedScale = scale;
    rememberScale(scale);
    // The same window, resized: it keeps the focus and its place in the
    // task switcher. Its size limits follow (SFML keeps a fixed-size window
    // fixed), and the view is made to fit the new size pixel for pixel.
    mainWindow.setSize(sf::Vector2u(layout.width, layout.height));
    mainWindow.setView(sf::View(sf::FloatRect(0, 0, static_cast<float>(layout.width),
                                              static_cast<float>(layout.height))));
    centreOnScreen(mainWindow);
    return true;
}

bool runWindowCommands() {
    bool changed = false;
    const PressedCommands pressed = takePressedCommands();
    for (std::size_t i = 0; i < pressed.count; ++i) {
        switch (pressed.commands[i]) {
            case Command::Fullscreen:
                changed = setFullscreen(!layout.fullscreen) || changed;
                break;
            case Command::ScaleUp:
                changed = changeScale(+1) || changed;
                break;
            case Command::ScaleDown:
                changed = changeScale(-1) || changed;
                break;
            case Command::Pause:  // the game reads it as a held key
                break;
        }
    }
    return changed;
}

sf::RenderTarget& gameCanvas() {
    if (needsCanvas(layout)) return *canvas;
    return mainWindow;
}

void clearFrame() { gameCanvas().clear(kClearColour); }

void showFrame() {
    if (needsCanvas(layout)) {
        canvas->display();
        sf::Sprite picture(canvas->getTexture());
        picture.setScale(static_cast<float>(layout.scale), static_cast<float>(layout.scale));
        picture.setPosition(static_cast<float>(layout.left), static_cast<float>(layout.top));
        mainWindow.clear(kLetterboxColour);
        mainWindow.draw(picture, sf::BlendNone);  // the picture is opaque: copy it as it is
    }
    mainWindow.display();
}

void setWindowIcon(sf::Window& window) {
    static sf::Image icon;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::vector<unsigned char> bytes;  // no icon file, no icon: the game plays all the same
        if (readRegularFile(mediaPath(kIconPath), bytes, kMaxIconBytes)) icon.loadFromMemory(bytes.data(), bytes.size());
    }
    const sf::Vector2u size = icon.getSize();
    if (size.x > 0 && size.y > 0) window.setIcon(size.x, size.y, icon.getPixelsPtr());
}

void setLargestScaleForTesting(int largest) { largestScaleForTesting = largest; }
