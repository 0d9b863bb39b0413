#include "app/window.h"

#include "game/game.h"

#include <SFML/Window/Event.hpp>

#include <new>

namespace {

alignas(sf::RenderWindow) unsigned char windowStorage[sizeof(sf::RenderWindow)];
bool windowBuilt = false;

// The bits-per-pixel value the window is asked for; X picks the nearest visual.
constexpr unsigned kBitsPerPixel = 2;

}  // namespace

sf::RenderWindow& mainWindow = *reinterpret_cast<sf::RenderWindow*>(windowStorage);

void openMainWindow() {
    if (!windowBuilt) {
        new (windowStorage) sf::RenderWindow;
        windowBuilt = true;
    }
    sf::ContextSettings settings(24, 8, 0);
    mainWindow.create(sf::VideoMode(kWindowWidth, kWindowHeight, kBitsPerPixel), "Quorvelle", sf::Style::Close,
                      settings);
}

bool drainEvents(sf::Window& window) {
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed) return true;
        if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) return true;
    }
    return false;
}

cGame* replaceGame(cGame* game) {
    sf::RenderWindow* window = game->window;
    delete game;
    cGame* fresh = new cGame(window);
    fresh->startUp();
    return fresh;
}
