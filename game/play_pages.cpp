/*
 * Forwards the loop's calls to the play screen beneath; the pages keep no state of their own.
 */
#include "game/play_pages.h"

#include "game/game.h"
#include "game/play_screen.h"

void cPlayPageScreen::update(const FrameInput& input, Context& context) { play_.update(input, context); }

void cPlayPageScreen::afterFrame() { play_.afterFrame(); }

bool cPlayPageScreen::still() const { return play_.still(); }

bool cPlayPageScreen::menuShown() const { return play_.menuShown(); }

bool cPlayPageScreen::takesEscape() const { return play_.takesEscape(); }

// Either ends the page: the play screen finishing, or showing() turning false while play goes on.
bool cPlayPageScreen::done() const { return play_.done() || !showing(); }

bool cPauseScreen::showing() const { return play_.playPaused(); }

bool cIntroScreen::showing() const { return play_.introShown(); }
