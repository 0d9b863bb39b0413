/*
 * Holds the fixed wording of the full-screen pages, laid out by the newlines and spaces inside
 * each string, because a page hands its text to drawText in one call.
 */
#include "game/texts.h"

// A const at file level is private to its file unless declared extern first, so the include above
// must stay for other files to link.
const char* const kStoryVerse1 =
    "On the eve of his wedding day,\n\n"
    "the zombie ghosts came at night\n\n\n"
    "and flew off with his heart,\n\n"
    "his brain and his suitcase.\n\n\n"
    "Now the bells wait for a groom\n\n"
    "who is hollow, dizzy and late.\n\n\n\n\n"
    "Oh noez.";

const char* const kStoryVerse2 =
    "The wedding is today!\n\n\n\n\n"
    "The chapel bells are ringing,\n\n"
    "the bride is in her white dress,\n\n\n"
    "and the groom has lost his way.\n\n"
    "Help him win back his things,\n\n\n"
    "his suitcase, his heart, and\n\n"
    "above all his brain, so that he\n\n\n"
    "can stand at the altar and\n\n"
    "marry his bride.";

const char* const kControlsText =
    "Oh yeah,\n\n\n\n\nControls:\n\n\n  Move - Arrow Keys\n\nAction - Space\n\n     S - Toggle sound\n\n\n\n\n\n\n\n\n"
    "                      Good luck!";

const char* const kEndingVerse =
    "You beat all the zombie ghosts\n\n"
    "on your way to the wedding.\n\n\n"
    "How you get to the chapel\n\n"
    "is a tale for another game,\n\n\n\n\n\n"
    "made at another game jam.\n\n"
    "Until then the bride waits\n\n\n"
    "and the bells keep ringing.\n\n"
    "The end.";

// The key names are padded to eight characters, the length of "P, Start", which lines up the
// dashes.
const char* const kPauseKeysText =
    "P, Start - Resume\n\n"
    "  Escape - Quit\n\n"
    "       S - Sound";
