// The hero: the only object that reads the keyboard and changes the others.
#pragma once

#include "objects/object.h"

#include <SFML/Window/Keyboard.hpp>
#include <cstdint>

class cPlayer : public cObject {
public:
    bool facingLeft = false;
    bool invulnerable = false;
    bool visible = true;
    bool blinkOn = true;
    bool falling = false;
    bool nearSign = false;
    bool reading = false;
    bool nearDoor = false;
    std::int32_t invulnerableUntil;
    std::int32_t nextBlink;
    std::int32_t vanishAt;
    std::int32_t fallEndAt;
    std::int32_t nextScramble = -1;
    cSign* currentSign = nullptr;
    cDoor* currentDoor = nullptr;
    sf::Keyboard::Key keyLeft = sf::Keyboard::Left;
    sf::Keyboard::Key keyUp = sf::Keyboard::Up;
    sf::Keyboard::Key keyRight = sf::Keyboard::Right;
    sf::Keyboard::Key keyDown = sf::Keyboard::Down;
    double animPhase = 0;
    double animSpeed = 0;

    cPlayer(double x, double y, cGame* game);
    void update() override;
    void draw() override;

    // The first object of `kind`, in update order, whose box overlaps the
    // hero's box placed with its origin at (px, py); null if none. The record
    // answers it.
    cObject* findCollision(ObjectKind kind, double px, double py);

private:
    // Returns true when the update must stop (the level was replaced).
    bool updateFall(std::int32_t now);
    void scrambleKeys();
    void move();
    bool blockedAt(double px, double py);
    void touchGhost(std::int32_t now);
    void touchHeart();
    void touchBrain();
    void touchHole(std::int32_t now);
    void blink(std::int32_t now);
    void endHurt(std::int32_t now);
    bool spacePressed() const;
    void handleSigns();
    void handleDoors(std::int32_t now);
};

// Whether the boxes overlap, the mover's box placed at (px, py). Touching on
// the mover's right or bottom side counts; on his left or top side it does not.
bool boxesOverlap(const cObject& mover, double px, double py, const cObject& other);

// Straight-line distance between two objects' positions.
double distanceBetween(const cObject& a, const cObject& b);
