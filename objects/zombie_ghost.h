// The zombie ghost: faces the hero always, chases him only while he carries
// the brain and is near. It moves while it is drawn.
#pragma once

#include "objects/object.h"

class cZombieGhost : public cObject {
public:
    bool facingLeft = false;
    bool chasing = false;
    bool wasChasing = false;

    cZombieGhost(double x, double y, cLevel* level);
    void update() override;
    void draw() override;

private:
    void chase();
};
