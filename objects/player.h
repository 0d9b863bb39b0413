// The hero: the only object that reads the keyboard and changes the others.
#pragma once

#include "objects/object.h"

#include <SFML/Window/Keyboard.hpp>
#include <cstdint>

class cPlayer : public cObject {
public:
    bool facingLeft = false;
    bool invulnerable = false;  // hurt lately: ghosts cannot hurt him
    bool visible = true;        // cleared when he vanishes into a pit
    bool blinkOn = true;        // while hurt his picture shows only in this half of the blink
    bool falling = false;
    bool nearSign = false;
    bool reading = false;       // reading currentSign: he cannot move, and its text shows
    bool nearDoor = false;
    // Clock readings (ms); one hour ahead stands for never.
    std::int32_t invulnerableUntil;
    std::int32_t nextBlink;
    std::int32_t vanishAt;   // a falling hero vanishes
    std::int32_t fallEndAt;  // a fall ends and the next level begins
    std::int32_t nextScramble = -1;  // the next key shuffle; -1 while the keys are not shuffled
    std::int32_t shuffleCueUntil = -1;  // with the shuffle sign: it flashes until then after a shuffle
    cSign* currentSign = nullptr;    // the sign within reach this frame
    cDoor* currentDoor = nullptr;    // the door within reach this frame
    // Which key moves him which way: the arrows, unless shuffled.
    sf::Keyboard::Key keyLeft = sf::Keyboard::Left;
    sf::Keyboard::Key keyUp = sf::Keyboard::Up;
    sf::Keyboard::Key keyRight = sf::Keyboard::Right;
    sf::Keyboard::Key keyDown = sf::Keyboard::Down;
    double animPhase = 0;  // the walk cycle, in frames of the four-frame cycle
    double animSpeed = 0;  // what this update adds to animPhase

    cPlayer(double x, double y, cLevel* level);
    void update() override;
    void draw() override;

    // The first object of `kind`, in update order, whose box overlaps the
    // hero's box placed with its origin at (px, py); null if none. The level
    // answers it.
    cObject* findCollision(ObjectKind kind, double px, double py);

    // The arrows do not do what they show now: shuffled, and no assist keeps them.
    bool keysShuffled() const;

private:
    // The fall into a pit: he vanishes, then the next level begins, which
    // deletes this object.
    void updateFall(std::int32_t now);
    void scrambleKeys();
    void move();
    bool blockedAt(double px, double py);
    void slideAround(double dx, double dy);
    bool overPit();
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
