#include "app/window.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

alignas(sf::RenderWindow) unsigned char windowStorage[sizeof(sf::RenderWindow)];
bool windowBuilt = false;

// The bits-per-pixel value the window is asked for; X picks the nearest visual.
constexpr unsigned kBitsPerPixel = 2;

WindowLayout layout;

// The 640x480 picture of an enlarged window. Like the other GPU objects it is
// never destroyed: tearing it down at process exit crashes SFML 2.5.
sf::RenderTexture* canvas = nullptr;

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

WindowLayout windowLayout(const GameOptions& options, unsigned desktopWidth, unsigned desktopHeight) {
    WindowLayout l;
    if (!options.fullscreen) {
        l.scale = options.scale;
        l.width = kWindowWidth * static_cast<unsigned>(options.scale);
        l.height = kWindowHeight * static_cast<unsigned>(options.scale);
        return l;
    }
    l.fullscreen = true;
    l.width = desktopWidth;
    l.height = desktopHeight;
    l.scale = static_cast<int>(std::max(1u, std::min(desktopWidth / kWindowWidth, desktopHeight / kWindowHeight)));
    // A desktop smaller than the picture still shows its middle.
    l.left = (static_cast<int>(desktopWidth) - static_cast<int>(kWindowWidth) * l.scale) / 2;
    l.top = (static_cast<int>(desktopHeight) - static_cast<int>(kWindowHeight) * l.scale) / 2;
    return l;
}

void openMainWindow(const GameOptions& options) {
    if (!windowBuilt) {
        new (windowStorage) sf::RenderWindow;
        windowBuilt = true;
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    layout = windowLayout(options, desktop.width, desktop.height);
    createWindow(layout);
    if (!needsCanvas(layout)) return;

    if (!canvas) canvas = new sf::RenderTexture;
    if (!canvas->create(kWindowWidth, kWindowHeight)) {
        // Without an off-screen picture there is nothing to enlarge: play in
        // the ordinary window rather than not at all.
        std::fprintf(stderr, "quorvelle: cannot draw off screen; playing in a %ux%u window\n", kWindowWidth,
                     kWindowHeight);
        layout = WindowLayout();
        createWindow(layout);
        return;
    }
    canvas->setSmooth(false);  // whole-pixel enlargement, nearest neighbour
}

const WindowLayout& currentLayout() { return layout; }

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

bool drainEvents(sf::Window& window) {
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed) return true;
        if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) return true;
    }
    return false;
}
