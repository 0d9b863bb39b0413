/*
 * Keeps SIGINT, SIGTERM and SIGHUP from ending the program by noting each in a flag, which
 * takeQuitSignal reads and clears. The outermost catchQuitSignals saves the old dispositions and
 * the matching releaseQuitSignals puts them back; nested calls only move a counter.
 */
#include "app/quit_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
volatile std::sig_atomic_t gTerminatedBy = 0;  // the signal's number
int gCatching = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gBefore[3];
bool gInstalled[3] = {};

extern "C" void noteQuitSignal(int signal) {
    if (signal == SIGINT) {
        gInterrupted = 1;
    } else {
        gTerminatedBy = signal;
    }
}

}  // namespace

void catchQuitSignals() {
    if (gCatching++ > 0) return;
    gInterrupted = 0;
    gTerminatedBy = 0;
    for (int i = 0; i < 3; ++i) {
        gInstalled[i] = false;
        if (::sigaction(kSignals[i], nullptr, &gBefore[i]) != 0) continue;
        if (!(gBefore[i].sa_flags & SA_SIGINFO) && gBefore[i].sa_handler == SIG_IGN) continue;  // stays ignored
        struct sigaction caught = {};
        caught.sa_handler = noteQuitSignal;
        sigemptyset(&caught.sa_mask);
        caught.sa_flags = SA_RESTART;
        gInstalled[i] = ::sigaction(kSignals[i], &caught, nullptr) == 0;
    }
}

void releaseQuitSignals() {
    if (gCatching == 0 || --gCatching > 0) return;
    for (int i = 0; i < 3; ++i)
        if (gInstalled[i]) ::sigaction(kSignals[i], &gBefore[i], nullptr);
    const int pending = gTerminatedBy;
    gTerminatedBy = 0;
    gInterrupted = 0;
    // Raised only after the old dispositions are back, or noteQuitSignal would just note it again;
    // a SIGINT not taken is dropped.
    if (pending != 0) std::raise(pending);
}

QuitSignal takeQuitSignal() {
    if (gTerminatedBy != 0) {
        gTerminatedBy = 0;
        return QuitSignal::Terminate;
    }
    // An interrupt noted beside a termination waits for the next call.
    if (gInterrupted != 0) {
        gInterrupted = 0;
        return QuitSignal::Interrupt;
    }
    return QuitSignal::None;
}
