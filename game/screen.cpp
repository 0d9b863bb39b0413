/*
 * Keeps a stack of screens in which only the top one is asked whether it is done or wants another
 * above it. `settle` repeats this until the top screen stays, and `changed_` gathers picture
 * changes until takeChanged reads and clears it.
 */
#include "game/screen.h"

void cScreenStack::push(std::unique_ptr<cScreen> screen) {
    if (!screen) return;
    screens_.push_back(std::move(screen));
    changed_ = true;
}

bool cScreenStack::settle() {
    while (!screens_.empty()) {
        cScreen& top = *screens_.back();
        if (top.done()) {
            // Held here after the pop, so the screen beneath can still be handed the one that
            // covered it.
            std::unique_ptr<cScreen> over = std::move(screens_.back());
            screens_.pop_back();
            changed_ = changed_ || over->newPicture();
            over->leave();
            if (!screens_.empty()) screens_.back()->uncovered(*over);
            if (over->endsAll()) {
                leaveAll();
                return false;
            }
            continue;
        }
        std::unique_ptr<cScreen> above = top.takeAbove();
        if (!above) break;
        // `push` always marks a change, so the wanted value is worked out first and put back
        // afterwards; a screen without a new picture then adds none.
        const bool changed = changed_ || above->newPicture();
        push(std::move(above));
        changed_ = changed;
    }
    return !screens_.empty();
}

bool cScreenStack::takeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

void cScreenStack::leaveAll() {
    // Screens leave from the top down, and those beneath are not told that they were uncovered.
    while (!screens_.empty()) {
        screens_.back()->leave();
        screens_.pop_back();
    }
}
