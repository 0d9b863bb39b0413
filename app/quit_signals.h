// The signals that end a program from outside (Ctrl+C in the terminal,
// SIGTERM, the terminal hanging up), caught while the editor has unsaved work
// to keep. The handler only notes the signal; the frame loop takes it.
#pragma once

enum class QuitSignal {
    None,
    Interrupt,  // SIGINT: asked like the window's close button
    Terminate,  // SIGTERM or SIGHUP: the loop ends at once, cleanly
};

// From now on SIGINT, SIGTERM and SIGHUP are noted, not fatal; a signal the
// program was started with ignored stays ignored. Calls nest: each needs its
// releaseQuitSignals.
void catchQuitSignals();
// The signals as they were before the first catchQuitSignals. A SIGTERM or
// SIGHUP noted and not taken is raised again then, to act as it would have.
void releaseQuitSignals();
// The signal noted since the last call (Terminate before Interrupt), and forgets it.
QuitSignal takeQuitSignal();
