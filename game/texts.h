// The words of the full-screen pages.
#pragma once

// The first story page: how the hero lost his organs and belongings.
extern const char* const kStoryVerse1;
// The second story page: the wedding is today; win his things back.
extern const char* const kStoryVerse2;
// The controls page.
extern const char* const kControlsText;
// The ending verse.
extern const char* const kEndingVerse;
// The keys named on the paused frame (the dashes in one column, as on the
// controls page).
extern const char* const kPauseKeysText;
